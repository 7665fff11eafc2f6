#pragma once

// Machine files made to cost their reader as much as their size allows:
// the shapes of a class's folder that someone filled on purpose. Shared by
// the readers' tests and by bench/bench_hostile.cpp, which makes them as
// large as the readers accept.

#include "formats/formats.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>

namespace zelvo::test {

// count elements <x> nested one in the other inside <element> of a JFLAP
// file, the shape that once overflowed the stack: deeper than any stack
// at a few hundred thousand.
inline QByteArray jffDeepElements(const QByteArray &element, qsizetype count)
{
    QByteArray bytes = "<structure><type>turing</type><automaton>\n";
    const QByteArray open = "<x>", close = "</x>";
    QByteArray inner;
    inner.reserve((open.size() + close.size()) * count);
    inner += open.repeated(count);
    inner += close.repeated(count);
    if (element == "type" || element == "tapes")
        return "<structure>\n<" + element + ">" + inner + "</" + element + ">\n</structure>\n";
    bytes += "<state id=\"0\"><initial/></state>\n<transition><" + element + ">" + inner + "</" + element
             + "><to>0</to><move>R</move></transition>\n";
    return bytes + "</automaton></structure>\n";
}

// count JFLAP states that all have the name "q", each with a transition
// to the next: a file JFLAP draws, whose names must be made distinct.
inline QByteArray jffStatesOfOneName(qsizetype count, bool transitions)
{
    QByteArray bytes = "<structure><type>turing</type><automaton>\n";
    for (qsizetype i = 0; i < count; ++i)
        bytes += "<state id=\"" + QByteArray::number(i) + "\" name=\"q\"" + (i == 0 ? "><initial/></state>\n" : "/>\n");
    for (qsizetype i = 0; transitions && i + 1 < count; ++i)
        bytes += "<transition><from>" + QByteArray::number(i) + "</from><to>" + QByteArray::number(i + 1)
                 + "</to><read>1</read><write>1</write><move>R</move></transition>\n";
    return bytes + "</automaton></structure>\n";
}

// count synonyms and one state with count instructions, each naming the
// last synonym: the reader looks each one up.
inline QByteArray yamlSynonyms(qsizetype count)
{
    QByteArray bytes = "blank: ' '\nstart state: a\nsynonyms:\n";
    for (qsizetype i = 0; i < count; ++i)
        bytes += "  s" + QByteArray::number(i) + ": R\n";
    bytes += "table:\n  a:\n";
    for (qsizetype i = 0; i < count; ++i)
        bytes += "    \"\\u" + QByteArray::number(0x4e00 + i % 0x5000, 16) + "\": s" + QByteArray::number(count - 1) + "\n";
    return bytes;
}

// count states of Morphett's format, each with one rule to the next.
inline QByteArray morphettDistinctStates(qsizetype count)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < count; ++i)
        bytes += QByteArray::number(i) + " 1 1 r " + QByteArray::number(i + 1) + "\n";
    return bytes;
}

// The same rule of Morphett's format count times: each replaces the one
// before, and one rule is left.
inline QByteArray morphettOneRuleRepeated(qsizetype count)
{
    return QByteArray("0 1 1 r halt\n").repeated(count);
}

// An input of count cells, each a character of its own where it can be:
// every cell a symbol of the machine.
inline QByteArray longInput(qsizetype count)
{
    QString cells;
    cells.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        cells += QChar(char16_t(0x4e00 + i % 0x5000));
    return cells.toUtf8();
}

// A turingmachine.io program whose input has count cells.
inline QByteArray yamlLongInput(qsizetype count)
{
    return "input: '" + longInput(count) + "'\nblank: ' '\nstart state: a\ntable:\n  a:\n    ' ': R\n";
}

// A Morphett program whose $INITIAL_TAPE has count cells.
inline QByteArray morphettLongInput(qsizetype count)
{
    return "; $INITIAL_TAPE: " + longInput(count) + "\n0 _ 1 r halt\n";
}

// A shape made as large as a reader takes: the largest count whose file
// is at most bytes long (the count grows by whole steps of its unit).
inline qsizetype countForSize(const std::function<QByteArray(qsizetype)> &make, qsizetype bytes)
{
    const qsizetype small = make(1000).size(), larger = make(2000).size();
    const qsizetype unit = std::max<qsizetype>(1, (larger - small) / 1000);
    qsizetype count = 1000 + (bytes - small) / unit;
    while (count > 1 && make(count).size() > bytes)
        count -= std::max<qsizetype>(1, count / 1000);
    return count;
}

} // namespace zelvo::test
