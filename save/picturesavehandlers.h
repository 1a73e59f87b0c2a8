#pragma once
// Ctrl+S, "Save picture": keeps the picture of the last display pass, as Print would print
// it, and writes it as a PNG file chosen in Qt's own file dialog.

#include "core/levelrule.h"
#include "display/view.h"
#include "save/picturesave.h"

#include <QImage>
#include <QObject>

#include <vector>

class PictureSurface;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StatusLine;

namespace crescent {

struct PictureSaveControls {
    PictureSurface* Picture1;
    QPushButton* PrintButton;  // its lock (the filter preview) locks saving too
    std::vector<QRadioButton*> schemes;  // one per row of colourSchemes(), in its order
    QLineEdit* numlevels;
};

class PictureSaveHandlers : public QObject {
    Q_OBJECT
public:
    // `units`: what the range's grid values stand for.
    PictureSaveHandlers(const PictureSaveControls& controls, StatusLine& status, const DisplayRange& range,
                        const ValueUnits& units, const ZoomView& zoom);

    // After each display pass: the picture and what it was drawn with.
    void notePass();
    // After each successful load: the image later passes draw.
    void noteLoaded(const QString& name);
    // Whenever what is shown of a FITS frame changes; nothing for an image from a text file.
    void noteFrame(const std::optional<picturesave::FrameFacts>& frame) { frame_ = frame; }

    // Ctrl+S: asks for a name in the dialog and saves there. The filter preview locks its key.
    void onSaveKey();
    void saveTo(const QString& path);

    // Where the save dialog starts: `<image>.png` beside the pictured image, or in the
    // pictures or home folder when the image's folder cannot be written.
    QString defaultPath() const;

private:
    QString schemeCaption() const;

    PictureSaveControls ui;
    StatusLine& status_;
    const DisplayRange& range_;
    const ValueUnits& units_;
    std::optional<picturesave::FrameFacts> frame_;  // the frame shown now
    const ZoomView& zoom_;
    QString loaded_;         // the image file last loaded
    QString pictureSource_;  // the one the kept picture was drawn from
    QImage picture_;
    picturesave::PictureFacts facts_;
};

}  // namespace crescent
