#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace zelvo {

// Machine files (program, tape, the scratch file "stati") are text in the
// Windows-1252 code page, one byte per character, lines ended by CR LF.

// The bytes of text, or nothing when text holds a character that the code
// page cannot store: no character is ever replaced silently.
std::optional<QByteArray> encodeAnsi(const QString &text);

// The bytes of text, each character the code page cannot store given as the
// code page's replacement character "?".
QByteArray encodeAnsiReplacing(QStringView text);

// The text of bytes read from a machine file.
QString decodeAnsi(const QByteArray &bytes);

// Splits text into lines as they are read back: a line ends at CR LF, at CR
// alone or at LF alone; the terminator is not part of the line, and the last
// line may lack one. An empty text has no lines.
QStringList splitLines(const QString &text);

} // namespace zelvo
