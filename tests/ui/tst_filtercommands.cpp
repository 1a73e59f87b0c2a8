// The filter check boxes, the preview with its lock, and the two commands that end it.
#include "layoutrows.h"
#include "surfacechecks.h"
#include "windowfixture.h"

#include "display/plotpix.h"

#include "core/colourtable.h"
#include "filters/kernels.h"
#include "print/printpage.h"
#include "ui/filelists.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace crescent;

namespace {

// Runs the filters through the window's own check boxes and buttons and compares the grids and
// pictures before, during and after a preview. Ticking a box sets filtmode; UseFilter writes the
// result to filtdata, draws it and locks the other controls; MakePerm copies filtdata into
// imgdata, while CancelFilt zeroes it and restores the picture. The tests rely on that order, as
// MakePerm and CancelFilt are enabled only during a preview. Expected values come from filterCell
// or from small sums worked by hand, and most tables are built from filterRegistry, so they follow
// the filters it holds.
QCheckBox* box(const QWidget& form1, const QString& name) { return form1.findChild<QCheckBox*>(name); }

// The length is passed along with the pointer, so the text need not end in a zero byte. The result
// doubles as the object name of the filter's check box.
QString nameOf(const Filter& filter) { return QString::fromUtf8(filter.control.data(), static_cast<qsizetype>(filter.control.size())); }

// Joins the names with commas, so two boxes ticked at once give a text such as "Blur,Sharpen" that
// equals no single name. An empty result means that no box is ticked.
QString tickedBoxes(const QWidget& form1)
{
    QStringList ticked;
    for (QCheckBox* filterBox : filterBoxesOf(form1))
        if (filterBox->isChecked())
            ticked << filterBox->objectName();
    return ticked.join(u',');
}

// A ramp with a few bright and dark spots, so every filter changes it.
void fillPattern(ImageGrid& imgdata)
{
    // The remainder makes the ramp fall back at 4000: along row 0, column 41 holds 3977 and column
    // 42 holds 74. The spots are set afterwards, since the loop would overwrite them.
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x)
            imgdata.at(x, y) = (x * 97 + y * 211) % 4000;
    imgdata.at(100, 100) = 65535;
    imgdata.at(200, 50) = 0;
    imgdata.at(1, 1) = 60000;
}

// A grey ramp over the levels, so different values draw differently.
void useGreyRamp(ColourTable& colortab)
{
    for (int level = 0; level <= maxLevel; ++level) {
        // Multiplying before dividing matters with whole numbers; level / maxLevel on its own
        // would be 0 for each level below the last. Level 0 comes out black and maxLevel white.
        const int grey = level * 255 / maxLevel;
        colortab[static_cast<std::size_t>(level)] = rgb(grey, grey, grey);
    }
}

// A displayed image whose every filter visibly changes the picture.
void displayPattern(WindowFixture& f)
{
    fillPattern(f.state().imgdata);
    // Spreads the ramp from at most 3999 to at most 63984, nearly the full 0 to 65535. The bright
    // spot becomes 65535 * 16 = 1048560, far above it, so the clamping is exercised too.
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x)
            f.state().imgdata.at(x, y) *= 16;
    useGreyRamp(f.state().colortab);
    // The pass draws with the image, colours, zoom and range as they stand, so a test that wants
    // other settings has to make them before calling displayPattern.
    f.window().display().displayPass();
}

}  // namespace

// The window is built anew in each test, so a preview or lock left by one cannot reach the next.
class tst_FilterCommands : public QObject {
    Q_OBJECT
private slots:
    void boxTransitions_data();
    void boxTransitions();
    void previewLocksTheWindow_data();
    void previewLocksTheWindow();
    void leavingPreviewUnlocks_data();
    void leavingPreviewUnlocks();
    void cancelZeroesFilterOutputOnly();
    void makePermanentCopiesWholeOutput();
    void keptFiltersCompose();
    void previewRedrawsInteriorOnly();
    void cancelRestoresPicture();
    void makePermanentLeavesPrintPageUnfiltered();
    void passDrawsAsPlotpixAlone_data();
    void passDrawsAsPlotpixAlone();
};

