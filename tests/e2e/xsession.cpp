#include "xsession.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {

constexpr int firstDisplay = 40;
constexpr int lastDisplay = 99;
constexpr int serverStartMs = 10000;

bool displayInUse(int number)
{
    return QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
        || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();  // SIGTERM to this child's pid only
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace

XSession::~XSession() { stop(); }

bool XSession::start(QString* error)
{
    for (int number = firstDisplay; number <= lastDisplay; ++number) {
        if (displayInUse(number))
            continue;
        auto server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->setStandardOutputFile(QProcess::nullDevice());
        const QString name = QStringLiteral(":%1").arg(number);
        server->start(QStringLiteral("Xvfb"), {name, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("800x600x24")});
        if (!server->waitForStarted(serverStartMs)) {
            *error = QStringLiteral("Xvfb could not be started: %1").arg(server->errorString());
            return false;
        }
        display_ = name;
        // Another server may have taken the number in the meantime: then ours exits at once.
        const QDeadlineTimer deadline(serverStartMs);
        while (!deadline.hasExpired() && server->state() == QProcess::Running) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) && run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")})) {
                server_ = std::move(server);
                return true;
            }
            server->waitForFinished(50);
        }
        stopProcess(*server);
        display_.clear();
    }
    *error = QStringLiteral("no free X display from :%1 to :%2 (or Xvfb did not come up)").arg(firstDisplay).arg(lastDisplay);
    return false;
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
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

bool XSession::run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        stopProcess(tool);
        return false;
    }
    if (output)
        *output = tool.readAllStandardOutput();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

qulonglong XSession::findWindow(const QString& caption) const
{
    QByteArray found;
    const QString exactly = QLatin1Char('^') + caption + QLatin1Char('$');
    if (!run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), exactly}, &found))
        return 0;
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
    if (process_)
        stopProcess(*process_);
}

QByteArray RunningProgram::output() const
{
    return process_ ? process_->readAll() : QByteArray();
}
