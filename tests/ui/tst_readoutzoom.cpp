// The mouse over the image: pixel readout, click-set, the range message, the zoom
// request, and the zoom dialog's round trip through zlevel.ccd, by mouse and by keys.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "core/numbers.h"
#include "core/zlevelfile.h"
#include "ui/picturesurface.h"
#include "zoom/zoomdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// qRgb gives an opaque colour, and the comparison covers all four channels, so a blended or
// translucent green does not count as the mark.
constexpr QRgb green = qRgb(0, 255, 0);

// Used as a test for the mark on the curve: a count of 0 means that none is painted.
int greenPixels(const PictureSurface& surface)
{
    const QImage& image = surface.image();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == green;
    return count;
}

// Emits the picture's signal directly, with x and y in user coordinates instead of pixels. Tests
// can so reach fractional and off-grid points, and need no visible window for it.
void movePointer(WindowFixture& f, double x, double y)
{
    emit f.ui().Picture1->mouseMoved(Qt::NoButton, Qt::NoModifier, x, y);
}

// A real press follows a move to the same point, so the move is sent first and the readout is up
// to date when the button goes down.
void pressAt(WindowFixture& f, Qt::MouseButton button, double x, double y)
{
    movePointer(f, x, y);
    emit f.ui().Picture1->mousePressed(button, Qt::NoModifier, x, y);
}

// Right-clicks the image at (x, y) and waits until the dialog is the active window.
void openZoomDialog(WindowFixture& f, double x, double y)
{
    // Activation comes from the window system after the press, hence the retrying comparison. By
    // default a failure there leaves this helper alone, and the calling test runs on, already
    // marked as failed.
    pressAt(f, Qt::RightButton, x, y);
    // Not qWaitForWindowActive: a window counts as active while its transient parent is.
    QTRY_COMPARE(QApplication::activeWindow(), &f.window().zoomDialog());
}

}  // namespace

// Each test builds a WindowFixture of its own, so no state passes between them. Tests that merely
// emit the picture's signals leave the window unshown; those that depend on activation, focus or
// visibility call showAndActivate first.
class tst_ReadoutZoom : public QObject {
    Q_OBJECT
private slots:
    void readout_data();
    void readout();
    void readoutBelowLastRowKeepsMark();
    void valueOutsideRangeLeavesCurveUnmarked();
    void readoutFromRealPointer();
    void clickSet_data();
    void clickSet();
    void clickSetBoxes();
    void rangeMessage();
    void rangeMessageWaitsFourSeconds();
    void dialogOpensAtItsPlace();
    void dialogSteps_data();
    void dialogSteps();
    void zoomRoundTrip();
    void cancelKeepsMagnificationButMovesCentre_data();
    void cancelKeepsMagnificationButMovesCentre();
    void dialogByKeys_data();
    void dialogByKeys();
    void typedMagnificationChangesNothing();
    void otherProgramKeepsBar();
    void imageLoadResetsMagnification();
    void unwritableZoomFile();
    void unusableZoomFileAtDialog_data();
    void unusableZoomFileAtDialog();
};

void tst_ReadoutZoom::readout_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("xText");
    QTest::addColumn<QString>("yText");
    QTest::addColumn<QString>("value");
    // Cell (x, y) holds 1000 x + y; cell (10, 20) holds 12.5.
    QTest::newRow("magnification 1") << 10.0 << 20.0 << "10" << "20" << "12.5";
    // 10.5 goes to the even column 10, hence the 12.5 of cell (10, 20), while the box still shows
    // the position unrounded.
    QTest::newRow("half column to even below") << 10.5 << 20.0 << "10.5" << "20" << "12.5";
    // 11.5 goes to the even column 12: 1000 x 12 + 20 = 12020.
    QTest::newRow("half column to even above") << 11.5 << 20.0 << "11.5" << "20" << "12020";
    // Both coordinates are rounded, 57.25 to 57 and 6.75 to 7, which gives 57007.
    QTest::newRow("fractional both") << 57.25 << 6.75 << "57.25" << "6.75" << "57007";
    QTest::newRow("top-left corner") << 0.0 << 0.0 << "0" << "0" << "0";
    QTest::newRow("bottom-right corner") << double(crescent::lastColumn) << double(crescent::lastRow) << "374" << "241" << "374241";
    // 374.5 would round to the even column 374, which exists. The empty value shows that the
    // position is checked against the grid before it is rounded.
    QTest::newRow("right of the grid") << crescent::lastColumn + 0.5 << 3.0 << "374.5" << "3" << "";
    // Likewise at the left edge: -0.25 would round to column 0, yet no value is shown.
    QTest::newRow("left of the grid") << -0.25 << 3.0 << "-0.25" << "3" << "";
}

