// Opening an image from outside the window: `crescent FILE` and a file dropped on it load
// the file and draw it at once, as "Load Image" and "DISPLAY/REFRESH" do.
#include "fitsframes.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "app/commandline.h"
#include "samples/starfield.h"
#include "ui/filelists.h"
#include "ui/filenames.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <cstdio>
#include <memory>

using namespace crescent;

namespace {

// The grid is built on the first call and kept for the rest of the run, so the file a test writes
// and the picture it checks come from the same cells.
const ImageGrid& stars()
{
    static const ImageGrid field = starField(4);
    return field;
}

// Text form of the same grid, so a file holding it must load back equal to `stars()`.
QByteArray starsText() { return QByteArray::fromStdString(imageFileText(stars())); }

// The window shows `stars()` loaded and drawn with the settings a load leaves.
void showsTheStars(WindowFixture& f)
{
    // A failing QVERIFY or QCOMPARE returns only from this helper, so a caller with checks after
    // the call would still run them. The last check compares a description of the first wrong cell
    // with an empty string, so a failure prints that description.
    QVERIFY(f.state().imgdata == stars());
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    QCOMPARE(firstGreyMismatch(*f.ui().Picture1, stars(), 0, maxval), QString());
}

// A drag of these URLs entering the window and dropped on it; whether each was taken.
std::pair<bool, bool> dropOn(MainWindow& window, const QList<QUrl>& urls)
{
    // Must outlive both events, which hold only a pointer to it.
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(300, 200);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Both events start out refused, so an accepted flag afterwards comes from their delivery. The
    // enter has to go first: QApplication hands a drop to the widget that took the enter before
    // it.
    enter.ignore();
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), drop.isAccepted()};
}

}  // namespace

// QtTest runs each `_data` slot before the test of the same name, then the test once per row.
// Every test builds its own WindowFixture, so no loaded image or typed name carries over.
class tst_OpenFile : public QObject {
    Q_OBJECT
private slots:
    void fileOnTheCommandLine_data();
    void fileOnTheCommandLine();
    void fitsFrameOnTheCommandLine();
    void frameReadOffTheWindowsThreadIsDrawn();
    void startsAsDesignedWithoutFile();
    void unreadableFileKeepsTheStart_data();
    void unreadableFileKeepsTheStart();
    void droppedFileLoadsAndDisplays_data();
    void droppedFileLoadsAndDisplays();
    void listsShowTheOpenedFilesFolder_data();
    void listsShowTheOpenedFilesFolder();
    void dropsRefused_data();
    void dropsRefused();
};

void tst_OpenFile::fileOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");  // in the current directory
    QTest::newRow("a relative name") << QStringList{"m51.dat"} << "m51.dat";
    // The `--` is not part of the expected name: the name after it begins with a dash and must
    // still be taken as a file.
    QTest::newRow("a name after --") << QStringList{"--", "-dark.dat"} << "-dark.dat";
}

void tst_OpenFile::fileOnTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    WindowFixture f;
    f.writeFile(file, starsText());
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    // The words hold only the arguments, without the program's name in front.
    startWith(f.window(), parseCommandLine(words), stderr);
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.ui().Text1->text(), file);
    // The title carries the name as it was typed, not a full path.
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Crescent CCD Viewer - ") + file);
    showsTheStars(f);
}

// The frame's coordinates count from 1, so x = 1 is grid column 0, y = 1 is the grid's last row
// and y = gridHeight is row 0. With the rows the other way round the loaded grid would be upside
// down and differ from `stars()`.
void tst_OpenFile::fitsFrameOnTheCommandLine()
{
    WindowFixture f;
    // The stars as a 16-bit camera frame: FITS rows run bottom up, the grid's top down.
    FitsFrame frame = frameOf(16, gridWidth, gridHeight,
                              [](long x, long y) { return stars().at(int(x - 1), int(gridHeight - y)) - 32768; });
    // Added to each stored value on reading. 16-bit FITS integers are signed, so a cell of 40000
    // is stored as 7232 and comes back as 40000.
    frame.keys = {{"BZERO", 32768.0}};
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("m51.fits")), frame));
    startWith(f.window(), parseCommandLine({"m51.fits"}), stderr);
    QVERIFY(f.state().imgdata == stars());
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    // Drawn with the frame's own range, which it opens with.
    QVERIFY(f.state().range.darkval > 0 || f.state().range.brightval < maxval);
    // The range comes from the state, unlike the 0 to maxval in `showsTheStars`: the check before
    // this one has made sure the frame did not open with the full range.
    QCOMPARE(firstGreyMismatch(*f.ui().Picture1, stars(), f.state().range.darkval, f.state().range.brightval),
             QString());
}

