// Choosing a file as a user does: the focus, the keyboard and the mouse in the file list,
// the lists keeping up with their folder, the caption naming the loaded file, and what the
// status line says about a file whose lines end in a line feed alone.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "ui/filelists.h"
#include "ui/filenames.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <fcntl.h>
#include <unistd.h>

using namespace crescent;

namespace {

// Drives the choice of a file with simulated keys, clicks and buttons, then checks the widgets and
// the loaded numbers. Each test builds its own WindowFixture, so no test relies on what another
// left behind. Tests that use the list write files first and wait with QTRY_COMPARE, because the
// list catches up only once events run. From there a chosen name goes from File1 into Text1, and
// loading puts the file's values into state().imgdata, where column comes before row. Names that
// need exact bytes on disk go through writeNamed instead of the fixture's writeFile.
const QString caption = QStringLiteral("Crescent CCD Viewer");

// The files listed in the folder the program started in.
void listFiles(WindowFixture& f, const QList<QByteArray>& files)
{
    for (const QByteArray& name : files)
        f.writeFile(QString::fromUtf8(name), "7\t8\r\n");
    // The count must match exactly, so the folder may hold no other listed file when this is
    // called. Once it matches, callers can address items by row, for example item(1) for the
    // second name.
    QTRY_COMPARE(f.ui().File1->count(), int(files.size()));
}

// The key goes to whichever widget has the focus at that moment, so two Tab presses in a row reach
// two different widgets. The window must be shown and active first, or there is no focus widget to
// send to.
void pressKey(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Builds the text expected in Text1. absolutePath gives the folder without a trailing slash, so
// the separator is added here; the file itself need not exist.
QString inFolder(const WindowFixture& f, const QString& name)
{
    return QDir(f.path(QString())).absolutePath() + QLatin1Char('/') + name;
}

// Writes a file whose name's bytes stand as they are, UTF-8 or not.
bool writeNamed(const QByteArray& path, const QByteArray& contents)
{
    // The plain system call takes the name as bytes; a QString would have to decode it first, and
    // a byte such as E9 on its own does not survive that. O_TRUNC replaces the contents of a file
    // that is already there.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    // A short write counts as failure, but the result is only stored here so that the descriptor
    // is closed on that path too.
    const bool written = ::write(descriptor, contents.constData(), contents.size()) == contents.size();
    return ::close(descriptor) == 0 && written;
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table for
// the slot of the same name without the ending, which then runs once for each row.
class tst_FileChoice : public QObject {
    Q_OBJECT
private slots:
    void listsWhatLoadImageReads_data();
    void listsWhatLoadImageReads();
    void focusArrivingChoosesNothing();
    void arrowKeysChoose();
    void activatingANameLoadsIt_data();
    void activatingANameLoadsIt();
    void listsKeepUpWithTheFolder();
    void refillKeepsTheListScrolled();
    void namesApartByAByteOrderMarkStayApart_data();
    void namesApartByAByteOrderMarkStayApart();
    void captionNamesTheLoadedFile_data();
    void captionNamesTheLoadedFile();
    void lineFeedsAloneAreReported_data();
    void lineFeedsAloneAreReported();
};

void tst_FileChoice::listsWhatLoadImageReads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    QTest::newRow("text image") << "m51.dat" << true;
    QTest::newRow("FITS") << "m51.fits" << true;
    // The capitals here, in m51.Fts and in m51.fits.GZ check that the ending is matched without
    // regard to case.
    QTest::newRow("FITS in capitals") << "M51.FITS" << true;
    QTest::newRow("short FITS") << "m51.fit" << true;
    QTest::newRow("three-letter FITS") << "m51.Fts" << true;
    QTest::newRow("tile-compressed FITS") << "m51.fits.fz" << true;
    QTest::newRow("gzip'd FITS") << "m51.fits.GZ" << true;
    // A .gz ending alone is not enough: m51.fits.GZ is listed because .fits stands before it,
    // while this name has .tar there.
    QTest::newRow("other gzip'd file") << "m51.tar.gz" << false;
    QTest::newRow("text") << "m51.txt" << false;
    QTest::newRow("FITS backup") << "m51.fits.bak" << false;
}

void tst_FileChoice::listsWhatLoadImageReads()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);
    WindowFixture f;
    f.writeFile(name, "7\t8\r\n");
    f.writeFile(QStringLiteral("a.dat"), "7\t8\r\n");
    // a.dat is written second and is listed in every row, so a name that must stay out is judged
    // by a list that has really been filled: 1 entry then, 2 when the name belongs in it.
    QTRY_COMPARE(f.ui().File1->count(), listed ? 2 : 1);
    QCOMPARE(!f.ui().File1->findItems(name, Qt::MatchExactly).isEmpty(), listed);
}

