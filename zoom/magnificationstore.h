#pragma once
// Where the magnification is kept between the main window and the zoom dialog: zlevel.ccd,
// or zoomfac alone once the file cannot be written (a stale file is then never read back).
// Every read and write of the file goes through here.

class StatusLine;

namespace crescent {

class MagnificationStore {
public:
    MagnificationStore(float& zoomfac, StatusLine& status) : zoomfac_(zoomfac), status_(status) {}

    // Writes the magnification to the file; where that fails, zoomfac holds it (within
    // 1..10) and the status line says so. False when it was not written.
    bool write(float magnification);

    // The main window became active: zoomfac takes the file's magnification, or keeps
    // what it holds when the file is stale or unusable (the status line says the latter).
    void readIntoZoomfac();

    // The magnification the zoom dialog starts from: the file's, or zoomfac's (within
    // 1..10) when the file is stale or unusable.
    float forDialog();

private:
    float& zoomfac_;
    StatusLine& status_;
    bool unwritten_ = false;
};

}  // namespace crescent
