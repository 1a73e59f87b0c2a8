// The main window as it starts: layout, start values, zlevel.ccd, activation and the
// window background.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/zlevelfile.h"
#include "print/printpage.h"
#include "ui/filelists.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

}  // namespace

// Each test builds its own window, so settings changed in one never reach the next. Most use
// WindowFixture. The two that need a prepared or missing current directory build MainWindow by
// hand and set the old directory back afterwards, because the current directory belongs to the
// whole process. A slot ending in _data fills the table for the slot of the same name, which then
// runs once for each row.
class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    void startValues();
    void controlStates();
    void geometry_data();
    void geometry();
    void pictureAreas();
    void tabOrderStartsAtDir1();
    void writesZlevelAtStartup();
    void activationRereadsZlevel();
    void activationKeepsMagnificationOnBadFile_data();
    void activationKeepsMagnificationOnBadFile();
    void startsWhereZlevelCannotBeWritten();
    void backgroundClickClearsStatus_data();
    void backgroundClickClearsStatus();
    void filesListedAtStart();
    void boostBarsStepTowardsTheirEnds_data();
    void boostBarsStepTowardsTheirEnds();
};

void tst_Startup::startValues()
{
    WindowFixture f;
    const auto& s = f.state();
    QCOMPARE(s.range.darkval, 0.0);
    QCOMPARE(s.range.brightval, 65535.0);
    QCOMPARE(s.zoom.zoomfac, 1.0f);
    QCOMPARE(s.zoom.zoomx, 0.0);
    QCOMPARE(s.zoom.zoomy, 0.0f);
    QCOMPARE(f.window().readout().clickmode(), crescent::ClickMode::None);
    QCOMPARE(f.window().filters().filtmode(), crescent::FilterMode::None);
    QVERIFY(s.range.boosts.flat());
    QCOMPARE(s.zoom.fullwidth, float(crescent::gridWidth));
    QCOMPARE(s.zoom.fullheight, 247.0);
    QCOMPARE(f.window().windowTitle(), QString("Crescent CCD Viewer"));
    QVERIFY(!f.window().windowIcon().isNull());
}

void tst_Startup::controlStates()
{
    WindowFixture f;
    const auto& ui = f.ui();
    // A braced list in a range-for needs one element type, so the mixed control pointers are cast
    // to QWidget.
    for (QWidget* w : {static_cast<QWidget*>(ui.Loadbutton), static_cast<QWidget*>(ui.UseFilter),
                       static_cast<QWidget*>(ui.MakePerm), static_cast<QWidget*>(ui.CancelFilt)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(ui.Display->isEnabled());
    QVERIFY(ui.PrintButton->isEnabled());
    // isHidden tells of an explicit hide. isVisible would be false for children of a window not
    // yet shown as well, and so would prove nothing here.
    QVERIFY(ui.Picture4->isHidden());
    QCOMPARE(ui.Darkest->value(), 0);
    QCOMPARE(ui.Brightest->value(), 1000);
    for (QScrollBar* bar : {ui.Dboost, ui.Mboost, ui.Bboost}) {
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->minimum(), -100);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->singleStep(), 5);
        QCOMPARE(bar->pageStep(), 20);
        QVERIFY(bar->invertedAppearance());  // +100 at the top
    }
    QCOMPARE(ui.Darkest->singleStep(), 1);
    QCOMPARE(ui.Darkest->pageStep(), 10);
    QCOMPARE(ui.numlevels->text(), QString("10"));
    for (QLineEdit* box : {ui.Text1, ui.Xbox, ui.Ybox, ui.VALUEbox})
        QVERIFY(box->text().isEmpty());
    // findChildren searches at any depth, so buttons nested inside panels are covered too, and a
    // failure prints the name of the one that was checked.
    for (QRadioButton* option : f.window().findChildren<QRadioButton*>())
        QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));
    for (QCheckBox* box : f.window().findChildren<QCheckBox*>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(ui.ClickMax->text(), QString("Bright \"Click-Set\""));
    QCOMPARE(ui.Whiteonblack->property("index").toInt(), 0);
    QCOMPARE(ui.Falserainbow->property("index").toInt(), 3);
    QCOMPARE(f.window().zoomDialog().isVisible(), false);
    QCOMPARE(f.window().printPage().isVisible(), false);
}

