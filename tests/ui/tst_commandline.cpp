// The command line: what it asks for, and the answers the program gives without a window
// (run as a child process with no display at all).
#include "app/commandline.h"
#include "app/keycommands.h"
#include "app/displaycheck.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace crescent;

using Request = CommandLine::Request;
// Needed for a table column of this type; it stands at global scope, where the macro has to be
// used.
Q_DECLARE_METATYPE(Request)

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    // The parsing and displayReachable tests call the functions directly; answersWithoutDisplay
    // and noDisplayIsSaidNotAborted start the built program and read what it prints.
    void parse_data();
    void parse();
    void hduAndPlane_data();
    void hduAndPlane();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void displayReachable_data();
    void displayReachable();
    void noDisplayIsSaidNotAborted_data();
    void noDisplayIsSaidNotAborted();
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
    // After "--" even a word that looks like an option is a file name.
    QTest::newRow("after --") << QStringList{"--", "--help"} << Request::Open << "--help" << "";
    QTest::newRow("--help") << QStringList{"--help"} << Request::Help << "" << "";
    // A request for help wins over the file named before it, and the file is not reported.
    QTest::newRow("-h after a file") << QStringList{"m51.dat", "-h"} << Request::Help << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << Request::Version << "" << "";
    QTest::newRow("unknown option") << QStringList{"--zoom"} << Request::UsageError << "" << "unknown option --zoom";
    // Qt's own options are refused like any unknown one. The error names -platform, so "xcb" is
    // never taken for a FILE.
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
    // QTEST fetches the expected value from the named column itself, which is why request and
    // error have no QFETCH above.
    QTEST(line.request, "request");
    // No file and an empty name both become "" here, matching the table.
    QCOMPARE(QString::fromStdString(line.file.value_or("")), file);
    QTEST(QString::fromStdString(line.error), "error");
}

void tst_CommandLine::hduAndPlane_data()
{
    // The values as crescent-fits2dat reads them, in its words when they are wrong.
    QTest::addColumn<QStringList>("arguments");
    // HDUs count from 0, so 0 is a real choice and -1 has to stand for none. Planes count from 1,
    // which leaves 0 free for that.
    QTest::addColumn<int>("hdu");       // -1: none chosen
    QTest::addColumn<long long>("plane");  // 0: none chosen
    QTest::addColumn<QString>("error");
    QTest::newRow("both, apart") << QStringList{"--hdu", "2", "--plane", "3", "cube.fits"} << 2 << 3LL << "";
    QTest::newRow("both, with =") << QStringList{"cube.fits", "--hdu=0", "--plane=1"} << 0 << 1LL << "";
    QTest::newRow("HDU alone") << QStringList{"--hdu", "1", "m51.fits"} << 1 << 0LL << "";
    // The word after --hdu is taken as its value even when it starts with a dash. The -1 in the
    // hdu column means that nothing was chosen, not that the bad value was kept.
    QTest::newRow("negative HDU") << QStringList{"--hdu", "-1", "m51.fits"} << -1 << 0LL
                                  << "bad value for --hdu: \"-1\" (a whole number from 0)";
    QTest::newRow("plane 0") << QStringList{"--plane=0", "m51.fits"} << -1 << 0LL
                             << "bad value for --plane: \"0\" (a whole number from 1)";
    QTest::newRow("plane in words") << QStringList{"--plane", "two", "m51.fits"} << -1 << 0LL
                                    << "bad value for --plane: \"two\" (a whole number from 1)";
    QTest::newRow("no value") << QStringList{"m51.fits", "--hdu"} << -1 << 0LL << "--hdu needs a value";
    // The value itself is good; the error comes from the missing FILE and can be found only once
    // all the words are read.
    QTest::newRow("no FILE") << QStringList{"--hdu", "1"} << -1 << 0LL
                             << "--hdu and --plane choose within a FILE: none is named";
}

