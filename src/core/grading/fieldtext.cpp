#include "grading/fieldtext.h"

#include "files/safefile.h"
#include "base/sametext.h"

namespace zelvo::grading {

namespace {

QString hex(char16_t code, int width)
{
    return QStringLiteral("%1").arg(uint(code), width, 16, QLatin1Char('0'));
}

// The control characters: C0 (U+0000..U+001F), DEL and C1 (U+0080..U+009F).
bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

// Characters are taken whole: a character outside the Basic Multilingual
// Plane is one character, as in a cell.
bool plain(const QString &value)
{
    // A byte of a file name that is no UTF-8 is shown as the byte.
    for (const QChar c : value) {
        if (escapedByte(c.unicode()))
            return false;
    }
    for (const char32_t code : QStringView(value).toUcs4()) {
        if (!QChar::isPrint(code) || QChar::isSpace(code) || code == U'"' || code == U'\\')
            return false;
    }
    return true;
}

// value between double quotes, with backslash escapes for the quote, the
// backslash, tab, CR and LF; other control characters (C0, DEL and C1) as
// \xHH in the text lines or \uHHHH in JSON. A byte of a file name that is
// no UTF-8 is \xHH in the text lines too, the byte itself.
QString escaped(const QString &value, bool json)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        default:
            if (const std::optional<unsigned char> byte = escapedByte(c.unicode()); byte && !json)
                out += QStringLiteral("\\x") + hex(*byte, 2);
            else if (isControl(c.unicode()))
                out += json ? QStringLiteral("\\u") + hex(c.unicode(), 4) : QStringLiteral("\\x") + hex(c.unicode(), 2);
            else
                out += c;
        }
    }
    return out + u'"';
}

} // namespace

QString quoted(const QString &value)
{
    if (!value.isEmpty() && plain(value))
        return value;
    return escaped(value, false);
}

QString jsonString(const QString &value)
{
    return escaped(value, true);
}

TapeText tapeText(const QStringList &cells)
{
    TapeText text;
    for (const QString &cell : cells) {
        text.length += cell.size();
        if (text.text.size() < tapeTextLimit) {
            const QString part = cell.left(tapeTextLimit - text.text.size());
            text.text += part;
            text.cells.append(part);
        }
    }
    return text;
}

UsedTape usedTape(const Tape &tape, const QString &blank)
{
    UsedTape used;
    auto isBlank = [&](int cell) {
        const QString &text = tape[cell];
        return text.isEmpty() || sameText(text, blank);  // ERASE's cells share the blank's characters
    };
    int first = Tape::firstCell;
    while (first <= Tape::lastCell && isBlank(first))
        ++first;
    if (first <= Tape::lastCell) {
        int last = Tape::lastCell;
        while (isBlank(last))
            --last;
        used.first = first;
        used.last = last;
        for (int cell = first; cell <= last; ++cell)
            used.cells.append(tape[cell]);
    }
    return used;
}

} // namespace zelvo::grading
