// Reading numbers from text, rounding into integers and writing numbers back as text.
#include "core/numbers.h"

#include "referencenumbers.h"

#include <QTest>

#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace crescent;

// Checks the path of a number from text to double, from double to a limited integer, and from
// double or float back to text. Parsing is tested with tables of chosen texts and with random
// texts compared against a separate reference parser. Qt Test runs each _data slot before its
// namesake and then calls the test once per row, so column names and types must agree between the
// two. The tests keep no state in the class and can run in any order.
class tst_Numbers : public QObject {
    Q_OBJECT
private slots:
    void parsenum_data();
    void parsenum();
    void parsenumIsTheReference_data();
    void parsenumIsTheReference();
    void parsenumStaysFinite_data();
    void parsenumStaysFinite();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void saturates();
    void plainDecimal_data();
    void plainDecimal();
    void numberLineBytes_data();
    void numberLineBytes();
};

void tst_Numbers::parsenum_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << QByteArray("512") << 512.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
    // Line feeds, blanks and tabs are skipped even between digits, while a carriage return further
    // down ends the number.
    QTest::newRow("line feed first") << QByteArray("\n1234") << 1234.0;
    QTest::newRow("blanks run together") << QByteArray("12 34") << 1234.0;
    QTest::newRow("tabs ignored") << QByteArray("1\t2") << 12.0;
    QTest::newRow("fraction") << QByteArray("12.5") << 12.5;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5;
    QTest::newRow("trailing point") << QByteArray("7.") << 7.0;
    QTest::newRow("point alone") << QByteArray(".") << 0.0;
    QTest::newRow("negative leading point") << QByteArray("-.5") << -0.5;
    // A point without digits after it ends the number before it, so no exponent follows.
    QTest::newRow("point then E") << QByteArray("5.E3") << 5.0;
    QTest::newRow("point then e") << QByteArray("5.e3") << 5.0;
    QTest::newRow("point then D") << QByteArray("5.D3") << 5.0;
    QTest::newRow("point then exponent, no digits") << QByteArray(".E3") << 0.0;
    // The blank is skipped before the parser decides whether a digit follows the point, so the
    // fraction still counts.
    QTest::newRow("blank after the point") << QByteArray("5. 25") << 5.25;
    QTest::newRow("second point ends") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("negative") << QByteArray("-4") << -4.0;
    QTest::newRow("plus sign") << QByteArray("+4") << 4.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("exponent E") << QByteArray("1e3") << 1000.0;
    QTest::newRow("exponent D") << QByteArray("2.5D2") << 250.0;
    QTest::newRow("negative exponent") << QByteArray("25E-1") << 2.5;
    // An exponent letter without digits, with or without a sign, is dropped and the number before
    // it stands.
    QTest::newRow("exponent without digits") << QByteArray("3e") << 3.0;
    QTest::newRow("exponent sign without digits") << QByteArray("3e+x") << 3.0;
    QTest::newRow("junk after") << QByteArray("42abc") << 42.0;
    QTest::newRow("carriage return ends") << QByteArray("42\r7") << 42.0;
    // The prefix selects the base: FF is 15 * 16 + 15 = 255, and octal 17 is 8 + 7 = 15. A lone
    // ampersand reads as 0.
    QTest::newRow("hexadecimal") << QByteArray("&HFF") << 255.0;
    QTest::newRow("hexadecimal lower case") << QByteArray("&hff") << 255.0;
    QTest::newRow("octal") << QByteArray("&O17") << 15.0;
    QTest::newRow("ampersand alone") << QByteArray("&") << 0.0;
    QTest::newRow("many digits") << QByteArray("000000000000000000000000000000000000000000000000000012") << 12.0;
    QTest::newRow("long run of fraction zeros") << QByteArray("0." + QByteArray(60, '0') + "5") << 5e-61;
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and alone would round to the even
    // neighbour ending in 992. The 1 after forty zeros puts it just above halfway, so the digits
    // that far out may not be discarded.
    QTest::newRow("halfway settled by the 60th digit") << QByteArray("9007199254740993." + QByteArray(40, '0') + "1")
                                                       << 9007199254740994.0;
    QTest::newRow("negative zero is zero") << QByteArray("-0") << 0.0;
    QTest::newRow("negative zero fraction is zero") << QByteArray("-0.000e7") << 0.0;
    QTest::newRow("15 digits and a point") << QByteArray("12345678901234.5") << 12345678901234.5;
    QTest::newRow("nearest to 0.1") << QByteArray("0.1") << 0.1;
    // 10^22 is the largest power of ten a double holds exactly. This row and the next need larger
    // powers, so one multiplication or division by an exact power is not enough.
    QTest::newRow("past an exact power of ten") << QByteArray("1.5e30") << 1.5e30;
    QTest::newRow("below the exact powers of ten") << QByteArray("7e-30") << 7e-30;
    // Nineteen digits fit a 64-bit integer but exceed the 53 bits of a double, so the value has to
    // be rounded once, to the nearest.
    QTest::newRow("19 digits") << QByteArray("1234567890123456789") << 1234567890123456789.0;
    QTest::newRow("smallest subnormal") << QByteArray("4.9406564584124654e-324") << 4.9406564584124654e-324;
    QTest::newRow("largest finite") << QByteArray("1.7976931348623157e308") << 1.7976931348623157e308;
}

