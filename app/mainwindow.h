#pragma once
// The main window, Form1: it builds its layout, owns the state the subsystems share, creates
// each subsystem's handlers with the parts of the state and the controls they use, and
// connects what one subsystem asks of another.

#include "app/windowstate.h"
#include "image/filehandlers.h"
#include "pointer/readouthandlers.h"
#include "ui/form1controls.h"
#include "ui/previewlock.h"
#include "ui/statusline.h"
#include "zoom/magnificationstore.h"

#include <QWidget>

#include <memory>

class PrintPage;
class ZoomDialog;

namespace crescent {
class DisplayHandlers;
class FilterHandlers;
class FrameHandlers;
class FrameWindowHandlers;
class HeaderWindow;
class PictureSaveHandlers;
class PrintHandlers;
class RangeHandlers;
class ReadoutHandlers;
class SchemeHandlers;
}

class MainWindow : public QWidget, private crescent::LoadResets, private crescent::FrameValues {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    crescent::WindowState& state() { return state_; }
    const Form1Controls& controls() const { return ui; }
    StatusLine& statusLine() { return status_; }
    ZoomDialog& zoomDialog() { return *ccdZoom_; }
    PrintPage& printPage() { return *ccdPrint_; }
    crescent::MagnificationStore& magnification() { return magnification_; }
    // On while a filter preview is pending.
    const PreviewLock& previewLock() const { return previewLock_; }

    crescent::FileHandlers& files() { return *files_; }
    crescent::FrameHandlers& frames() { return *frames_; }
    crescent::FrameWindowHandlers& frameWindow() { return *frameWindow_; }
    crescent::DisplayHandlers& display() { return *display_; }
    crescent::SchemeHandlers& schemes() { return *schemes_; }
    crescent::FilterHandlers& filters() { return *filters_; }
    crescent::RangeHandlers& range() { return *range_; }
    crescent::ReadoutHandlers& readout() { return *readout_; }
    crescent::PrintHandlers& print() { return *print_; }
    crescent::PictureSaveHandlers& pictureSave() { return *pictureSave_; }
    crescent::HeaderWindow& headerWindow() { return *header_; }

    void Form_Load();
    void Form_Activate();
    // As if `name` were typed into "Selected Image:" and "Load Image" pressed, then
    // "DISPLAY/REFRESH" once it loaded: `crescent FILE`, and a file dropped on the window.
    void openFile(const QString& name, const crescent::fits::FrameChoice& choice = {});
    // Ctrl+H: the header window, showing the header of the HDU shown.
    void openHeaderWindow();
    // Raises activation the next time Form1 becomes active (another of our windows was).
    void noteOtherWindowActive() { otherWindowWasActive_ = true; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void resetForLoad() override;
    std::optional<double> frameValueAt(int x, int y) const override;
    void setTabOrderFromLayout();
    void showLoadedName(const QString& name);
    void showPointerText(const QString& text);
    void showFacts(const QString& facts);
    void showCaption();
    void showShownHeader();
    void openZoomDialog();
    void returnFromZoomDialog();
    void setUpPictureSave();

    crescent::WindowState state_;
    Form1Controls ui;
    StatusLine status_;
    PreviewLock previewLock_;
    crescent::MagnificationStore magnification_;
    std::unique_ptr<PrintPage> ccdPrint_;
    std::unique_ptr<ZoomDialog> ccdZoom_;
    std::unique_ptr<crescent::SchemeHandlers> schemes_;
    std::unique_ptr<crescent::RangeHandlers> range_;
    std::unique_ptr<crescent::DisplayHandlers> display_;
    std::unique_ptr<crescent::FilterHandlers> filters_;
    std::unique_ptr<crescent::ReadoutHandlers> readout_;
    std::unique_ptr<crescent::FrameHandlers> frames_;
    std::unique_ptr<crescent::FrameWindowHandlers> frameWindow_;
    std::unique_ptr<crescent::FileHandlers> files_;
    std::unique_ptr<crescent::PrintHandlers> print_;
    std::unique_ptr<crescent::PictureSaveHandlers> pictureSave_;
    // A window of its own, but the main window's child: closing the main window still quits.
    crescent::HeaderWindow* header_ = nullptr;
    QString loadedCaption_;  // the caption naming the loaded file
    QString loadedName_;     // the file, as it was named
    QString pointerText_;    // the frame pixel under the pointer, or empty
    QString facts_;          // what is shown of a FITS frame, or empty
    bool otherWindowWasActive_ = true;  // the first activation after start-up reads the file
};
