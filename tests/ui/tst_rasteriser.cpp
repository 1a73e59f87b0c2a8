// The display pass's rasteriser on its own: the walk's cells, and what its dots leave on a
// pixel buffer and on a picture area, against drawing every dot one by one in walk order.
#include "display/rasteriser.h"
#include "display/surfaceraster.h"
#include "display/view.h"
#include "ui/picturesurface.h"

#include <QTest>

#include <vector>

using namespace crescent;

// QTest::addColumn and QFETCH carry values through QVariant, which needs each type declared as a
// metatype. The macro specialises a template in the global namespace, so it stands outside the
// unnamed one.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<PixelSpan>)
Q_DECLARE_METATYPE(View)

namespace {

// A colour of its own for the dot of drawn column k in drawn row m.
PixelColour dotColour(std::size_t k, std::size_t m)
{
    // The mix wraps freely, because the mask keeps the low 24 bits alone; the top byte is set so
    // that the colour is opaque. Dot (0, 0) gets 0xff000000, (1, 0) 0xff3779b1 and (0, 1)
    // 0xff009e37, so a swapped column or row shows up as a wrong colour.
    return 0xff000000u | static_cast<PixelColour>((k * 2654435761u + m * 40503u) & 0xffffffu);
}

// Both the expected and the drawn target start from this colour, so a pixel that no dot covers
// must still hold it when the two are compared.
constexpr PixelColour background = 0xff102030u;

// What happens to an area after a raster is made for it.
enum class Change { Nothing, Scale, Pen, Size, Area };

// A plain pixel buffer, cleared to the background.
class Buffer {
public:
    // Both factors are widened before the multiplication, so the product is not formed in int.
    // Neither may be negative.
    Buffer(int width, int height)
        : width_(width), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background)
    {
    }
    // Rows lie one after another without padding, so width_ is also the stride. Nothing is checked
    // here: y must be below the height, and the caller must stay below width_ in x.
    PixelColour* pixelRow(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const std::vector<PixelColour>& pixels() const { return pixels_; }

private:
    int width_;
    std::vector<PixelColour> pixels_;
};

// Draws every row of colours through the raster, in walk order, as a display pass does:
// straight into the target where the raster offers a place.
template <typename Raster>
void drawEveryRow(Raster& raster, std::size_t columns, std::size_t rows)
{
    // One scratch row serves every row for which the raster offers no place of its own; it is
    // overwritten in full each time.
    std::vector<PixelColour> row(columns);
    for (std::size_t m = 0; m < rows; ++m) {
        // The place is asked for before any colour is computed, since the colours are to be
        // written straight into it. A null pointer selects the scratch row instead.
        PixelColour* const inPlace = raster.rowInPlace(m);
        PixelColour* const colours = inPlace ? inPlace : row.data();
        for (std::size_t k = 0; k < columns; ++k)
            colours[k] = dotColour(k, m);
        // The row is handed over even when its colours were written in place, so the raster sees
        // every m from 0 upwards, once each.
        raster.drawRow(m, colours);
    }
}

// Spans are half open and touch without overlapping: side(1, 5, 2) gives {1, 3}, {3, 5}, {5, 7},
// {7, 9}, {9, 11}. A count of 0 gives an empty list.
std::vector<PixelSpan> side(int first, int count, int width)
{
    std::vector<PixelSpan> dots;
    for (int k = 0; k < count; ++k)
        dots.push_back({first + k * width, first + (k + 1) * width});
    return dots;
}

}  // namespace

// This one has to wait until here, because the enum must be defined before it is named.
Q_DECLARE_METATYPE(Change)

class tst_Rasteriser : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there.
    void walkAxisPicksCells_data();
    void walkAxisPicksCells();
    void rasterLeavesWhatDotByDotLeaves_data();
    void rasterLeavesWhatDotByDotLeaves();
    void surfaceRasterLeavesWhatPsetLeaves_data();
    void surfaceRasterLeavesWhatPsetLeaves();
    void rasterKnowsWhatItWasMadeFor_data();
    void rasterKnowsWhatItWasMadeFor();
};

