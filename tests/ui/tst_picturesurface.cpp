// Printed text: a surface that has printed other texts before draws each one exactly as a
// fresh surface does.
#include "ui/picturesurface.h"

#include <QTest>

#include <vector>

namespace {

// One text together with the settings it is printed with. Two entries may share the text and still
// have to look different.
struct Printed {
    QString text;
    QRgb colour;
    int pointSize;
};

// Brings a surface to the state a print starts from. cls() comes last, so the clearing happens
// with the size, font and colours already set and nothing from an earlier print remains. The same
// surface is returned so that a print can be chained.
PictureSurface& prepared(PictureSurface& surface, const Printed& printed)
{
    surface.setInsideSize(QSize(200, 40));
    QFont font = surface.font();
    font.setPointSize(printed.pointSize);
    surface.setFont(font);
    surface.setBackColor(QColor(10, 20, 30));
    surface.setForeColor(QColor::fromRgb(printed.colour));
    surface.cls();
    return surface;
}

}  // namespace

// QTest's addColumn and QFETCH carry the vector as a QVariant, which needs the type declared.
Q_DECLARE_METATYPE(std::vector<Printed>)

class tst_PictureSurface : public QObject {
    Q_OBJECT
private slots:
    void printedTextSameAsOnAFreshSurface_data();
    void printedTextSameAsOnAFreshSurface();
};

void tst_PictureSurface::printedTextSameAsOnAFreshSurface_data()
{
    QTest::addColumn<std::vector<Printed>>("prints");
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
    QTest::newRow("the same text again") << std::vector<Printed>{{"LOAD OK", white, 9}, {"LOAD OK", white, 9}};
    QTest::newRow("two texts in turn")
        << std::vector<Printed>{{"LOADING", white, 9}, {"LOAD OK", white, 9}, {"LOADING", white, 9}, {"LOAD OK", white, 9}};
    QTest::newRow("same text, other colour") << std::vector<Printed>{{"LOAD OK", white, 9}, {"LOAD OK", red, 9}};
    QTest::newRow("same text, other font") << std::vector<Printed>{{"LOAD OK", white, 9}, {"LOAD OK", white, 14}};
    std::vector<Printed> many;
    // A text has the same colour in each round: even numbers white, odd ones red. The second and
    // third rounds thus repeat a print exactly, after ten others have come between.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 11; ++i)
            many.push_back({QStringLiteral("TEXT %1").arg(i), i % 2 ? red : white, 9});
    QTest::newRow("more texts than are kept, three times over") << many;
}

void tst_PictureSurface::printedTextSameAsOnAFreshSurface()
{
    QFETCH(std::vector<Printed>, prints);
    PictureSurface reused(nullptr, false);
    for (const Printed& printed : prints) {
        prepared(reused, printed).print(printed.text, false);
        reused.print(printed.text);
        PictureSurface fresh(nullptr, false);
        prepared(fresh, printed).print(printed.text, false);
        fresh.print(printed.text);
        // Compared after each entry, because the next prepared() call clears the surface.
        QCOMPARE(reused.image(), fresh.image());
    }
}

QTEST_MAIN(tst_PictureSurface)
#include "tst_picturesurface.moc"
