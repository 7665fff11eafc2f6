#include "base/failure.h"
#include "machine/ruletable.h"
#include "files/ansitext.h"
#include "files/safefile.h"

#include <QDir>
#include <QFile>
#include <QStringView>

#include <algorithm>

#include <fcntl.h>

namespace zelvo {

namespace {

// The scratch file of the parse. It always holds the table of the last
// parse and is never deleted.
const QString scratchName = QStringLiteral("stati");

// The scratch file in folder, or in the current folder when folder is empty.
QString scratchPath(const QString &folder)
{
    return folder.isEmpty() ? scratchName : QDir(folder).filePath(scratchName);
}

// Overwrites the file in place and cuts off whatever an earlier, longer
// table left beyond the new end. Truncating to nothing first would give the
// same file, but makes ext4 push the data to disk at the close, which costs
// milliseconds on every press. Only a regular file is written: a link in its
// place is never followed, and a named pipe never waited on.
void writeScratch(const QString &path, const QByteArray &bytes)
{
    FileHandle handle = openRegular(path, O_RDWR | O_CREAT, Links::DoNotFollow, nullptr);
    QFile file;
    if (!handle.isOpen() || !file.open(handle.release(), QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
        throw Failure("cannot create the scratch file stati");
    const bool longer = file.size() > bytes.size();
    if (file.write(bytes) != bytes.size() || !file.flush() || (longer && !file.resize(bytes.size())))
        throw Failure("cannot write the scratch file stati");
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Failure("cannot write the scratch file stati");
}

QByteArray readScratch(const QString &path)
{
    FileHandle handle = openRegular(path, O_RDONLY, Links::DoNotFollow, nullptr);
    QFile file;
    if (!handle.isOpen() || !file.open(handle.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw Failure("cannot open the scratch file stati");
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Failure("cannot read the scratch file stati");
    return bytes;
}

// Windows-1252 keeps the ASCII characters as they are, so the common table
// of plain ASCII needs no converter; anything else goes through the code
// page, which refuses a character it cannot store.
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

QString scratchText(const QByteArray &bytes)
{
    return isAscii(bytes) ? QString::fromLatin1(bytes) : decodeAnsi(bytes);
}

// True when the line holds "fine" anywhere: the line that ends the table.
bool endsTable(QStringView line)
{
    for (qsizetype at = 0; at + 4 <= line.size(); ++at) {
        if (line[at] == u'f' && line[at + 1] == u'i' && line[at + 2] == u'n' && line[at + 3] == u'e')
            return true;
    }
    return false;
}

// Reads a text line by line, as splitLines cuts it: a line ends at CR LF,
// at CR alone or at LF alone, the terminator is not part of the line, and
// the last line may lack one. The lines are views into the text.
class LineReader {
public:
    explicit LineReader(QStringView text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    qsizetype position() const { return pos_; }

    QStringView readLine()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u'\r' && text_[pos_] != u'\n')
            ++pos_;
        const QStringView line = text_.sliced(start, pos_ - start);
        if (pos_ < text_.size()) {
            if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n')
                ++pos_;
            ++pos_;
        }
        return line;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// The bytes of the scratch file: the table as the box holds it plus CR LF.
// The lines the parse reads, up to the one holding "fine", must fit the code
// page, or the parse fails rather than reading rules changed; below them a
// character the code page lacks is written as its replacement "?".
QByteArray scratchBytes(const QString &table)
{
    const QString text = table + QStringLiteral("\r\n");
    if (isAscii(text))
        return text.toLatin1();
    LineReader reader(text);
    while (!reader.atEnd() && !endsTable(reader.readLine())) {
    }
    const qsizetype readEnd = reader.position();
    const std::optional<QByteArray> bytes = encodeAnsi(text.left(readEnd));
    if (!bytes)
        throw Failure("the rule table holds a character the code page cannot store");
    return *bytes + encodeAnsiReplacing(QStringView(text).sliced(readEnd));
}

// Stores a field into its slot. A slot that already holds the same text is
// left alone, so parsing an unchanged table again allocates nothing and
// counts no rewrite.
void store(RuleTable &rules, QString &slot, QStringView field)
{
    // Fields are a few characters long: compared here rather than by a call.
    const bool same = slot.size() == field.size() && std::equal(field.begin(), field.end(), slot.constBegin());
    if (!same) {
        slot = field.toString();
        ++rules.rewrites;
    }
}

// One rule line, cut at its commas. Positions count characters from 1; a
// position of 0 means "no comma".
class Line {
public:
    explicit Line(QStringView text) : text_(text) {}

    qsizetype length() const { return text_.size(); }

    // The position of the first comma at or after from, or 0.
    qsizetype nextComma(qsizetype from) const
    {
        for (qsizetype index = from - 1; index < text_.size(); ++index) {
            if (text_[index] == u',')
                return index + 1;
        }
        return 0;
    }

    // count characters from start, fewer if the line ends first, empty if
    // start lies beyond the end. A negative count is a malformed line.
    QStringView piece(qsizetype start, qsizetype count) const
    {
        if (count < 0)
            throw Failure("malformed rule line");
        if (start > text_.size())
            return {};
        return text_.sliced(start - 1, std::min(count, text_.size() - start + 1));
    }

private:
    QStringView text_;
};

// Cuts one line into slot. Each field is stored as soon as it is cut, so a
// line that fails halfway leaves its first fields in the slot.
void cutLine(RuleTable &rules, int slot, QStringView text)
{
    if (slot >= RuleTable::slotCount)
        throw Failure("more than 255 rules");
    const Line line(text);

    qsizetype start = 1;
    const qsizetype comma1 = line.nextComma(start);
    store(rules, rules.S1[slot], line.piece(start, comma1 - start));

    start = comma1 + 1;
    const qsizetype comma2 = line.nextComma(start);
    store(rules, rules.legge[slot], line.piece(start, comma2 - start));

    start = comma2 + 1;
    const qsizetype comma3 = line.nextComma(start);
    store(rules, rules.scrive[slot], line.piece(start, comma3 - start));

    start = comma3 + 1;
    qsizetype comma4 = line.nextComma(start);
    if (comma4 == 0)
        comma4 = line.length() + 1;
    store(rules, rules.va[slot], line.piece(start, comma4 - start));
    rules.moves[slot] = moveOf(rules.va[slot]);

    if (rules.moves[slot] == Move::Stop) {
        store(rules, rules.S2[slot], QStringView());
    } else {
        start = comma4 + 1;
        store(rules, rules.S2[slot], line.piece(start, line.length() + 1 - start));
    }
}

} // namespace

// The table goes out to the scratch file exactly as the box holds it, plus
// a line break, and is read back line by line up to the first line that
// contains "fine". A character the code page cannot store fails the parse
// rather than reaching the rules changed.
int readRulesThroughScratch(const QString &table, const QString &scratchFolder, RuleTable &rules)
{
    ++rules.revision;
    const QString path = scratchPath(scratchFolder);
    writeScratch(path, scratchBytes(table));
    const QString text = scratchText(readScratch(path));
    return readRules(text, rules);
}

int readRules(QStringView text, RuleTable &rules)
{
    LineReader reader(text);
    int slot = 1;
    while (!reader.atEnd()) {
        const QStringView line = reader.readLine();
        if (endsTable(line))
            break;
        cutLine(rules, slot, line);
        ++slot;
    }
    return slot - 1;
}

} // namespace zelvo
