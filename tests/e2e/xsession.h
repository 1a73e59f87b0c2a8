#pragma once
// A private X server for driving the real program as a user would: its own Xvfb on a display
// it chose free, the xdotool pointer and keyboard, and ImageMagick screenshots of the whole screen.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class XSession {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    // Starts Xvfb on a display the server finds free; false with a reason on failure.
    bool start(QString* error);
    // Stops only the Xvfb this session started, by its pid.
    void stop();

    QString display() const { return display_; }
    // The process environment with DISPLAY pointing at this server.
    QProcessEnvironment environment() const;

    // Runs a tool on this display; false when it fails, crashes or outlasts the timeout.
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr, int timeoutMs = 10000) const;

    // The first visible top-level window whose whole caption is `caption`, or 0.
    qulonglong findWindow(const QString& caption) const;
    QString windowName(qulonglong window) const;
    // The window's client area on the screen (an empty rectangle when it cannot be read).
    QRect windowGeometry(qulonglong window) const;

    bool moveTo(QPoint screen) const;
    // Presses and releases a mouse button (1 left, 2 middle, 3 right) at a screen point.
    bool click(QPoint screen, int button = 1) const;
    bool type(const QString& text) const;

    // The whole screen as it is now (a null image when import fails).
    QImage screenshot() const;

private:
    std::unique_ptr<QProcess> server_;
    QString display_;
};

// The program under test, started on an XSession in a chosen working directory.
class RunningProgram {
public:
    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

    bool start(const QString& program, const QString& workingDirectory, const QProcessEnvironment& environment, QString* error);
    bool isRunning() const { return process_ && process_->state() == QProcess::Running; }
    // Stops only this program, by its pid.
    void stop();
    // What the program wrote to stdout and stderr so far.
    QByteArray output() const;

private:
    std::unique_ptr<QProcess> process_;
};
