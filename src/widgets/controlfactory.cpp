// Builds the main window's controls from the control table (form1controls.cpp), stacked and in tab order.
#include "mainwindow.h"

#include "artwork.h"
#include "controls.h"
#include "form1controls.h"
#include "picturerenderer.h"
#include "ruletableedit.h"
#include "twips.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace zelvo {

namespace {

// Lines, shapes, images and labels are drawn on their parent's surface;
// every other control is a window of its own that covers them.
bool isDecoration(ControlSpec::Kind kind)
{
    using Kind = ControlSpec::Kind;
    return kind == Kind::Line || kind == Kind::Shape || kind == Kind::Image || kind == Kind::Label;
}

// The part of its parent that a control covers: all of its place, the
// gaps that its look leaves included (a scroll bar's track, a box's rounded
// corner, a frame's inside). Above a frame's line, where only its caption
// stands, it covers nothing, so the status strip, whose boxes reach one
// pixel into the frames' top edge, shows whole.
QRect coverOf(const QWidget *control)
{
    QRect cover = control->geometry();
    if (qobject_cast<const QGroupBox *>(control))
        cover.setTop(cover.top() + control->fontMetrics().height() / 2);
    return cover;
}

// Lays the decorations beneath the other controls of their parent: a
// decoration shows only where no such control stands, even one whose look
// leaves a gap through which it would show. The connector lines, drawn on
// the window's own surface, already lie beneath every control and end
// where the controls begin.
void layDecorationsBeneath(const std::vector<QWidget *> &decorations, const std::vector<QWidget *> &windows)
{
    // Raised in row order, the controls keep their own stacking.
    for (QWidget *window : windows)
        window->raise();
    for (QWidget *decoration : decorations) {
        const QRect box = decoration->rect();
        const QRegion whole(box);
        QRegion shown = whole;
        for (const QWidget *window : windows) {
            if (window->parentWidget() != decoration->parentWidget() || window->isHidden())
                continue;
            if (const QRect cover = coverOf(window).translated(-decoration->pos()); cover.intersects(box))
                shown -= cover;
        }
        if (shown.isEmpty())
            decoration->hide();   // wholly covered, as the first "Estrai" under its panel
        else if (shown != whole)
            decoration->setMask(shown);
    }
}

// Gives a control its cursor when the pointer first comes over it: the
// cursor's picture is drawn then, not while the window is being built.
class CursorOnFirstEntry : public QObject {
public:
    CursorOnFirstEntry(QWidget *control, QCursor (*make)()) : QObject(control), make_(make)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter) {
            auto *control = static_cast<QWidget *>(watched);
            control->removeEventFilter(this);
            control->setCursor(make_());
            deleteLater();
        }
        return false;
    }

private:
    QCursor (*make_)();
};

// Puts control last among its siblings when none of them covers any of it
// (a frame covers nothing above its line, where only its caption stands):
// there its place in the stacking shows nowhere. Qt, repainting a control,
// looks through every sibling above it (and above each of its parents) for
// one that covers it; for a control repainted ten times a second, among
// some eighty siblings, that search costs more than its painting.
void raiseIfAlone(QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    for (const QObject *child : parent->children()) {
        const auto *sibling = qobject_cast<const QWidget *>(child);
        if (sibling && sibling != control && !sibling->isWindow() && !sibling->isHidden()
            && coverOf(sibling).intersects(control->geometry()))
            return;
    }
    control->raise();
}

} // namespace

