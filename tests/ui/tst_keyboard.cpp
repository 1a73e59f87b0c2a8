// The keys that press buttons: Enter in the name box loads, F5 displays and Ctrl+P prints,
// each only while its button could be pressed. The horizontal bars run as they are drawn,
// and a FITS frame's keys work at once, however the frame was opened.
#include "fitsframes.h"
#include "noprinter.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/imagegrid.h"
#include "fits/framehandlers.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>

#include <optional>

// Every data row builds a new WindowFixture, so no name, focus, filter lock or opened frame
// carries over from one row to the next. The tests send keys as a user would and then read the
// result from the window's controls and state.
class tst_Keyboard : public QObject {
    Q_OBJECT
private slots:
    void enterInNameBoxLoads_data();
    void enterInNameBoxLoads();
    void keysPressTheirButton_data();
    void keysPressTheirButton();
    void horizontalBarsRunAsDrawn_data();
    void horizontalBarsRunAsDrawn();
    void frameKeysWorkAfterOpening_data();
    void frameKeysWorkAfterOpening();
};

void tst_Keyboard::enterInNameBoxLoads_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("a name") << true;
    QTest::newRow("empty, Load Image disabled") << false;
}

void tst_Keyboard::enterInNameBoxLoads()
{
    QFETCH(bool, named);
    WindowFixture f;
    f.showAndActivate();
    // The file is written in both rows, so the rows differ only in whether the name box holds its
    // name.
    const QString name = f.writeFile(QStringLiteral("one.dat"), "5\t6\r\n");
    if (named)
        f.ui().Text1->setText(name);
    f.ui().Text1->setFocus();
    // A spy records only what is emitted after it is made, so it has to stand before the key
    // click.
    QSignalSpy pressed(f.ui().Loadbutton, &QPushButton::clicked);
    QTest::keyClick(f.ui().Text1, Qt::Key_Return);
    QCOMPARE(pressed.count(), named ? 1 : 0);
    // The file's first field is 5; without a load the cell keeps the 0 it starts with.
    QCOMPARE(f.state().imgdata.at(0, 0), named ? 5.0 : 0.0);
    QVERIFY(statusShows(f.window(), named ? QStringLiteral("LOAD OK") : QString()));
}

void tst_Keyboard::keysPressTheirButton_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("filterLock");
    QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << QStringLiteral("Display") << false;
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << QStringLiteral("PrintButton") << false;
    QTest::newRow("F5, filter lock on") << QKeySequence(Qt::Key_F5) << QStringLiteral("Display") << true;
    QTest::newRow("Ctrl+P, filter lock on") << QKeySequence(Qt::CTRL | Qt::Key_P) << QStringLiteral("PrintButton")
                                            << true;
}

void tst_Keyboard::keysPressTheirButton()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, button);
    QFETCH(bool, filterLock);
    WindowFixture f;
    f.showAndActivate();
    if (filterLock) {
        // A filter is chosen and then used, which turns the lock on. CancelFilt being enabled
        // proves it, so that a row with the lock on cannot run without it.
        f.ui().Blur->click();
        f.ui().UseFilter->click();
        QVERIFY(f.ui().CancelFilt->isEnabled());
    }
    // The lookup goes by object name and gives null when there is no such button, so it is checked
    // before the spy connects to it.
    auto* pressed = f.window().findChild<QPushButton*>(button);
    QVERIFY(pressed);
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    // Taken after the filter clicks, so that a message they leave on the line is not mistaken for
    // one from the key.
    const QImage status = f.ui().LStext->image();
    // The keys go to the window and not to the button, so a click can come only through the
    // window's own handling of the shortcut.
    QTest::keySequence(&f.window(), key);
    QCOMPARE(clicks.count(), filterLock ? 0 : 1);
    // The button's own handler ran: its message replaced what the line showed.
    QCOMPARE(f.ui().LStext->image() != status, !filterLock);
}

void tst_Keyboard::horizontalBarsRunAsDrawn_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    // Small step 1 and large step 10 on the range bars and the magnification alike; a range
    // bar's far end is where the other bar, at its own end, leaves it room.
    const struct {
        // The starts leave room for a large step both ways: 500 goes to 490 or 510, and 50 to 40
        // or 60, so no step is cut short at an end. With Brightest at 1000 Darkest stops at 999,
        // and with Darkest at 0 Brightest stops at 1.
        QString name;
        int start, min, max;
    } bars[] = {{"Darkest", 500, 0, 999}, {"Brightest", 500, 1, 1000}, {"Zoomlevel", 50, 10, 100}};
    for (const auto& b : bars) {
        // Kept in a variable because constData points into it, and the pointer has to stay valid
        // through the six calls below.
        const QByteArray n = b.name.toUtf8();
        QTest::addRow("%s, Right", n.constData()) << b.name << Qt::Key_Right << b.start << b.start + 1;
        QTest::addRow("%s, Left", n.constData()) << b.name << Qt::Key_Left << b.start << b.start - 1;
        QTest::addRow("%s, Page Down", n.constData()) << b.name << Qt::Key_PageDown << b.start << b.start + 10;
        QTest::addRow("%s, Page Up", n.constData()) << b.name << Qt::Key_PageUp << b.start << b.start - 10;
        QTest::addRow("%s, Home", n.constData()) << b.name << Qt::Key_Home << b.start << b.min;
        QTest::addRow("%s, End", n.constData()) << b.name << Qt::Key_End << b.start << b.max;
    }
}

