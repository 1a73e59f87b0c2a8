// The command line: what it asks for, and the answers the program gives without a window
// (run as a child process with no display at all).
#include "app/commandline.h"

#include <QProcess>
#include <QTest>

using namespace crescent;

using Request = CommandLine::Request;
Q_DECLARE_METATYPE(Request)

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void tst_CommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("file");   // "" for none
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << Request::Open << "" << "";
    QTest::newRow("a file") << QStringList{"m51.dat"} << Request::Open << "m51.dat" << "";
    QTest::newRow("a lone dash is a name") << QStringList{"-"} << Request::Open << "-" << "";
    QTest::newRow("after --") << QStringList{"--", "--help"} << Request::Open << "--help" << "";
    QTest::newRow("--help") << QStringList{"--help"} << Request::Help << "" << "";
    QTest::newRow("-h after a file") << QStringList{"m51.dat", "-h"} << Request::Help << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << Request::Version << "" << "";
    QTest::newRow("unknown option") << QStringList{"--zoom"} << Request::UsageError << "" << "unknown option --zoom";
    QTest::newRow("a toolkit option") << QStringList{"-platform", "xcb"} << Request::UsageError << ""
                                      << "unknown option -platform";
    QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << Request::UsageError << ""
                               << "one FILE at most, not also b.dat";
}

void tst_CommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const CommandLine line = parseCommandLine(words);
    QTEST(line.request, "request");
    QCOMPARE(QString::fromStdString(line.file.value_or("")), file);
    QTEST(QString::fromStdString(line.error), "error");
}

void tst_CommandLine::answersWithoutDisplay_data()
{
    const QByteArray usage(usageText);
    // A usage error names what was wrong and where help is, not the whole help.
    const QByteArray tryHelp("Try 'crescent --help'.\n");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("standardOutput");  // a file to write to instead of a pipe, or ""
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << usage << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << "" << 0 << usage << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << QByteArray("crescent " CRESCENT_VERSION "\n")
                               << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "" << 2 << QByteArray()
                                    << QByteArray("crescent: unknown option --frobnicate\n" + tryHelp);
    QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << "" << 2 << QByteArray()
                               << QByteArray("crescent: one FILE at most, not also b.dat\n" + tryHelp);
    QTest::newRow("help onto a full disk") << QStringList{"--help"} << "/dev/full" << 1 << QByteArray()
                                           << QByteArray("crescent: cannot write the answer: No space left on device\n");
}

void tst_CommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, standardOutput);
    QProcess crescent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    crescent.setProcessEnvironment(environment);
    if (!standardOutput.isEmpty())
        crescent.setStandardOutputFile(standardOutput);
    crescent.start(QStringLiteral(CRESCENT_BINARY), arguments);
    QVERIFY(crescent.waitForFinished(30000));
    QCOMPARE(crescent.exitStatus(), QProcess::NormalExit);
    QTEST(crescent.readAllStandardOutput(), "out");
    QTEST(crescent.readAllStandardError(), "err");
    QTEST(crescent.exitCode(), "exitCode");
}

QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
