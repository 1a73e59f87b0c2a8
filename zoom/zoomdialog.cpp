#include "zoom/zoomdialog.h"

#include "core/numbers.h"
#include "ui/layout.h"
#include "zoom/magnification.h"
#include "zoom/magnificationstore.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>

namespace {
// Outer size 4635 x 2040 twips less the frame; tall enough for the buttons (1815 twips).
constexpr QSize clientSize(301, 125);
}

ZoomDialog::ZoomDialog(crescent::MagnificationStore& magnification)
    : QWidget(nullptr, Qt::Dialog), magnification_(magnification)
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
    Zoomlevel = layout::requireChild<QScrollBar>(*this, "Zoomlevel");
    Zoommag = layout::requireChild<QLineEdit>(*this, "Zoommag");
    Zoombutton = layout::requireChild<QPushButton>(*this, "Zoombutton");
    Zoomcancel = layout::requireChild<QPushButton>(*this, "Zoomcancel");
    setTabOrder(Zoommag, Zoombutton);
    setTabOrder(Zoombutton, Zoomcancel);
    setTabOrder(Zoomcancel, Zoomlevel);
    // Only the bar sets the magnification, so the box that shows it takes no typing; it stays
    // in the focus order, as a read-only box can be selected and copied from.
    Zoommag->setReadOnly(true);
    Zoomlevel->setFocus();

    connect(Zoomlevel, &QScrollBar::valueChanged, this, &ZoomDialog::onZoomlevelChange);
    connect(Zoombutton, &QPushButton::clicked, this, &ZoomDialog::onZoombuttonClick);
    connect(Zoomcancel, &QPushButton::clicked, this, &ZoomDialog::onZoomcancelClick);
}

void ZoomDialog::open(QWidget& owner)
{
    move(screenPosition);
    // Each opening starts on the bar, the one control that chooses.
    Zoomlevel->setFocus();
    show();
    if (owner.windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner.windowHandle());  // kept in front of its owner
    raise();
    activateWindow();
}

bool ZoomDialog::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        activationPending_ = true;
    } else if (event->type() == QEvent::WindowActivate) {
        emit activated();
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
    magval_ = magnification_.forDialog();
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
    magnification_.write(magval_);
    hide();
    emit accepted();
}

void ZoomDialog::onZoomcancelClick()
{
    hide();
    emit cancelled();
}
