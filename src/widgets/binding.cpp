// Binds the main window's boxes and captions to the model's texts, and shows the model in every widget.
#include "mainwindow.h"

#include "auxwindows.h"
#include "controls.h"
#include "picturerenderer.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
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

void MainWindow::bindText(QLineEdit *line, QPlainTextEdit *plain, QString *model, bool oneCharacter)
{
    const std::size_t index = texts_.size();
    TextBinding binding;
    binding.line = line;
    binding.plain = plain;
    binding.model = model;
    binding.oneCharacter = oneCharacter;
    texts_.push_back(binding);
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
        binding.line->setMaxLength(length);
    }
}

void MainWindow::userTyped(TextBinding &binding)
{
    const QString text = binding.line ? binding.line->text() : fromDocument(*binding.plain->document());
    if (binding.oneCharacter && text.size() < binding.line->maxLength())
        binding.line->setMaxLength(std::max<qsizetype>(1, text.size()));
    forward([&] {
        *binding.model = text;
        binding.shown = text;
    });
}

void MainWindow::syncFromModel()
{
    const bool wasSyncing = std::exchange(syncing_, true);
    for (TextBinding &binding : texts_) {
        if (*binding.model != binding.shown)
            showText(binding);
    }
    for (CaptionBinding &caption : captions_) {
        if (*caption.model == caption.shown)
            continue;
        caption.shown = *caption.model;
        if (auto *button = qobject_cast<QPushButton *>(caption.widget))
            button->setText(caption.shown);
        else if (auto *label = qobject_cast<QLabel *>(caption.widget))
            label->setText(caption.shown);
    }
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
    picture1_->refresh();

    for (const MenuBinding &item : menuItems_) {
        if (item.text && item.action->text() != *item.text)
            item.action->setText(*item.text);
        if (item.enabled && item.action->isEnabled() != item.enabled(form_))
            item.action->setEnabled(!item.action->isEnabled());
    }
    if ((form_.runToEnd.active || form_.runAtSpeed.active) != runLockShown_) {
        runLockShown_ = form_.runToEnd.active || form_.runAtSpeed.active;
        for (QWidget *widget : runLocked_) {
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                line->setReadOnly(runLockShown_);
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
                plain->setReadOnly(runLockShown_);
            else
                widget->setEnabled(!runLockShown_);
        }
    }

    // The auxiliary windows show their part of the model, unless the
    // program is ending and every window has just been closed.
    if (!ui_.quitRequested()) {
        for (const std::unique_ptr<AuxWindowWidget> &window : auxWindows_)
            window->syncFromModel();
    }
    syncRunDisplay();

    syncing_ = wasSyncing;
}

} // namespace zelvo