void tst_Numbers::parsenum()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // Exact, not fuzzy: the nearest double is the only right answer, and zero has no sign.
    const double parsed = crescent::parsenum(std::string_view(text.constData(), text.size()));
    // The comparison with == treats -0 and 0 as equal, so the sign bit is tested separately.
    // Seventeen digits in the message are enough to tell any two doubles apart.
    QVERIFY2(parsed == value && !(parsed == 0 && std::signbit(parsed)), qPrintable(QString::number(parsed, 'g', 17)));
}

void tst_Numbers::parsenumIsTheReference_data()
{
    QTest::addColumn<QByteArray>("alphabet");
    QTest::addColumn<int>("longest");
    for (const reference::RandomTextKind& kind : reference::randomTextKinds)
        QTest::newRow(kind.name) << QByteArray(kind.alphabet) << kind.longest;
}

void tst_Numbers::parsenumIsTheReference()
{
    QFETCH(QByteArray, alphabet);
    QFETCH(int, longest);
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(7);
    // Length 0 is included, so the empty text is compared as well.
    std::uniform_int_distribution<int> length(0, longest);
    // Both bounds are inclusive, hence size - 1; the alphabet must hold at least one character.
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 50000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += alphabet[pick(random)];
        const double parsed = crescent::parsenum(text), expected = reference::parse(text);
        // Comparing bytes is stricter than ==: a zero with the wrong sign fails here.
        if (std::memcmp(&parsed, &expected, sizeof parsed) != 0)
            QFAIL(qPrintable(QStringLiteral("\"%1\": %2, not %3")
                                 .arg(QString::fromStdString(text))
                                 .arg(parsed, 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
}

void tst_Numbers::parsenumStaysFinite_data()
{
    // Overflow is expected to give the largest finite double with the number's sign, not infinity.
    const double big = std::numeric_limits<double>::max();
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("1E999") << QByteArray("1E999") << big;
    QTest::newRow("-1E999") << QByteArray("-1E999") << -big;
    QTest::newRow("1D308") << QByteArray("1D308") << 1e308;
    // Twenty hexadecimal digits make 2^80 - 1, which no 64-bit integer holds, so the digits have
    // to be gathered in a wider form.
    QTest::newRow("huge hexadecimal") << QByteArray("&HFFFFFFFFFFFFFFFFFFFF") << 1208925819614629174706175.0;
    // The exponent itself is too long for a 64-bit integer; reading it must not wrap round to a
    // small or negative one.
    QTest::newRow("huge exponent digits") << QByteArray("1e99999999999999999999") << big;
    QTest::newRow("tiny") << QByteArray("1e-99999") << 0.0;
    QTest::newRow("400 digits") << QByteArray(400, '9') << big;
}

void tst_Numbers::parsenumStaysFinite()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    const double parsed = crescent::parsenum(std::string_view(text.constData(), text.size()));
    // Finiteness gets its own check because QCOMPARE on doubles allows a small relative
    // difference.
    QVERIFY(std::isfinite(parsed));
    QCOMPARE(parsed, value);
}

void tst_Numbers::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("12.5") << 12.5 << 12;
    QTest::newRow("13.5") << 13.5 << 14;
    QTest::newRow("2.6") << 2.6 << 3;
    // Rounds to 0 where a floor would give -1. The NaN row fixes the result for a value that has
    // no nearest integer.
    QTest::newRow("-0.4") << -0.4 << 0;
    QTest::newRow("NaN") << std::nan("") << 0;
}

void tst_Numbers::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(toInt32(value), rounded);
    // One expected column serves both widths, so the values in the table must fit 16 bits. The
    // cast is there because QCOMPARE wants both sides of one type.
    QCOMPARE(int(toInt16(value)), rounded);
}