void tst_ReadoutZoom::readout()
{
    QFETCH(double, x);
    QFETCH(double, y);
    WindowFixture f;
    // Rows stay below 1000, so every cell holds a different number and a wrong column or row
    // cannot pass unnoticed.
    for (int row = 0; row <= crescent::lastRow; ++row)
        for (int column = 0; column <= crescent::lastColumn; ++column)
            f.state().imgdata.at(column, row) = 1000.0 * column + row;
    f.state().imgdata.at(10, 20) = 12.5;
    movePointer(f, x, y);
    // QTEST compares with the column of that name in the current data row, so the expected texts
    // need no QFETCH.
    QTEST(f.ui().Xbox->text(), "xText");
    QTEST(f.ui().Ybox->text(), "yText");
    QTEST(f.ui().VALUEbox->text(), "value");
}

void tst_ReadoutZoom::readoutBelowLastRowKeepsMark()
{
    WindowFixture f;
    // A quarter of 65535, so over the range 0 to 65535 the fraction comes out as 0.25.
    f.state().imgdata.at(100, 200) = 65535.0 / 4;
    movePointer(f, 100, 200);
    QCOMPARE(f.state().frac, 0.25);
    // A copy on purpose: the surface may be painted again, and this image must keep the state
    // after the first move for the comparison at the end.
    const QImage marked = f.ui().Picture3->image();
    QVERIFY(greenPixels(*f.ui().Picture3) > 0);
    // Green lies a quarter of the way across.
    const int column = qRound(0.25 * marked.width());
    // The neighbouring pixel is accepted too, as the mark's position may be rounded to either side
    // of the pixel edge.
    QVERIFY(marked.pixel(column, marked.height() / 2) == green || marked.pixel(column - 1, marked.height() / 2) == green);

    movePointer(f, 100, 244);  // the area is taller than the grid
    QCOMPARE(f.ui().Ybox->text(), QString("244"));
    QVERIFY(f.ui().VALUEbox->text().isEmpty());
    // Below the last row the value box is emptied, but fraction and curve keep what the last point
    // on the grid gave them.
    QCOMPARE(f.state().frac, 0.25);
    QCOMPARE(f.ui().Picture3->image(), marked);
}

void tst_ReadoutZoom::valueOutsideRangeLeavesCurveUnmarked()
{
    WindowFixture f;
    f.state().imgdata.at(5, 5) = 30000;
    f.state().imgdata.at(6, 5) = 70000;
    // The first move paints a mark, so that its absence after the second one proves something.
    movePointer(f, 5, 5);
    QVERIFY(greenPixels(*f.ui().Picture3) > 0);
    movePointer(f, 6, 5);
    QCOMPARE(f.ui().VALUEbox->text(), QString("70000"));
    // 70000 / 65535 is about 1.07, beyond the right end of the curve.
    QVERIFY(f.state().frac > 1);
    QCOMPARE(greenPixels(*f.ui().Picture3), 0);  // the curve was repainted, without a mark
    // The left edge at half height is not the back colour, so the curve is still there and has not
    // just been wiped along with the mark.
    QVERIFY(f.ui().Picture3->image().pixel(0, f.ui().Picture3->image().height() / 2) != f.ui().Picture3->backColor());
}