void tst_Startup::geometry_data()
{
    // Twips from the layout, 15 to the pixel.
    QTest::addColumn<QString>("name");
    // Position and size in one rectangle: x, y, width, height. Drive1's 240, 240, 3375, 315
    // becomes 16, 16, 225, 21 in pixels.
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Drive1") << "Drive1" << QRect(240, 240, 3375, 315);
    QTest::newRow("Display") << "Display" << QRect(120, 2880, 2415, 495);
    QTest::newRow("Shape4") << "Shape4" << QRect(120, 3435, 3135, 1380);
    QTest::newRow("numlevels") << "numlevels" << QRect(2400, 5760, 375, 300);
    QTest::newRow("Picture1") << "Picture1" << QRect(3840, 120, 5652, 3732);
    QTest::newRow("Brightest") << "Brightest" << QRect(3840, 4200, 5655, 240);
    QTest::newRow("VALUEbox") << "VALUEbox" << QRect(7680, 4800, 975, 300);
    QTest::newRow("Bboost") << "Bboost" << QRect(8040, 5640, 255, 1100);
    QTest::newRow("Boostreset") << "Boostreset" << QRect(8400, 5880, 855, 620);
}

void tst_Startup::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    WindowFixture f;
    // The lookup goes by object name, so a renamed control stops the row at the check below
    // instead of being used as a null pointer.
    auto* widget = f.window().findChild<QWidget*>(name);
    QVERIFY(widget);
    // Each of the four numbers is rounded on its own. Picture1's width 5652 / 15 = 376.8 gives 377
    // and its height 3732 / 15 = 248.8 gives 249, while Bboost's height 1100 / 15 = 73.3 gives 73.
    auto px = [](int t) { return qRound(t / 15.0); };
    QCOMPARE(widget->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    // The whole layout, down to the lowest panels, lies inside the window.
    QVERIFY(f.window().rect().contains(widget->geometry()));
}

void tst_Startup::pictureAreas()
{
    WindowFixture f;
    const auto& ui = f.ui();
    // One pixel of frame on each side comes off the outer size: Picture1 is 377 by 249 pixels in
    // the geometry table, which leaves 375 by 247 inside.
    QCOMPARE(ui.Picture1->insideSize(), QSize(375, 247));
    QCOMPARE(ui.Colorbar->insideSize(), QSize(375, 7));
    QCOMPARE(ui.Picture3->insideSize(), QSize(127, 63));
    QCOMPARE(ui.LSTopbar->insideSize(), QSize(119, 7));
    QCOMPARE(ui.Colorbar->scaleWidth(), 1000.0);
    // The scale starts at 1 at the top and its height is negative, so it ends at 1 - 2 = -1 at the
    // bottom: larger values lie higher, as in a graph.
    QCOMPARE(ui.Picture3->scaleTop(), 1.0);
    QCOMPARE(ui.Picture3->scaleHeight(), -2.0);
    QCOMPARE(ui.LSBotbar->scaleWidth(), double(crescent::lastRow));
    // This area keeps a scale in twips, 119 pixels * 15 = 1785, unlike Colorbar, whose width
    // counts as 1000 whatever its pixels.
    QCOMPARE(ui.LStext->scaleWidth(), 119.0 * 15);
    QCOMPARE(ui.Picture1->backColor(), qRgb(224, 224, 224));
    QCOMPARE(ui.LSTopbar->foreColor(), qRgb(128, 0, 0));
    QCOMPARE(ui.Picture1->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(f.window().cursor().shape(), Qt::CrossCursor);
    // Picture4 lies in front of the readout it covers.
    const QObjectList& children = f.window().children();
    // Qt keeps sibling widgets in stacking order and paints later ones over earlier ones, so a
    // higher index means in front. Creating or raising the controls in another order changes this.
    QVERIFY(children.indexOf(ui.Picture4) > children.indexOf(ui.VALUEbox));
}

void tst_Startup::tabOrderStartsAtDir1()
{
    WindowFixture f;
    f.showAndActivate();
    const auto& ui = f.ui();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.Dir1));
    const QList<QWidget*> expected = {ui.Dir1,     ui.Drive1, ui.File1,    ui.Text1,      ui.Loadbutton, ui.Picture1,
                                      ui.Picture3, ui.Dboost, ui.Mboost,   ui.Boostreset, ui.LStext,     ui.LSTopbar,
                                      ui.LSBotbar, ui.Display, ui.Bboost,  ui.Falserainbow};
    QList<QWidget*> chain;
    QWidget* w = ui.Dir1;
    // The focus chain is a ring that also holds widgets not listed here, which are passed over.
    // The limit of 500 steps ends the walk when an expected widget is absent or takes no tab
    // focus; the chain is then too short and the comparison fails instead of the loop running on.
    for (int i = 0; i < 500 && chain.size() < expected.size(); ++i, w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus && expected.contains(w))
            chain << w;
    }
    QCOMPARE(chain, expected);

    // The whole chain runs through the layout rows by their focus places.
    QStringList laidOut, walked;
    // A layout name without a widget is kept in the list, because the cast of a null pointer is
    // null as well. It then has no partner in the walked chain and the comparison fails.
    for (const char* name : layout::form1::tabOrder())
        if (!qobject_cast<QLabel*>(f.window().findChild<QWidget*>(name)))  // labels take no focus
            laidOut << name;
    w = ui.Dir1;
    // The test comes after the step because the walk begins on the widget that also ends it. Only
    // direct children of the window count, which leaves out inner parts of composite controls, and
    // the policy mask leaves out controls that Tab does not reach.
    do {
        if (w->parentWidget() == &f.window() && (w->focusPolicy() & Qt::TabFocus))
            walked << w->objectName();
        w = w->nextInFocusChain();
    } while (w != ui.Dir1);
    QCOMPARE(walked, laidOut);

    // The zoom dialog opens on its bar, the one control that chooses.
    ZoomDialog& dialog = f.window().zoomDialog();
    dialog.show();
    dialog.activateWindow();
    // Activation is granted by the window system some time after the request, and the focus widget
    // belongs to the active window, so the focus is checked only after this wait.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Zoomlevel));
    dialog.onZoomcancelClick();
}

