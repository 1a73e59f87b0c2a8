// The colour schemes' tables, the contour band width and the colour bar's columns.
#include "core/levelrule.h"
#include "display/colourbar.h"
#include "display/colourschemes.h"

#include <QTest>

#include <array>
#include <map>
#include <random>
#include <string_view>
#include <vector>

using namespace crescent;

// Checks the tables that give each level from 0 to 1000 a colour, and the colour bar that looks
// levels up in such a table. Landmark rows are generated from the registered schemes, so a newly
// registered one gets a failing row until it has an entry here. Contour tests go from the typed
// count to a band width and then to the bands, while the random tests compare tables with a second
// generator in the same state. The metatype declarations and the alias let whole tables and run
// lists travel as test data columns.
Q_DECLARE_METATYPE(crescent::ColourTable)

using Runs = QList<QPair<int, bool>>;

namespace {

// Comparing this text instead of the packed colour makes a failed check print its red, green and
// blue parts.
QString text(Colour c)
{
    return QStringLiteral("(%1, %2, %3)").arg(redOf(c)).arg(greenOf(c)).arg(blueOf(c));
}

}  // namespace

class tst_ColourSchemes : public QObject {
    Q_OBJECT
private slots:
    void landmarks_data();
    void landmarks();
    void contour_data();
    void contour();
    void contourBandsAlternateFromWhite();
    void randomContinuesItsSequence();
    void randomComponentsSpanTheirRange();
    void colourBar_data();
    void colourBar();
};

// The tables are built here and copied into each row, so the test slot itself only looks up one
// level.
void tst_ColourSchemes::landmarks_data()
{
    QTest::addColumn<ColourTable>("table");
    QTest::addColumn<int>("level");
    QTest::addColumn<Colour>("expected");

    struct Landmark {
        int level;
        Colour colour;
    };
    // Every registered scheme has its entry: the table as first chosen after start-up, with
    // the contour count as laid out.
    const std::map<std::string_view, std::vector<Landmark>> landmarks = {
        {"Whiteonblack", {{0, rgb(0, 0, 0)}, {4, rgb(1, 1, 1)}, {999, rgb(254, 254, 254)}, {1000, rgb(255, 255, 255)}}},
        {"BlackonWhite", {{0, rgb(255, 255, 255)}, {4, rgb(254, 254, 254)}, {999, rgb(1, 1, 1)}, {1000, rgb(0, 0, 0)}}},
        {"Contour", {{0, rgb(175, 175, 175)}, {1, rgb(255, 255, 255)}, {99, rgb(255, 255, 255)}, {100, rgb(0, 0, 0)},
                     {999, rgb(0, 0, 0)}, {1000, rgb(175, 175, 175)}}},
        {"Falserandom", {}},  // the generator's draws: the random tests below
        {"Falserainbow", {{0, rgb(0, 0, 0)}, {1, rgb(2, 0, 0)}, {166, rgb(255, 0, 0)}, {333, rgb(255, 255, 0)},
                          {500, rgb(0, 255, 0)}, {583, rgb(0, 129, 128)}, {666, rgb(0, 2, 255)}, {667, rgb(0, 0, 255)},
                          {833, rgb(255, 0, 255)}, {1000, rgb(255, 255, 255)}}},
        {"FalseTricolor", {{0, rgb(255, 0, 255)}, {250, rgb(255, 127, 217)}, {500, rgb(255, 254, 127)},
                           {750, rgb(255, 127, 37)}, {1000, rgb(255, 0, 0)}}},
    };
    // Looping over the registered schemes rather than over the map is what brings a scheme without
    // an entry to light.
    for (const ColourScheme& scheme : colourSchemes()) {
        // Each scheme gets its own newly seeded generator, so its table does not depend on how
        // many draws an earlier scheme made.
        std::mt19937 fresh;
        // A count of 10 gives bands 100 levels wide, which is why the contour landmarks change
        // colour between 99 and 100.
        SchemeInputs inputs{fresh, "10"};
        const ColourTable table = scheme.fill(inputs);
        const auto marks = landmarks.find(scheme.control);
        if (marks == landmarks.end()) {
            // Level -1 marks the missing entry, and the test slot turns it into a failure. An
            // entry with an empty list, as for the random scheme, is found and adds no rows.
            QTest::addRow("%s: no landmarks", scheme.control) << table << -1 << Colour{};
            continue;
        }
        for (const Landmark& mark : marks->second)
            QTest::addRow("%s %d", scheme.control, mark.level) << table << mark.level << mark.colour;
    }
}

