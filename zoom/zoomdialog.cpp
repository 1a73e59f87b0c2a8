#include "zoom/zoomdialog.h"

#include "app/mainwindow.h"
#include "core/numbers.h"
#include "core/zlevelfile.h"
#include "ui/layout.h"
#include "zoom/magnification.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Outer size 4635 x 2040 twips less the frame; tall enough for the buttons (1815 twips).
constexpr QSize clientSize(301, 125);
}

ZoomDialog::ZoomDialog(MainWindow& form1) : QWidget(nullptr, Qt::Dialog), form1_(form1)
{
    setObjectName(QStringLiteral("CCDZoom"));
    setWindowTitle(QStringLiteral("CCD Zoom"));
    setFont(layout::fontFor(layout::Font::Default));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 224));
    setPalette(colours);
    setAutoFillBackground(true);
    resize(clientSize);
    move(screenPosition);

    layout::build(layout::ccdzoom::controls(), this);
    Zoomlevel = findChild<QScrollBar*>(QStringLiteral("Zoomlevel"));
    Zoommag = findChild<QLineEdit*>(QStringLiteral("Zoommag"));
    Zoombutton = findChild<QPushButton*>(QStringLiteral("Zoombutton"));
    Zoomcancel = findChild<QPushButton*>(QStringLiteral("Zoomcancel"));
    setTabOrder(Zoommag, Zoombutton);
    setTabOrder(Zoombutton, Zoomcancel);
    setTabOrder(Zoomcancel, Zoomlevel);
    Zoommag->setFocus();  // the text box takes the focus first

    connect(Zoomlevel, &QScrollBar::valueChanged, this, &ZoomDialog::onZoomlevelChange);
    connect(Zoombutton, &QPushButton::clicked, this, &ZoomDialog::onZoombuttonClick);
    connect(Zoomcancel, &QPushButton::clicked, this, &ZoomDialog::onZoomcancelClick);
}

bool ZoomDialog::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        activationPending_ = true;
    } else if (event->type() == QEvent::WindowActivate) {
        form1_.noteOtherWindowActive();
        // Once per opening: coming back from another program keeps the bar where it is.
        if (activationPending_) {
            activationPending_ = false;
            CCDZoom_Activate();
        }
    }
    return QWidget::event(event);
}

void ZoomDialog::closeEvent(QCloseEvent* event)
{
    // Closing through the frame is "Cancel Zoom": never leave the main window disabled.
    event->ignore();
    onZoomcancelClick();
}

void ZoomDialog::CCDZoom_Activate()
{
    const auto fromFile = crescent::readZlevel();
    if (!form1_.magnificationHeldInMemory() && fromFile && crescent::isMagnification(*fromFile)) {
        magval_ = *fromFile;
    } else {
        // The file is stale or unusable: start from the magnification the main window holds.
        magval_ = crescent::clampMagnification(form1_.state().zoomfac);
        if (!form1_.magnificationHeldInMemory())
            form1_.showStatus(QStringLiteral("ZOOM FILE UNUSABLE"));
    }
    Zoommag->setText(QString::fromStdString(crescent::singleText(magval_)));
    Zoomlevel->setValue(crescent::zoomlevelFor(magval_));
}

void ZoomDialog::onZoomlevelChange()
{
    Zoommag->setText(QString::fromStdString(crescent::singleText(crescent::magnificationAt(Zoomlevel->value()))));
}

void ZoomDialog::onZoombuttonClick()
{
    magval_ = crescent::magnificationAt(Zoomlevel->value());
    form1_.writeMagnification(magval_);
    returnToForm1();
}

void ZoomDialog::onZoomcancelClick()
{
    returnToForm1();
}

void ZoomDialog::returnToForm1()
{
    hide();
    form1_.setEnabled(true);
    // Nothing else re-activates the main window where no window manager runs.
    form1_.activateWindow();
}
