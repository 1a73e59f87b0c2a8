#pragma once
// The main window, Form1: it owns the window-level state and every control. Its handlers
// live beside the subsystem they belong to (image/, display/, filters/, range/, print/);
// this class only gathers them.

#include "app/windowstate.h"

#include <QWidget>

#include <chrono>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class DirList;
class DriveList;
class FileList;
class PictureSurface;
class PrintPage;
class ZoomDialog;

// Typed handles on the controls of the layout, named as laid out.
struct Form1Controls {
    DriveList* Drive1;
    DirList* Dir1;
    FileList* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Loadbutton;
    PictureSurface* LSTopbar;
    PictureSurface* LSBotbar;
    PictureSurface* LStext;
    QPushButton* Display;
    QPushButton* PrintButton;
    QCheckBox* Average;
    QCheckBox* Blur;
    QCheckBox* Crispen;
    QCheckBox* Sharpen;
    QPushButton* UseFilter;
    QPushButton* MakePerm;
    QPushButton* CancelFilt;
    QRadioButton* Whiteonblack;
    QRadioButton* BlackonWhite;
    QRadioButton* Contour;
    QLineEdit* numlevels;
    QRadioButton* Falserandom;
    QRadioButton* Falserainbow;
    QRadioButton* FalseTricolor;
    PictureSurface* Picture1;
    QScrollBar* Darkest;
    PictureSurface* Colorbar;
    QScrollBar* Brightest;
    QCheckBox* ClickMax;
    QCheckBox* ClickMin;
    QLabel* labX;
    QLineEdit* Xbox;
    QLabel* labY;
    QLineEdit* Ybox;
    QLabel* labPIXVAL;
    QLineEdit* VALUEbox;
    PictureSurface* Picture4;
    PictureSurface* Picture3;
    QScrollBar* Dboost;
    QScrollBar* Mboost;
    QScrollBar* Bboost;
    QPushButton* Boostreset;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    crescent::WindowState& state() { return state_; }
    const Form1Controls& controls() const { return ui; }
    ZoomDialog& zoomDialog() { return *ccdZoom_; }
    PrintPage& printPage() { return *ccdPrint_; }

    // app/: start-up, activation, the status line and the closing step.
    void Form_Load();
    void Form_Activate();
    void showStatus(const QString& text);
    void closingStep();
    // Raises activation the next time Form1 becomes active (another of our windows was).
    void noteOtherWindowActive() { otherWindowWasActive_ = true; }

    // image/: choosing and loading a file.
    void onDrive1Change();
    void onDir1Change();
    void onFile1Click();
    void onText1Change();
    void onLoadbuttonClick();

    // display/: the display pass, plotpix, the colour schemes and the colour bar.
    void onDisplayClick();
    void displayPass();
    void plotpix(int x, int y);
    void onWhiteonblackClick();
    void onBlackonWhiteClick();
    void onContourClick();
    void onFalserandomClick();
    void onFalserainbowClick();
    void onFalseTricolorClick();
    void onNumlevelsChange();
    void Paintcolorbar();

    // filters/: the check boxes and the three commands.
    void onFilterBoxClick(int mode);
    void onUseFilterClick();
    void onCancelFiltClick();
    void onMakePermClick();

    // range/: display range, boosts, readout and click-set.
    void onDarkestChange();
    void onBrightestChange();
    void onDboostChange();
    void onMboostChange();
    void onBboostChange();
    void onBoostresetClick();
    void Boostcurve();
    void onPicture1MouseMove(double x, double y);
    void onPicture1MouseDown(Qt::MouseButton button, double x, double y);
    void markcurve();
    void onClickMaxClick();
    void onClickMinClick();
    // How long the range message stays; tests shorten it.
    void setRangeMessageWait(std::chrono::milliseconds wait) { rangeMessageWait_ = wait; }

    // zoom/: writes zlevel.ccd; when it cannot, the magnification is held in memory
    // (zoomfac) and activation keeps it instead of reading a stale file.
    bool writeMagnification(float magnification);
    bool magnificationHeldInMemory() const { return zlevelUnwritten_; }

    // print/
    void onPrintButtonClick();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void findControls();
    // Each subsystem connects its own handlers.
    void connectFileHandlers();
    void connectDisplayHandlers();
    void connectSchemeHandlers();
    void connectFilterHandlers();
    void connectRangeHandlers();
    void connectReadoutHandlers();
    void connectPrintHandlers();

    crescent::WindowState state_;
    Form1Controls ui{};
    std::unique_ptr<ZoomDialog> ccdZoom_;
    std::unique_ptr<PrintPage> ccdPrint_;
    bool otherWindowWasActive_ = true;  // the first activation after start-up reads the file
    bool zlevelWarned_ = false;
    bool zlevelUnwritten_ = false;
    std::chrono::milliseconds rangeMessageWait_{4000};
};