void tst_Keyboard::horizontalBarsRunAsDrawn()
{
    QFETCH(QString, bar);
    QFETCH(Qt::Key, key);
    QFETCH(int, start);
    QFETCH(int, value);
    WindowFixture f;
    f.showAndActivate();
    QScrollBar* scrollBar = f.window().findChild<QScrollBar*>(bar);
    // Any name the main window does not hold is taken to be the zoom dialog's bar, so a misspelt
    // name in the table would test Zoomlevel instead of failing here.
    if (!scrollBar) {
        f.window().zoomDialog().open(f.window());
        // The bar can take the keyboard focus only once its dialog is the active window.
        QTRY_COMPARE(QApplication::activeWindow(), &f.window().zoomDialog());
        scrollBar = f.window().zoomDialog().Zoomlevel;
    }
    scrollBar->setValue(start);
    scrollBar->setFocus();
    QTest::keyClick(scrollBar, key);
    QCOMPARE(scrollBar->value(), value);
}

void tst_Keyboard::frameKeysWorkAfterOpening_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Enter in the name box") << QStringLiteral("name box");
    QTest::newRow("double-click in the file list") << QStringLiteral("file list");
    QTest::newRow("crescent FILE") << QStringLiteral("command line");
    QTest::newRow("a drop") << QStringLiteral("drop");
}

// The keys go where the focus is, as a user's do: no click on the picture first.
void tst_Keyboard::frameKeysWorkAfterOpening()
{
    QFETCH(QString, way);
    WindowFixture f;
    f.showAndActivate();
    const QString name = f.path(QStringLiteral("m51.fits"));
    // The frame is larger than the 375 x 242 grid both ways, so the view shows a part of it and
    // has room to move right.
    QVERIFY(writeFitsFrame(name, frameOf(16, 1000, 600, [](long x, long y) { return double(x + y); })));
    if (way == u"name box") {
        f.ui().Text1->setFocus();
        QTest::keyClicks(f.ui().Text1, name);
        QTest::keyClick(f.ui().Text1, Qt::Key_Return);
    } else if (way == u"file list") {
        f.ui().Dir1->setPath(f.path(QString()));
        f.ui().File1->setPattern(QStringLiteral("*.fits"));
        f.ui().File1->setPath(f.path(QString()));
        // The list may fill after the path is set, so the test waits for its one file before
        // asking for the item's place.
        QTRY_COMPARE(f.ui().File1->count(), 1);
        const QPoint first = f.ui().File1->visualItemRect(f.ui().File1->item(0)).center();
        // A real double-click starts with a single click, so that is sent first; both go to the
        // viewport because the item's rectangle is in its coordinates.
        QTest::mouseClick(f.ui().File1->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(f.ui().File1->viewport(), Qt::LeftButton, {}, first);
    } else if (way == u"command line") {
        f.window().openFile(name);
    } else {
        // The focus starts in the name box, so the drop itself has to bring it to the picture.
        f.ui().Text1->setFocus();
        // The events keep only a pointer to this object, so it has to outlive both of them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(name)});
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Qt passes a drop to the widget that accepted the drag on entering, so the enter event
        // has to go first.
        QApplication::sendEvent(&f.window(), &enter);
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.window(), &drop);
    }
    QVERIFY(f.window().frames().hasFrame());
    // Read after opening, because the view chooses its own starting place; only the move from
    // there is checked.
    const long long left = f.window().frames().view().window().left;
    // Sent to whichever widget has the focus: had it stayed in the name box, Ctrl+Right would move
    // the text cursor and leave the view alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    // The step is a whole-number quarter of the grid's width: 375 / 4 gives 93 columns.
    QCOMPARE(f.window().frames().view().window().left, left + crescent::gridWidth / 4);
    QCOMPARE(QApplication::focusWidget(), f.ui().Picture1);
}

// Written out instead of using QTEST_MAIN, because the printer setting has to be in place before
// the application object exists. The objects are destroyed in reverse order, so the setting also
// outlasts the application.
int main(int argc, char* argv[])
{
    // Ctrl+P prints: to the test run's own PDF queue, which CUPS_SERVER names, and without one
    // to no printer at all, never to this machine's.
    std::optional<NoPrinter> noPrinter;
    // An empty variable counts the same as one that is not set.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        noPrinter.emplace();
    QApplication app(argc, argv);
    // Fixes the resolution at 96 dots per inch, as QTEST_MAIN does, so sizes do not depend on the
    // screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_Keyboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard.moc"