void tst_FileChoice::focusArrivingChoosesNothing()
{
    WindowFixture f;
    listFiles(f, {"a.dat", "b.dat"});
    f.showAndActivate();
    QCOMPARE(QApplication::focusWidget(), f.ui().Dir1);
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    // Focus starts on Dir1 and takes two Tab presses to reach File1. Arriving there must not
    // select the first name, so Text1 stays empty and there is nothing for Loadbutton to load.
    QCOMPARE(QApplication::focusWidget(), f.ui().File1);
    QVERIFY(f.ui().Text1->text().isEmpty());
    QVERIFY(!f.ui().Loadbutton->isEnabled());
}

void tst_FileChoice::arrowKeysChoose()
{
    WindowFixture f;
    listFiles(f, {"a.dat", "b.dat", "c.dat"});
    f.showAndActivate();
    f.ui().File1->setFocus();
    // End jumps to the third name and Up goes back to the second, so the two checks see two
    // different choices and Text1 has to follow each move.
    pressKey(Qt::Key_End);
    QCOMPARE(f.ui().Text1->text(), inFolder(f, QStringLiteral("c.dat")));
    pressKey(Qt::Key_Up);
    QCOMPARE(f.ui().Text1->text(), inFolder(f, QStringLiteral("b.dat")));
    QVERIFY(f.ui().Loadbutton->isEnabled());
}

void tst_FileChoice::activatingANameLoadsIt_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double click") << false;
    QTest::newRow("Enter") << true;
}

void tst_FileChoice::activatingANameLoadsIt()
{
    QFETCH(bool, byKeyboard);
    WindowFixture f;
    listFiles(f, {"a.dat", "b.dat"});
    f.showAndActivate();
    FileList& files = *f.ui().File1;
    // Row 1 is b.dat, as the list is sorted. Taking the second name shows that the activated item
    // is loaded and not simply the first.
    const QPoint second = files.visualItemRect(files.item(1)).center();
    // A double click starts as a click, which only chooses.
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, second);
    // The empty status line proves that the single click has not loaded anything, so the LOAD OK
    // below can come only from the double click or the Return key.
    QVERIFY(statusShows(f.window(), QString()));
    if (byKeyboard)
        QTest::keyClick(&files, Qt::Key_Return);
    else
        QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(f.ui().Text1->text(), inFolder(f, QStringLiteral("b.dat")));
    QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
    // The file holds "7\t8\r\n": the tab separates columns, so 7 lands in cell (0, 0) and 8 in
    // cell (1, 0).
    QCOMPARE(f.state().imgdata.at(0, 0), 7.0);
    QCOMPARE(f.state().imgdata.at(1, 0), 8.0);
}

void tst_FileChoice::listsKeepUpWithTheFolder()
{
    WindowFixture f;
    listFiles(f, {"m31.dat"});
    FileList& files = *f.ui().File1;
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(0)).center());
    const QString chosen = inFolder(f, QStringLiteral("m31.dat"));
    QCOMPARE(f.ui().Text1->text(), chosen);

    // A name that sorts first moves the chosen one down; it stays the current name.
    f.writeFile(QStringLiteral("m13.dat"), "1\r\n");
    QTRY_COMPARE(files.count(), 2);
    QCOMPARE(files.item(0)->text(), QStringLiteral("m13.dat"));
    // m31.dat was in row 0 and is now in row 1. A refill that kept the row number instead of the
    // name would report m13.dat here.
    QCOMPARE(files.fileName(), QStringLiteral("m31.dat"));

    QVERIFY(QFile::remove(f.path(QStringLiteral("m31.dat"))));
    QTRY_COMPARE(files.count(), 1);
    // With the current file gone, the choice must not slide to the m13.dat that remains.
    QVERIFY(files.fileName().isEmpty());
    // A refill chooses nothing: the name typed or chosen before stays.
    QCOMPARE(f.ui().Text1->text(), chosen);

    DirList& dirs = *f.ui().Dir1;
    // The folder list has entries of its own before the test adds one, so the count is taken
    // first. The new folder then sits at index listed, the last row.
    const int listed = dirs.count();
    QVERIFY(QDir(f.path(QString())).mkdir(QStringLiteral("flats")));
    QTRY_COMPARE(dirs.count(), listed + 1);
    QCOMPARE(dirs.item(listed)->data(Qt::UserRole).toString(), inFolder(f, QStringLiteral("flats")));
    // The current entry still stands for the folder being shown; a new subfolder must not take
    // over the selection. Full paths are compared through UserRole, not the displayed text.
    QCOMPARE(dirs.currentItem()->data(Qt::UserRole).toString(), dirs.path());
    QCOMPARE(f.ui().Text1->text(), chosen);
}

