#include "ruletableedit.h"

#include "app/form1.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zelvo {

namespace {

constexpr int marginWidth = 12;  // pixels: a dot, a little air and the check's bar
constexpr int checkBarWidth = 3; // the check's mark at the margin's right edge

class Margin : public QWidget {
public:
    explicit Margin(RuleTableEdit *edit) : QWidget(edit), edit_(edit)
    {
        setObjectName(QStringLiteral("Text2Margin"));
        // It fills all it repaints with the box's colour, so nothing behind
        // it is repainted with it: the band that the caret's blinking
        // repaints beside it twice a second stops here instead of reaching
        // down through the frame "Stati" to the window's surface.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Clic o F9: punto di interruzione sulla riga"));
    }

protected:
    void paintEvent(QPaintEvent *event) override { edit_->paintMargin(event); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            edit_->marginPressed(int(event->position().y()));
    }

private:
    RuleTableEdit *edit_;
};

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

QColor RuleTableEdit::firedColour()
{
    return withAlpha(QColor(255, 170, 0), 110);    // amber: what happened
}

QColor RuleTableEdit::nextColour()
{
    return withAlpha(QColor(0, 140, 255), 80);     // blue: what comes
}

QColor RuleTableEdit::bothColour()
{
    return withAlpha(QColor(40, 180, 60), 100);    // green: what happened comes again
}

QStringList RuleTableEdit::bandLegend() const
{
    QStringList lines;
    if (marks_.fired > 0 && marks_.fired == marks_.next) {
        lines << QStringLiteral("Fascia verde: la regola appena eseguita, che è anche la prossima "
                                "(lo stato e il simbolo letto sono di nuovo i suoi)");
        return lines;
    }
    if (marks_.fired > 0)
        lines << QStringLiteral("Fascia arancione: la regola appena eseguita");
    if (marks_.next > 0)
        lines << QStringLiteral("Fascia azzurra: la regola che verrà eseguita al prossimo passo");
    return lines;
}

QColor RuleTableEdit::errorColour()
{
    return QColor(230, 0, 0);
}

QColor RuleTableEdit::warningColour()
{
    return QColor(240, 150, 0);
}

RuleTableEdit::RuleTableEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    margin_ = new Margin(this);
    setViewportMargins(marginWidth, 0, 0, 0);
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(checkPauseMs);
    connect(&checkTimer_, &QTimer::timeout, this, &RuleTableEdit::checkNow);
    connect(this, &QPlainTextEdit::textChanged, &checkTimer_, qOverload<>(&QTimer::start));
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        // The lines' marks move only with the text and its layout, whose
        // requests span the whole width; the caret's blinking and the
        // selection ask for narrower strips and leave the margin as it is.
        if (dy != 0)
            margin_->scroll(0, dy);
        else if (rect.width() >= viewport()->width())
            margin_->update(0, rect.y(), margin_->width(), rect.height());
    });

    auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f9, &QShortcut::activated, this, [this] {
        if (toggle_)
            toggle_(textCursor().blockNumber() + 1);
    });
}

void RuleTableEdit::attach(Form1 &form, std::function<void(int)> toggle)
{
    form_ = &form;
    toggle_ = std::move(toggle);
}

void RuleTableEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    margin_->setGeometry(inside.left(), inside.top(), marginWidth, inside.height());
}

int RuleTableEdit::lineAt(int y) const
{
    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (y >= box.top() && y < box.bottom())
            return block.blockNumber() + 1;
        if (box.top() > y)
            break;
        block = block.next();
    }
    return 0;
}

