// The core's Ui on Qt Widgets: the real message, input and file boxes.
#pragma once

#include "base/ui.h"

#include <functional>

class QWidget;

namespace zelvo {

// The real boxes, dialogs and event yield, on Qt Widgets.
class QtUi : public Ui {
public:
    // parent: the window the boxes belong to. beforeYield runs before every
    // yield so the window can show the state the core has reached.
    explicit QtUi(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { parent_ = parent; }
    void setBeforeYield(std::function<void()> f) { beforeYield_ = std::move(f); }
    // lastFileName gives the full path that the file dialogs open on.
    void setLastFileName(std::function<QString()> f) { lastFileName_ = std::move(f); }

    Reply messageBox(const QString &prompt, const QString &title, Buttons buttons) override;
    int question(const QString &prompt, const QString &title, const QStringList &answers) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     int left, int top) override;
    QString openFileName(const QString &filter, const QString &pattern) override;
    QString saveFileName(const QString &filter, const QString &pattern) override;
    QString chooseFile(bool save, const QStringList &filters, int *chosen) override;
    QString fileBeside(bool save, const QString &filter, const QString &pattern, const QString &proposed) override;
    void doEvents() override;
    void quit() override;

    // True once quit() has run: the windows are gone, the event loop is
    // ending, and no further box is shown nor event handled.
    bool quitRequested() const { return quitRequested_; }

private:
    // Shows the open or the save dialog; the chosen full path or nothing.
    QString fileName(bool save, const QString &filter, const QString &pattern);
    QString singleFile(const QString &objectName, bool save, const QString &filterText, const QString &start,
                       const QString &selected);
    QString fileName(bool save, const QStringList &filters, int *chosen);

    QWidget *parent_ = nullptr;
    std::function<QString()> lastFileName_;
    bool quitRequested_ = false;
    std::function<void()> beforeYield_;
};

} // namespace zelvo