void tst_ColourSchemes::landmarks()
{
    QFETCH(ColourTable, table);
    QFETCH(int, level);
    QFETCH(Colour, expected);
    // This check has to precede the lookup: it returns from the slot on failure, so the table is
    // not indexed with -1.
    QVERIFY2(level >= 0, "a registered scheme without landmarks in this test");
    QCOMPARE(text(table[level]), text(expected));
}

// The width is 1000 divided by the count, rounded to a whole number and at least 1. Text that
// gives no positive number yields 1000, a single white band.
void tst_ColourSchemes::contour_data()
{
    QTest::addColumn<QString>("numlevels");
    QTest::addColumn<int>("contstep");
    // Levels 1..999 as runs: {first level, colour}; each run lasts until the next one starts.
    QTest::addColumn<Runs>("whiteRuns");

    Runs tenBands;
    // A level's band is level / width, and even bands are white. Band 0 starts at level 1 because
    // level 0 is one of the two grey ends.
    for (int band = 0; band < 10; ++band)
        tenBands.append({band == 0 ? 1 : band * 100, band % 2 == 0});
    QTest::newRow("10") << "10" << 100 << tenBands;
    QTest::newRow("3") << "3" << 333 << Runs{{1, true}, {333, false}, {666, true}, {999, false}};
    QTest::newRow("2.5") << "2.5" << 400 << Runs{{1, true}, {400, false}, {800, true}};
    // 1000 / 6 is 166.67 and rounds up to 167, so the sixth band, from 835, is narrower than the
    // others.
    QTest::newRow("6") << "6" << 167 << Runs{{1, true}, {167, false}, {334, true}, {501, false}, {668, true}, {835, false}};
    // 1000 / 16 is 62.5, and the half goes to the even neighbour, 62.
    QTest::newRow("16") << "16" << 62 << Runs{{1, true}, {62, false}, {124, true}};
    QTest::newRow("empty") << "" << 1000 << Runs{{1, true}};
    QTest::newRow("not a number") << "many" << 1000 << Runs{{1, true}};
    QTest::newRow("negative") << "-4" << 1000 << Runs{{1, true}};
    QTest::newRow("zero") << "0" << 1000 << Runs{{1, true}};
    // Too many levels for the width to stay above 0: bands one level wide.
    QTest::newRow("1e9") << "1e9" << 1 << Runs{{1, false}, {2, true}, {3, false}};
    // 1000 / 2000 is 0.5, which rounds to 0 and is then raised to 1. For 1999 the quotient is just
    // above 0.5 and rounds to 1 by itself.
    QTest::newRow("2000") << "2000" << 1 << Runs{{1, false}, {2, true}};
    QTest::newRow("1999") << "1999" << 1 << Runs{{1, false}, {2, true}};
    QTest::newRow("1e300") << "1e300" << 1 << Runs{{1, false}};
    // The number is too large for a double, yet it counts as a very large count and not as
    // unreadable text, so the width is 1 and not 1000.
    QTest::newRow("overflow") << "9e999" << 1 << Runs{{1, false}};
}

void tst_ColourSchemes::contour()
{
    QFETCH(QString, numlevels);
    QFETCH(int, contstep);
    QFETCH(Runs, whiteRuns);

    QCOMPARE(int(contourStep(numlevels.toStdString())), contstep);
    const ColourTable table = contourBands(contourStep(numlevels.toStdString()));
    QCOMPARE(text(table[0]), text(rgb(175, 175, 175)));
    QCOMPARE(text(table[1000]), text(rgb(175, 175, 175)));
    for (int r = 0; r < whiteRuns.size(); ++r) {
        const int first = whiteRuns[r].first;
        // The last run listed has no successor to mark its end, so only its first level is
        // checked. This lets rows with narrow bands list just their first few runs.
        const int last = r + 1 < whiteRuns.size() ? whiteRuns[r + 1].first - 1 : first;
        const Colour expected = whiteRuns[r].second ? rgb(255, 255, 255) : rgb(0, 0, 0);
        for (int level = first; level <= last; ++level)
            QCOMPARE(text(table[level]), text(expected));
    }
}

