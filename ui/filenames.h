#pragma once
// File names as the system stores them, bytes, held in a QString without loss: bytes that
// are no part of valid UTF-8 are kept as the lone surrogates U+DC80..U+DCFF, so a name that
// is not UTF-8 can still be listed, put into Text1 and opened.

#include <QByteArray>
#include <QString>

namespace crescent {

QString nameFromBytes(const QByteArray& bytes);
// The bytes nameFromBytes read; any other text as UTF-8.
QByteArray bytesOfName(const QString& name);
// For messages: each kept byte shows as U+FFFD.
QString shownName(const QString& name);

}  // namespace crescent