void tst_Rasteriser::walkAxisPicksCells_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<int>("lastCell");
    QTest::addColumn<std::vector<int>>("cells");
    QTest::newRow("whole steps") << 0.0 << 3.0 << 10 << std::vector<int>{0, 1, 2, 3};
    // The positions 0.5, 1.5, 2.5 and 3.5 go to 0, 2, 2 and 4, so a cell can come up twice and
    // another be skipped.
    QTest::newRow("halves round to even") << 0.5 << 3.5 << 10 << std::vector<int>{0, 2, 2, 4};
    // The range check comes before rounding: the positions are -1.4, -0.4 and 0.6, and -0.4 gives
    // -1 although it would round to cell 0.
    QTest::newRow("before the grid, unrounded") << -1.4 << 1.0 << 10 << std::vector<int>{-1, -1, 1};
    // The positions are 7.9, 8.9 and 9.9. The last lies beyond cell 9 and becomes -1, not 10.
    QTest::newRow("past the last cell, unrounded") << 7.9 << 10.0 << 9 << std::vector<int>{8, 9, -1};
    QTest::newRow("last below first") << 2.0 << 1.5 << 10 << std::vector<int>{};
}

void tst_Rasteriser::walkAxisPicksCells()
{
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(int, lastCell);
    QFETCH(std::vector<int>, cells);
    const Axis axis = walkAxis(first, last, lastCell);
    QCOMPARE(axis.cells, cells);
    // A position is kept for off-grid steps too, so positions and cells share one index.
    QCOMPARE(axis.positions.size(), cells.size());
    // The drawn part drops the -1 entries and keeps order and repeats: -1, -1, 1 becomes 1, while
    // 0, 2, 2, 4 stays whole.
    const DrawnAxis drawn = drawnPart(axis);
    std::vector<int> drawnCells;
    for (int cell : cells)
        if (cell >= 0)
            drawnCells.push_back(cell);
    QCOMPARE(drawn.cells, drawnCells);
}

void tst_Rasteriser::rasterLeavesWhatDotByDotLeaves_data()
{
    QTest::addColumn<std::vector<PixelSpan>>("columnDots");
    QTest::addColumn<std::vector<PixelSpan>>("rowDots");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("one pixel each, side by side") << side(0, 12, 1) << side(0, 8, 1) << 12 << 8;
    QTest::newRow("one pixel each, inset") << side(2, 9, 1) << side(1, 5, 1) << 12 << 8;
    QTest::newRow("wide dots side by side") << side(1, 5, 2) << side(0, 3, 3) << 12 << 10;
    QTest::newRow("dots with gaps") << std::vector<PixelSpan>{{0, 1}, {2, 3}, {5, 7}}
                                    << std::vector<PixelSpan>{{0, 2}, {3, 4}, {6, 8}} << 8 << 8;
    QTest::newRow("overlapping, later wins")
        << std::vector<PixelSpan>{{0, 3}, {1, 4}, {2, 5}, {3, 6}} << std::vector<PixelSpan>{{0, 3}, {2, 5}, {4, 7}} << 7 << 7;
    // Column dot {0, 5} covers all of {2, 3}, and row dot {0, 3} all of {1, 2}, so the first dot
    // of each axis must leave nothing behind.
    QTest::newRow("a later dot hides an earlier one")
        << std::vector<PixelSpan>{{2, 3}, {0, 5}, {6, 7}} << std::vector<PixelSpan>{{1, 2}, {0, 3}} << 8 << 4;
    QTest::newRow("walking back") << std::vector<PixelSpan>{{5, 6}, {3, 4}, {1, 2}}
                                  << std::vector<PixelSpan>{{3, 4}, {0, 1}} << 7 << 5;
    // Empty spans such as {0, 0} or {4, 4} stand for dots without a pixel. They still count in k
    // and m, so the colours of the dots after them depend on their being kept.
    QTest::newRow("dots off the area") << std::vector<PixelSpan>{{0, 0}, {0, 2}, {2, 4}, {4, 4}}
                                       << std::vector<PixelSpan>{{0, 0}, {0, 1}, {3, 3}} << 4 << 2;
    // Columns 0 and 1 share pixel 0, and columns 3 and 4 share pixel 2; the later of each pair
    // must show.
    QTest::newRow("one pixel each, some shared")
        << std::vector<PixelSpan>{{0, 1}, {0, 1}, {1, 2}, {2, 3}, {2, 3}} << std::vector<PixelSpan>{{0, 1}, {1, 2}, {1, 2}} << 4 << 3;
    QTest::newRow("nothing drawn") << std::vector<PixelSpan>{} << side(0, 3, 1) << 4 << 3;
}