void tst_FilterCommands::boxTransitions_data()
{
    QTest::addColumn<QStringList>("clicks");  // boxes clicked by the user, in order
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<FilterMode>("filtmode");
    QTest::addColumn<bool>("useFilterEnabled");
    QTest::newRow("start-up") << QStringList{} << "" << FilterMode::None << false;
    // For each filter: ticked alone, ticked and cleared, and followed by each other filter in
    // turn. The pairs come in both orders, because the second box has to clear the first whichever
    // it is.
    for (const Filter& filter : filterRegistry) {
        const QString name = nameOf(filter);
        QTest::addRow("tick %s", qPrintable(name)) << QStringList{name} << name << filter.mode << true;
        QTest::addRow("tick and clear %s", qPrintable(name)) << QStringList{name, name} << "" << FilterMode::None << false;
        for (const Filter& next : filterRegistry)
            if (&next != &filter)
                QTest::addRow("%s then %s", qPrintable(name), qPrintable(nameOf(next)))
                    << QStringList{name, nameOf(next)} << nameOf(next) << next.mode << true;
    }
    QTest::newRow("Crispen, Sharpen, Crispen") << QStringList{"Crispen", "Sharpen", "Crispen"} << "Crispen" << FilterMode::Crispen << true;
    // Clearing Crispen leaves nothing ticked; the Average that it displaced does not come back.
    QTest::newRow("Average, Crispen, clear Crispen") << QStringList{"Average", "Crispen", "Crispen"} << "" << FilterMode::None << false;
    QTest::newRow("clear then tick again") << QStringList{"Sharpen", "Sharpen", "Average"} << "Average" << FilterMode::Average << true;
}

void tst_FilterCommands::boxTransitions()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, ticked);
    QFETCH(FilterMode, filtmode);
    QFETCH(bool, useFilterEnabled);
    WindowFixture f;
    for (const QString& name : clicks)
        box(f.window(), name)->click();
    QCOMPARE(tickedBoxes(f.window()), ticked);
    QCOMPARE(f.window().filters().filtmode(), filtmode);
    QCOMPARE(f.ui().UseFilter->isEnabled(), useFilterEnabled);
    // Choosing a filter starts no preview, so there is nothing yet to keep or to cancel, whatever
    // was clicked.
    QVERIFY(!f.ui().MakePerm->isEnabled());
    QVERIFY(!f.ui().CancelFilt->isEnabled());
}

void tst_FilterCommands::previewLocksTheWindow_data()
{
    QTest::addColumn<QString>("filter");
    for (const Filter& filter : filterRegistry)
        QTest::newRow(qPrintable(nameOf(filter))) << nameOf(filter);
}

void tst_FilterCommands::previewLocksTheWindow()
{
    QFETCH(QString, filter);
    WindowFixture f;
    fillPattern(f.state().imgdata);
    // Kept to show that the preview leaves imgdata alone, and used again below as the input from
    // which the expected output is worked out.
    const auto imageBefore = std::make_unique<ImageGrid>(f.state().imgdata);
    box(f.window(), filter)->click();
    // Read before the preview starts, so the check after it can tell that the lock has not altered
    // the chosen filter.
    const FilterMode mode = f.window().filters().filtmode();
    f.ui().UseFilter->click();

    for (QWidget* control : previewLockedControls(f.window()))
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(f.ui().MakePerm->isEnabled());
    QVERIFY(f.ui().CancelFilt->isEnabled());
    QCOMPARE(tickedBoxes(f.window()), filter);
    QCOMPARE(f.window().filters().filtmode(), mode);
    QVERIFY(f.state().imgdata == *imageBefore);
    QVERIFY(statusShows(f.window(), QStringLiteral("Filter finished")));

    // The interior holds the filter's output (clamped by the drawing step where it must be).
    for (int y = firstFilterRow; y <= lastFilterRow; ++y)
        for (int x = firstFilterColumn; x <= lastFilterColumn; ++x)
            QCOMPARE(f.state().filtdata.at(x, y), std::clamp(filterCell(*filterOf(mode), *imageBefore, x, y), 0, 65535));
}

void tst_FilterCommands::leavingPreviewUnlocks_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancel") << false << "Filter cancelled";
    QTest::newRow("make permanent") << true << "Filter permanent";
}

void tst_FilterCommands::leavingPreviewUnlocks()
{
    QFETCH(bool, keep);
    QFETCH(QString, message);
    WindowFixture f;
    QVERIFY(f.ui().Text1->text().isEmpty());
    // With no name in Text1 the button starts disabled. That makes its enabled state after the
    // preview a real change and not a leftover.
    QVERIFY(!f.ui().Loadbutton->isEnabled());
    f.ui().Crispen->click();
    f.ui().UseFilter->click();
    (keep ? f.ui().MakePerm : f.ui().CancelFilt)->click();

    for (QWidget* control : previewLockedControls(f.window()))
        if (control != f.ui().UseFilter)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(f.ui().Loadbutton->isEnabled());  // even though Text1 holds no name
    QVERIFY(!f.ui().UseFilter->isEnabled());
    QVERIFY(!f.ui().MakePerm->isEnabled());
    QVERIFY(!f.ui().CancelFilt->isEnabled());
    QCOMPARE(tickedBoxes(f.window()), QString());
    QCOMPARE(f.window().filters().filtmode(), FilterMode::None);
    QVERIFY(statusShows(f.window(), message));
    // The closing message must have replaced the one that the preview put there.
    QVERIFY(!statusShows(f.window(), QStringLiteral("Filter finished")));

    // The window works as at start-up again.
    f.ui().Blur->click();
    QCOMPARE(f.window().filters().filtmode(), FilterMode::Blur);
    QVERIFY(f.ui().UseFilter->isEnabled());
}

