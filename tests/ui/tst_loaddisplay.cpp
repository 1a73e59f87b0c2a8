// Choosing a file, loading it through Load Image and drawing it.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/levelrule.h"
#include "core/zlevelfile.h"
#include "display/colourschemes.h"
#include "samples/starfield.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace crescent;

namespace {

// Loads the way a user does, through the name box and the button. An empty name leaves the button
// disabled and the click does nothing. Nothing is returned, so callers read the outcome from the
// state and the status line.
void loadFile(WindowFixture& f, const QString& name)
{
    f.ui().Text1->setText(name);
    f.ui().Loadbutton->click();
}

// Settings a user could have made before loading: range, scheme, boosts, magnification.
void changeSettings(WindowFixture& f)
{
    // Both values differ from the 0 and 1000 that a load sets, and so do the other settings here,
    // so a reset or its absence shows in each of them.
    f.ui().Darkest->setValue(300);
    f.ui().Brightest->setValue(700);
    f.ui().BlackonWhite->setChecked(true);
    f.ui().Dboost->setValue(40);
    f.ui().Bboost->setValue(-25);
    f.state().zoom.zoomfac = 2.5f;
    // The magnification goes to the state and to the file separately, so a test can tell whether a
    // load touched one or the other.
    QVERIFY(writeZlevel(2.5f));
}

}  // namespace

// Each test has its own WindowFixture, whose folder holds the files it writes. Loads run to their
// end within the button's click, so state, strips and status line can be checked straight after
// loadFile. The data-driven tests pin down how tabs, carriage returns and a missing final one
// shape the stored image.
class tst_LoadDisplay : public QObject {
    Q_OBJECT
private slots:
    void dirChangeListsFilesAndEmptiesName();
    void fileClickNamesTheFile();
    void driveChangeGoesToItsRoot();
    void text1EnablesLoad_data();
    void text1EnablesLoad();
    void loadResetsSettings();
    void loadKeepsClickSetEnds();
    void loadTakesRelativeNames();
    void loadMarksProgress_data();
    void loadMarksProgress();
    void rowStripShowsTheLastLine_data();
    void rowStripShowsTheLastLine();
    void cannotOpenChangesNothing_data();
    void cannotOpenChangesNothing();
    void croppedLoadSaysSo();
    void loadSetsTheExtent_data();
    void loadSetsTheExtent();
    void loadStopsOnceNothingCanChange();
    void loadedImageDrawsPixelForPixel();
};

void tst_LoadDisplay::dirChangeListsFilesAndEmptiesName()
{
    WindowFixture f;
    QDir(f.path(QString())).mkdir(QStringLiteral("images"));
    f.writeFile(QStringLiteral("images/m31.dat"), "1\r\n");
    f.writeFile(QStringLiteral("images/notes.txt"), "x");
    f.ui().Text1->setText(QStringLiteral("something typed"));
    f.ui().Dir1->setPath(f.path(QStringLiteral("images")));
    QCOMPARE(f.ui().File1->path(), f.ui().Dir1->path());
    // The folder holds two files and only the .dat one may be listed, so this also checks the
    // list's starting pattern.
    QCOMPARE(f.ui().File1->count(), 1);
    QCOMPARE(f.ui().File1->item(0)->text(), QStringLiteral("m31.dat"));
    QVERIFY(f.ui().Text1->text().isEmpty());
    QVERIFY(!f.ui().Loadbutton->isEnabled());
}

void tst_LoadDisplay::fileClickNamesTheFile()
{
    WindowFixture f;
    f.writeFile(QStringLiteral("a.dat"), "1\r\n");
    f.writeFile(QStringLiteral("b.dat"), "2\r\n");
    // The files were written after the window was built. Going to the parent and back makes a real
    // change of folder, so the list is read with both files in place.
    f.ui().Dir1->setPath(f.path(QStringLiteral("..")));
    f.ui().Dir1->setPath(f.path(QString()));
    FileList& files = *f.ui().File1;
    QCOMPARE(files.count(), 2);
    // The item's rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the list.
    const QRect second = files.visualItemRect(files.item(1));
    QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(f.ui().Text1->text(), QDir(f.path(QString())).absolutePath() + QStringLiteral("/b.dat"));
    QVERIFY(f.ui().Loadbutton->isEnabled());
}

