#pragma once
// The end of the test run's own CUPS scheduler's log (scripts/pdf-printer.sh), to say why a
// print never arrived: a filter the scheduler could not run, a stopped job.

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace schedulerlog {

// The last lines of the log CRESCENT_CUPS_LOG names, without the filters' long argument and
// environment lists, which would push the reason out of sight.
inline QString tail(qsizetype lineCount = 30)
{
    const QString path = qEnvironmentVariable("CRESCENT_CUPS_LOG");
    QFile log(path);
    if (path.isEmpty() || !log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no scheduler log at \"%1\")").arg(path);
    static const QRegularExpression listing(QStringLiteral(R"(\] (argv|envp)\[\d+\]=)"));
    QStringList lines = QString::fromLocal8Bit(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return listing.match(line).hasMatch(); });
    return QStringLiteral("the scheduler's log %1 ends:\n").arg(path) + lines.mid(qMax<qsizetype>(0, lines.size() - lineCount)).join(u'\n');
}

// As a warning of its own: a test's failure message is cut at a thousand characters.
inline void warnTail() { qWarning().noquote() << tail(); }

}  // namespace schedulerlog
