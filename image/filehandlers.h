#pragma once
// Choosing and loading an image file: Drive1, Dir1, File1, Text1 and "Load Image".

#include "core/imageextent.h"
#include "core/imagegrid.h"

#include <QObject>

class DirList;
class DriveList;
class FileList;
class PictureSurface;
class QLineEdit;
class QPushButton;
class StatusLine;

namespace crescent {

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

signals:
    // The file named `name` (as Text1 held it) was read into the image.
    void loaded(const QString& name);
    // The image came from a FITS frame (after `loaded`): its display range is to be set.
    void frameOpened();

private:
    void pressLoadbutton();
    void loadFrame(const QString& name);

    FileControls ui;
    StatusLine& status_;
    ImageGrid& imgdata_;
    ImageExtent& extent_;
    LoadResets& resets_;
    FrameHandlers& frames_;
};

}  // namespace crescent
