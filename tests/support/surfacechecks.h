#pragma once
// What the window tests read back from picture areas and files.

#include "app/mainwindow.h"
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