void RuleTableEdit::paintMargin(QPaintEvent *event)
{
    QPainter painter(margin_);
    // The margin is part of the box: its colour, in either look.
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    if (dots_.empty() && checks_.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > event->rect().bottom())
            break;
        const int line = block.blockNumber() + 1;
        const double lineHeight = fontMetrics().height();
        // The check's mark: red for a line RUN refuses, amber for a warning.
        const auto mark = std::find_if(checks_.begin(), checks_.end(),
                                       [line](const TableMark &m) { return m.line == line; });
        if (mark != checks_.end()) {
            painter.fillRect(QRectF(marginWidth - checkBarWidth, box.top(), checkBarWidth, lineHeight),
                             mark->kind == TableMark::Kind::Error ? errorColour() : warningColour());
        }
        if (dots_.contains(line)) {
            painter.setBrush(QColor(200, 0, 0));
            const QPointF centre((marginWidth - checkBarWidth) / 2.0, box.top() + lineHeight / 2.0);
            painter.drawEllipse(centre, 3.0, 3.0);
        }
        block = block.next();
    }
}

void RuleTableEdit::marginPressed(int y)
{
    const int line = lineAt(y);
    if (line > 0 && toggle_)
        toggle_(line);
}

void RuleTableEdit::syncFromModel()
{
    if (!form_)
        return;
    // While a RUN press yields between its steps, the window shows the steps
    // on the tape and the bands stay as the press found them: the table is
    // painted again once a press, at its end, not twice (bands gone at its
    // first step, back at its last). An edit of the table still takes them
    // away at once.
    RuleMarks marks = marksShown_ ? form_->ruleMarks() : RuleMarks{};
    if (marksShown_ && form_->pressUnderWay() && form_->Text2 == marksTable_)
        marks = marks_;
    if (marks != marks_) {
        // Only the lines whose band comes or goes are painted again; after
        // an edit the lines may have moved, and the whole box is.
        if (marksTable_ != form_->Text2) {
            viewport()->update();
        } else {
            for (const int line : {marks_.fired, marks_.next, marks.fired, marks.next})
                viewport()->update(lineRect(line));
        }
        marks_ = marks;
        if (form_->followRun)
            keepInView(marks_);
    }
    marksTable_ = form_->Text2;
    if (!checks_.isEmpty() && checkedText_ != form_->Text2 && !checkTimer_.isActive())
        checkTimer_.start();   // the program replaced the text (LOAD, VERIF): checked after the pause
    if (form_->tableFault.serial != faultSerial_) {
        faultSerial_ = form_->tableFault.serial;
        showFault();
    }
    const std::set<int> &dots = form_->breakpoints().lines();
    if (dots != dots_) {
        dots_ = dots;
        margin_->update();
    }
}

void RuleTableEdit::checkNow()
{
    if (!form_)
        return;
    checkedText_ = form_->Text2;
    QList<TableMark> checks = checkTable(checkedText_);
    const int unread = unreadFrom(checkedText_);
    if (checks == checks_ && unread == unread_)
        return;
    checks_ = std::move(checks);
    unread_ = unread;
    updateSelections();
    margin_->update();
}

// After RUN's error box: the caret on the first line the check finds
// faulty, the line in view, its marks shown at once and its reason beside
// it; the table takes the focus, so that typing mends the line.
void RuleTableEdit::showFault()
{
    const TableMark &fault = form_->tableFault.mark;
    const QTextBlock block = fault.line > 0 ? document()->findBlockByNumber(fault.line - 1) : QTextBlock();
    if (!block.isValid()) {
        faultShown_.clear();
        return;
    }
    checkNow();
    QTextCursor cursor(block);
    setTextCursor(cursor);
    ensureCursorVisible();
    setFocus(Qt::OtherFocusReason);
    faultShown_ = QStringLiteral("Riga %1: %2").arg(fault.line).arg(fault.reason);
    const QRect at = cursorRect(cursor);
    QToolTip::showText(viewport()->mapToGlobal(at.bottomLeft()), faultShown_, viewport());
}

