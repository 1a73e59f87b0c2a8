#include "zoom/zoomdialog.h"

#include "app/mainwindow.h"
#include "ui/layout.h"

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
}

bool ZoomDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        form1_.noteOtherWindowActive();
        CCDZoom_Activate();
    }
    return QWidget::event(event);
}

void ZoomDialog::closeEvent(QCloseEvent* event)
{
    // Closing through the frame is "Cancel Zoom": never leave the main window disabled.
    event->ignore();
    onZoomcancelClick();
}

void ZoomDialog::CCDZoom_Activate() {}
void ZoomDialog::onZoomlevelChange() {}
void ZoomDialog::onZoombuttonClick() {}

void ZoomDialog::onZoomcancelClick()
{
    hide();
    form1_.setEnabled(true);
    form1_.activateWindow();
}