void tst_LoadDisplay::driveChangeGoesToItsRoot()
{
    WindowFixture f;
    DriveList& drives = *f.ui().Drive1;
    if (drives.count() < 2)
        QSKIP("only one volume is mounted here");
    // Any entry but the current one will do: choosing the current index again would change nothing
    // and run no handler.
    const int other = drives.currentIndex() == 0 ? 1 : 0;
    f.ui().Text1->setText(QStringLiteral("x"));
    drives.setCurrentIndex(other);
    // cleanPath drops a trailing slash, so the drive's text and the folder list's path are
    // compared in the same form.
    QCOMPARE(f.ui().Dir1->path(), QDir::cleanPath(drives.itemText(other)));
    QCOMPARE(f.ui().File1->path(), f.ui().Dir1->path());
    QVERIFY(f.ui().Text1->text().isEmpty());
}

void tst_LoadDisplay::text1EnablesLoad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a name") << QStringLiteral("image.dat") << true;
    // Only an empty box disables the button; a single blank counts as a name.
    QTest::newRow("a blank") << QStringLiteral(" ") << true;
    QTest::newRow("emptied") << QString() << false;
}

void tst_LoadDisplay::text1EnablesLoad()
{
    QFETCH(QString, text);
    WindowFixture f;
    // A line edit reports only real changes, so the box is filled first; otherwise the emptied row
    // would set an empty text on an empty box and test nothing.
    f.ui().Text1->setText(QStringLiteral("first"));
    f.ui().Text1->setText(text);
    QTEST(f.ui().Loadbutton->isEnabled(), "enabled");
}

void tst_LoadDisplay::loadResetsSettings()
{
    WindowFixture f;
    changeSettings(f);
    loadFile(f, f.writeFile(QStringLiteral("one.dat"), "5\t6\r\n"));
    QCOMPARE(f.state().imgdata.at(0, 0), 5.0);
    QCOMPARE(f.state().imgdata.at(1, 0), 6.0);
    QCOMPARE(f.ui().Darkest->value(), 0);
    QCOMPARE(f.ui().Brightest->value(), 1000);
    QCOMPARE(f.state().range.darkval, 0.0);
    // The bar's 1000 stands for the full 65535 and its 0 for 0, so bars and range must agree after
    // the reset.
    QCOMPARE(f.state().range.brightval, 65535.0);
    QVERIFY(f.ui().Whiteonblack->isChecked());
    QVERIFY(f.state().colortab == positiveGrey());
    QCOMPARE(f.ui().Dboost->value(), 0);
    QCOMPARE(f.ui().Bboost->value(), 0);
    QVERIFY(f.state().range.boosts.flat());
    QCOMPARE(f.state().zoom.zoomfac, 1.0f);
    // The load puts the magnification in use back to 1 but must leave the stored one at 2.5.
    QCOMPARE(fileBytes(f.path(QStringLiteral("zlevel.ccd"))), QByteArray(" 2.5 \r\n"));
    // A cropped load and a failed one put their message in this tooltip; a load that fits leaves
    // it empty.
    QVERIFY(f.ui().LStext->toolTip().isEmpty());
}

void tst_LoadDisplay::loadKeepsClickSetEnds()
{
    // Click-set moved the range while the bars stayed at 0 and 1000: setting a bar to the
    // value it has runs no handler, so the range stays.
    WindowFixture f;
    // Written straight to the state, so the bars do not move with it.
    f.state().range.darkval = 1200;
    f.state().range.brightval = 40000;
    loadFile(f, f.writeFile(QStringLiteral("one.dat"), "5\r\n"));
    QCOMPARE(f.state().range.darkval, 1200.0);
    QCOMPARE(f.state().range.brightval, 40000.0);
}

