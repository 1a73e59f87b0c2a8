// The header window: the cards one a line in a fixed-width font, selectable and not
// editable, the caption naming the file, and the find box going round to the first match.
#include "fitsframes.h"

#include "fits/headerwindow.h"
#include "fits/frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using crescent::HeaderWindow;

namespace {

// Pads to the 80 characters of a FITS card. The text must not be longer than that: the subtraction
// is unsigned, so 81 characters would wrap round to a huge count and the string constructor would
// throw.
std::string card(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The same padding on the expected side, so comparisons also check that a card's trailing blanks
// are shown.
QString line(const QString& text) { return text.leftJustified(80); }

const std::string naxisCards = card("SIMPLE  =                    T / conforms to FITS standard")
                               + card("BITPIX  =                   16") + card("NAXIS   =                    2")
                               + card("NAXIS1  =                  100") + card("NAXIS2  =                   60")
                               + card("END");

// These three look children up by object name and dereference the result unchecked, so renaming
// one in the window crashes the tests here instead of failing a comparison.
QPlainTextEdit& cardsOf(HeaderWindow& window) { return *window.findChild<QPlainTextEdit*>("headerCards"); }
QLineEdit& findBoxOf(HeaderWindow& window) { return *window.findChild<QLineEdit*>("findBox"); }
QLabel& findResultOf(HeaderWindow& window) { return *window.findChild<QLabel*>("findResult"); }

// The line the selection is on and what it selects.
QPair<int, QString> selection(HeaderWindow& window)
{
    // The block is the one holding the cursor's position, counted from 0; with wrapping off and
    // one card a block, it is the card's index.
    const QTextCursor cursor = cardsOf(window).textCursor();
    return {cursor.block().blockNumber(), cursor.selectedText()};
}

}  // namespace

// Each test builds its own HeaderWindow, so no header, search or caption carries over between
// them.
class tst_HeaderWindow : public QObject {
    Q_OBJECT
private slots:
    void showsOneCardALine_data();
    void showsOneCardALine();
    void readOnlyFixedWidthAndNamed();
    void showsAFramesHeader();
    void findGoesRoundAndSaysNotFound();
};

// In the second row the literal is split after \x01 because a hex escape takes every hex digit
// that follows, and would swallow the 5.
void tst_HeaderWindow::showsOneCardALine_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("cards");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cards as written")
        << "/data/night/m51.fits" << QByteArray::fromStdString(card("SIMPLE  =                    T") + card("END"))
        << QStringList{line("SIMPLE  =                    T"), line("END")} << "Crescent Header - m51.fits";
    // Control characters and bytes past ASCII in a damaged header keep their columns.
    QTest::newRow("bytes outside ASCII")
        << "m51.fits" << QByteArray::fromStdString(card("OBJECT  = 'M\x01" "5\xe9'"))
        << QStringList{line(QStringLiteral("OBJECT  = 'M\uFFFD5\uFFFD'"))} << "Crescent Header - m51.fits";
    // The 9 characters after the first 80 make a line of their own, expected without padding.
    QTest::newRow("a torn last card") << "m51.fits" << QByteArray::fromStdString(card("COMMENT a") + "HISTORY b")
                                      << QStringList{line("COMMENT a"), "HISTORY b"} << "Crescent Header - m51.fits";
    // Splitting an empty text gives one empty string, not an empty list, hence the single
    // QString() expected.
    QTest::newRow("no FITS frame") << "/data/night/orion.dat" << QByteArray() << QStringList{QString()}
                                   << "Crescent Header - orion.dat";
    QTest::newRow("no image") << QString() << QByteArray() << QStringList{QString()} << "Crescent Header";
}

void tst_HeaderWindow::showsOneCardALine()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, cards);
    QFETCH(QStringList, lines);
    QFETCH(QString, caption);
    HeaderWindow window;
    // Another header goes in first, so every row also checks that the second call replaces both
    // cards and caption; the empty rows would prove little on a fresh window.
    window.showHeader(QStringLiteral("/elsewhere/before.fits"), naxisCards);
    window.showHeader(fileName, cards.toStdString());
    QCOMPARE(cardsOf(window).toPlainText().split(QLatin1Char('\n')), lines);
    QCOMPARE(window.windowTitle(), caption);
}

