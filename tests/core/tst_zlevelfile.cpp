// The magnification file: its bytes, and reading it back whatever it holds.
#include "core/zlevelfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace crescent;

class tst_ZlevelFile : public QObject {
    Q_OBJECT
private slots:
    void writesOneLine();
    void reads_data();
    void reads();
    void unreadable();

private:
    QTemporaryDir dir_;
};

void tst_ZlevelFile::writesOneLine()
{
    const std::string path = dir_.filePath("zlevel.ccd").toStdString();
    QVERIFY(writeZlevel(2.5f, path));
    QVERIFY(writeZlevel(1.0f, path));  // replaced whole, not appended
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromHex("2031200d0a"));
    QVERIFY(!writeZlevel(1.0f, dir_.filePath("missing/zlevel.ccd").toStdString()));
}

void tst_ZlevelFile::reads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("hasNumber");
    QTest::addColumn<float>("value");
    QTest::newRow("written form") << QByteArray(" 2.5 \r\n") << true << 2.5f;
    QTest::newRow("no blanks") << QByteArray("3") << true << 3.0f;
    QTest::newRow("comma ends") << QByteArray(" 4,5") << true << 4.0f;
    QTest::newRow("out of range is still a number") << QByteArray(" 999 \r\n") << true << 999.0f;
    QTest::newRow("empty") << QByteArray() << false << 0.0f;
    QTest::newRow("blanks only") << QByteArray("   \r\n") << false << 0.0f;
    QTest::newRow("text") << QByteArray("abc") << false << 0.0f;
    QTest::newRow("number then junk") << QByteArray("2x") << false << 0.0f;
    QTest::newRow("beyond single precision") << QByteArray("1e40") << false << 0.0f;
}

void tst_ZlevelFile::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, hasNumber);
    QFETCH(float, value);
    QFile file(dir_.filePath("read.ccd"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    const auto read = readZlevel(file.fileName().toStdString());
    QCOMPARE(read.has_value(), hasNumber);
    if (hasNumber)
        QCOMPARE(*read, value);
}

void tst_ZlevelFile::unreadable()
{
    QVERIFY(!readZlevel(dir_.filePath("does-not-exist").toStdString()));
    QVERIFY(!readZlevel(dir_.path().toStdString()));  // a directory
}

QTEST_APPLESS_MAIN(tst_ZlevelFile)
#include "tst_zlevelfile.moc"
