#pragma once
// What the window tests read back from picture areas and files.

#include "app/mainwindow.h"
#include "core/levelrule.h"
#include "display/colourschemes.h"
#include "ui/picturesurface.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

// Nothing drawn: every pixel in the background colour.
inline bool isBlank(const PictureSurface& surface)
{
    const QImage image = surface.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != surface.backColor())
                return false;
    return true;
}

// Where the picture first differs from the grid drawn at magnification 1 in the positive
// grey over darkval..brightval without boosts, as "x, y"; empty when every cell matches.
inline QString firstGreyMismatch(const PictureSurface& picture, const crescent::ImageGrid& grid, double darkval,
                                 double brightval)
{
    const QImage image = picture.image();
    const crescent::ColourTable grey = crescent::positiveGrey();
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x) {
            const int level = crescent::levelWithoutGain(grid.at(x, y), darkval, brightval);
            const crescent::Colour c = grey[static_cast<std::size_t>(level)];
            if (image.pixel(x, y) != qRgb(crescent::redOf(c), crescent::greenOf(c), crescent::blueOf(c)))
                return QStringLiteral("%1, %2").arg(x).arg(y);
        }
    return {};
}

// Whether a surface shows exactly these lines, printed from its top-left corner onto a
// cleared area: the status line's message, the range message.
inline bool showsLines(const PictureSurface& surface, const QStringList& lines)
{
    PictureSurface expected(nullptr, false);
    expected.setFont(surface.font());
    expected.setInsideSize(surface.insideSize());
    expected.setBackColor(QColor::fromRgb(surface.backColor()));
    expected.setForeColor(QColor::fromRgb(surface.foreColor()));
    expected.cls();
    for (const QString& line : lines)
        expected.print(line);
    return expected.image() == surface.image();
}

// The status line shows exactly this text as its one message, as showStatus writes it.
inline bool statusShows(const MainWindow& window, const QString& text)
{
    return showsLines(*window.controls().LStext, {text});
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