void tst_CommandLine::hduAndPlane()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, hdu);
    QFETCH(long long, plane);
    QFETCH(QString, error);
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const CommandLine line = parseCommandLine(words);
    QCOMPARE(QString::fromStdString(line.error), error);
    // A row with an error text must also be a usage error, and a row without one must open.
    QCOMPARE(line.request, error.isEmpty() ? Request::Open : Request::UsageError);
    QCOMPARE(line.choice.hdu.value_or(-1), hdu);
    QCOMPARE(line.choice.plane.value_or(0), plane);
}

void tst_CommandLine::answersWithoutDisplay_data()
{
    const QByteArray usage(usageText);
    // Put together from the same texts the program uses, so rewording the help does not break the
    // test; what is checked is that all of it is printed, the usage first and the keys after it.
    const QByteArray help = usage + QByteArray::fromStdString(keysHelpText());
    // A usage error names what was wrong and where help is, not the whole help.
    const QByteArray tryHelp("Try 'crescent --help'.\n");
    QTest::addColumn<QStringList>("arguments");
    // When a file is named here the child's output goes there and not to the test, so the out
    // column of such a row is empty.
    QTest::addColumn<QString>("standardOutput");  // a file to write to instead of a pipe, or ""
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << help << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << "" << 0 << help << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << QByteArray("crescent " CRESCENT_VERSION "\n")
                               << QByteArray();
    // The exit codes tell the cases apart: 0 for an answer given, 2 for a wrong command line, 1
    // for an answer that could not be written.
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "" << 2 << QByteArray()
                                    << QByteArray("crescent: unknown option --frobnicate\n" + tryHelp);
    QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << "" << 2 << QByteArray()
                               << QByteArray("crescent: one FILE at most, not also b.dat\n" + tryHelp);
    // On Linux each write to /dev/full fails as if the disk were full, so the program must notice
    // the failed write and not end with 0.
    QTest::newRow("help onto a full disk") << QStringList{"--help"} << "/dev/full" << 1 << QByteArray()
                                           << QByteArray("crescent: cannot write the answer: No space left on device\n");
}

void tst_CommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, standardOutput);
    QProcess crescent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test itself may run on a desktop; without these variables the child cannot find that
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    crescent.setProcessEnvironment(environment);
    if (!standardOutput.isEmpty())
        crescent.setStandardOutputFile(standardOutput);
    crescent.start(QStringLiteral(CRESCENT_BINARY), arguments);
    QVERIFY(crescent.waitForFinished(30000));
    // Checked first because the exit code means nothing after a crash.
    QCOMPARE(crescent.exitStatus(), QProcess::NormalExit);
    // The texts are compared before the exit code, so that a failure shows what the program said.
    QTEST(crescent.readAllStandardOutput(), "out");
    QTEST(crescent.readAllStandardError(), "err");
    QTEST(crescent.exitCode(), "exitCode");
}

