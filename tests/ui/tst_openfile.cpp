// Opening an image from outside the window: `crescent FILE` loads the file and draws it at
// once, as "Load Image" and "DISPLAY/REFRESH" do.
#include "surfacechecks.h"
#include "windowfixture.h"

#include "app/commandline.h"
#include "core/levelrule.h"
#include "display/colourschemes.h"
#include "image/starfield.h"

#include <QLineEdit>
#include <QPushButton>

using namespace crescent;

namespace {

const ImageGrid& stars()
{
    static const ImageGrid field = starField(4);
    return field;
}

QByteArray starsText() { return QByteArray::fromStdString(imageFileText(stars())); }

// The window shows `stars()` loaded and drawn with the settings a load leaves.
void showsTheStars(WindowFixture& f)
{
    QVERIFY(f.state().imgdata == stars());
    QVERIFY(statusShows(f.window(), QStringLiteral("IMAGE FINISHED")));
    const QImage image = f.ui().Picture1->image();
    const ColourTable grey = positiveGrey();
    for (int y = 0; y < gridHeight; ++y)
        for (int x = 0; x < gridWidth; ++x) {
            const Colour c = grey[static_cast<std::size_t>(levelWithoutGain(stars().at(x, y), 0, maxval))];
            if (image.pixel(x, y) != qRgb(redOf(c), greenOf(c), blueOf(c)))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
}

}  // namespace

class tst_OpenFile : public QObject {
    Q_OBJECT
private slots:
    void fileOnTheCommandLine_data();
    void fileOnTheCommandLine();
    void startsAsDesignedWithoutFile();
    void unreadableFileKeepsTheStart();
};

void tst_OpenFile::fileOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");  // in the current directory
    QTest::newRow("a relative name") << QStringList{"m51.dat"} << "m51.dat";
    QTest::newRow("a name after --") << QStringList{"--", "-dark.dat"} << "-dark.dat";
}

void tst_OpenFile::fileOnTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    WindowFixture f;
    f.writeFile(file, starsText());
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    startWith(f.window(), parseCommandLine(words));
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.ui().Text1->text(), file);
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Crescent CCD Viewer - ") + file);
    showsTheStars(f);
}

void tst_OpenFile::startsAsDesignedWithoutFile()
{
    WindowFixture f;
    startWith(f.window(), parseCommandLine({}));
    QVERIFY(f.window().isVisible());
    QVERIFY(f.ui().Text1->text().isEmpty());
    QVERIFY(!f.ui().Loadbutton->isEnabled());
    QVERIFY(statusShows(f.window(), QString()));
    QVERIFY(f.state().imgdata == ImageGrid{});
    QVERIFY(isBlank(*f.ui().Picture1));
}

void tst_OpenFile::unreadableFileKeepsTheStart()
{
    // No picture is drawn over the reason.
    WindowFixture f;
    startWith(f.window(), parseCommandLine({"missing.dat"}));
    QCOMPARE(f.ui().Text1->text(), QStringLiteral("missing.dat"));
    QVERIFY(statusShows(f.window(), QStringLiteral("CANNOT OPEN FILE")));
    QVERIFY(isBlank(*f.ui().Picture1));
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Crescent CCD Viewer"));
}

QTEST_MAIN(tst_OpenFile)
#include "tst_openfile.moc"
