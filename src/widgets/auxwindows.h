// The auxiliary windows' widgets: the manual, the author window and the splash tag.
#pragma once

#include "windows/auxwindow.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QTextEdit;

namespace zelvo {

// The window's persistent drawing surface: its inner size in pixels filled
// with base, then every band of its background painted over it in order.
QImage paintBackground(const AuxWindow &window, const QColor &base);

// A top-level window that shows one AuxWindow of the model: its place, its
// visibility and its banded background, which it keeps in a pixmap and
// redraws from there.
class AuxWindowWidget : public QWidget {
    Q_OBJECT
public:
    // When the window's controls are made: at once, or just before the
    // window first shows (a window that may never be opened costs nothing
    // at start-up; what it shows is the same either way).
    enum class Contents { Now, OnFirstShow };

    AuxWindowWidget(AuxWindow &model, Qt::WindowFlags flags);

    // Shows the model: moves the window when the model's place changed or a
    // new show was asked for, shows and raises it on a new show, hides it
    // when the model says so, and repaints a newly painted background.
    void syncFromModel();

    // The bands of the model's last painting in a pixmap of the window's
    // inner size, drawn from the bands when first asked for after a new
    // painting (by the window's own paint, or here).
    const QPixmap &backgroundPixmap() const;

    bool contentsBuilt() const { return built_; }
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Makes the window's controls; called once, by ensureContents().
    virtual void buildContents() {}
    void ensureContents();

    // The window's own colour, under the bands.
    QColor baseColour_;

private:
    AuxWindow &model_;
    mutable QPixmap background_;
    mutable int paintedCount_ = -1;   // the model's paintCount the pixmap shows
    bool built_ = false;              // buildContents() has run
    int shownCount_ = 0;              // the model's showCount last acted on
    QPoint placed_{-1, -1};           // the model's place last applied (pixels)
};

// `form2`: the manual, a fixed tool window "Manuale" with the guide in a
// read-only text box `Text1`.
class ManualWindow : public AuxWindowWidget {
    Q_OBJECT
public:
    explicit ManualWindow(AuxWindow &model, Contents contents = Contents::Now);
    QTextEdit *Text1 = nullptr;

protected:
    void buildContents() override;
};

// `Autore`: the author window "Autore" with the maker group's name `Label1`
// and the contact address `Label2`.
class AuthorWindow : public AuxWindowWidget {
    Q_OBJECT
public:
    explicit AuthorWindow(AuxWindow &model, Contents contents = Contents::Now);
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;

protected:
    void buildContents() override;
};

// `Form3`: the borderless splash tag with the maker group's name `Label1`.
class SplashTag : public AuxWindowWidget {
    Q_OBJECT
public:
    explicit SplashTag(AuxWindow &model);
    QLabel *Label1;
};

} // namespace zelvo
