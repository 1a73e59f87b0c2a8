// Writes the program's icon for the hicolor theme: crescent_render_icon <folder> <size>...
// gives <folder>/<size>x<size>/apps/<name>.png for each size, each drawn at its size.
#include "ui/icon.h"

#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Needs the program name, folder, icon name and at least one size.
    if (argc < 4) {
        std::fprintf(stderr, "usage: crescent_render_icon FOLDER NAME SIZE...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        // Text that is no number gives 0 and is refused like a negative size. Icons already
        // written for earlier arguments stay.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "crescent_render_icon: not a size: %s\n", argv[i]);
            return 2;
        }
        // One arg() fills both places: 48 gives 48x48/apps.
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(sizeFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
        const QImage icon = crescentIconImage(size);
        // The folder is made first, because saving does not create it.
        if (!folder.mkpath(sizeFolder) || !icon.save(path, "PNG")) {
            std::fprintf(stderr, "crescent_render_icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
