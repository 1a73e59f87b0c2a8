#pragma once
// Keeping a picture as a PNG file: the picture the last display pass left on the image area,
// with text chunks naming its source image and the settings it was drawn with. The file is
// written beside its final name and renamed into place, so it is whole or not there at all.

#include "core/imagegrid.h"
#include "core/levelrule.h"
#include "core/valueunits.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <optional>

namespace picturesave {

// One image cell per pixel: the grid's size.
inline constexpr QSize pictureSize{crescent::gridWidth, crescent::gridHeight};

// The part of a FITS frame the picture shows.
struct FrameFacts {
    QString hdu;     // "1 (SCI)"
    QString plane;   // "2 of 3"; empty but for a cube
    long long bin = 1;
    QString window;  // "13,59 to 762,542", the window's lower-left and upper-right FITS pixels
};

// What the picture was drawn from.
struct PictureFacts {
    QString source;  // the image file, as shown in messages; empty before any load
    QString scheme;  // the colour scheme's caption; empty while the start-up grey is used
    crescent::DisplayRange range;
    crescent::ValueUnits units;  // what the range's grid values stand for
    std::optional<FrameFacts> frame;  // for a FITS frame
    float zoomfac = 1;
    double zoomx = 0;
    float zoomy = 0;
};

// The PNG text chunks for the facts, keyword and text, in the order they are written.
QList<QPair<QString, QString>> textChunks(const PictureFacts& facts);

// Where the save dialog starts: `<base name>.png` in the source image's folder, or
// picture.png in `fallbackFolder` before any image was loaded.
QString defaultPath(const QString& sourceImage, const QString& fallbackFolder);

struct Result {
    bool saved = true;
    QString reason;  // why it failed, for the status line's tooltip
};

// Writes `picture` with the facts' text chunks to `path`. Refuses a link, a device or
// anything else that is not a plain file; on any failure nothing new is left behind.
Result save(const QString& path, const QImage& picture, const PictureFacts& facts);

}  // namespace picturesave
