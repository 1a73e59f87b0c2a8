// The image by keyboard: Picture1 is a tab stop, the arrow keys move the readout point a cell
// at a time, Enter or Space clicks there, Shift+F10 or the Menu key asks for the zoom, and a
// focus frame shows on its border while the picture inside stays as drawn.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/numbers.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <chrono>

namespace {

// The comparison in curveMarked is exact: qRgb sets alpha to 255, as QImage::pixel does for an
// opaque image, so a blended or slightly different green does not count.
constexpr QRgb green = qRgb(0, 255, 0);

// One green pixel anywhere is enough, so the check says that the curve carries a mark, not where
// it is. An empty image gives false.
bool curveMarked(const PictureSurface& curve)
{
    const QImage image = curve.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == green)
                return true;
    return false;
}

// Keyboard focus counts only in an active window, so the window is shown and activated before
// Picture1 takes the focus. A failed check marks the test as failed but returns only from this
// helper.
void focusImage(WindowFixture& f)
{
    f.showAndActivate();
    f.ui().Picture1->setFocus(Qt::TabFocusReason);
    QVERIFY(f.ui().Picture1->hasFocus());
}

// The clicks go straight to Picture1, whichever widget has the focus; tests that depend on the
// focus itself check it separately.
void press(WindowFixture& f, Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(f.ui().Picture1, key, modifiers);
}

// Compares the box by value, so the number's spelling in the box does not matter to the tests that
// use this.
double boxNumber(const QLineEdit* box) { return crescent::parsenum(box->text().toStdString()); }

}  // namespace

// Each test works on its own WindowFixture, so the readout point starts afresh at the picture's
// top left corner and the expected positions are simply counts of key presses.
class tst_ImageByKeys : public QObject {
    Q_OBJECT
private slots:
    void tabReachesTheImage();
    void arrowsMoveTheReadoutPoint_data();
    void arrowsMoveTheReadoutPoint();
    void pointStaysOnTheArea();
    void keysClickSet_data();
    void keysClickSet();
    void keyWithNothingArmedShowsRangeMessage();
    void keysAskForTheZoom_data();
    void keysAskForTheZoom();
    void focusFrameLeavesThePicture();
};

void tst_ImageByKeys::tabReachesTheImage()
{
    WindowFixture f;
    f.showAndActivate();
    f.ui().Text1->setFocus(Qt::TabFocusReason);
    QVERIFY(!f.ui().Loadbutton->isEnabled());  // skipped while disabled
    QTest::keyClick(f.ui().Text1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.ui().Picture1);
}

void tst_ImageByKeys::arrowsMoveTheReadoutPoint_data()
{
    QTest::addColumn<float>("zoomfac");
    QTest::newRow("magnification 1") << 1.0f;
    QTest::newRow("magnification 2") << 2.0f;
}

void tst_ImageByKeys::arrowsMoveTheReadoutPoint()
{
    QFETCH(float, zoomfac);
    WindowFixture f;
    // A step in x changes the value by 100 and a step in y by 1, so a readout from a neighbouring
    // cell shows up in the value box.
    for (int y = 0; y < crescent::gridHeight; ++y)
        for (int x = 0; x < crescent::gridWidth; ++x)
            f.state().imgdata.at(x, y) = 100 * x + y;
    // The magnification and its centre are set before Display is clicked, because that drawing has
    // to use them.
    f.state().zoom.zoomfac = zoomfac;
    f.state().zoom.zoomx = 150;
    f.state().zoom.zoomy = 100;
    f.ui().Display->click();
    focusImage(f);
    const QPoint pointer = QCursor::pos();
    // Read after drawing, since the scale's origin depends on the magnification; the expectations
    // below are offsets from it and hold for both rows.
    const double left = f.ui().Picture1->scaleLeft(), top = f.ui().Picture1->scaleTop();

    press(f, Qt::Key_Right, 3);
    press(f, Qt::Key_Down, 5);
    // Three steps right and one left leave the point 2 cells from the left edge, and five down
    // leave it 5 from the top, at magnification 2 as well.
    press(f, Qt::Key_Left);
    QCOMPARE(boxNumber(f.ui().Xbox), left + 2);
    QCOMPARE(boxNumber(f.ui().Ybox), top + 5);
    // With a scale that starts at 0, 0 this gives x = 2 and y = 5, so the value box must show 205
    // and frac must be 205 / 65535.
    const int x = crescent::toInt32(left + 2), y = crescent::toInt32(top + 5);
    QCOMPARE(f.ui().VALUEbox->text(), QString::number(100 * x + y));
    QCOMPARE(f.state().frac, (100.0 * x + y) / 65535);
    QVERIFY(curveMarked(*f.ui().Picture3));
    // The keys move only the readout point; the mouse pointer must still be where it was before
    // the presses.
    QCOMPARE(QCursor::pos(), pointer);
}