void tst_Rasteriser::rasterLeavesWhatDotByDotLeaves()
{
    QFETCH(std::vector<PixelSpan>, columnDots);
    QFETCH(std::vector<PixelSpan>, rowDots);
    QFETCH(int, width);
    QFETCH(int, height);

    // The reference writes each dot in full, rows outside and columns inside, so where dots
    // overlap the last in walk order remains.
    Buffer expected(width, height);
    for (std::size_t m = 0; m < rowDots.size(); ++m)
        for (std::size_t k = 0; k < columnDots.size(); ++k)
            for (int y = rowDots[m].first; y < rowDots[m].end; ++y)
                for (int x = columnDots[k].first; x < columnDots[k].end; ++x)
                    expected.pixelRow(y)[x] = dotColour(k, m);

    const DotPlaces places(columnDots, width, rowDots, height);
    Buffer drawn(width, height);
    DotRaster raster(places, drawn);
    drawEveryRow(raster, columnDots.size(), rowDots.size());
    QCOMPARE(drawn.pixels(), expected.pixels());

    // A second pass over the same raster, after restart, draws the same again.
    Buffer again(width, height);
    // After its first pass the buffer already holds the final colours, so the second pass also has
    // to come out right on a target that is not cleared.
    DotRaster reused(places, again);
    drawEveryRow(reused, columnDots.size(), rowDots.size());
    reused.restart();
    drawEveryRow(reused, columnDots.size(), rowDots.size());
    QCOMPARE(again.pixels(), expected.pixels());
}

void tst_Rasteriser::surfaceRasterLeavesWhatPsetLeaves_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<int>("drawWidth");
    const QSize picture(376, 248);
    const QSize printPage(1122, 740);
    // The view is always worked out for the picture's size, even in rows that draw on the print
    // page or a small area. The same view thus meets different numbers of pixels per cell.
    const auto zoomed = [&](float zoomfac, double zoomx, float zoomy) {
        return viewFor(zoomfac, zoomx, zoomy, static_cast<float>(picture.width()), picture.height());
    };
    QTest::newRow("whole grid, one to one") << viewFor(1, 0, 0, gridWidth, gridHeight) << QSize(gridWidth, gridHeight) << 1;
    QTest::newRow("whole grid on the picture") << zoomed(1, 0, 0) << picture << 1;
    QTest::newRow("whole grid on the print page") << zoomed(1, 0, 0) << printPage << 1;
    QTest::newRow("whole grid on a small area") << zoomed(1, 0, 0) << QSize(100, 61) << 1;
    QTest::newRow("x2 in the middle") << zoomed(2, gridWidth / 2.0, gridHeight / 2.0F) << picture << drawWidthFor(2);
    QTest::newRow("x3 at a corner") << zoomed(3, 0, 0) << picture << drawWidthFor(3);
    // The centre lies close to the last column and row, so part of the view falls outside the grid
    // and the drawn axes are shorter than the walked ones.
    QTest::newRow("x4 past the far corner") << zoomed(4, gridWidth - 3, gridHeight - 5.5F) << printPage << drawWidthFor(4);
    QTest::newRow("x7 at a fraction") << zoomed(7, 100.3, 50.7F) << picture << drawWidthFor(7);
    QTest::newRow("x10, wide pen on a small area") << zoomed(10, 40, 30) << QSize(50, 33) << drawWidthFor(10);
}

