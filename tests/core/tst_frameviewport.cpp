// The frame window's view: fitted at first, zoomed about the pointer within fitted .. 8,
// kept on the frame while panned, and the mapping between screen and frame both ways.
#include "framewindow/frameviewport.h"

#include <QTest>

using namespace crescent;

class tst_FrameViewport : public QObject {
    Q_OBJECT
private slots:
    void fittedShowsTheWholeFrame_data();
    void fittedShowsTheWholeFrame();
    void screenAndFrameMapBothWays();
    void zoomKeepsThePointUnderThePointer();
    void zoomStaysWithinFittedAndEight();
    void panStopsAtTheFrameEdge();
    void aNewSizeKeepsAFittedViewFitted();
};

void tst_FrameViewport::fittedShowsTheWholeFrame_data()
{
    QTest::addColumn<long long>("width");
    QTest::addColumn<long long>("height");
    QTest::addColumn<double>("scale");
    // A 640 x 480 view.
    QTest::newRow("wide frame") << 8192LL << 4096LL << 640.0 / 8192;
    QTest::newRow("tall frame") << 1000LL << 4000LL << 480.0 / 4000;
    QTest::newRow("smaller than the view") << 100LL << 60LL << 6.4;
}

void tst_FrameViewport::fittedShowsTheWholeFrame()
{
    QFETCH(long long, width);
    QFETCH(long long, height);
    QFETCH(double, scale);
    const FrameViewport view(width, height, 640, 480);
    QCOMPARE(view.scale(), scale);
    QVERIFY(view.fitted());
    // The frame's corners lie inside the view, and it is centred.
    const FramePosition lowerLeft = view.screenAt(0, 0);
    const FramePosition upperRight = view.screenAt(double(width), double(height));
    QVERIFY(lowerLeft.x >= -1e-9 && upperRight.x <= 640 + 1e-9);
    QVERIFY(upperRight.y >= -1e-9 && lowerLeft.y <= 480 + 1e-9);
    QCOMPARE(lowerLeft.x + upperRight.x, 640.0);
    QCOMPARE(lowerLeft.y + upperRight.y, 480.0);
}

void tst_FrameViewport::screenAndFrameMapBothWays()
{
    FrameViewport view(4096, 4096, 1000, 800);
    view.zoomAt(20, 300, 200);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {999.0, 799.0}, {512.5, 3.25}}) {
        const FramePosition frame = view.frameAt(x, y);
        const FramePosition back = view.screenAt(frame.x, frame.y);
        QVERIFY(qAbs(back.x - x) < 1e-9 && qAbs(back.y - y) < 1e-9);
    }
    // Screen y runs down, FITS rows up.
    QVERIFY(view.frameAt(500, 100).y > view.frameAt(500, 700).y);
}

void tst_FrameViewport::zoomKeepsThePointUnderThePointer()
{
    FrameViewport view(4096, 4096, 1000, 800);
    const FramePosition before = view.frameAt(700, 300);
    view.zoomAt(4, 700, 300);
    const FramePosition after = view.frameAt(700, 300);
    QVERIFY(qAbs(after.x - before.x) < 1e-9 && qAbs(after.y - before.y) < 1e-9);
    QCOMPARE(view.scale(), 4 * 800.0 / 4096);
}

void tst_FrameViewport::zoomStaysWithinFittedAndEight()
{
    FrameViewport view(4096, 4096, 1000, 800);
    view.zoomAt(1e6, 500, 400);
    QCOMPARE(view.scale(), FrameViewport::mostScale);
    view.zoomAt(1e-6, 500, 400);
    QCOMPARE(view.scale(), view.fitScale());
    QCOMPARE(view.centre().x, 2048.0);  // fitted is centred again
}

void tst_FrameViewport::panStopsAtTheFrameEdge()
{
    FrameViewport view(4096, 4096, 1000, 800);
    view.zoomAt(8 / view.scale(), 500, 400);  // 8 screen pixels a frame pixel
    view.panBy(1e9, 1e9);                     // the picture dragged far right and down: its top-left corner shows
    QCOMPARE(view.frameAt(0, 0).x, 0.0);
    QCOMPARE(view.frameAt(0, 0).y, 4096.0);
    view.centreOn({2000, 1000});
    QCOMPARE(view.centre().x, 2000.0);
    QCOMPARE(view.centre().y, 1000.0);
}

void tst_FrameViewport::aNewSizeKeepsAFittedViewFitted()
{
    FrameViewport view(2000, 1000, 400, 400);
    view.resize(1000, 400);
    QVERIFY(view.fitted());
    QCOMPARE(view.scale(), 0.4);
}

QTEST_APPLESS_MAIN(tst_FrameViewport)
#include "tst_frameviewport.moc"