void tst_ReadoutZoom::readoutFromRealPointer()
{
    WindowFixture f;
    // Unlike the emitted signals, a simulated pointer move goes through the window, which
    // therefore has to be shown.
    f.showAndActivate();
    PictureSurface* picture = f.ui().Picture1;
    const QPoint at(40, 30);
    // The expected position comes from the surface's own conversion of pixel (40, 30), so the test
    // does not depend on how the picture is scaled.
    const QPointF user = picture->toUser(at);
    f.state().imgdata.at(crescent::toInt32(user.x()), crescent::toInt32(user.y())) = 512;
    QTest::mouseMove(picture, at);
    // The event may arrive late, hence the retry. The box shows the position in single precision,
    // so the expected text is made from a float as well.
    QTRY_COMPARE(f.ui().Xbox->text(), QString::fromStdString(crescent::singleText(float(user.x()))));
    QCOMPARE(f.ui().VALUEbox->text(), QString("512"));
}

void tst_ReadoutZoom::clickSet_data()
{
    QTest::addColumn<QString>("armed");
    QTest::addColumn<int>("darkestBefore");
    QTest::addColumn<int>("brightestBefore");
    QTest::addColumn<double>("pixel");
    QTest::addColumn<bool>("outsideGrid");
    QTest::addColumn<int>("darkestAfter");
    QTest::addColumn<int>("brightestAfter");
    QTest::addColumn<double>("darkvalAfter");
    QTest::addColumn<double>("brightvalAfter");
    // 30000 / 65535 x 1000 = 457.8, so the bar goes to 458. Its move then sets brightval from the
    // bar, about 30015 and no longer 30000.
    QTest::newRow("bright 30000 moves the bar")
        << "Bright" << 0 << 1000 << 30000.0 << false << 0 << 458 << 0.0 << 458.0 / 1000 * 65535;
    // The bar already stands at 458, so it does not move and the exact 30000 remains in brightval.
    QTest::newRow("bright 30000, bar already there")
        << "Bright" << 0 << 458 << 30000.0 << false << 0 << 458 << 0.0 << 30000.0;
    // 5000 gives bar position 76, which is not above the dark end at 100. The bright bar is held
    // one step above it, at 101.
    QTest::newRow("bright at or below the dark end")
        << "Bright" << 100 << 1000 << 5000.0 << false << 100 << 101 << 6553.5 << 101.0 / 1000 * 65535;
    // With no pixel under the pointer the value counts as 0; position 0 is not above the dark end,
    // so the bar goes to 1, worth 65.535.
    QTest::newRow("bright outside the grid uses 0")
        << "Bright" << 0 << 1000 << 30000.0 << true << 0 << 1 << 0.0 << 65.535;
    QTest::newRow("bright 12.5 used as 12")
        << "Bright" << 0 << 0 << 12.5 << false << 0 << 1 << 0.0 << 65.535;
    // 12.5 is rounded to the even 12. That is bar position 0, where the bar already stands, so
    // darkval keeps the whole number 12.
    QTest::newRow("dark 12.5 used as 12")
        << "Dark" << 0 << 1000 << 12.5 << false << 0 << 1000 << 12.0 << 65535.0;
    // The other half case: 13.5 goes up to the even 14.
    QTest::newRow("dark 13.5 used as 14")
        << "Dark" << 0 << 1000 << 13.5 << false << 0 << 1000 << 14.0 << 65535.0;
    // 1200 gives 18.3 and the bar moves to 18, so darkval becomes about 1179.6 and not 1200.
    QTest::newRow("dark 1200 moves the bar")
        << "Dark" << 0 << 1000 << 1200.0 << false << 18 << 1000 << 18.0 / 1000 * 65535 << 65535.0;
    // 40000 gives position 610, above the bright end at 500, so the dark bar is held one step
    // below it, at 499.
    QTest::newRow("dark at or above the bright end")
        << "Dark" << 0 << 500 << 40000.0 << false << 499 << 500 << 499.0 / 1000 * 65535 << 32767.5;
}