void tst_FilterCommands::cancelZeroesFilterOutputOnly()
{
    WindowFixture f;
    fillPattern(f.state().imgdata);
    const auto imageBefore = std::make_unique<ImageGrid>(f.state().imgdata);
    f.ui().Sharpen->click();
    f.ui().UseFilter->click();
    f.ui().CancelFilt->click();
    QVERIFY(f.state().imgdata == *imageBefore);
    // A freshly made grid is the reference, so the borders are compared along with the interior.
    QVERIFY(f.state().filtdata == FilterGrid{});
}

void tst_FilterCommands::makePermanentCopiesWholeOutput()
{
    WindowFixture f;
    fillPattern(f.state().imgdata);
    f.ui().Average->click();
    f.ui().UseFilter->click();
    // Taken before MakePerm is clicked, so it can serve both as the expected image and as proof
    // that the copy leaves filtdata as it was.
    const auto output = std::make_unique<FilterGrid>(f.state().filtdata);
    f.ui().MakePerm->click();
    // Goes over the whole grid and not just the filtered interior, since the border cells are
    // copied as well, and their old image values are lost.
    for (int y = 0; y <= lastRow; ++y)
        for (int x = 0; x <= lastColumn; ++x)
            QCOMPARE(f.state().imgdata.at(x, y), static_cast<double>(output->at(x, y)));
    QCOMPARE(f.state().imgdata.at(0, 0), 0.0);          // borders become 0
    QCOMPARE(f.state().imgdata.at(lastColumn, 7), 0.0);
    QVERIFY(f.state().filtdata == *output);             // kept until the next run or cancel
}

void tst_FilterCommands::keptFiltersCompose()
{
    WindowFixture f;
    // A single bright cell on an empty image. Blur shares 900 among the cell and its four direct
    // neighbours, 180 each, and Sharpen must then work on that result and not on the first image.
    f.state().imgdata.at(100, 100) = 900;
    f.ui().Blur->click();
    f.ui().UseFilter->click();
    f.ui().MakePerm->click();
    f.ui().Sharpen->click();
    f.ui().UseFilter->click();
    f.ui().MakePerm->click();
    QCOMPARE(f.state().imgdata.at(100, 100), 900.0);  // 9 * 180 - 4 * 180
    // Beside the centre: 9 * 180 less the three neighbours that hold 180, so 1620 - 540. The
    // diagonal cell below is 0 itself and has three such neighbours, hence -540.
    QCOMPARE(f.state().imgdata.at(101, 100), 1080.0);
    QCOMPARE(f.state().imgdata.at(101, 101), 0.0);    // -540, clamped
}

void tst_FilterCommands::previewRedrawsInteriorOnly()
{
    WindowFixture f;
    displayPattern(f);
    const QImage before = f.ui().Picture1->image().copy();
    f.ui().Sharpen->click();
    f.ui().UseFilter->click();
    const QImage preview = f.ui().Picture1->image();
    // The top and bottom rows first, then the left and right columns: the filter has no output
    // there, so the pixels of the display pass must remain.
    for (int x = 0; x <= lastColumn; ++x) {
        QCOMPARE(preview.pixel(x, 0), before.pixel(x, 0));
        QCOMPARE(preview.pixel(x, lastRow), before.pixel(x, lastRow));
    }
    for (int y = 0; y <= lastRow; ++y) {
        QCOMPARE(preview.pixel(0, y), before.pixel(0, y));
        QCOMPARE(preview.pixel(lastColumn, y), before.pixel(lastColumn, y));
    }
    // The bright cell's neighbours sharpen to 0: drawn black where the ramp was grey.
    QCOMPARE(preview.pixel(101, 100), qRgb(0, 0, 0));
    QVERIFY(before.pixel(101, 100) != qRgb(0, 0, 0));
    // Nine times 1048560 less its neighbours is far above 65535, so the spot is clamped to the top
    // of the range and drawn white.
    QCOMPARE(preview.pixel(100, 100), qRgb(255, 255, 255));
}