void tst_Rasteriser::surfaceRasterLeavesWhatPsetLeaves()
{
    QFETCH(View, view);
    QFETCH(QSize, surface);
    QFETCH(int, drawWidth);
    // Both areas go through the same steps, so a difference between the images can come from the
    // dots alone. The back colour is set before cls, which clears the area to it.
    const auto prepared = [&](PictureSurface& area) {
        area.setInsideSize(surface);
        area.setBackColor(QColor::fromRgb(background));
        area.cls();
        area.setScale(view.viewleft, view.viewtop, view.viewwidth, view.viewheight);
        area.setDrawWidth(drawWidth);
    };

    const ViewWalk walk(view);
    PictureSurface expected(nullptr, false);
    prepared(expected);
    // One pset for each dot, in walk order and in the view's own coordinates; the surface turns
    // position and pen width into pixels, and the raster has to match that.
    for (std::size_t m = 0; m < walk.drawnRows.cells.size(); ++m)
        for (std::size_t k = 0; k < walk.drawnColumns.cells.size(); ++k)
            expected.pset(walk.drawnColumns.positions[k], walk.drawnRows.positions[m], dotColour(k, m));

    PictureSurface drawn(nullptr, false);
    prepared(drawn);
    // The raster is made after the area is prepared, because it holds for the size, scale and pen
    // width the area has at that moment.
    SurfaceRaster raster(drawn, walk);
    drawEveryRow(raster, walk.drawnColumns.cells.size(), walk.drawnRows.cells.size());
    QCOMPARE(drawn.image(), expected.image());
}

// A kept raster is used again only on the area, size, scale and pen width it was made for.
void tst_Rasteriser::rasterKnowsWhatItWasMadeFor_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("stillFits");
    QTest::newRow("nothing changed") << Change::Nothing << true;
    QTest::newRow("scale moved") << Change::Scale << false;
    QTest::newRow("pen wider") << Change::Pen << false;
    QTest::newRow("area resized") << Change::Size << false;
    QTest::newRow("another area") << Change::Area << false;
}

void tst_Rasteriser::rasterKnowsWhatItWasMadeFor()
{
    QFETCH(Change, change);
    QFETCH(bool, stillFits);
    PictureSurface area(nullptr, false), other(nullptr, false);
    // The second area gets the same size and scale, so in the "another area" row nothing but its
    // identity sets it apart.
    for (PictureSurface* surface : {&area, &other}) {
        surface->setInsideSize(QSize(gridWidth, gridHeight));
        surface->setScale(0, 0, gridWidth, gridHeight);
    }
    // Made before the change below, so that madeFor compares the area as it was with the area as
    // it is now.
    const SurfaceRaster raster(area, ViewWalk(View{}));
    switch (change) {
    case Change::Scale: area.setScale(0.5, 0, gridWidth, gridHeight); break;
    case Change::Pen: area.setDrawWidth(2); break;
    // The scale is set again after the resize, leaving the size as the one setting that differs.
    case Change::Size:
        area.setInsideSize(QSize(gridWidth, gridHeight + 1));
        area.setScale(0, 0, gridWidth, gridHeight);
        break;
    // Another area needs no change here; it is passed to madeFor in the comparison below.
    case Change::Nothing:
    case Change::Area: break;
    }
    QCOMPARE(raster.madeFor(change == Change::Area ? other : area), stillFits);
}

QTEST_MAIN(tst_Rasteriser)
#include "tst_rasteriser.moc"