void tst_CommandLine::displayReachable_data()
{
    // The servers that answer here: X on :0, a compositor on /run/user/1000/wayland-0.
    QTest::addColumn<QString>("platforms");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("runtimeDir");
    QTest::addColumn<QString>("unreachable");  // "" when the window opens
    const QString runtime = QStringLiteral("/run/user/1000");
    QTest::newRow("X answering") << "" << ":0" << "" << "" << "" << "";
    QTest::newRow("no DISPLAY") << "" << "" << "" << "" << "" << "(DISPLAY is not set)";
    QTest::newRow("X silent") << "" << ":99" << "" << "" << "" << ":99";
    // Asking for xcb leaves only X to try, so the compositor that would answer in the runtime
    // folder does not help.
    QTest::newRow("xcb asked, silent") << "xcb" << ":99" << "" << "" << runtime << ":99";
    QTest::newRow("offscreen needs no server") << "offscreen" << "" << "" << "" << "" << "";
    QTest::newRow("platform options") << "offscreen:fontengine=freetype" << "" << "" << "" << "" << "";
    // The platforms are tried in order, and offscreen at the end needs no server, so the silent
    // :99 does not matter.
    QTest::newRow("falling back to offscreen") << "xcb;offscreen" << ":99" << "" << "" << "" << "";
    // With no compositor named the default is wayland-0, which in the runtime folder gives
    // /run/user/1000/wayland-0, the path that answers.
    QTest::newRow("Wayland first, answering") << "wayland;xcb" << ":99" << "" << "" << runtime << "";
    // Nothing answers, so each one tried is named, in the order of trying.
    QTest::newRow("neither answers") << "wayland;xcb" << ":99" << "wayland-1" << "" << runtime
                                     << "wayland-1 or :99";
    // Without the runtime folder there is no full path to a socket, so the default name is
    // reported with the reason. In the next row a full path needs no such folder.
    QTest::newRow("Wayland with no runtime folder") << "wayland" << "" << "" << "" << ""
                                                    << "wayland-0 (XDG_RUNTIME_DIR is not set)";
    QTest::newRow("Wayland socket by full name") << "wayland" << "" << runtime + "/wayland-0" << "" << "" << "";
    // No platform is asked for, but a compositor that is named and answers is enough, although X
    // on :99 is silent.
    QTest::newRow("compositor named, answering") << "" << ":99" << "wayland-0" << "" << runtime << "";
    QTest::newRow("compositor named, silent") << "" << ":99" << "wayland-1" << "" << runtime << "wayland-1 or :99";
    QTest::newRow("Wayland session, X answering") << "" << ":0" << "wayland-1" << "wayland" << runtime << "";
    QTest::newRow("Wayland session, none") << "" << "" << "wayland-1" << "wayland" << runtime
                                           << "wayland-1 or (DISPLAY is not set)";
}

void tst_CommandLine::displayReachable()
{
    QFETCH(QString, platforms);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, session);
    QFETCH(QString, runtimeDir);
    const DisplayProbes probes{[](const std::string& name) { return name == ":0"; },
                               [](const std::string& path) { return path == "/run/user/1000/wayland-0"; }};
    const std::optional<std::string> unreachable = unreachableDisplay(
        {platforms.toStdString(), display.toStdString(), wayland.toStdString(), session.toStdString(),
         runtimeDir.toStdString()},
        probes);
    QTEST(QString::fromStdString(unreachable.value_or("")), "unreachable");
}

void tst_CommandLine::noDisplayIsSaidNotAborted_data()
{
    QTest::addColumn<QStringList>("environment");  // NAME=value, over one without any display
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("no DISPLAY") << QStringList{} << QStringList{}
                                << QByteArray("crescent: cannot open display (DISPLAY is not set)\n");
    // The file does not exist in the folder the child starts in, yet the message is about the
    // display alone.
    QTest::newRow("no server on DISPLAY") << QStringList{"DISPLAY=:97"} << QStringList{"m51.fits"}
                                          << QByteArray("crescent: cannot open display :97\n");
    // Only Wayland is asked for, so the message names just the compositor and does not mention
    // DISPLAY.
    QTest::newRow("no compositor") << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=crescent-none"}
                                   << QStringList{} << QByteArray("crescent: cannot open display crescent-none\n");
}

void tst_CommandLine::noDisplayIsSaidNotAborted()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    // Used both as the child's runtime folder and as its working folder. It is empty, so no
    // compositor socket of the real session is found there.
    QTemporaryDir runtime;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        variables.remove(QString::fromLatin1(name));
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Applied after the removals, so the row's settings win. The text is split at the first '='
    // only: "DISPLAY=:97" gives DISPLAY and :97, and a value may hold further '=' signs.
    for (const QString& setting : environment)
        variables.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess crescent;
    crescent.setProcessEnvironment(variables);
    crescent.setWorkingDirectory(runtime.path());
    crescent.start(QStringLiteral(CRESCENT_BINARY), arguments);
    QVERIFY(crescent.waitForFinished(30000));
    // Qt aborts the process when it can start no platform, which would show here as a crash; a
    // normal exit means the program found out beforehand.
    QCOMPARE(crescent.exitStatus(), QProcess::NormalExit);
    QTEST(crescent.readAllStandardError(), "err");
    QCOMPARE(crescent.exitCode(), 1);
}

// This main creates no application object, so the tests need no display themselves; QProcess works
// without one because waitForFinished does the waiting.
QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