void tst_OpenFile::frameReadOffTheWindowsThreadIsDrawn()
{
    // A frame this large is read off the window's thread: the load ends after the click does.
    WindowFixture f;
    // 2.4 million pixels with values from 0 to 3999 after BZERO is added: the pixel at (1, 1) is
    // 10, stored as -32758.
    FitsFrame frame = frameOf(16, 1600, 1500, [](long x, long y) { return double((x * 7 + y * 3) % 4000) - 32768; });
    frame.keys = {{"BZERO", 32768.0}};
    QVERIFY(writeFitsFrame(f.path(QStringLiteral("large.fits")), frame));
    startWith(f.window(), parseCommandLine({"large.fits"}), stderr);
    // Polls while events are handled, for up to 30 seconds. A single look would come before the
    // load has ended, and the comparison below needs the finished picture.
    QTRY_VERIFY_WITH_TIMEOUT(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")), 30000);
    // The picture is compared with the grid that was loaded, so this covers the drawing and not
    // the values read from the file.
    QCOMPARE(firstGreyMismatch(*f.ui().Picture1, f.state().imgdata, f.state().range.darkval,
                               f.state().range.brightval),
             QString());
}

void tst_OpenFile::startsAsDesignedWithoutFile()
{
    WindowFixture f;
    startWith(f.window(), parseCommandLine({}), stderr);
    QVERIFY(f.window().isVisible());
    QVERIFY(f.ui().Text1->text().isEmpty());
    QVERIFY(!f.ui().Loadbutton->isEnabled());
    QVERIFY(statusShows(f.window(), QString()));
    // Equal to a default-built grid, so nothing was loaded.
    QVERIFY(f.state().imgdata == ImageGrid{});
    QVERIFY(isBlank(*f.ui().Picture1));
}

void tst_OpenFile::unreadableFileKeepsTheStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("said");  // on standard error
    // The whole output is compared, newline included, so a second message would fail the row as
    // much as a wrong one.
    QTest::newRow("missing") << "missing.fits" << QByteArray("crescent: cannot open missing.fits: No such file or directory\n");
    QTest::newRow("a folder") << "some-folder" << QByteArray("crescent: cannot open some-folder: is a folder\n");
}

void tst_OpenFile::unreadableFileKeepsTheStart()
{
    // Said once where it was typed, and the window opens with the reason, no picture over it.
    QFETCH(QString, name);
    WindowFixture f;
    QVERIFY(QDir(f.path(QString())).mkdir(QStringLiteral("some-folder")));
    // The stream stands in for standard error. It is closed on every way out of the test, and the
    // C library then deletes the file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> err(std::tmpfile(), std::fclose);
    QVERIFY(err);
    startWith(f.window(), parseCommandLine({name.toStdString()}), err.get());
    QVERIFY(f.window().isVisible());
    // The name stays in the text box although nothing was loaded, while the title names no file.
    QCOMPARE(f.ui().Text1->text(), name);
    QVERIFY(statusShows(f.window(), QStringLiteral("CANNOT OPEN FILE")));
    QVERIFY(isBlank(*f.ui().Picture1));
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Crescent CCD Viewer"));
    // Needed between writing and reading the same stream; reading would otherwise go on from the
    // end of the message.
    std::rewind(err.get());
    // Cut down to the number of bytes read, so the zero padding does not take part in the
    // comparison.
    QByteArray said(256, '\0');
    said.resize(static_cast<qsizetype>(std::fread(said.data(), 1, static_cast<std::size_t>(said.size()), err.get())));
    QTEST(said, "said");
}

void tst_OpenFile::droppedFileLoadsAndDisplays_data()
{
    QTest::addColumn<QByteArray>("name");  // the file's name as the system stores it
    QTest::newRow("plain name") << QByteArray("ngc7000.dat");
    QTest::newRow("blank and percent") << QByteArray("my 100% image.dat");
    // The byte E9 followed by a dot is not valid UTF-8, so this name cannot go through an ordinary
    // UTF-8 conversion.
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9.dat");
}

void tst_OpenFile::droppedFileLoadsAndDisplays()
{
    QFETCH(QByteArray, name);
    WindowFixture f;
    f.showAndActivate();
    // Put together as bytes, because the name may have no exact QString form. It is declared
    // before `removed`, whose pointer looks into it, and both come after `f`, so the file is
    // deleted before the fixture goes.
    const QByteArray path = bytesOfName(f.path(QString())) + '/' + name;
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const std::unique_ptr<const char, void (*)(const char*)> removed(path.constData(), [](const char* p) { std::remove(p); });
    std::FILE* file = std::fopen(path.constData(), "wb");
    QVERIFY(file);
    const QByteArray text = starsText();
    QCOMPARE(std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), file),
             static_cast<std::size_t>(text.size()));
    // Buffered bytes may only reach the disk here, so a failed close counts as a failed write.
    QCOMPARE(std::fclose(file), 0);
    // Encodes the raw bytes and leaves the slashes alone: "my 100% image.dat" becomes
    // "my%20100%25%20image.dat", and the byte E9 becomes %E9.
    const QUrl url = QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
    QCOMPARE(dropOn(f.window(), {url}), std::make_pair(true, true));
    QCOMPARE(f.ui().Text1->text(), nameFromBytes(path));
    showsTheStars(f);
}