void tst_ReadoutZoom::clickSet()
{
    QFETCH(QString, armed);
    QFETCH(int, darkestBefore);
    QFETCH(int, brightestBefore);
    QFETCH(double, pixel);
    QFETCH(bool, outsideGrid);
    WindowFixture f;
    const auto& ui = f.ui();
    ui.Darkest->setValue(darkestBefore);
    ui.Brightest->setValue(brightestBefore);
    f.state().imgdata.at(50, 60) = pixel;
    QCheckBox* box = armed == "Bright" ? ui.ClickMax : ui.ClickMin;
    box->click();
    QCOMPARE(f.window().readout().clickmode(), armed == "Bright" ? crescent::ClickMode::Bright : crescent::ClickMode::Dark);

    // Column 380 lies right of the last column, 374, so the value stored in cell (50, 60) must
    // play no part in that row.
    pressAt(f, Qt::LeftButton, outsideGrid ? 380 : 50, 60);

    QTEST(ui.Darkest->value(), "darkestAfter");
    QTEST(ui.Brightest->value(), "brightestAfter");
    QTEST(f.state().range.darkval, "darkvalAfter");
    QTEST(f.state().range.brightval, "brightvalAfter");
    QVERIFY(!box->isChecked());  // one-shot
    QCOMPARE(f.window().readout().clickmode(), crescent::ClickMode::None);
    // Picture4 carries the range message. A press with a box armed sets an end of the range and
    // must not bring the message up.
    QVERIFY(ui.Picture4->isHidden());
}

void tst_ReadoutZoom::clickSetBoxes()
{
    WindowFixture f;
    QCheckBox* bright = f.ui().ClickMax;
    QCheckBox* dark = f.ui().ClickMin;
    // A failed QCOMPARE in here leaves the lambda, not the test, so the later steps still run.
    auto expect = [&](bool brightTicked, bool darkTicked, crescent::ClickMode mode) {
        QCOMPARE(bright->isChecked(), brightTicked);
        QCOMPARE(dark->isChecked(), darkTicked);
        QCOMPARE(f.window().readout().clickmode(), mode);
    };
    // The boxes exclude each other: ticking one unticks the other and takes over the mode, and
    // clicking the ticked one disarms it.
    bright->click();
    expect(true, false, crescent::ClickMode::Bright);
    dark->click();
    expect(false, true, crescent::ClickMode::Dark);
    dark->click();
    expect(false, false, crescent::ClickMode::None);
    dark->click();
    expect(false, true, crescent::ClickMode::Dark);
    bright->click();
    expect(true, false, crescent::ClickMode::Bright);
    bright->click();
    expect(false, false, crescent::ClickMode::None);
    // A zoom request leaves the armed mode alone.
    bright->click();
    f.showAndActivate();
    // The middle button asks for the zoom dialog as the right one does.
    pressAt(f, Qt::MiddleButton, 10, 10);
    expect(true, false, crescent::ClickMode::Bright);
    // The open dialog keeps the main window disabled, so it is closed before the test ends.
    f.window().zoomDialog().Zoomcancel->click();
    QVERIFY(f.window().isEnabled());
}

