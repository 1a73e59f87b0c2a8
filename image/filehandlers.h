#pragma once
// Choosing and loading an image file: Drive1, Dir1, File1, Text1 and "Load Image".

#include "core/imageextent.h"
#include "core/imagegrid.h"
#include "fits/framechoice.h"

#include <QObject>

#include <memory>

class DirList;
class DriveList;
class FileList;
class PictureSurface;
class QLineEdit;
class QPushButton;
class StatusLine;

namespace crescent {

namespace fits {
class Frame;
}
class FrameHandlers;

// What a load resets before it reads, by setting controls as a user would so their own
// handlers run: the range bars, the colour scheme, the boosts, and the magnification.
class LoadResets {
public:
    virtual void resetForLoad() = 0;

protected:
    ~LoadResets() = default;
};

struct FileControls {
    DriveList* Drive1;
    DirList* Dir1;
    FileList* File1;
    QLineEdit* Text1;
    QPushButton* Loadbutton;
    PictureSurface* LSTopbar;
    PictureSurface* LSBotbar;
};

class FileHandlers : public QObject {
    Q_OBJECT
public:
    // `extent` is set by each load that reads the file: the rows it reached by the longest
    // row's fields, within the grid; a FITS frame's window sets it through `frames`.
    FileHandlers(const FileControls& controls, StatusLine& status, ImageGrid& imgdata, ImageExtent& extent,
                 LoadResets& resets, FrameHandlers& frames);

    void onDrive1Change();
    void onDir1Change();
    void onFile1Click();
    void onText1Change();
    void onLoadbuttonClick();
    // "Load Image" with the HDU and plane of a FITS file chosen (crescent --hdu N --plane K);
    // a text image has neither, and loads as it would.
    void load(const fits::FrameChoice& choice);
    // The next (`step` 1) or previous (-1) image HDU of the frame's file, opened as a new
    // frame, as a load opens one.
    void stepHdu(int step);

signals:
    // The file named `name` (as Text1 held it) was read into the image.
    void loaded(const QString& name);
    // The image came from a FITS frame (after `loaded`): its display range is to be set.
    void frameOpened();
    // Another HDU of the frame's file was opened from the keys (after `frameOpened`): as a
    // key it draws at once.
    void hduStepped();
    // A FITS file gives no frame, for `reason`; nothing changed.
    void frameUnreadable(const QString& reason);

private:
    void pressLoadbutton();
    void loadFrame(const QString& name, const fits::FrameChoice& choice);
    void openFrame(const QString& name, std::unique_ptr<fits::Frame> frame, bool stepped = false);
    void showUnreadable(const QString& name, const QString& reason);

    FileControls ui;
    StatusLine& status_;
    ImageGrid& imgdata_;
    ImageExtent& extent_;
    LoadResets& resets_;
    FrameHandlers& frames_;
    QString frameName_;  // the frame's file as Text1 named it
};

}  // namespace crescent
