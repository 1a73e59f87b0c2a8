#pragma once
// For the life of a test process: no printing system to reach, whatever this machine has,
// so the default printer is absent and Print never reaches a real one.

#include <QFile>
#include <QTemporaryDir>

class NoPrinter {
public:
    NoPrinter()
    {
        qputenv("CUPS_SERVER", QFile::encodeName(nowhere_.filePath(QStringLiteral("no-scheduler.sock"))));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

private:
    const QTemporaryDir nowhere_;
};