void tst_ReadoutZoom::rangeMessage()
{
    WindowFixture f;
    f.showAndActivate();
    const auto& ui = f.ui();
    // These controls make room for the message and have to come back after it.
    const QList<QWidget*> readout = {ui.labX, ui.labY, ui.labPIXVAL, ui.Xbox, ui.Ybox, ui.VALUEbox, ui.ClickMax, ui.ClickMin};
    f.window().readout().setRangeMessageWait(std::chrono::milliseconds(300));

    // Runs while the message waits: the window keeps handling its own events meanwhile.
    bool sawMessage = false;
    // Queued before the press, because pressAt does not return until the message is gone. A failed
    // check leaves the lambda before sawMessage is set, so the test below notices that as well.
    QTimer::singleShot(0, [&] {
        for (QWidget* control : readout)
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
        QVERIFY(ui.Picture4->isVisible());
        QVERIFY(showsLines(*ui.Picture4, {"All pixels with value 65535 or more are as bright as can be.",
                                          "All pixels with value 0 or less are as dark as can be."}));
        sawMessage = true;
    });
    pressAt(f, Qt::LeftButton, 20, 20);

    QVERIFY(sawMessage);
    QVERIFY(ui.Picture4->isHidden());
    for (QWidget* control : readout)
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    // With no box armed, the press showed the message and left the mode at None.
    QCOMPARE(f.window().readout().clickmode(), crescent::ClickMode::None);
}

void tst_ReadoutZoom::rangeMessageWaitsFourSeconds()
{
    WindowFixture f;
    f.showAndActivate();
    const auto& ui = f.ui();
    QList<std::chrono::milliseconds> waits;
    bool shownWhileWaiting = false;
    // The given function takes the place of the real wait: it notes the length asked for and
    // returns at once, so the test does not take four seconds.
    f.window().readout().setWaitClock([&](std::chrono::milliseconds wait) {
        waits << wait;
        // Visibility has to be sampled in here; by the time pressAt returns, the message is hidden
        // again.
        shownWhileWaiting = ui.Picture4->isVisible() && ui.VALUEbox->isHidden();
    });
    pressAt(f, Qt::LeftButton, 20, 20);
    // Comparing the whole list also proves that there was exactly one wait.
    QCOMPARE(waits, QList<std::chrono::milliseconds>{std::chrono::milliseconds(4000)});
    QVERIFY(shownWhileWaiting);
    QVERIFY(ui.Picture4->isHidden());
    QVERIFY(ui.VALUEbox->isVisible());
}

void tst_ReadoutZoom::dialogOpensAtItsPlace()
{
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 120, 80);
    QVERIFY(dialog.isVisible());
    // frameGeometry includes the window frame, so it is the outer corner that must lie at the
    // given place.
    QCOMPARE(dialog.frameGeometry().topLeft(), ZoomDialog::screenPosition);
    QVERIFY(!f.window().isEnabled());
    QVERIFY(!f.ui().Picture1->isEnabled());
    // The centre is taken over with the request itself, before the dialog is answered.
    QCOMPARE(f.state().zoom.zoomx, 120.0);
    QCOMPARE(f.state().zoom.zoomy, 80.0f);
    QCOMPARE(dialog.Zoommag->text(), QString("1"));
    // The bar counts in tenths of the magnification: 10 stands for 1, and 25 for 2.5.
    QCOMPARE(dialog.Zoomlevel->value(), 10);
    QCOMPARE(dialog.magval(), 1.0f);
}

void tst_ReadoutZoom::dialogSteps_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("shown");
    // The bar starts at 10. A small step adds 1, giving 11 or 1.1; a large one adds 10, giving 20,
    // shown as "2" without a decimal.
    QTest::newRow("one small step") << int(QAbstractSlider::SliderSingleStepAdd) << 1 << "1.1";
    QTest::newRow("one large step") << int(QAbstractSlider::SliderPageStepAdd) << 1 << "2";
    // Twelve large steps would lead to 130, but the bar stops at its right end, 100, which is
    // magnification 10.
    QTest::newRow("to the right end") << int(QAbstractSlider::SliderPageStepAdd) << 12 << "10";
    QTest::newRow("nine small steps") << int(QAbstractSlider::SliderSingleStepAdd) << 9 << "1.9";
}

