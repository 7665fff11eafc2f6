#pragma once

// What the history tests share: the machine as Annulla puts it back, random
// tables, program files and actions.

#include "machinefixture.h"

#include <QFile>
#include <QRandomGenerator>

namespace zelvo::test {

// The machine as Annulla and Ripeti put it back: the steps per press are a
// setting they leave alone.
inline Machine undoable(const Form1 &f)
{
    Machine machine = f.machine();
    machine.stepsPerRun = 0;
    return machine;
}

inline QString undoDiffers(const Form1 &f, const Machine &expected)
{
    return describeDifference(undoable(f), expected);
}

inline const QStringList symbols = {"0", "1", "x"};

inline QString pick(QRandomGenerator &random, const QStringList &from)
{
    return from.at(int(random.bounded(quint32(from.size()))));
}

// A random machine of up to four states over 0, 1 and x; moves include
// "stop" and one that is no move at all. Some rules are missing, so some
// runs end with "STATO VUOTO".
inline QString randomTable(QRandomGenerator &random)
{
    const int states = 1 + int(random.bounded(4));
    QStringList lines;
    for (int state = 1; state <= states; ++state) {
        for (const QString &symbol : symbols) {
            if (random.bounded(100) < 15)
                continue;
            const QString move = pick(random, {"d", "d", "s", "s", "stop", "o"});
            const QString line = QStringLiteral("%1,%2,%3,%4").arg(state).arg(symbol, pick(random, symbols), move);
            lines << (move == "stop" ? line : line + ',' + QString::number(1 + random.bounded(states)));
        }
    }
    for (int k = int(lines.size()) - 1; k > 0; --k)
        lines.swapItemsAt(k, int(random.bounded(k + 1)));
    lines << QStringLiteral("fine");
    return table(lines);
}

// A program and tape file pair: the table and a tape of random symbols.
inline QString writePair(const QString &folder, const QString &base, const QString &program, QRandomGenerator &random)
{
    const QString path = folder + '/' + base + QStringLiteral(".pro");
    QFile pro(path);
    if (!pro.open(QIODevice::WriteOnly))
        return QString();
    pro.write((program + QStringLiteral("\r\n")).toLatin1());
    QFile nas(folder + '/' + base + QStringLiteral(".nas"));
    if (!nas.open(QIODevice::WriteOnly))
        return QString();
    for (int line = 0; line < 50; ++line) {
        QByteArray cells(200, '0');
        for (char &cell : cells) {
            if (random.bounded(10) == 0)
                cell = pick(random, symbols).at(0).toLatin1();
        }
        nas.write(cells + "\r\n");
    }
    return path;
}

// Sometimes types into a cell box or the state box, as a user may between
// two actions.
inline void randomTyping(Form1 &f, QRandomGenerator &random)
{
    if (random.bounded(5) == 0)
        f.Text1[random.bounded(Form1::cellBoxes)] = pick(random, symbols);
    if (random.bounded(12) == 0)
        f.Text6 = QString::number(1 + random.bounded(4));
}

// Types into the rule table, the state box and a cell box, each text
// different from what was there.
inline void typeEverywhere(Form1 &f, QRandomGenerator &random)
{
    f.Text2.insert(int(random.bounded(f.Text2.size() + 1)), QStringLiteral("9,9,9,d,9\r\n"));
    f.Text6 += pick(random, symbols);
    QString &cell = f.Text1[random.bounded(Form1::cellBoxes)];
    cell = cell == QStringLiteral("t") ? QStringLiteral("u") : QStringLiteral("t");
}

// One random action on the machine.
inline void randomAction(StartedForm &m, QRandomGenerator &random, const QStringList &pairs)
{
    Form1 &f = m.form;

    switch (random.bounded(13)) {
    case 0: case 1: case 2: case 3:
        f.HScroll2_Change(1 + int(random.bounded(10)));
        f.Command1_Click();
        break;
    case 4:
        // A press with a click on an arrow handled at one of its yields.
        m.ui.onDoEvents = [&f] { f.Image6_Click(); };
        f.Command1_Click();
        m.ui.onDoEvents = nullptr;
        break;
    case 5: {
        f.Check1 = int(random.bounded(2));
        QString line;
        for (int k = int(random.bounded(60)); k > 0; --k)
            line += pick(random, symbols);
        m.ui.inputAnswers << line;
        f.Command7_Click();
        break;
    }
    case 6:
        f.Text8 = pick(random, {"0", "1", ""});
        f.Command8_Click();
        break;
    case 7:
        m.ui.openAnswers << pick(random, pairs);
        f.Command4_Click();
        break;
    case 8:
        f.Command3_Click();
        break;
    case 9:
        f.Image7_Click();
        break;
    case 10:
        f.Image2_Click();
        break;
    case 11:
        f.Image5_Click();
        break;
    default:
        (random.bounded(2) ? f.Image6_Click() : f.Image1_Click());
        break;
    }
}

} // namespace zelvo::test