void tst_Startup::writesZlevelAtStartup()
{
    WindowFixture f;
    // No showAndActivate comes first: building the window is enough to write the file, and its
    // content is compared byte for byte.
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray::fromHex("2031200d0a"));
}

void tst_Startup::activationRereadsZlevel()
{
    WindowFixture f;
    f.showAndActivate();
    // Written after the first activation, so that 2.5 can reach the state only through a later
    // reading, while the state still holds the start value 1.
    QVERIFY(crescent::writeZlevel(2.5f));

    // Switching in from elsewhere does not re-read the file ...
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    // The wait above has already seen the window become active, so an unwanted reading would show
    // here.
    QCOMPARE(f.state().zoom.zoomfac, 1.0f);

    // ... becoming active after another window of the program does.
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // The plain widget above does not count as a window of the program by itself. The note has to
    // be made before the main window is activated again, since that activation is what acts on it.
    f.window().noteOtherWindowActive();
    f.window().activateWindow();
    QTRY_COMPARE(f.state().zoom.zoomfac, 2.5f);
}

void tst_Startup::activationKeepsMagnificationOnBadFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // Tells the first two rows apart: both have empty content, but one removes the file and the
    // other leaves it with no bytes.
    QTest::addColumn<bool>("remove");
    QTest::newRow("deleted") << QByteArray() << true;
    QTest::newRow("emptied") << QByteArray() << false;
    QTest::newRow("abc") << QByteArray("abc") << false;
    QTest::newRow("0") << QByteArray(" 0 \r\n") << false;
    QTest::newRow("999") << QByteArray(" 999 \r\n") << false;
    // A well-formed number that a float cannot hold, the largest being about 3.4e38, so a check of
    // the syntax alone would let it through.
    QTest::newRow("1e40") << QByteArray("1e40") << false;
}

void tst_Startup::activationKeepsMagnificationOnBadFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, remove);
    WindowFixture f;
    f.showAndActivate();
    // Neither the start value 1 nor a number from the table, so a fall back to the default is
    // noticed as well as a bad value taken over.
    f.state().zoom.zoomfac = 3;
    if (remove)
        QFile::remove(f.path("zlevel.ccd"));
    else
        f.writeFile("zlevel.ccd", content);
    f.window().noteOtherWindowActive();
    // Called directly, so the reading is finished on return and needs no waiting. Without the note
    // before it the file would not be read and the row would test nothing.
    f.window().Form_Activate();
    QCOMPARE(f.state().zoom.zoomfac, 3.0f);
    QVERIFY(!isBlank(*f.ui().LStext));  // says what happened
}

void tst_Startup::startsWhereZlevelCannotBeWritten()
{
    // A current directory that vanished: no file can be created there, not even by root.
    QTemporaryDir parent;
    const QString gone = parent.filePath("gone");
    QVERIFY(QDir().mkdir(gone));
    // Remembered while the current directory still exists; after the removal below there would be
    // no path to ask for.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(gone));
    QVERIFY(QDir().rmdir(gone));
    {
        crescent::setUpApplication();
        // Built by hand, since the directory must be gone before the constructor tries to write.
        // The inner block destroys the window before the directory is set back.
        MainWindow window;
        QCOMPARE(window.state().zoom.zoomfac, 1.0f);
        QVERIFY(!isBlank(*window.controls().LStext));
        // The magnification is checked again after showing, because activation is the other
        // occasion on which the file matters.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.state().zoom.zoomfac, 1.0f);
    }
    QDir::setCurrent(previous);
}