void tst_FileChoice::refillKeepsTheListScrolled()
{
    WindowFixture f;
    QList<QByteArray> names;
    // Thirty names, frame10.dat to frame39.dat, are enough to need scrolling, which the check on
    // the maximum confirms. Two digits throughout keep the sorted order the same as the numeric
    // one.
    for (int n = 10; n < 40; ++n)
        names.append("frame" + QByteArray::number(n) + ".dat");
    listFiles(f, names);
    f.showAndActivate();
    QScrollBar& scroll = *f.ui().File1->verticalScrollBar();
    QVERIFY(scroll.maximum() > 0);
    scroll.setValue(scroll.maximum());
    const int scrolled = scroll.value();

    // Each zoom replaces zlevel.ccd in the shown folder; the list must not jump back up.
    QVERIFY(f.window().magnification().write(2.0f));
    // zlevel.ccd does not show in File1, so its replacement changes no count to wait for. This
    // extra name makes the refill visible, 30 entries to 31, and it sorts last, so the rows above
    // it stay where they were.
    f.writeFile(QStringLiteral("frame99.dat"), "1\r\n");
    QTRY_COMPARE(f.ui().File1->count(), int(names.size()) + 1);
    QCOMPARE(scroll.value(), scrolled);
}

void tst_FileChoice::namesApartByAByteOrderMarkStayApart_data()
{
    QTest::addColumn<QByteArrayList>("names");
    const QByteArray mark = "\xEF\xBB\xBF";  // U+FEFF in UTF-8
    QTest::newRow("mark before the name") << QByteArrayList{"a.dat", mark + "a.dat"};
    QTest::newRow("mark inside the name") << QByteArrayList{"a.dat", "a" + mark + ".dat"};
    // Plain decoding drops one leading mark, so one mark and two would come out as "a.dat" and a
    // marked "a.dat", clashing with other names in the set. Three files catch that.
    QTest::newRow("one mark and two") << QByteArrayList{mark + "a.dat", mark + mark + "a.dat", "a.dat"};
}

void tst_FileChoice::namesApartByAByteOrderMarkStayApart()
{
    QFETCH(QByteArrayList, names);
    WindowFixture f;
    const QByteArray folder = bytesOfName(f.path(QString())) + '/';
    // Each file holds its own number, 1 for the first, 2 for the second and so on. The value
    // loaded later therefore tells which file on disk was really opened.
    for (qsizetype i = 0; i < names.size(); ++i)
        QVERIFY(writeNamed(folder + names[i], QByteArray::number(i + 1) + "\r\n"));
    QTRY_COMPARE(f.ui().File1->count(), int(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QList<QListWidgetItem*> items = f.ui().File1->findItems(nameFromBytes(names[i]), Qt::MatchExactly);
        // Exactly one hit means that each byte name has its own entry; two names decoded to the
        // same text would give 2 for one of them.
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(f.ui().File1->viewport(), Qt::LeftButton, {}, f.ui().File1->visualItemRect(items.front()).center());
        f.ui().Loadbutton->click();
        QVERIFY(statusShows(f.window(), QStringLiteral("LOAD OK")));
        QCOMPARE(f.state().imgdata.at(0, 0), double(i + 1));
    }
    // By their bytes: the folder's own clean-up may not tell these names apart.
    for (const QByteArray& name : names)
        QVERIFY(::unlink((folder + name).constData()) == 0);
}

void tst_FileChoice::captionNamesTheLoadedFile_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("shown");
    QTest::newRow("loaded") << QByteArray("m31.dat") << QByteArray("1\t2\r\n") << QStringLiteral("m31.dat");
    // Builds one row of 400 fields, so the caption is also checked for a file far wider than the
    // others.
    QByteArray wide;
    for (int x = 0; x < 400; ++x)
        wide += "5\t";
    QTest::newRow("cropped") << QByteArray("wide.dat") << wide + "\r\n" << QStringLiteral("wide.dat");
    // The lone byte E9 is not valid UTF-8. The caption shows U+FFFD in its place, while the file
    // on disk keeps the original byte and must still be found by it.
    QTest::newRow("name not UTF-8") << QByteArray("caf\xe9.dat") << QByteArray("1\r\n")
                                    << QString::fromUtf8("caf\uFFFD.dat");
    QTest::newRow("name a byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QByteArray("1\r\n")
                                                  << QString(QChar(0xFEFF));
}

void tst_FileChoice::captionNamesTheLoadedFile()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, shown);
    WindowFixture f;
    QCOMPARE(f.window().windowTitle(), caption);
    // The full name is joined as bytes and decoded once. Loading works only if bytesOfName gives
    // back exactly the bytes that nameFromBytes took in, which the odd names in the table put to
    // the test.
    const QString full = nameFromBytes(bytesOfName(f.path(QString())) + '/' + name);
    QVERIFY(writeNamed(bytesOfName(full), contents));
    f.ui().Text1->setText(full);
    f.ui().Loadbutton->click();
    const QString loaded = caption + QStringLiteral(" - ") + shown;
    QCOMPARE(f.window().windowTitle(), loaded);

    // A failed load changes the status line but not the caption, which goes on naming the last
    // file that did load.
    f.ui().Text1->setText(f.path(QStringLiteral("missing.dat")));
    f.ui().Loadbutton->click();
    QVERIFY(statusShows(f.window(), QStringLiteral("CANNOT OPEN FILE")));
    QCOMPARE(f.window().windowTitle(), loaded);
    QVERIFY(::unlink(bytesOfName(full).constData()) == 0);
}