void tst_ReadoutZoom::dialogSteps()
{
    QFETCH(int, action);
    QFETCH(int, steps);
    WindowFixture f;
    f.showAndActivate();
    openZoomDialog(f, 100, 50);
    ZoomDialog& dialog = f.window().zoomDialog();
    for (int i = 0; i < steps; ++i)
        dialog.Zoomlevel->triggerAction(QAbstractSlider::SliderAction(action));
    QTEST(dialog.Zoommag->text(), "shown");
}

void tst_ReadoutZoom::zoomRoundTrip()
{
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 100, 50);
    dialog.Zoomlevel->setValue(25);
    QCOMPARE(dialog.Zoommag->text(), QString("2.5"));
    QTest::mouseClick(dialog.Zoombutton, Qt::LeftButton);

    // The file holds the number with a space on either side and a CR LF line end; the comparison
    // is byte for byte.
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 2.5 \r\n"));
    QVERIFY(dialog.isHidden());
    QVERIFY(f.window().isEnabled());
    // Both the activation and the new magnification may arrive after the click has returned, so
    // each is waited for.
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    QTRY_COMPARE(f.state().zoom.zoomfac, 2.5f);

    // The next display pass shows 375 / 2.5 columns around the clicked point.
    f.ui().Display->click();
    PictureSurface* picture = f.ui().Picture1;
    // The width is divided in single precision before it is widened, and the expected value
    // repeats that. 375 / 2.5 = 150, so the left edge is 100 - 75 = 25.
    QCOMPARE(picture->scaleWidth(), double(float(crescent::gridWidth) / 2.5f));
    QCOMPARE(picture->scaleLeft(), 100 - double(float(crescent::gridWidth) / 2.5f) / 2);
    // The height is divided in double precision: 247 / 2.5 = 98.8, which puts the top at 50 - 49.4
    // = 0.6.
    QCOMPARE(picture->scaleHeight(), 247 / 2.5);
    QCOMPARE(picture->scaleTop(), 50 - 247 / 2.5 / 2);

    // Opened again, the dialog starts from the magnification accepted.
    dialog.Zoomlevel->setValue(70);
    openZoomDialog(f, 100, 50);
    QCOMPARE(dialog.Zoommag->text(), QString("2.5"));
    QCOMPARE(dialog.Zoomlevel->value(), 25);
    dialog.Zoomcancel->click();
}

void tst_ReadoutZoom::cancelKeepsMagnificationButMovesCentre_data()
{
    QTest::addColumn<bool>("throughFrame");
    QTest::newRow("Cancel Zoom") << false;
    QTest::newRow("frame closed") << true;
}

void tst_ReadoutZoom::cancelKeepsMagnificationButMovesCentre()
{
    QFETCH(bool, throughFrame);
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 200, 100);
    // A choice of 4 that is never accepted; neither the file nor the window's state may take it
    // up.
    dialog.Zoomlevel->setValue(40);
    if (throughFrame)
        dialog.close();
    else
        QTest::mouseClick(dialog.Zoomcancel, Qt::LeftButton);

    QVERIFY(dialog.isHidden());
    QVERIFY(f.window().isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    // The file holds the magnification in force when the dialog was asked for, which is still 1.
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 1 \r\n"));
    QCOMPARE(f.state().zoom.zoomfac, 1.0f);
    // Giving up the dialog does not undo the centre, because the right-click had already set it.
    QCOMPARE(f.state().zoom.zoomx, 200.0);
    QCOMPARE(f.state().zoom.zoomy, 100.0f);
}

void tst_ReadoutZoom::dialogByKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("onCancelZoom");  // the focus moved to "Cancel Zoom" first
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<float>("zoomfac");
    QTest::newRow("Enter is ZOOM") << Qt::Key_Return << false << QByteArray(" 2.5 \r\n") << 2.5f;
    QTest::newRow("keypad Enter is ZOOM") << Qt::Key_Enter << false << QByteArray(" 2.5 \r\n") << 2.5f;
    QTest::newRow("Escape is Cancel Zoom") << Qt::Key_Escape << false << QByteArray(" 1 \r\n") << 1.0f;
    // Enter follows the focus: on the Cancel Zoom button it cancels instead of zooming.
    QTest::newRow("Enter on Cancel Zoom") << Qt::Key_Return << true << QByteArray(" 1 \r\n") << 1.0f;
}

