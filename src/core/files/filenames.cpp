#include "files/filenames.h"

namespace zelvo {

namespace {

constexpr char16_t firstEscape = 0xdc80;
constexpr char16_t lastEscape = 0xdcff;

// The length of the valid UTF-8 sequence at bytes[i], or 0.
int sequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return uchar(bytes.at(k)); };
    const uchar lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar next = at(i + k);
        if ((next & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

} // namespace

QString pathFromBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        if (length == 0) {
            text += QChar(char16_t(0xdc00 + uchar(bytes.at(i))));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        }
    }
    return text;
}

QByteArray pathBytes(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // A low surrogate that follows a high one is half of a character,
        // not an escape.
        const bool paired = i > 0 && path.at(i - 1).isHighSurrogate();
        if (unit >= firstEscape && unit <= lastEscape && !paired) {
            bytes += QStringView(path).sliced(start, i - start).toUtf8();
            bytes += char(unit - 0xdc00);
            start = i + 1;
        }
    }
    bytes += QStringView(path).sliced(start).toUtf8();
    return bytes;
}

std::optional<unsigned char> escapedByte(char32_t code)
{
    if (code >= firstEscape && code <= lastEscape)
        return static_cast<unsigned char>(code - 0xdc00);
    return std::nullopt;
}

} // namespace zelvo
