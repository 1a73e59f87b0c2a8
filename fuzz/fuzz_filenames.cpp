// File-name bytes -> the names the lists show and open: any bytes come back unchanged, valid
// UTF-8 reads as itself, a folder and a name joined open the joined bytes, and what is shown
// is well-formed text with one character per kept byte.

#include "ui/filenames.h"

#include "fuzz/fuzzcheck.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <optional>
#include <string_view>

using namespace crescent;

namespace {

void require(bool holds, const char* what, const QByteArray& detail)
{
    ::require(holds, what, std::string_view(detail.toHex(' ').constData()));
}

// The text of valid UTF-8, a byte order mark kept as the character it is (a name may start
// with one); nothing for any other bytes.
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// No lone surrogate: the text can be drawn and compared as text.
bool isWellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = nameFromBytes(bytes);
    require(bytesOfName(name) == bytes, "bytes -> name -> bytes is not lossless", bytes);
    if (const std::optional<QString> text = utf8Text(bytes))
        require(name == *text, "valid UTF-8 does not read as itself", bytes);

    // Text1 holds the folder, a slash and the chosen name; opening it gives the same bytes.
    const qsizetype split = size > 0 ? data[0] % (bytes.size() + 1) : 0;
    const QByteArray folder = bytes.left(split);
    const QByteArray file = bytes.mid(split);
    require(bytesOfName(nameFromBytes(folder) + QLatin1Char('/') + nameFromBytes(file)) == folder + '/' + file,
            "a joined name opens other bytes", bytes);

    const QString shown = shownName(name);
    require(isWellFormed(shown), "the shown name is not well-formed text", bytes);
    require(shown.size() == name.size(), "each kept byte shows as one character", bytes);
    return 0;
}
