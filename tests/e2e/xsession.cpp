/*
 * Runs a private Xvfb server and drives programs on it from outside, by starting one command-line
 * tool per action. start() must succeed first, because it sets the display name that environment()
 * hands to the tools. Window lookups, pointer moves, clicks, typing and screenshots all go through
 * run(), which blocks until the tool ends or its time is up. The program under test is held
 * separately and gets its environment from the caller. Both classes end their child process
 * through the same helper, also from their destructors.
 */
#include "xsession.h"

#include <QDeadlineTimer>

namespace {

constexpr int serverStartMs = 10000;

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();  // SIGTERM to this child's pid only
    // A process that ignores SIGTERM for 3 s is killed, so a stop takes about 6 s at worst. The
    // second wait lets QProcess collect the child before its object goes away.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

XSession::~XSession() { stop(); }

bool XSession::start(QString* error)
{
    auto server = std::make_unique<QProcess>();
    // The server's error output goes to the test's own, and standard output stays apart, since the
    // display number is read from it.
    server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -displayfd the server takes a free display itself, so no other server can take the
    // same number meanwhile, and writes the number on the given descriptor, here its standard
    // output, once it accepts clients.
    server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("800x600x24")});
    if (!server->waitForStarted(serverStartMs)) {
        *error = QStringLiteral("Xvfb could not be started: %1").arg(server->errorString());
        return false;
    }
    QByteArray announced;
    const QDeadlineTimer deadline(serverStartMs);
    // The number may arrive in pieces, so only the newline proves it complete: "1" alone could be
    // the start of "12". The loop also ends early when the server dies, instead of waiting out the
    // 10 s.
    while (!announced.contains('\n') && !deadline.hasExpired() && server->state() == QProcess::Running) {
        server->waitForReadyRead(50);
        announced += server->readAllStandardOutput();
    }
    bool isNumber = false;
    const int number = announced.trimmed().toInt(&isNumber);
    if (!announced.contains('\n') || !isNumber) {
        stopProcess(*server);
        *error = QStringLiteral("Xvfb named no display within %1 ms").arg(serverStartMs);
        return false;
    }
    display_ = QStringLiteral(":%1").arg(number);
    // The server is stored only now, so after a failed start server_ and display_ are as they were
    // before the call.
    server_ = std::move(server);
    return true;
}

void XSession::stop()
{
    if (server_)
        stopProcess(*server_);
    server_.reset();
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    // Without these two removals a toolkit could open its windows on the user's Wayland session,
    // or on another Qt platform named there, and never appear on this display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

bool XSession::run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    // This is also false when the tool could not be started. stopProcess then finds nothing
    // running and returns at once.
    if (!tool.waitForFinished(timeoutMs)) {
        stopProcess(tool);
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    // The exit code means nothing after a crash, so the exit status has to be normal as well. A
    // tool that ended with an error has still filled `output`.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

qulonglong XSession::findWindow(const QString& caption) const
{
    QByteArray found;
    // xdotool searches by regular expression. Without the anchors "Open" would also find "Open
    // File".
    const QString exactly = QLatin1Char('^') + caption + QLatin1Char('$');
    if (!run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), exactly}, &found))
        return 0;
    // xdotool prints one window id per line. The first is taken, and text that is no number
    // becomes 0, the value for "not found".
    return found.split('\n').value(0).trimmed().toULongLong();
}

QString XSession::windowName(qulonglong window) const
{
    QByteArray name;
    run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}, &name);
    return QString::fromUtf8(name).trimmed();
}

QRect XSession::windowGeometry(qulonglong window) const
{
    QByteArray shell;
    if (!run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)}, &shell))
        return {};
    QRect geometry;
    // The output is KEY=value lines. Moving an edge keeps the size and setting a size keeps the
    // corner, so the order of the lines does not matter. Other keys, and the empty piece after the
    // last newline, are passed over.
    for (const QByteArray& line : shell.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X")
            geometry.moveLeft(value);
        else if (pair[0] == "Y")
            geometry.moveTop(value);
        else if (pair[0] == "WIDTH")
            geometry.setWidth(value);
        else if (pair[0] == "HEIGHT")
            geometry.setHeight(value);
    }
    return geometry;
}

bool XSession::moveTo(QPoint screen) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())});
}

bool XSession::click(QPoint screen, int button) const
{
    // One xdotool call carries both commands, so the click follows the move without a second
    // process between them.
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
                                           QStringLiteral("click"), QString::number(button)});
}

bool XSession::type(const QString& text) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), text});
}

QImage XSession::screenshot() const
{
    QByteArray png;
    if (!run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}, &png))
        return {};
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

RunningProgram::~RunningProgram() { stop(); }

bool RunningProgram::start(const QString& program, const QString& workingDirectory, const QProcessEnvironment& environment, QString* error)
{
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setWorkingDirectory(workingDirectory);
    process_->setProcessEnvironment(environment);
    process_->start(program, {});
    if (!process_->waitForStarted(10000)) {
        *error = QStringLiteral("%1 could not be started: %2").arg(program, process_->errorString());
        return false;
    }
    return true;
}

void RunningProgram::stop()
{
    // The QProcess is kept, unlike in XSession::stop, so output() can still be read after the
    // program has ended.
    if (process_)
        stopProcess(*process_);
}

QByteArray RunningProgram::output() const
{
    // readAll takes the bytes out of the buffer, so a second call returns only what has arrived
    // since the first.
    return process_ ? process_->readAll() : QByteArray();
}