// The dialog by keys alone: it opens on the bar, Enter and Escape close it, and the focus
// goes back to the picture it was opened from.
void tst_ReadoutZoom::dialogByKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, onCancelZoom);
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    // The picture gets the focus before the dialog opens, so that its return can be checked at the
    // end.
    f.ui().Picture1->setFocus();
    openZoomDialog(f, 200, 100);
    QCOMPARE(QApplication::focusWidget(), dialog.Zoomlevel);
    // Page Down adds 10 and each Right adds 1, so the bar goes from 10 to 20 and then to 25.
    QTest::keyClick(dialog.Zoomlevel, Qt::Key_PageDown);
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(dialog.Zoomlevel, Qt::Key_Right);
    QCOMPARE(dialog.Zoommag->text(), QString("2.5"));
    if (onCancelZoom)
        dialog.Zoomcancel->setFocus();
    // The keypad's Enter comes with the keypad's modifier.
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QVERIFY(dialog.isHidden());
    QVERIFY(f.window().isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    QTEST(fileBytes(f.path("zlevel.ccd")), "written");
    QTEST(f.state().zoom.zoomfac, "zoomfac");
    QCOMPARE(QApplication::focusWidget(), f.ui().Picture1);
}

void tst_ReadoutZoom::typedMagnificationChangesNothing()
{
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 100, 50);
    // The typed text changes the box alone. Bar and written file stay at 1, because ZOOM takes its
    // value from the bar.
    dialog.Zoommag->clear();
    QTest::keyClicks(dialog.Zoommag, "7");
    QCOMPARE(dialog.Zoomlevel->value(), 10);
    dialog.Zoombutton->click();
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 1 \r\n"));
}

void tst_ReadoutZoom::otherProgramKeepsBar()
{
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 100, 50);
    // This setting is not yet accepted and exists nowhere but in the dialog, so reading the file
    // again would lose it.
    dialog.Zoomlevel->setValue(60);

    QWidget elsewhere;  // stands in for another program's window
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);
    // Activating the dialog again is not the same as opening it: the bar must stay at 60 and not
    // fall back to the magnification in force.
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    QCOMPARE(dialog.Zoomlevel->value(), 60);
    QCOMPARE(dialog.Zoommag->text(), QString("6"));
    dialog.Zoombutton->click();
    QTRY_COMPARE(f.state().zoom.zoomfac, 6.0f);
}

void tst_ReadoutZoom::imageLoadResetsMagnification()
{
    WindowFixture f;
    f.showAndActivate();
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 100, 50);
    // A magnification other than 1 has to be in force first, or the reset by the load could not be
    // seen.
    dialog.Zoomlevel->setValue(30);
    dialog.Zoombutton->click();
    QTRY_COMPARE(f.state().zoom.zoomfac, 3.0f);

    f.ui().Text1->setText(f.writeFile("one.dat", "5\t6\r\n"));
    f.ui().Loadbutton->click();
    // Checked without a retry: the reset is done by the time the click on the load button returns.
    QCOMPARE(f.state().zoom.zoomfac, 1.0f);
    openZoomDialog(f, 100, 50);
    // Opening the dialog writes the magnification in force, so the earlier 3 is gone from the file
    // too.
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 1 \r\n"));
    dialog.Zoomcancel->click();
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    // Coming back from the dialog must not bring the old magnification back either.
    QCOMPARE(f.state().zoom.zoomfac, 1.0f);
}

