#pragma once
// The zoom dialog, CCDZoom: picks the magnification and passes it back through zlevel.ccd.

#include <QWidget>

class MainWindow;
class QLineEdit;
class QPushButton;
class QScrollBar;

class ZoomDialog : public QWidget {
    Q_OBJECT
public:
    explicit ZoomDialog(MainWindow& form1);

    QScrollBar* Zoomlevel = nullptr;
    QLineEdit* Zoommag = nullptr;
    QPushButton* Zoombutton = nullptr;
    QPushButton* Zoomcancel = nullptr;

    float magval() const { return magval_; }

    // Designed screen position of the frame's top-left corner, in pixels.
    static constexpr QPoint screenPosition{1095 / 15, 1545 / 15};

    void CCDZoom_Activate();
    void onZoomlevelChange();
    void onZoombuttonClick();
    void onZoomcancelClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Hides the dialog and hands the input back to the main window.
    void returnToForm1();

    MainWindow& form1_;
    float magval_ = 1;
    bool activationPending_ = false;  // shown, not yet active
};