void tst_OpenFile::listsShowTheOpenedFilesFolder_data()
{
    QTest::addColumn<QString>("named");  // as given, "DIR" standing for the folder's full name
    QTest::addColumn<bool>("dropped");   // else named on the command line
    QTest::newRow("relative name") << "frames/m51.dat" << false;
    QTest::newRow("full name") << "DIR/m51.dat" << false;
    // This file is never written: the lists must still go to its folder.
    QTest::newRow("missing file in a folder") << "frames/m52.dat" << false;
    QTest::newRow("dropped") << "DIR/m51.dat" << true;
}

void tst_OpenFile::listsShowTheOpenedFilesFolder()
{
    // As if the user had walked to the folder and chosen the file there.
    QFETCH(QString, named);
    QFETCH(bool, dropped);
    WindowFixture f;
    f.showAndActivate();
    const QString folder = QDir(f.path(QString())).absoluteFilePath(QStringLiteral("frames"));
    QVERIFY(QDir().mkpath(folder));
    f.writeFile(QStringLiteral("frames/m51.dat"), starsText());
    // Same folder and same contents but another ending: the file list must count one entry, not
    // two.
    f.writeFile(QStringLiteral("frames/m51.txt"), starsText());
    // The fixture's folder is known only at run time, so the rows carry a placeholder.
    named.replace(QStringLiteral("DIR"), folder);
    if (dropped)
        QCOMPARE(dropOn(f.window(), {QUrl::fromLocalFile(named)}), std::make_pair(true, true));
    else
        startWith(f.window(), parseCommandLine({named.toStdString()}), stderr);
    // Full path even when the file was named relative to the current directory, as in
    // "frames/m51.dat".
    QCOMPARE(f.ui().Dir1->path(), folder);
    QCOMPARE(f.ui().Dir1->currentItem()->data(Qt::UserRole).toString(), folder);
    QCOMPARE(f.ui().File1->path(), folder);
    QCOMPARE(f.ui().File1->count(), 1);
    // False only for m52.dat, where no list entry may be selected and the status gives the
    // failure.
    const bool found = QFileInfo::exists(named);
    QCOMPARE(f.ui().File1->fileName(), found ? QStringLiteral("m51.dat") : QString());
    QCOMPARE(f.ui().Text1->text(), named);
    QVERIFY(statusShows(f.window(), found ? QStringLiteral("IMAGE FINISHED") : QStringLiteral("CANNOT OPEN FILE")));
}

void tst_OpenFile::dropsRefused_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("filterLock");
    QTest::newRow("two files") << QStringList{"file:///tmp/a.dat", "file:///tmp/b.dat"} << false;
    QTest::newRow("a web address") << QStringList{"https://example.org/m51.dat"} << false;
    QTest::newRow("no file") << QStringList{} << false;
    // A file that would be taken otherwise, so the lock alone must refuse it. LOCAL is replaced by
    // the path of the file written in the test.
    QTest::newRow("under the filter lock") << QStringList{"LOCAL"} << true;
}

void tst_OpenFile::dropsRefused()
{
    QFETCH(QStringList, urls);
    QFETCH(bool, filterLock);
    WindowFixture f;
    f.showAndActivate();
    const QString file = f.writeFile(QStringLiteral("stars.dat"), starsText());
    if (filterLock) {
        f.ui().Blur->click();
        f.ui().UseFilter->click();
        // Shows that the filter lock is really on before the drop is tried.
        QVERIFY(f.ui().CancelFilt->isEnabled());
    }
    QList<QUrl> dragged;
    for (const QString& url : urls)
        dragged << (url == QStringLiteral("LOCAL") ? QUrl::fromLocalFile(file) : QUrl(url));
    // A copy of its own, which keeps the pixels from before the drop.
    const QImage picture = f.ui().Picture1->image();
    QCOMPARE(dropOn(f.window(), dragged), std::make_pair(false, false));
    QVERIFY(f.ui().Text1->text().isEmpty());
    QVERIFY(f.state().imgdata == ImageGrid{});
    QCOMPARE(f.ui().Picture1->image(), picture);
}

// Supplies main() with a QApplication. The .moc include below is needed because a class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_OpenFile)
#include "tst_openfile.moc"