void tst_ReadoutZoom::unwritableZoomFile()
{
    WindowFixture f;
    f.showAndActivate();
    // A directory in the file's place: it can be neither written nor read.
    QVERIFY(QFile::remove(f.path("zlevel.ccd")));
    QVERIFY(QDir(f.path(QString())).mkdir("zlevel.ccd"));
    ZoomDialog& dialog = f.window().zoomDialog();
    const QStringList notWritten = {"ZOOM FILE NOT WRITTEN"};

    // The request reports the failed write but still opens the dialog, which falls back on the
    // magnification in force.
    openZoomDialog(f, 100, 50);
    QVERIFY(showsLines(*f.ui().LStext, notWritten));
    QCOMPARE(dialog.Zoommag->text(), QString("1"));
    dialog.Zoomlevel->setValue(30);
    dialog.Zoombutton->click();
    QVERIFY(f.window().isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    // The accepted value reaches the window although the file could not carry it.
    QCOMPARE(f.state().zoom.zoomfac, 3.0f);
    QVERIFY(showsLines(*f.ui().LStext, notWritten));

    openZoomDialog(f, 100, 50);
    // The 3 shown here cannot come from the file, since a directory still stands in its place.
    QCOMPARE(dialog.Zoommag->text(), QString("3"));
    QCOMPARE(dialog.Zoomlevel->value(), 30);
    dialog.Zoomcancel->click();
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    QCOMPARE(f.state().zoom.zoomfac, 3.0f);

    // Once the file can be written again, it carries the magnification once more.
    QVERIFY(QDir(f.path(QString())).rmdir("zlevel.ccd"));
    // The request itself writes the file, so the value kept meanwhile, 3, is there before anything
    // is chosen.
    openZoomDialog(f, 100, 50);
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 3 \r\n"));
    dialog.Zoomlevel->setValue(45);
    dialog.Zoombutton->click();
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    QTRY_COMPARE(f.state().zoom.zoomfac, 4.5f);
}

void tst_ReadoutZoom::unusableZoomFileAtDialog_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("missing");
    QTest::newRow("garbage") << QByteArray("abc\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // A readable number is not enough: 55 and .5 lie outside the range 1 to 10 and are refused
    // like garbage.
    QTest::newRow("above 10") << QByteArray(" 55 \r\n") << false;
    QTest::newRow("below 1") << QByteArray(" .5 \r\n") << false;
    // The content is empty here as in the "empty" row; the flag decides whether the file is
    // removed or written with nothing in it.
    QTest::newRow("missing") << QByteArray() << true;
}

void tst_ReadoutZoom::unusableZoomFileAtDialog()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, missing);
    WindowFixture f;
    f.showAndActivate();
    // Set directly to something other than 1, so that keeping the magnification in force can be
    // told apart from a fall back to the lowest one.
    f.state().zoom.zoomfac = 2.5f;
    ZoomDialog& dialog = f.window().zoomDialog();
    openZoomDialog(f, 100, 50);
    // The file spoilt between the zoom request and the dialog's reading of it.
    if (missing)
        QVERIFY(QFile::remove(f.path("zlevel.ccd")));
    else
        f.writeFile("zlevel.ccd", content);
    // The dialog has already read a good file on opening, so its reading step is called again to
    // meet the spoilt one.
    dialog.CCDZoom_Activate();

    QCOMPARE(dialog.Zoommag->text(), QString("2.5"));
    QCOMPARE(dialog.Zoomlevel->value(), 25);
    QVERIFY(showsLines(*f.ui().LStext, {"ZOOM FILE UNUSABLE"}));
    dialog.Zoombutton->click();
    QVERIFY(f.window().isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    // Accepting writes the kept 2.5, which replaces the unusable content or creates the file anew.
    QCOMPARE(fileBytes(f.path("zlevel.ccd")), QByteArray(" 2.5 \r\n"));
    QCOMPARE(f.state().zoom.zoomfac, 2.5f);
}

QTEST_MAIN(tst_ReadoutZoom)
#include "tst_readoutzoom.moc"