void tst_FilterCommands::cancelRestoresPicture()
{
    WindowFixture f;
    displayPattern(f);
    const QImage before = f.ui().Picture1->image().copy();
    f.ui().Blur->click();
    f.ui().UseFilter->click();
    // Without a visible change here, the comparison after the cancel would pass even if nothing
    // were restored.
    QVERIFY(f.ui().Picture1->image() != before);
    f.ui().CancelFilt->click();
    QCOMPARE(f.ui().Picture1->image(), before);
}

void tst_FilterCommands::makePermanentLeavesPrintPageUnfiltered()
{
    WindowFixture f;
    displayPattern(f);
    // Taken after the display pass and before the filter, so it holds the unfiltered print page
    // that has to survive both the preview and MakePerm.
    const QImage printed = f.window().printPage().surface().image().copy();
    const QImage displayed = f.ui().Picture1->image().copy();
    f.ui().Crispen->click();
    f.ui().UseFilter->click();
    const QImage preview = f.ui().Picture1->image().copy();
    // Only because the preview differs from the first picture does the last check show that
    // MakePerm keeps the filtered view.
    QVERIFY(preview != displayed);
    f.ui().MakePerm->click();
    QCOMPARE(f.window().printPage().surface().image(), printed);
    QCOMPARE(f.ui().Picture1->image(), preview);  // no redraw: the preview now is the image
}

void tst_FilterCommands::passDrawsAsPlotpixAlone_data()
{
    QTest::addColumn<float>("zoomfac");
    QTest::addColumn<double>("zoomx");
    QTest::addColumn<float>("zoomy");
    QTest::addColumn<Boosts>("boosts");
    // The casts are needed: QFETCH expects exactly the type that the column was declared with,
    // here double for zoomx and float for zoomy.
    QTest::newRow("whole image") << 1.0f << double(gridWidth / 2) << float(gridHeight / 2) << Boosts{};
    QTest::newRow("boosted levels") << 1.0f << double(gridWidth / 2) << float(gridHeight / 2) << Boosts{0.7, -0.3, 1.1};
    QTest::newRow("magnified, wide dots") << 3.0f << double(gridWidth / 2) << float(gridHeight / 2) << Boosts{};
    QTest::newRow("magnified at a corner") << 2.0f << 20.0 << 15.0f << Boosts{};
}

// The pass draws exactly what plotpix draws when called on its own for each cell, in
// whatever scale and dot width the last display pass left.
void tst_FilterCommands::passDrawsAsPlotpixAlone()
{
    QFETCH(float, zoomfac);
    QFETCH(double, zoomx);
    QFETCH(float, zoomy);
    QFETCH(Boosts, boosts);
    WindowFixture f;
    // Zoom and range are set before displayPattern, because its display pass fixes the scale and
    // dot width that the filter pass and plotpix go on using.
    f.state().zoom.zoomfac = zoomfac;
    f.state().zoom.zoomx = zoomx;
    f.state().zoom.zoomy = zoomy;
    f.state().range.darkval = 3000;
    f.state().range.brightval = 50000;
    f.state().range.boosts = boosts;
    displayPattern(f);
    const QImage displayed = f.ui().Picture1->image();
    f.ui().Blur->click();
    f.ui().UseFilter->click();
    const QImage filtered = f.ui().Picture1->image();
    QVERIFY(filtered != displayed);
    const auto filteredCells = std::make_unique<FilterGrid>(f.state().filtdata);

    f.ui().CancelFilt->click();
    // Confirms that the drawing below starts from the same picture as the filter pass did;
    // otherwise the comparison at the end would mean nothing.
    QCOMPARE(f.ui().Picture1->image(), displayed);
    for (int y = firstFilterRow; y <= lastFilterRow; ++y)
        for (int x = firstFilterColumn; x <= lastFilterColumn; ++x) {
            // The raw filter value goes in here and may exceed 65535: a fifth of the 1048560 spot
            // is already 209712. plotpix draws the cell and must also bring the stored value into
            // range.
            f.state().filtdata.at(x, y) = filterCell(*filterOf(FilterMode::Blur), f.state().imgdata, x, y);
            f.window().display().plotpix(x, y);
        }
    QCOMPARE(f.ui().Picture1->image(), filtered);
    // The stored values have to agree as well as the pixels, which shows that the clamped number
    // is written back to filtdata and not just used for the colour.
    QVERIFY(f.state().filtdata == *filteredCells);
}

QTEST_MAIN(tst_FilterCommands)
#include "tst_filtercommands.moc"
