#include "base/numbers.h"

#include <cmath>

namespace zelvo {

namespace {

bool skipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Walks a text character by character, passing over the characters that
// the lenient parse ignores wherever they stand.
class Reader {
public:
    explicit Reader(const QString &text) : text_(text) { skip(); }
    bool atEnd() const { return pos_ >= text_.size(); }
    QChar peek() const { return atEnd() ? QChar() : text_.at(pos_); }
    void next()
    {
        ++pos_;
        skip();
    }

private:
    void skip()
    {
        while (pos_ < text_.size() && skipped(text_.at(pos_)))
            ++pos_;
    }
    const QString &text_;
    qsizetype pos_ = 0;
};

int digitValue(QChar c, int base)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

double parseRadix(Reader &r, int base)
{
    double value = 0;
    for (int d; (d = digitValue(r.peek(), base)) >= 0; r.next())
        value = value * base + d;
    return value;
}

} // namespace

double parseNumber(const QString &text)
{
    Reader r(text);
    if (r.peek() == u'&') {
        r.next();
        const QChar kind = r.peek().toUpper();
        if (kind == u'H') {
            r.next();
            return parseRadix(r, 16);
        }
        if (kind == u'O') {
            r.next();
            return parseRadix(r, 8);
        }
        return 0;
    }

    // Collect the accepted characters into a plain literal and let the
    // standard conversion do the arithmetic.
    QByteArray literal;
    if (r.peek() == u'-' || r.peek() == u'+') {
        literal += char(r.peek().unicode());
        r.next();
    }
    bool digits = false;
    bool point = false;
    while (!r.atEnd()) {
        const QChar c = r.peek();
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        literal += char(c.unicode());
        r.next();
    }
    if (!digits)
        return 0;
    const QChar e = r.peek().toUpper();
    if (e == u'E' || e == u'D') {
        QByteArray exponent = "e";
        r.next();
        if (r.peek() == u'-' || r.peek() == u'+') {
            exponent += char(r.peek().unicode());
            r.next();
        }
        bool expDigits = false;
        while (r.peek().isDigit() && r.peek().unicode() < 128) {
            exponent += char(r.peek().unicode());
            expDigits = true;
            r.next();
        }
        if (expDigits)
            literal += exponent;
    }
    // QByteArray's conversion ignores the process locale.
    return literal.toDouble();
}

QString plainNumber(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString signedNumber(double value)
{
    return value < 0 ? plainNumber(value) : u' ' + plainNumber(value);
}

qint64 roundHalfEven(double value)
{
    // Checked before converting: a double beyond the 64-bit range, or not a
    // number at all, has no integer to convert to.
    if (std::isnan(value))
        return -wholeLimit;
    if (value >= double(wholeLimit))
        return wholeLimit;
    if (value <= -double(wholeLimit))
        return -wholeLimit;
    return qint64(std::nearbyint(value));
}

} // namespace zelvo
