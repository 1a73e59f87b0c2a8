#include "ui/filenames.h"

namespace crescent {
namespace {

constexpr char16_t keptByteBase = 0xDC00;

// A unit that stands for a byte; the low half of a surrogate pair is a character's.
bool isKeptByte(const QString& name, qsizetype at)
{
    const char16_t unit = name[at].unicode();
    return unit >= keptByteBase + 0x80 && unit <= keptByteBase + 0xFF && !(at > 0 && name[at - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at bytes[at], or 0: overlong forms, surrogates and
// values past U+10FFFF are not valid.
int validSequence(const QByteArray& bytes, qsizetype at, char32_t& value)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(at);
    int length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

QString nameFromBytes(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t value = 0;
        if (const int length = validSequence(bytes, at, value); length > 0) {
            // Unit by unit: QString::fromUcs4 drops U+FEFF, and a name holding one is another name.
            if (QChar::requiresSurrogates(value)) {
                name += QChar(QChar::highSurrogate(value));
                name += QChar(QChar::lowSurrogate(value));
            } else {
                name += QChar(static_cast<char16_t>(value));
            }
            at += length;
        } else {
            name += QChar(static_cast<char16_t>(keptByteBase + static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return name;
}

QByteArray bytesOfName(const QString& name)
{
    QByteArray bytes;
    qsizetype start = 0;  // the run of ordinary text not yet converted
    for (qsizetype at = 0; at <= name.size(); ++at) {
        if (at < name.size() && !isKeptByte(name, at))
            continue;
        bytes += name.mid(start, at - start).toUtf8();
        if (at < name.size())
            bytes += static_cast<char>(name[at].unicode() - keptByteBase);
        start = at + 1;
    }
    return bytes;
}

QString shownName(const QString& name)
{
    QString shown = name;
    for (qsizetype at = 0; at < name.size(); ++at)
        if (isKeptByte(name, at))
            shown[at] = QChar::ReplacementCharacter;
    return shown;
}

}  // namespace crescent