QWidget *MainWindow::buildControl(const ControlSpec &spec, QWidget *parent)
{
    using Kind = ControlSpec::Kind;
    const auto has = [&spec](unsigned flag) { return (spec.flags & flag) != 0; };
    QWidget *widget = nullptr;
    switch (spec.kind) {
    case Kind::Line:
        return nullptr;
    case Kind::Shape: {
        auto *shape = new ShapeControl(spec.shape, spec.fill ? *spec.fill : spec.back.value_or(Colour{}), parent);
        if (spec.border)
            shape->setBorder(*spec.border);
        widget = shape;
        break;
    }
    case Kind::Image: {
        auto *image = new ImageControl(spec.paint, parent);
        if (spec.click) {
            const auto click = spec.click;
            connect(image, &ImageControl::clicked, this,
                    [this, click] { forward([this, click] { (form_.*click)(); }); });
            if (!spec.shortcut.isEmpty()) {
                // A held image (a run to the end) takes no key either.
                auto *key = new QShortcut(spec.shortcut, this);
                connect(key, &QShortcut::activated, image, [image] {
                    if (image->isEnabled())
                        emit image->clicked();
                });
            }
        }
        widget = image;
        break;
    }
    case Kind::Label: {
        const QString &caption = spec.text ? *spec.text : spec.caption;
        QLabel *label = (spec.flags & ControlSpec::Sunken) && spec.alignment == Qt::AlignCenter
                            ? new StripLabel(caption, parent)
                            : new QLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        if (spec.alignment)
            label->setAlignment(spec.alignment);
        if (has(ControlSpec::Sunken)) {
            // A sunken box fills its own background, the window's colour:
            // a new text (the clock's, every second) repaints the box alone,
            // not the window beneath it.
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAutoFillBackground(true);
        }
        if (has(ControlSpec::WordWrap))
            label->setWordWrap(true);
        if (has(ControlSpec::Filled))
            label->setAutoFillBackground(true);
        if (spec.fill) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, toQColor(*spec.fill));
            label->setPalette(palette);
        }
        if (spec.text)
            bindCaption(label, spec.text);
        widget = label;
        break;
    }
    case Kind::Panel: {
        auto *panel = new SunkenPanel(parent);
        panel->setAutoFillBackground(true);
        widget = panel;
        break;
    }
    case Kind::Frame:
        widget = new FrameControl(spec.caption, parent);
        break;
    case Kind::Picture:
        picture1_ = new PictureView(form_.Picture1, parent);
        widget = picture1_;
        break;
    case Kind::TextBox: {
        auto *edit = new QLineEdit(parent);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setReadOnly(has(ControlSpec::ReadOnly));
        if (spec.alignment)
            edit->setAlignment(spec.alignment);
        if (has(ControlSpec::OneCharacter))
            edit->setMaxLength(1);
        widget = edit;
        break;
    }
    case Kind::TextArea: {
        // The rule table has a margin for breakpoints and marks its lines.
        auto *edit = spec.name == u"Text2" ? new RuleTableEdit(parent) : new QPlainTextEdit(parent);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(has(ControlSpec::ScrollBars) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next control, even in the rule table: a tab
        // there would be invisible and stop a rule matching. A tab pasted
        // in stays a character.
        edit->setTabChangesFocus(true);
        edit->setReadOnly(has(ControlSpec::ReadOnly));
        if (has(ControlSpec::FitNumber))
            edit->setProperty(fitNumberProperty, true);
        if (spec.alignment) {
            edit->document()->setDocumentMargin(1);
            QTextOption option = edit->document()->defaultTextOption();
            option.setAlignment(spec.alignment);
            edit->document()->setDefaultTextOption(option);
        }
        widget = edit;
        break;
    }
    case Kind::Button: {
        auto *button = new QPushButton(spec.text ? *spec.text : spec.caption, parent);
        button->setAutoDefault(false);
        const auto click = spec.click;
        connect(button, &QPushButton::clicked, this, [this, click] { forward([this, click] { (form_.*click)(); }); });
        if (!spec.shortcut.isEmpty()) {
            // Ctrl+S, Ctrl+O: a disabled button (a run to the end) takes no key.
            auto *key = new QShortcut(spec.shortcut, this);
            connect(key, &QShortcut::activated, button, [button] {
                if (button->isEnabled())
                    button->click();
            });
        }
        if (spec.text)
            bindCaption(button, spec.text);
        widget = button;
        break;
    }
    case Kind::CheckBox: {
        auto *check = new QCheckBox(parent);
        check->setChecked(*spec.value != 0);
        const auto change = spec.change;
        connect(check, &QCheckBox::toggled, this, [this, change](bool on) {
            if (!syncing_)
                forward([this, change, on] { change(form_, on ? 1 : 0); });
        });
        widget = check;
        break;
    }
    case Kind::ScrollBar: {
        auto *bar = new ScrollBarControl(parent);
        bar->setRange(spec.range.minimum, spec.range.maximum);
        bar->setSingleStep(spec.range.smallChange);
        bar->setPageStep(spec.range.largeChange);
        bar->setValue(*spec.value);
        bar->setTracking(false);
        const auto change = spec.change;
        connect(bar, &QScrollBar::valueChanged, this, [this, change](int value) {
            if (!syncing_)
                forward([this, change, value] { change(form_, value); });
        });
        widget = bar;
        break;
    }
    }

    widget->setObjectName(spec.name);
    widget->setGeometry(toPixels(spec.place));
    if (spec.bold)
        widget->setFont(boldFont_);
    if (!spec.toolTip.isEmpty())
        widget->setToolTip(spec.toolTip);
    if (!spec.accessibleName.isEmpty())
        widget->setAccessibleName(spec.accessibleName);
    if (has(ControlSpec::Locked))
        widget->setEnabled(false);
    if (has(ControlSpec::Hidden))
        widget->hide();
    if (has(ControlSpec::HandCursor))
        widget->setCursor(Qt::PointingHandCursor);
    if (has(ControlSpec::StepsCursor))
        new CursorOnFirstEntry(widget, &artwork::stepsCursor);
    if (has(ControlSpec::WatchEvents))
        widget->installEventFilter(this);
    if (spec.tabIndex >= 0 && widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(Qt::StrongFocus);   // the scroll bars and images: Tab and a click reach them
    else if (spec.tabIndex < 0 && (spec.kind == Kind::TextBox || spec.kind == Kind::TextArea))
        widget->setFocusPolicy(Qt::ClickFocus);    // the information line: a click reaches it, Tab passes by
    // The cells take their colours from setCellLook, which also tells a
    // typed cell from a stored one: a palette set twice is a box restyled twice.
    if ((spec.kind == Kind::TextBox || spec.kind == Kind::TextArea) && spec.back && spec.fore
        && spec.action != Action::TypeCell)
        setBoxColours(widget, *spec.back, *spec.fore);
    if (spec.kind == Kind::TextBox && spec.text)
        bindText(static_cast<QLineEdit *>(widget), nullptr, spec.text, has(ControlSpec::OneCharacter), spec.action);
    else if (spec.kind == Kind::TextArea && spec.text)
        bindText(nullptr, static_cast<QPlainTextEdit *>(widget), spec.text, false, spec.action);
    // A box the user never types into stays as its row made it.
    if (spec.action && !has(ControlSpec::ReadOnly) && !has(ControlSpec::Locked))
        actions_.push_back({widget, *spec.action});
    return widget;
}