void tst_FileChoice::lineFeedsAloneAreReported_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("explained");  // part of the tooltip
    QTest::addColumn<double>("secondValue");  // what cell (1, 0) holds
    QTest::newRow("CR LF") << QByteArray("1\t2\r\n3\t4\r\n") << QStringLiteral("LOAD OK") << QString() << 2.0;
    QTest::newRow("CR alone") << QByteArray("1\t2\r3\t4\r") << QStringLiteral("LOAD OK") << QString() << 2.0;
    // The line feed starts the next field, where the number rules drop it: "2\n3" is 23.
    QTest::newRow("LF alone") << QByteArray("1\t2\n3\t4\n") << QStringLiteral("LOAD OK - NO CR")
                              << QStringLiteral("every value went into the top row") << 23.0;
    QByteArray wide;
    // Here a tab closes the last 2 of each line before the line feed comes, so no two numbers
    // merge and cell (1, 0) stays 2. All 3 * 400 = 1200 values then compete for the top row.
    for (int y = 0; y < 3; ++y)
        wide += QByteArray("1\t2\t").repeated(200) + '\n';
    QTest::newRow("LF alone, more than a row holds") << wide << QStringLiteral("LOAD OK - NO CR")
                                                     << QStringLiteral("were ignored") << 2.0;
}

void tst_FileChoice::lineFeedsAloneAreReported()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, status);
    QFETCH(QString, explained);
    QFETCH(double, secondValue);
    WindowFixture f;
    f.ui().Text1->setText(f.writeFile(QStringLiteral("rows.dat"), contents));
    f.ui().Loadbutton->click();
    QVERIFY(statusShows(f.window(), status));
    const PictureSurface& line = *f.ui().LStext;
    // Measures the text in the line's own font, so the longer "LOAD OK - NO CR" must fit as well
    // as the plain message.
    QVERIFY2(QFontMetrics(line.font()).horizontalAdvance(status) <= line.insideSize().width(),
             "the message is wider than the status line");
    const QString tip = line.toolTip();
    // An empty explained means that the file is ordinary, and then the tooltip must be empty too,
    // not merely lack a certain phrase.
    QVERIFY2(explained.isEmpty() ? tip.isEmpty() : tip.contains(explained), qPrintable(tip));
    QCOMPARE(f.state().imgdata.at(0, 0), 1.0);
    QCOMPARE(f.state().imgdata.at(1, 0), secondValue);
    // The first cell of the second row tells whether rows were split: 3 when a carriage return
    // ended the first row, 0 when line feeds alone left everything in the top row.
    QCOMPARE(f.state().imgdata.at(0, 1), explained.isEmpty() ? 3.0 : 0.0);
}

// Supplies main with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_FileChoice)
#include "tst_filechoice.moc"
