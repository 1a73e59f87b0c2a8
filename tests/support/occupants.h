#pragma once
// What can stand at a file's name in a test folder: a plain file, links, a pipe, a directory.

#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QString>
#include <QTest>

#include <sys/stat.h>

enum class Occupant { Nothing, PlainFile, LinkToFile, DanglingLink, LinkToDirectory, Pipe, Directory, LinkToDevice };
Q_DECLARE_METATYPE(Occupant)

// Puts the occupant at `name` in `folder`. A plain file, or the file other.txt a link leads
// to, holds `content`; a link to a directory leads to the empty folder night2.
inline void place(const QString& folder, const QString& name, Occupant occupant, const QByteArray& content = {})
{
    const QDir dir(folder);
    const QString path = dir.filePath(name);
    const auto writeFile = [](const QString& at, const QByteArray& bytes) {
        QFile file(at);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    switch (occupant) {
    case Occupant::Nothing: break;
    case Occupant::PlainFile: writeFile(path, content); break;
    case Occupant::LinkToFile:
        writeFile(dir.filePath("other.txt"), content);
        QVERIFY(QFile::link("other.txt", path));
        break;
    case Occupant::DanglingLink: QVERIFY(QFile::link("missing.txt", path)); break;
    case Occupant::LinkToDirectory:
        QVERIFY(dir.mkdir("night2"));
        QVERIFY(QFile::link("night2", path));
        break;
    case Occupant::Pipe: QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); break;
    case Occupant::Directory: QVERIFY(dir.mkdir(name)); break;
    case Occupant::LinkToDevice: QVERIFY(QFile::link("/dev/zero", path)); break;
    }
}