void tst_Numbers::saturates()
{
    QCOMPARE(toInt16(1e9), std::int16_t(32767));
    QCOMPARE(toInt16(-1e9), std::int16_t(-32768));
    QCOMPARE(toInt32(1e300), std::numeric_limits<std::int32_t>::max());
    QCOMPARE(toInt32(-std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::min());
    // The floor differs from rounding here: 65535.9 would round to 65536, and -0.5 below would
    // round to 0 instead of -1. Values out of range are limited to the int32 range as in toInt32.
    QCOMPARE(intFloor(65535.9), 65535);
    QCOMPARE(intFloor(-0.5), -1);
    QCOMPARE(intFloor(1e300), std::numeric_limits<std::int32_t>::max());
}

void tst_Numbers::plainDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 120.0 << 7 << "120";
    QTest::newRow("quarter") << 57.25 << 7 << "57.25";
    // The digits are significant digits, not decimals. 1.1f widened to double is about 1.10000002,
    // and seven digits bring back the short text; likewise 30015.03f is stored as 30015.029296875.
    QTest::newRow("single 1.1") << double(1.1f) << 7 << "1.1";
    QTest::newRow("single 2.5") << double(2.5f) << 7 << "2.5";
    QTest::newRow("single 30015.03") << double(30015.03f) << 7 << "30015.03";
    QTest::newRow("seven digits rounded") << 1234.56789 << 7 << "1234.568";
    QTest::newRow("small") << 0.001 << 7 << "0.001";
    QTest::newRow("negative") << -3.0 << 7 << "-3";
    // Large values are written out in full, with zeros up to the point.
    QTest::newRow("large, no exponent") << 1e15 << 7 << "1000000000000000";
    QTest::newRow("zero") << 0.0 << 7 << "0";
    QTest::newRow("negative zero") << -0.0 << 7 << "0";
    QTest::newRow("pixel value") << 12.5 << 15 << "12.5";
    QTest::newRow("double digits") << 0.1 << 15 << "0.1";
    // Digit counts are limited at both ends: 0 acts as 1, which turns 57.25 into 60, and 100 acts
    // as 17, which shows 0.1 with its last digit.
    QTest::newRow("no digits asked gives one") << 57.25 << 0 << "60";
    QTest::newRow("more digits than a double has") << 0.1 << 100 << "0.10000000000000001";
}

void tst_Numbers::plainDecimal()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(crescent::plainDecimal(value, digits)), text);
}

void tst_Numbers::numberLineBytes_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("bytes");
    // The bytes are a blank, the digit 1, a blank, a carriage return and a line feed. Hexadecimal
    // here and plain text in the later rows describe the same layout.
    QTest::newRow("1") << 1.0f << QByteArray::fromHex("2031200d0a");
    QTest::newRow("2.5") << 2.5f << QByteArray::fromHex("20322e35200d0a");
    QTest::newRow("10") << 10.0f << QByteArray(" 10 \r\n");
    QTest::newRow("1.1") << 1.1f << QByteArray(" 1.1 \r\n");
}

void tst_Numbers::numberLineBytes()
{
    QFETCH(float, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(numberLine(value)), bytes);
}

// No application object is created, as none of the tests needs one.
QTEST_APPLESS_MAIN(tst_Numbers)
#include "tst_numbers.moc"
