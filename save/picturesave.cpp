#include "save/picturesave.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <sys/stat.h>


namespace picturesave {

namespace {

QString number(double value) { return QString::number(value, 'g', 10); }

// A range end in the units of the image: a FITS frame's own, to the digits its values hold.
QString rangeEnd(double gridValue, const crescent::ValueUnits& units)
{
    return units.digits == 0 ? number(gridValue) : QString::fromStdString(units.gridText(gridValue));
}

}  // namespace

QList<QPair<QString, QString>> textChunks(const PictureFacts& facts)
{
    const crescent::Boosts& b = facts.range.boosts;
    QList<QPair<QString, QString>> chunks{
        {QStringLiteral("Software"), QStringLiteral("Crescent CCD Viewer")},
        {QStringLiteral("Source image"), facts.source.isEmpty() ? QStringLiteral("none loaded") : facts.source},
        {QStringLiteral("Colour scheme"), facts.scheme.isEmpty() ? QStringLiteral("start-up grey") : facts.scheme},
        {QStringLiteral("Display range"),
         QStringLiteral("%1 to %2").arg(rangeEnd(facts.range.darkval, facts.units),
                                        rangeEnd(facts.range.brightval, facts.units))},
        {QStringLiteral("Boosts"), QStringLiteral("dark %1, mid %2, bright %3")
                                       .arg(number(b.darkexp), number(b.midexp), number(b.brightexp))},
        {QStringLiteral("Magnification"), number(facts.zoomfac)},
    };
    if (facts.frame) {
        chunks.append({QStringLiteral("HDU"), facts.frame->hdu});
        if (!facts.frame->plane.isEmpty())
            chunks.append({QStringLiteral("Plane"), facts.frame->plane});
        chunks.append({QStringLiteral("Bin factor"), QString::number(facts.frame->bin)});
        chunks.append({QStringLiteral("Window"), facts.frame->window + QStringLiteral(" (FITS pixels)")});
    }
    if (facts.zoomfac != 1)
        chunks.append({QStringLiteral("View centre"), QStringLiteral("%1, %2").arg(number(facts.zoomx), number(facts.zoomy))});
    return chunks;
}

QString defaultPath(const QString& sourceImage, const QString& fallbackFolder)
{
    if (sourceImage.isEmpty())
        return fallbackFolder + QStringLiteral("/picture.png");
    const QFileInfo source(sourceImage);
    return source.absolutePath() + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(".png");
}

Result save(const QString& path, const QImage& picture, const PictureFacts& facts)
{
    // A name that is taken must be a plain file: never write through a link or onto a
    // device. The rename at the end replaces the name itself, never what it might point to.
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return {false, QStringLiteral("%1 is not a plain file").arg(path)};

    QImage tagged = picture;
    for (const auto& [keyword, text] : textChunks(facts))
        tagged.setText(keyword, text);

    QSaveFile file(path);
    file.setDirectWriteFallback(false);  // a folder we cannot create files in fails cleanly
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    QImageWriter writer(&file, "png");
    if (!writer.write(tagged)) {
        file.cancelWriting();
        return {false, writer.errorString()};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {};
}

}  // namespace picturesave