void tst_HeaderWindow::readOnlyFixedWidthAndNamed()
{
    HeaderWindow window;
    QPlainTextEdit& cards = cardsOf(window);
    QVERIFY(cards.isReadOnly());
    QVERIFY(cards.textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY(cards.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    // QFontInfo tells of the font actually matched on this system, not just the one asked for.
    QVERIFY(QFontInfo(cards.font()).fixedPitch());
    QCOMPARE(cards.lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!cards.placeholderText().isEmpty());  // what an image without a header shows
    QVERIFY(window.isWindow());
    for (const QWidget* named : {static_cast<QWidget*>(&cards), static_cast<QWidget*>(&findBoxOf(window))})
        QVERIFY(!named->accessibleName().isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Crescent Header"));
}

void tst_HeaderWindow::showsAFramesHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m51.fits"));
    // 16-bit, 4 x 3 pixels, hence the 12 stored values.
    QVERIFY(writeFitsFrame(path, {16, 4, 3, std::vector<double>(12, 100.0), {{"OBJECT", std::string("M51")}}, {}, 0}));
    HeaderWindow window;
    window.showHeader(path, crescent::fits::Frame(path.toStdString()).headerCards());
    const QStringList lines = cardsOf(window).toPlainText().split(QLatin1Char('\n'));
    QVERIFY(lines.size() >= 6);
    QVERIFY(lines.constFirst().startsWith(QStringLiteral("SIMPLE  =")));
    // FITS pads a short string value to eight characters inside its quotes, so M51 is followed by
    // five blanks.
    QVERIFY(lines.contains(line(QStringLiteral("OBJECT  = 'M51     '"))));
    // END comes last: the blanks that fill the header's block after it are not shown as lines.
    QCOMPARE(lines.constLast(), line(QStringLiteral("END")));
    for (const QString& shown : lines)
        QCOMPARE(shown.size(), 80);
    QCOMPARE(window.windowTitle(), QStringLiteral("Crescent Header - m51.fits"));
}

void tst_HeaderWindow::findGoesRoundAndSaysNotFound()
{
    HeaderWindow window;
    window.showHeader(QStringLiteral("m51.fits"), naxisCards);
    // Key presses and focus depend on the window being active, so the test waits for that before
    // typing.
    window.open();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit& findBox = findBoxOf(window);
    findBox.setFocus();
    // Typed in lower case and matched against capitals: the search ignores case.
    QTest::keyClicks(&findBox, QStringLiteral("naxis"));
    QTest::keyClick(&findBox, Qt::Key_Return);
    QCOMPARE(selection(window), qMakePair(2, QStringLiteral("NAXIS")));
    QTest::keyClick(&findBox, Qt::Key_F3);
    QCOMPARE(selection(window), qMakePair(3, QStringLiteral("NAXIS")));
    QTest::keyClick(&findBox, Qt::Key_Return);
    QCOMPARE(selection(window), qMakePair(4, QStringLiteral("NAXIS")));
    QTest::keyClick(&cardsOf(window), Qt::Key_F3);  // from the cards too, and round to the first
    QCOMPARE(selection(window), qMakePair(2, QStringLiteral("NAXIS")));
    QVERIFY(findResultOf(window).text().isEmpty());

    // Selected first so that typing replaces the old search text instead of adding to it.
    findBox.selectAll();
    QTest::keyClicks(&findBox, QStringLiteral("OBJECT"));
    QTest::keyClick(&findBox, Qt::Key_Return);
    QCOMPARE(findResultOf(window).text(), QStringLiteral("not found"));
    // A failed search leaves the earlier selection where it was.
    QCOMPARE(selection(window), qMakePair(2, QStringLiteral("NAXIS")));
    // Editing the text to OBJEC clears the message at once, without a new search.
    QTest::keyClick(&findBox, Qt::Key_Backspace);
    QVERIFY(findResultOf(window).text().isEmpty());
}

QTEST_MAIN(tst_HeaderWindow)
#include "tst_headerwindow.moc"