void RuleTableEdit::updateSelections()
{
    QList<QTextEdit::ExtraSelection> selections;
    const auto lineSelection = [this](int line) {
        QTextEdit::ExtraSelection selection;
        const QTextBlock block = document()->findBlockByNumber(line - 1);
        if (!block.isValid())
            return std::optional<QTextEdit::ExtraSelection>();
        selection.cursor = QTextCursor(block);
        return std::optional(selection);
    };
    if (const auto grey = unread_ > 0 ? lineSelection(unread_) : std::nullopt) {
        // The lines below an early end of the table: the parse never reads them.
        QTextEdit::ExtraSelection unread = *grey;
        unread.cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        unread.format.setForeground(QColor(150, 150, 150));
        selections.append(unread);
    }
    for (const TableMark &mark : checks_) {
        auto selection = lineSelection(mark.line);
        if (!selection)
            continue;
        selection->cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setUnderlineStyle(mark.kind == TableMark::Kind::Error ? QTextCharFormat::WaveUnderline
                                                                     : QTextCharFormat::DotLine);
        format.setUnderlineColor(mark.kind == TableMark::Kind::Error ? errorColour() : warningColour());
        selection->format = format;
        selections.append(*selection);
    }
    setExtraSelections(selections);
}

// The next rule's line, and the one that fired when both fit, come into
// view with a line of room around them where the box has it; the box
// scrolls only when one of them is out of view, and then puts them in its
// middle, so that a run moving about the table scrolls it seldom.
void RuleTableEdit::keepInView(const RuleMarks &marks)
{
    const QRect shown = viewport()->rect();
    auto inView = [&](int line) {
        const QRect band = lineRect(line);
        return band.isEmpty() || (band.top() >= shown.top() && band.bottom() <= shown.bottom());
    };
    if (inView(marks.next) && inView(marks.fired))
        return;
    // The scroll bar counts the lines of the layout (a long rule wrapped
    // takes two or more).
    int first = -1;
    int last = -1;
    const int lineHeight = qMax(1, fontMetrics().lineSpacing());
    const int linesShown = qMax(1, shown.height() / lineHeight);
    for (const int line : {marks.next, marks.fired}) {
        const QTextBlock block = line > 0 ? document()->findBlockByNumber(line - 1) : QTextBlock();
        if (!block.isValid())
            continue;
        const int top = block.firstLineNumber();
        const int bottom = top + qMax(1, block.lineCount()) - 1;
        if (first >= 0 && (qMax(last, bottom) - qMin(first, top) + 1 > linesShown))
            break;   // both do not fit: the next one alone
        first = first < 0 ? top : qMin(first, top);
        last = qMax(last, bottom);
    }
    if (first < 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(std::clamp((first + last + 1 - linesShown) / 2, bar->minimum(), bar->maximum()));
}

QRect RuleTableEdit::lineRect(int line) const
{
    const QTextBlock block = line > 0 ? document()->findBlockByNumber(line - 1) : QTextBlock();
    if (!block.isValid())
        return {};
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    return QRect(0, int(std::floor(box.top())), viewport()->width(), int(std::ceil(box.height())) + 1);
}

// The bands are painted under the text, across the whole width of their
// line, before the box draws its text as always. (As extra selections
// each band cost the text's drawing a clip path, at every press.)
void RuleTableEdit::paintEvent(QPaintEvent *event)
{
    if (marks_.fired > 0 || marks_.next > 0) {
        QPainter painter(viewport());
        const bool same = marks_.fired == marks_.next;
        for (const auto &[line, colour] : {std::pair{marks_.fired, same ? bothColour() : firedColour()},
                                           std::pair{same ? 0 : marks_.next, nextColour()}}) {
            const QRect band = lineRect(line);
            if (band.intersects(event->rect()))
                painter.fillRect(band, colour);
        }
    }
    QPlainTextEdit::paintEvent(event);
}

// The tooltip of a marked line gives the check's reasons.
bool RuleTableEdit::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int line = lineAt(help->pos().y());
        QStringList reasons;
        for (const TableMark &mark : checks_) {
            if (mark.line == line)
                reasons << mark.reason;
        }
        reasons << bandLegend();
        if (reasons.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), reasons.join(u'\n'), viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

} // namespace zelvo