void tst_Startup::backgroundClickClearsStatus_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("clears");
    // An empty target stands for the fixed point on the bare background.
    QTest::newRow("window background") << "" << true;
    QTest::newRow("panel shape") << "Shape1" << true;
    QTest::newRow("label") << "Label1" << false;
    QTest::newRow("image area") << "Picture1" << false;
    QTest::newRow("button") << "Display" << false;
    QTest::newRow("scroll bar") << "Darkest" << false;
}

void tst_Startup::backgroundClickClearsStatus()
{
    QFETCH(QString, target);
    QFETCH(bool, clears);
    WindowFixture f;
    f.showAndActivate();
    f.window().statusLine().show("LOAD OK");
    // Makes sure there is text to lose, so that a blank line afterwards can only come from the
    // click.
    QVERIFY(!isBlank(*f.ui().LStext));
    QPoint where(2, 2);  // left of every panel
    if (!target.isEmpty()) {
        // The point lies three pixels in from the control's corner, past its frame. It is in the
        // window's coordinates, as geometry() is relative to the parent.
        auto* widget = f.window().findChild<QWidget*>(target);
        where = widget->geometry().topLeft() + QPoint(3, 3);
    }
    // QTest hands the event to the window itself, even where a control lies at the point, so the
    // position is what tells the rows apart.
    QTest::mouseClick(&f.window(), Qt::RightButton, {}, where);  // right: no command runs
    QCOMPARE(isBlank(*f.ui().LStext), clears);
}

void tst_Startup::filesListedAtStart()
{
    QTemporaryDir dir;
    // Opening for writing creates the empty file, and the temporary QFile closes it at once. The
    // files have to exist before the window is built, because the lists are expected to be filled
    // without any further step.
    QFile(dir.filePath("m31.dat")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("DARK.DAT")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("night2");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        crescent::setUpApplication();
        MainWindow window;
        const auto& ui = window.controls();
        QStringList files;
        for (int i = 0; i < ui.File1->count(); ++i)
            files << ui.File1->item(i)->text();
        // The pattern ignores case, since both spellings of the extension are listed, and
        // notes.txt is left out.
        QCOMPARE(files, QStringList({"DARK.DAT", "m31.dat"}));
        // The canonical path is compared because the temporary directory may be reached through a
        // link.
        QCOMPARE(ui.Dir1->path(), QDir(dir.path()).canonicalPath());
        // Matched by its end, so text that the list puts before the folder's name does not matter.
        QVERIFY(!ui.Dir1->findItems("night2", Qt::MatchEndsWith).isEmpty());
        QVERIFY(!ui.Drive1->drive().isEmpty());
    }
    QDir::setCurrent(previous);
}

void tst_Startup::boostBarsStepTowardsTheirEnds_data()
{
    // The top of a boost bar is +100: everything aimed at the top raises the value.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("value");
    // The bar starts at 0, so the expected value is one step: 5 for an arrow or arrow key, 20 for
    // the trough or a page key.
    QTest::newRow("top arrow") << "top arrow" << 5;
    QTest::newRow("bottom arrow") << "bottom arrow" << -5;
    QTest::newRow("trough above the thumb") << "trough above" << 20;
    QTest::newRow("trough below the thumb") << "trough below" << -20;
    QTest::newRow("key Up") << "Up" << 5;
    QTest::newRow("key Page Down") << "PageDown" << -20;
}

void tst_Startup::boostBarsStepTowardsTheirEnds()
{
    QFETCH(QString, action);
    QFETCH(int, value);
    WindowFixture f;
    f.showAndActivate();
    QScrollBar* bar = f.ui().Mboost;
    // At value 0, halfway between -100 and 100, the thumb sits in the middle. A quarter and three
    // quarters of the height therefore fall in the trough on either side of it, and three pixels
    // from an end falls on the arrow.
    const int middle = bar->width() / 2;
    if (action == "top arrow")
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, 3));
    else if (action == "bottom arrow")
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, bar->height() - 3));
    else if (action == "trough above")
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, bar->height() / 4));
    else if (action == "trough below")
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, bar->height() * 3 / 4));
    else
        QTest::keyClick(bar, action == "Up" ? Qt::Key_Up : Qt::Key_PageDown);
    QCOMPARE(bar->value(), value);
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