void MainWindow::buildControls(QWidget *client)
{
    QHash<QString, QWidget *> built;
    QList<FormSurface::Line> lines;
    std::vector<QWidget *> decorations;              // shapes, images and labels, in row order
    std::vector<QWidget *> windows;                  // the controls that cover them, in row order
    std::vector<std::pair<int, QWidget *>> tabStops; // tab index, control
    for (const ControlSpec &spec : form1Controls(form_)) {
        if (spec.kind == ControlSpec::Kind::Line) {
            // Drawn on the window's own surface, under every control.
            const TwipsRect &p = spec.place;
            const QColor colour = toQColor(spec.fore.value_or(colours::black));
            lines.append({QLineF(p.left, p.top, p.width, p.height), colour});
            if (spec.flags & ControlSpec::Etched)
                lines.append({QLineF(p.left, p.top + 15, p.width, p.height + 15), Qt::white});
            continue;
        }
        QWidget *parent = spec.parent.isEmpty() ? client : built.value(spec.parent);
        Q_ASSERT(parent);
        QWidget *widget = buildControl(spec, parent);
        built.insert(spec.name, widget);
        (isDecoration(spec.kind) ? decorations : windows).push_back(widget);
        if (spec.tabIndex >= 0)
            tabStops.emplace_back(spec.tabIndex, widget);
        // Every control that Tab could stop on has its place in the order.
        Q_ASSERT(spec.tabIndex >= 0 || !(widget->focusPolicy() & Qt::TabFocus)
                 || (spec.flags & ControlSpec::Locked));
    }
    static_cast<FormSurface *>(client)->setLines(std::move(lines));
    layDecorationsBeneath(decorations, windows);
    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t k = 1; k < tabStops.size(); ++k)
        QWidget::setTabOrder(tabStops[k - 1].second, tabStops[k].second);

    const auto find = [&built]<typename T>(T *&to, const QString &name) {
        to = qobject_cast<T *>(built.value(name));
        Q_ASSERT(to);
    };
    find(text2_, QStringLiteral("Text2"));
    find(command1_, QStringLiteral("Command1"));
    find(cancella_, QStringLiteral("cancella"));
    find(hScroll1_, QStringLiteral("HScroll1"));
    find(hScroll2_, QStringLiteral("HScroll2"));
    find(check1_, QStringLiteral("Check1"));
    find(label7_, QStringLiteral("Label7"));
    for (std::size_t k = 0; k < text1_.size(); ++k) {
        find(text1_[k], QStringLiteral("Text1(%1)").arg(k));
        setCellLook(text1_[k], false);
    }
    for (std::size_t k = 0; k < text4_.size(); ++k)
        find(text4_[k], QStringLiteral("Text4(%1)").arg(k));
    for (std::size_t k = 0; k < shape3_.size(); ++k)
        shape3_[k] = static_cast<ShapeControl *>(built.value(QStringLiteral("Shape3(%1)").arg(k)));
    for (std::size_t k = 0; k < shape4_.size(); ++k)
        shape4_[k] = static_cast<ShapeControl *>(built.value(QStringLiteral("Shape4(%1)").arg(k)));
    // The status strip's tick repaints the lamps, the chaser's squares in
    // their frame, the time of use and the clock.
    for (const char *ticking : {"Shape3(0)", "Shape3(1)", "Frame1", "Label4", "Label5"})
        raiseIfAlone(built.value(QLatin1String(ticking)));
    text2Back_ = form_.Text2BackColor;
    text2Fore_ = form_.Text2ForeColor;
    label7Colour_ = form_.Label7;

    // The rule table, where the user begins, has the focus first.
    text2_->setFocus();
}

} // namespace zelvo
