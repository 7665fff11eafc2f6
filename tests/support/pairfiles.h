#pragma once

// The bytes of machine files as the file tests write and read them: a
// program and a tape file beside each other, and what else a folder holds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace zelvo::test {

inline const QByteArray crLf = QByteArrayLiteral("\r\n");

// The bytes of the file at path, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Writes bytes to path, replacing what was there; fails the test when it
// cannot.
inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A tape file of the given lines, each ended by CR LF.
inline QByteArray tapeBytes(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + crLf;
    return bytes;
}

// Fifty lines (or as many as given) of 200 times the same character.
inline QByteArray uniformTape(char c, int lines = 50)
{
    return tapeBytes(QList<QByteArray>(lines, QByteArray(200, c)));
}

// The names in dir, hidden ones and named pipes, devices and sockets
// included, in name order.
inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace zelvo::test