void tst_LoadDisplay::loadTakesRelativeNames()
{
    WindowFixture f;
    f.writeFile(QStringLiteral("rel.dat"), "42\r\n");
    // The name has to be found from the process's current directory, the fixture's folder, even
    // while the lists show the root.
    f.ui().Dir1->setPath(QStringLiteral("/"));  // the lists do not move the current directory
    loadFile(f, QStringLiteral("rel.dat"));
    QCOMPARE(f.state().imgdata.at(0, 0), 42.0);
}

void tst_LoadDisplay::loadMarksProgress_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("rowMarksStay");
    QTest::newRow("final CR") << QByteArray("1\t2\r\n3\t4\r\n") << false;
    // The last line's marks stay in the row strip; its last field is dropped.
    QTest::newRow("no final CR") << QByteArray("1\t2\r\n3\t4") << true;
}

void tst_LoadDisplay::loadMarksProgress()
{
    QFETCH(QByteArray, text);
    WindowFixture f;
    loadFile(f, f.writeFile(QStringLiteral("p.dat"), text));
    // Without a final CR the last line's single tab leaves its mark in the row strip; with one,
    // the strip is blank. The other strip must be blank either way.
    QTEST(!isBlank(*f.ui().LSTopbar), "rowMarksStay");
    QVERIFY(isBlank(*f.ui().LSBotbar));
}

void tst_LoadDisplay::rowStripShowsTheLastLine_data()
{
    QTest::addColumn<QByteArray>("text");
    // 374 fields with a tab and one without fill the 375 columns exactly, so this line by itself
    // crops nothing.
    const QByteArray fullLine = QByteArray("7\t").repeated(lastColumn) + "7";
    const auto lines = [](const QByteArray& line, int count) { return (line + "\r\n").repeated(count); };
    QTest::newRow("260 lines, no final CR") << lines(fullLine, 259) + fullLine;
    QTest::newRow("260 lines, a final CR") << lines(fullLine, 260);
    // 242 lines fill the grid and the 243rd is the first one past it, the smallest file that is
    // cropped by its rows.
    QTest::newRow("the first line past the grid, no final CR") << lines(fullLine, gridHeight) + fullLine;
    QTest::newRow("a short last line") << lines(fullLine, 259) + QByteArray("1\t").repeated(20) + "1";
    QTest::newRow("a last line wider than the grid") << lines(fullLine, 250) + QByteArray("7\t").repeated(400);
    // The 30 tabs come early in the line and 70000 characters without a tab follow, so the marks
    // must survive a long stretch that adds none.
    QTest::newRow("a last line longer than a block") << lines(fullLine, 250) + QByteArray("1\t").repeated(30) + QByteArray(70000, 'x');
    QTest::newRow("a line feed after the last CR") << lines(fullLine, 250) + "\n";
}

// Whatever the file holds past the grid, the row strip ends as reading every byte leaves it:
// the marks of the last line's tabs, as a two-line file with that last line shows them.
void tst_LoadDisplay::rowStripShowsTheLastLine()
{
    QFETCH(QByteArray, text);
    WindowFixture f;
    // Keeps what follows the last CR and puts a one-field line before it. When the text ends in CR
    // LF only the line feed is left, which has no tabs, so the expected strip has no marks.
    loadFile(f, f.writeFile(QStringLiteral("short.dat"), "0\r" + text.mid(text.lastIndexOf('\r') + 1)));
    // Taken before the second load, which draws over the same strip.
    const QImage expected = f.ui().LSTopbar->image();
    loadFile(f, f.writeFile(QStringLiteral("tall.dat"), text));
    QVERIFY(f.ui().LStext->toolTip().startsWith(QStringLiteral("LOAD OK - CROPPED TO 375 x 242")));
    QCOMPARE(f.ui().LSTopbar->image(), expected);
}