void tst_ImageByKeys::pointStaysOnTheArea()
{
    WindowFixture f;
    focusImage(f);
    press(f, Qt::Key_Right);
    // The point goes from 1 to 0 on the first press and the other two must be held at the edge,
    // not counted as -1 and -2.
    press(f, Qt::Key_Left, 3);
    press(f, Qt::Key_Up, 2);
    QCOMPARE(f.ui().Xbox->text(), QStringLiteral("0"));
    QCOMPARE(f.ui().Ybox->text(), QStringLiteral("0"));
    // Below the grid's last row the area goes on; a pointer there shows no value.
    press(f, Qt::Key_Down, 250);
    // The 250 presses reach the last row only while the inside height is at most 251, and the
    // value box is empty only if that row is 242 or more, past the grid's last row, 241.
    QCOMPARE(f.ui().Ybox->text(), QString::number(f.ui().Picture1->insideSize().height() - 1));
    QCOMPARE(f.ui().VALUEbox->text(), QString());
}

void tst_ImageByKeys::keysClickSet_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
}

void tst_ImageByKeys::keysClickSet()
{
    QFETCH(Qt::Key, key);
    WindowFixture f;
    f.state().imgdata.at(2, 1) = 30000;
    focusImage(f);
    f.ui().ClickMax->setChecked(true);
    press(f, Qt::Key_Right, 2);
    press(f, Qt::Key_Down);
    press(f, key, 1, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);  // as the keypad sends it
    // The bar counts thousandths of 65535: 30000 / 65535 is 0.4578, which rounds to 458.
    QCOMPARE(f.ui().Brightest->value(), 458);
    // Click-set works for one click, so the box must have cleared itself.
    QVERIFY(!f.ui().ClickMax->isChecked());
    QVERIFY(f.ui().Picture1->hasFocus());
}

void tst_ImageByKeys::keyWithNothingArmedShowsRangeMessage()
{
    WindowFixture f;
    focusImage(f);
    bool shown = false;
    // The replaced wait runs while the message is up, so the test can see Picture4 at that moment
    // without spending the real time. Once the key click returns, the message must be gone.
    f.window().readout().setWaitClock([&](std::chrono::milliseconds) { shown = f.ui().Picture4->isVisible(); });
    press(f, Qt::Key_Space);
    QVERIFY(shown);
    QVERIFY(f.ui().Picture4->isHidden());
}

void tst_ImageByKeys::keysAskForTheZoom_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Menu") << Qt::Key_Menu << Qt::KeyboardModifiers();
    // The column holds the flags type, and test data must match its column's type exactly, so the
    // single modifier is wrapped.
    QTest::newRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void tst_ImageByKeys::keysAskForTheZoom()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture f;
    focusImage(f);
    press(f, Qt::Key_Right, 7);
    press(f, Qt::Key_Down, 4);
    press(f, key, 1, modifiers);
    // The dialog becomes active through the event loop, so this waits for it rather than checking
    // once.
    QTRY_COMPARE(QApplication::activeWindow(), &f.window().zoomDialog());
    QCOMPARE(f.state().zoom.zoomx, 7.0);
    QCOMPARE(f.state().zoom.zoomy, 4.0f);
    f.window().zoomDialog().Zoomcancel->click();
}

void tst_ImageByKeys::focusFrameLeavesThePicture()
{
    WindowFixture f;
    f.state().imgdata.at(0, 0) = 65535;
    f.ui().Display->click();
    f.showAndActivate();
    PictureSurface& picture = *f.ui().Picture1;
    // The focus is put elsewhere first, so that the first grab surely shows the picture without
    // its frame.
    f.ui().Text1->setFocus();
    const QImage unfocused = picture.grab().toImage();
    picture.setFocus(Qt::TabFocusReason);
    const QImage focused = picture.grab().toImage();
    // The border is one pixel wide, so the picture's pixel 0, 0 lies at 1, 1 of the widget. The
    // bright cell there sits right beside the frame and would show any overdrawing.
    const QRect inside(QPoint(1, 1), picture.insideSize());
    QCOMPARE(focused.copy(inside).convertToFormat(QImage::Format_RGB32), picture.image());
    QCOMPARE(unfocused.copy(inside), focused.copy(inside));
    QVERIFY(focused.pixel(0, 0) != unfocused.pixel(0, 0));
    // The middle of the right edge is checked besides the corner, so a frame drawn only at the top
    // left would fail.
    QVERIFY(focused.pixel(picture.width() - 1, picture.height() / 2) != unfocused.pixel(picture.width() - 1, picture.height() / 2));
}

QTEST_MAIN(tst_ImageByKeys)
#include "tst_imagebykeys.moc"
