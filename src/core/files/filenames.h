#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelvo {

// File names as the system holds them: bytes. A name that is not valid
// UTF-8 (a file unpacked from an archive made on Windows, "C\xe0rlo.pro")
// still names its file: each byte that does not decode is kept in the text
// as one of the characters U+DC80..U+DCFF, which no valid text holds, and
// goes back to that byte when the file is opened.
QString pathFromBytes(const QByteArray &bytes);
QByteArray pathBytes(const QString &path);

// The byte that an escaped character stands for, or nothing.
std::optional<unsigned char> escapedByte(char32_t code);

} // namespace zelvo
