// Binds the main window's boxes and captions to the model's texts, and shows the model in every widget.
#include "mainwindow.h"

#include "auxwindows.h"
#include "controls.h"
#include "picturerenderer.h"
#include "tape/typedcells.h"

#include <QAction>
#include <QCheckBox>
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

// Qt's text boxes separate lines with a line feed (the document itself with
// paragraph and line separators); the model's texts use CR LF.
QString toWidgetText(const QString &model)
{
    QString text = model;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString fromDocument(const QTextDocument &document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace

void MainWindow::bindText(QLineEdit *line, QPlainTextEdit *plain, QString *model, bool oneCharacter,
                          std::optional<Action> action)
{
    const std::size_t index = texts_.size();
    TextBinding binding;
    binding.line = line;
    binding.plain = plain;
    binding.model = model;
    binding.oneCharacter = oneCharacter;
    binding.action = action;
    texts_.push_back(binding);
    // A new line box that already shows the model's text (an empty cell)
    // is left as it is: each setText and setMaxLength lays it out again.
    const bool shown = line && line->text() == *model
                       && (!oneCharacter || line->maxLength() == std::max<qsizetype>(1, model->size()));
    if (shown)
        texts_.back().shown = *model;
    else
        showText(texts_.back());
    if (line) {
        connect(line, &QLineEdit::textEdited, this, [this, index] { userTyped(texts_[index]); });
    } else {
        connect(plain, &QPlainTextEdit::textChanged, this, [this, index] {
            if (!syncing_)
                userTyped(texts_[index]);
        });
    }
}

void MainWindow::bindCaption(QWidget *widget, const QString *model)
{
    CaptionBinding binding;
    binding.widget = widget;
    binding.model = model;
    binding.shown = *model;
    captions_.push_back(binding);
}

void MainWindow::showText(TextBinding &binding)
{
    binding.shown = *binding.model;
    if (binding.plain) {
        binding.plain->setPlainText(toWidgetText(binding.shown));
        if (binding.plain->property(fitNumberProperty).toBool())
            fitNumberToBox(binding.plain, boldFont_);
        return;
    }
    if (!binding.oneCharacter) {
        binding.line->setText(binding.shown);
        return;
    }
    // One typed character, but a longer text put there by the program (a
    // rule may write "abc" into a cell) shows whole.
    const int length = std::max<qsizetype>(1, binding.shown.size());
    if (length > binding.line->maxLength()) {
        binding.line->setMaxLength(length);
        binding.line->setText(binding.shown);
    } else {
        binding.line->setText(binding.shown);
        // Each setMaxLength lays the text out again, even at the same length.
        if (length != binding.line->maxLength())
            binding.line->setMaxLength(length);
    }
}

// A cell box typed into and not yet on the tape is dark blue, with a tooltip
// that says how to store it: RUN reads the tape, not the box.
void MainWindow::showTypedCells()
{
    const std::bitset<Form1::cellBoxes> typed = typedNotStored(form_.tape, form_.position().left, form_.Text1);
    if (typed == typedShown_)
        return;
    static const QString storedTip = QStringLiteral("Elemento del nastro");
    static const QString typedTip = QStringLiteral(
        "Scritto ma non ancora sul nastro: RUN legge il nastro. Per salvarlo premete il dischetto (Alt+Giù), "
        "una freccia o SAVE");
    for (std::size_t k = 0; k < text1_.size(); ++k) {
        if (typed[k] == typedShown_[k])
            continue;
        setCellLook(text1_[k], typed[k]);
        text1_[k]->setToolTip(typed[k] ? typedTip : storedTip);
    }
    typedShown_ = typed;
}

void MainWindow::userTyped(TextBinding &binding)
{
    // A box is read-only while the core does not allow typing into it;
    // whatever still reaches it then (a paste through the input method)
    // is taken back.
    if (binding.action && !allowed(form_, *binding.action)) {
        const bool wasSyncing = std::exchange(syncing_, true);
        showText(binding);
        syncing_ = wasSyncing;
        return;
    }
    const QString text = binding.line ? binding.line->text() : fromDocument(*binding.plain->document());
    if (binding.oneCharacter && text.size() < binding.line->maxLength())
        binding.line->setMaxLength(std::max<qsizetype>(1, text.size()));
    forward([&] {
        *binding.model = text;
        binding.shown = text;
    });
}

void MainWindow::tick()
{
    if (handling_ > 0 || slicing_) {
        forward([this] { form_.Timer1_Timer(); });
        return;
    }
    if (ui_.quitRequested())
        return;
    form_.Timer1_Timer();
    const bool wasSyncing = std::exchange(syncing_, true);
    syncStatusStrip();
    syncing_ = wasSyncing;
}

// The captions (the strip's texts among them), the connection lamp, the
// lamps beside the head, the chaser and the auxiliary windows.
void MainWindow::syncStatusStrip()
{
    for (CaptionBinding &caption : captions_) {
        if (*caption.model == caption.shown)
            continue;
        caption.shown = *caption.model;
        if (auto *button = qobject_cast<QPushButton *>(caption.widget))
            button->setText(caption.shown);
        else if (auto *label = qobject_cast<QLabel *>(caption.widget))
            label->setText(caption.shown);
    }
    if (form_.Label7 != label7Colour_) {
        label7Colour_ = form_.Label7;
        QPalette palette = label7_->palette();
        palette.setColor(QPalette::Window, toQColor(label7Colour_));
        label7_->setPalette(palette);
    }
    for (std::size_t k = 0; k < shape3_.size(); ++k)
        shape3_[k]->setFill(form_.Shape3[k]);
    for (std::size_t k = 0; k < shape4_.size(); ++k)
        shape4_[k]->setFill(form_.Shape4[k]);
    syncAuxWindows();
}

// The auxiliary windows show their part of the model, unless the program
// is ending and every window has just been closed.
void MainWindow::syncAuxWindows()
{
    if (ui_.quitRequested())
        return;
    for (const std::unique_ptr<AuxWindowWidget> &window : auxWindows_)
        window->syncFromModel();
}

void MainWindow::syncFromModel()
{
    const bool wasSyncing = std::exchange(syncing_, true);
    for (TextBinding &binding : texts_) {
        if (*binding.model != binding.shown)
            showText(binding);
    }
    showTypedCells();
    syncStatusStrip();
    if (hScroll1_->value() != form_.HScroll1)
        hScroll1_->setValue(form_.HScroll1);
    if (hScroll2_->value() != form_.HScroll2)
        hScroll2_->setValue(form_.HScroll2);
    if (check1_->isChecked() != (form_.Check1 != 0))
        check1_->setChecked(form_.Check1 != 0);
    if (cancella_->isHidden() == form_.cancellaVisible)
        cancella_->setVisible(form_.cancellaVisible);
    if (form_.Text2BackColor != text2Back_ || form_.Text2ForeColor != text2Fore_) {
        text2Back_ = form_.Text2BackColor;
        text2Fore_ = form_.Text2ForeColor;
        setBoxColours(text2_, text2Back_, text2Fore_);
    }
    picture1_->refresh();

    // What the core allows now: menu items and controls enabled or not,
    // boxes writable or read-only (they keep their colours and selection).
    for (const MenuBinding &item : menuItems_) {
        if (item.text && item.action->text() != *item.text)
            item.action->setText(*item.text);
        if (item.allows) {
            const bool on = allowed(form_, *item.allows);
            if (item.action->isEnabled() != on)
                item.action->setEnabled(on);
        }
        if (item.checked && item.action->isChecked() != *item.checked)
            item.action->setChecked(*item.checked);
    }
    for (ActionBinding &binding : actions_) {
        const bool on = allowed(form_, binding.action);
        if (on == binding.shown)
            continue;
        binding.shown = on;
        if (auto *line = qobject_cast<QLineEdit *>(binding.widget))
            line->setReadOnly(!on);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(binding.widget))
            plain->setReadOnly(!on);
        else
            binding.widget->setEnabled(on);
    }
    // Esc is the run's key only while a run (to the end or at speed) goes on.
    if (stopKey_ && stopKey_->isEnabled() != allowed(form_, Action::StopRunToEnd))
        stopKey_->setEnabled(allowed(form_, Action::StopRunToEnd));

    // The picture windows follow the machine, unless the program is ending
    // and every window has just been closed.
    if (!ui_.quitRequested())
        syncPictureWindows();
    syncRunDisplay();

    syncing_ = wasSyncing;
}

} // namespace zelvo