// At width 1 the white band 0 holds only level 0, which is grey, so the visible bands start with
// black at level 1.
void tst_ColourSchemes::contourBandsAlternateFromWhite()
{
    const ColourTable table = contourBands(1);
    for (int level = 1; level < 1000; ++level)
        QCOMPARE(table[level], level % 2 == 0 ? rgb(255, 255, 255) : rgb(0, 0, 0));
}

void tst_ColourSchemes::randomContinuesItsSequence()
{
    // Generators made without a seed all start in the same standard state, which is what makes the
    // two first tables comparable.
    std::mt19937 first, second;
    const ColourTable a = randomColours(first);
    QCOMPARE(randomColours(second), a);  // the same first table in every run
    const ColourTable b = randomColours(first);
    QVERIFY(b != a);  // a second choice continues the sequence
    std::mt19937 third;
    // One table takes 3 * 1001 = 3003 draws. Skipping that many puts this generator where the
    // first one stood before its second table, so an extra or missing draw per component would
    // show.
    third.discard(3 * 1001);
    QCOMPARE(randomColours(third), b);  // three draws per level, nothing more
}

// An output of 2^31, for example, gives u = 0.5 and the component 128, which is also that output
// shifted right by 24 bits. The reference has to be read in the same order as the table is filled:
// level by level, and red, green, blue within a level.
void tst_ColourSchemes::randomComponentsSpanTheirRange()
{
    // u = output / 2^32, so floor(256 u) is the output's top byte, red first.
    std::mt19937 generator, reference;
    const ColourTable table = randomColours(generator);
    for (const Colour c : table) {
        QCOMPARE(redOf(c), int(reference() >> 24));
        QCOMPARE(greenOf(c), int(reference() >> 24));
        QCOMPARE(blueOf(c), int(reference() >> 24));
    }
}

// Column p stands for the value p / 1000 * 65535, and its level follows from where that value lies
// between the dark and bright ends.
void tst_ColourSchemes::colourBar_data()
{
    QTest::addColumn<double>("darkval");
    QTest::addColumn<double>("brightval");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("level");

    QTest::newRow("full, left end") << 0.0 << 65535.0 << 0 << 0;
    QTest::newRow("full, 1") << 0.0 << 65535.0 << 1 << 1;
    QTest::newRow("full, middle") << 0.0 << 65535.0 << 500 << 500;
    QTest::newRow("full, 999") << 0.0 << 65535.0 << 999 << 999;
    QTest::newRow("full, right end") << 0.0 << 65535.0 << 1000 << 1000;
    // These ends are the values of columns 250 and 750, so half the bar covers all levels and each
    // column inside moves on by two: column 251 shows level 2. Columns outside repeat the level of
    // the nearer end.
    const double dark = 250 / 1000.0 * 65535, bright = 750 / 1000.0 * 65535;
    QTest::newRow("narrow, left end") << dark << bright << 0 << 0;
    QTest::newRow("narrow, below dark end") << dark << bright << 249 << 0;
    QTest::newRow("narrow, dark end") << dark << bright << 250 << 0;
    QTest::newRow("narrow, 251") << dark << bright << 251 << 2;
    QTest::newRow("narrow, middle") << dark << bright << 500 << 500;
    QTest::newRow("narrow, bright end") << dark << bright << 750 << 1000;
    QTest::newRow("narrow, above bright end") << dark << bright << 751 << 1000;
    QTest::newRow("narrow, right end") << dark << bright << 1000 << 1000;
    QTest::newRow("one wide") << 0.0 << 1.0 << 0 << 0;
    // Column 1 already stands for 65.535, far above a bright end of 1, so the bar jumps from level
    // 0 to 1000 in one step.
    QTest::newRow("one wide, next") << 0.0 << 1.0 << 1 << 1000;
}

void tst_ColourSchemes::colourBar()
{
    QFETCH(double, darkval);
    QFETCH(double, brightval);
    QFETCH(int, position);
    QFETCH(int, level);

    ColourTable numbered;  // each level its own colour, so the column names its level
    for (int i = 0; i < levelCount; ++i)
        numbered[i] = static_cast<Colour>(i);
    // Position 1000 is a valid index, since the bar has a column for both ends, just as the table
    // has a level for both.
    QCOMPARE(int(colourBarColumns(numbered, darkval, brightval)[position]), level);
}

QTEST_APPLESS_MAIN(tst_ColourSchemes)
#include "tst_colourschemes.moc"
