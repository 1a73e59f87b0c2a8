#pragma once
// The zoom dialog, CCDZoom: picks the magnification and passes it back through zlevel.ccd.
// It tells the main window through its signals when it closes and when it becomes active.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace crescent {
class MagnificationStore;
}

class ZoomDialog : public QWidget {
    Q_OBJECT
public:
    explicit ZoomDialog(crescent::MagnificationStore& magnification);

    QScrollBar* Zoomlevel = nullptr;
    QLineEdit* Zoommag = nullptr;
    QPushButton* Zoombutton = nullptr;
    QPushButton* Zoomcancel = nullptr;

    float magval() const { return magval_; }

    // Designed screen position of the frame's top-left corner, in pixels.
    static constexpr QPoint screenPosition{1095 / 15, 1545 / 15};

    // Shows the dialog at its designed place, in front of `owner`, and gives it the input,
    // the focus on the bar.
    void open(QWidget& owner);

    void CCDZoom_Activate();
    void onZoomlevelChange();
    void onZoombuttonClick();
    void onZoomcancelClick();

signals:
    void accepted();   // "ZOOM": the magnification is written
    void cancelled();  // "Cancel Zoom" or the frame's close button
    void activated();  // the dialog became the program's active window

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    crescent::MagnificationStore& magnification_;
    float magval_ = 1;
    bool activationPending_ = false;  // shown, not yet active
};