void tst_LoadDisplay::cannotOpenChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.dat");
    QTest::newRow("directory") << QStringLiteral("adir");
    QTest::newRow("no permission") << QStringLiteral("locked.dat");
}

void tst_LoadDisplay::cannotOpenChangesNothing()
{
    QFETCH(QString, name);
    WindowFixture f;
    QDir(f.path(QString())).mkdir(QStringLiteral("adir"));
    const QString locked = f.writeFile(QStringLiteral("locked.dat"), "9\r\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // Some users, such as root, can read a file whatever its permissions; the row would then load
    // it, so it is skipped.
    if (name == QStringLiteral("locked.dat") && QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("this user reads files without permission");

    loadFile(f, f.writeFile(QStringLiteral("before.dat"), "7\t8\r\n"));
    // Draws the loaded image, so that there is a picture which a failed load could spoil.
    f.window().display().displayPass();
    // Comes after the good load, because that load resets these very settings.
    changeSettings(f);
    // A copy, not a reference: it has to keep the old values while the window's own state could
    // change.
    const WindowState before = f.state();
    const QImage picture = f.ui().Picture1->image();

    loadFile(f, name);
    QVERIFY(f.state().imgdata == before.imgdata);
    QVERIFY(f.state().colortab == before.colortab);
    QCOMPARE(f.state().range.darkval, before.range.darkval);
    QCOMPARE(f.state().range.brightval, before.range.brightval);
    // A load that got as far as its reset would have left 1 here.
    QCOMPARE(f.state().zoom.zoomfac, 2.5f);
    QCOMPARE(f.ui().Darkest->value(), 300);
    QCOMPARE(f.ui().Dboost->value(), 40);
    QVERIFY(f.ui().BlackonWhite->isChecked());
    QCOMPARE(f.ui().Picture1->image(), picture);
    // The extent is still that of before.dat: one line of two fields.
    QCOMPARE(f.state().extent.columns, 2);
    QCOMPARE(f.state().extent.rows, 1);
    QVERIFY(f.ui().LStext->toolTip().startsWith(QStringLiteral("CANNOT OPEN ") + name));
}

void tst_LoadDisplay::croppedLoadSaysSo()
{
    WindowFixture f;
    QByteArray text;
    for (int y = 0; y < 250; ++y) {
        // 380 fields on each of 250 lines go 5 columns and 8 rows past the 375 x 242 grid, so both
        // directions are cropped.
        for (int x = 0; x < 380; ++x)
            text += QByteArray::number(x + y) + '\t';
        text += "\r\n";
    }
    loadFile(f, f.writeFile(QStringLiteral("big.dat"), text));
    // The last cell kept is column 374 of row 241, which holds 615; a field carried over into the
    // next row would give another value.
    QCOMPARE(f.state().imgdata.at(lastColumn, lastRow), double(lastColumn + lastRow));
    QVERIFY(f.ui().LStext->toolTip().startsWith(QStringLiteral("LOAD OK - CROPPED TO 375 x 242")));
}

void tst_LoadDisplay::loadSetsTheExtent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("even rows") << QByteArray("1\t2\t3\r\n4\t5\t6\r\n") << 3 << 2;
    // Ragged rows: the longest row's width; the cells past a short row's end count too.
    QTest::newRow("ragged rows") << QByteArray("1\r\n2\t3\t4\r\n5\t6\r\n") << 3 << 3;
    // The tab promises another field, so the empty one before the CR is the third column.
    QTest::newRow("a tab before the CR stores a 0") << QByteArray("1\t2\t\r\n") << 3 << 1;
    QTest::newRow("an empty line is a row") << QByteArray("1\t2\r\n\r\n") << 2 << 2;
    // The last line stores 3 and 4, but 5 has neither a tab nor a CR after it and is dropped, so
    // the extent stays 2 wide.
    QTest::newRow("no final CR: the fields stored") << QByteArray("1\t2\r\n3\t4\t5") << 2 << 2;
    // The lone 3 is never stored, so its line does not count as a row.
    QTest::newRow("no final CR, one field: none stored") << QByteArray("1\t2\r\n3") << 2 << 1;
    // Only a CR ends a row. The two tabs here end two fields on the one row, and the rest is
    // dropped for want of a CR.
    QTest::newRow("line feeds alone: one row") << QByteArray("1\t2\n3\t4\n") << 2 << 1;
    QTest::newRow("empty file") << QByteArray() << 0 << 0;
    QByteArray big;
    for (int y = 0; y < 250; ++y)
        big += QByteArray("7\t").repeated(380) + "\r\n";
    QTest::newRow("beyond the grid") << big << gridWidth << gridHeight;
    // A row past the last one stores nothing, however long.
    const QByteArray longRowPast = QByteArray("1\t2\r\n").repeated(gridHeight) + QByteArray("7\t").repeated(380) + "\r\n";
    QTest::newRow("a long row past the last one") << longRowPast << 2 << gridHeight;
}

void tst_LoadDisplay::loadSetsTheExtent()
{
    QFETCH(QByteArray, text);
    WindowFixture f;
    // Loads a 5 by 9 image first, so an extent left over from the previous load would show. The
    // empty file in particular has to bring it back to 0 by 0.
    loadFile(f, f.writeFile(QStringLiteral("wide.dat"), QByteArray("1\t2\t3\t4\t5\r\n").repeated(9)));
    loadFile(f, f.writeFile(QStringLiteral("e.dat"), text));
    QTEST(f.state().extent.columns, "columns");
    QTEST(f.state().extent.rows, "rows");
}

void tst_LoadDisplay::loadStopsOnceNothingCanChange()
{
    // A terabyte after the image, sparse, so it takes no disk: read to its end it would
    // freeze the window for hours; the first value past the grid settles the load.
    WindowFixture f;
    // 242 lines of one field fill every row, and the 9 with its tab is the first value past them.
    const QString name = f.writeFile(QStringLiteral("huge.dat"), QByteArray("5\r\n").repeated(gridHeight) + "9\t");
    if (!QFile::resize(name, qint64(1) << 40))
        QSKIP("this file system holds no sparse file of a terabyte");
    loadFile(f, name);
    QCOMPARE(f.state().imgdata.at(0, lastRow), 5.0);
    QVERIFY(f.ui().LStext->toolTip().startsWith(QStringLiteral("LOAD OK - CROPPED TO 375 x 242")));
}

void tst_LoadDisplay::loadedImageDrawsPixelForPixel()
{
    WindowFixture f;
    const ImageGrid field = starField(1);
    loadFile(f, f.writeFile(QStringLiteral("stars.dat"), QByteArray::fromStdString(imageFileText(field))));
    // The text has to carry every value exactly; this is checked first so that a difference below
    // comes from the drawing.
    QVERIFY(f.state().imgdata == field);
    f.ui().Display->click();
    const QImage image = f.ui().Picture1->image();
    // A load selects this scheme, so the table does not depend on what was set before.
    const ColourTable grey = positiveGrey();
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            const int level = levelWithoutGain(field.at(x, y), 0, 65535);  // no boost after a load
            const Colour c = grey[static_cast<std::size_t>(level)];
            // At magnification 1 cell x, y is pixel x, y. The test stops at the first of the 90750
            // cells that differs and names it.
            if (image.pixel(x, y) != qRgb(redOf(c), greenOf(c), blueOf(c)))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
}

QTEST_MAIN(tst_LoadDisplay)
#include "tst_loaddisplay.moc"
