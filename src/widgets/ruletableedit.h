#pragma once

#include "machine/rulemarks.h"
#include "tablecheck/linecheck.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <set>

namespace zelvo {

class Form1;

// The rule table box Text2, in the shape of Qt's Code Editor example: a
// narrow margin at its left shows the breakpoints as dots (a click there
// sets or removes one, as F9 does on the caret's line), and bands behind
// the lines mark the rule that fired last and the one that fires next (a
// band of a third colour when they are the same line); while the model's
// followRun is on, the box scrolls to keep them in view. A short pause
// after each edit, the check's marks underline the lines it finds wrong
// and stand in the margin (so an empty line shows its mark too), with the
// reason as the line's tooltip; the lines below a line that ends the table
// early are greyed. While bands are shown, the tooltip also says what
// their colours mean. None of it touches the text or its colours.
class RuleTableEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int checkPauseMs = 400;   // the pause after an edit before the check

    explicit RuleTableEdit(QWidget *parent = nullptr);

    // The model it shows, and how a click or F9 reaches it: toggle runs the
    // handler that toggles a line's breakpoint through the window.
    void attach(Form1 &form, std::function<void(int line)> toggle);

    // Shows the model's marks and breakpoints where they changed.
    void syncFromModel();
    // Checks the table now rather than after the pause.
    void checkNow();
    // Whether the rule marks are shown; they are unless a benchmark
    // measures the window without them.
    void setMarksShown(bool shown) { marksShown_ = shown; }

    // What is shown now, for tests.
    RuleMarks shownMarks() const { return marks_; }
    const QList<TableMark> &checkMarks() const { return checks_; }
    // The first line shown greyed as not read, after a line that ends the
    // table early; 0 none.
    int unreadShown() const { return unread_; }
    // The reason shown at the faulty line after a RUN refused the table.
    const QString &faultShown() const { return faultShown_; }
    // The colours of the check's mark in the margin.
    static QColor errorColour();
    static QColor warningColour();
    QWidget *margin() const { return margin_; }
    // The line (from 1) whose text stands at a point of the viewport; 0 none.
    int lineAt(int y) const;
    // The band colours of the rule that fired, of the next one, and of a
    // rule that is both (a rule that keeps its state and fires again).
    static QColor firedColour();
    static QColor nextColour();
    static QColor bothColour();
    // What the colours of the bands shown mean, one line each.
    QStringList bandLegend() const;

    // The margin's own drawing and clicks.
    void paintMargin(QPaintEvent *event);
    void marginPressed(int y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void updateSelections();
    void keepInView(const RuleMarks &marks);   // scrolls the marked lines into view
    void showFault();
    QRect lineRect(int line) const;   // a line's band in the viewport; empty when there is no such line

    Form1 *form_ = nullptr;
    std::function<void(int)> toggle_;
    QWidget *margin_ = nullptr;
    QTimer checkTimer_;
    RuleMarks marks_;              // the rule marks shown
    QString marksTable_;           // the table text they were shown for
    QList<TableMark> checks_;      // the check's marks shown
    QString checkedText_;          // the text they are for
    int unread_ = 0;               // the first line greyed as not read; 0 none
    quint64 faultSerial_ = 0;      // the last refusal of the table shown
    QString faultShown_;
    std::set<int> dots_;           // the breakpoints shown
    bool marksShown_ = true;
};

} // namespace zelvo
