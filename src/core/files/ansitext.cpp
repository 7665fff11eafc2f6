#include "files/ansitext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zelvo {

namespace {
constexpr const char *codePage = "windows-1252";
}

std::optional<QByteArray> encodeAnsi(const QString &text)
{
    QStringEncoder encoder(codePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    // The code page maps some bytes to control characters both ways; a text
    // that does not come back whole from its bytes cannot be stored.
    if (decodeAnsi(bytes) != text)
        return std::nullopt;
    return bytes;
}

QByteArray encodeAnsiReplacing(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const std::optional<QByteArray> one = encodeAnsi(text.sliced(i, units).toString());
        bytes += one ? *one : QByteArray("?");
        i += units;
    }
    return bytes;
}

QString decodeAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder(codePage);
    return decoder.decode(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace zelvo
