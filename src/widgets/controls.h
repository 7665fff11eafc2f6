// The window's own control kinds: image controls, shapes, the picture view, the form surface and its lines.
#pragma once

#include "base/colour.h"
#include "base/picturebox.h"
#include "picturerenderer.h"

#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLine>
#include <QList>
#include <QRawFont>
#include <QScrollBar>
#include <QWidget>

#include <functional>

class QPainter;
class QPlainTextEdit;

namespace zelvo {

// The property that marks a text area whose number is always shown whole.
inline constexpr char fitNumberProperty[] = "zelvoFitNumber";

// Shows the number in box whole within the box's place and size: in font
// while it fits one line, then smaller; a number too long for one line at
// a readable size takes two lines, and the box gives up its border for the
// room. Only the look changes, never the box's text.
void fitNumberToBox(QPlainTextEdit *box, const QFont &font);

// A cell box's colours: white on black as on the tape, or white on dark
// blue while its text is typed and not yet stored. The focus mark and the
// selection are yellow, so that they show on either.
void setCellLook(QWidget *cell, bool typed);

// An image control: a picture painted at its size, which reports a click
// (left button pressed and released over it) when it has a handler.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &)>;
    ImageControl(Painter painter, QWidget *parent);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Space or Enter on a focused image clicks it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    Painter painter_;
    bool pressed_ = false;   // left button went down over the image
};

// A sunken, centred label of the status strip, whose text (the time of
// use, the clock, the date) changes every second. A text of digits,
// blanks and ASCII punctuation is drawn straight from the font's glyphs
// and advances, where a plain label would shape it and break it into lines
// first, with the same pixels (on an unscaled screen); any other text is
// drawn as a plain label draws it.
class StripLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRawFont raw_;
    QFont rawFor_;
};

// A frame around a group of controls (Frame1, Frame2): an etched line, a
// dark one with a light one a pixel right and below, running through the
// middle of its caption's line; the caption stands on it near its left
// end, on the window's colour. Drawn here rather than by the style: the
// controls inside were placed for this frame, and the style's own look
// (Fusion reads a picture and stretches it over the frame) costs several
// times as much to paint.
class FrameControl : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A horizontal scroll bar that shows when it has the focus: a frame in the
// highlight colour around it (the style draws none).
class ScrollBarControl : public QScrollBar {
public:
    explicit ScrollBarControl(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A shape control: a filled rectangle, rounded bar or circle with an
// optional border, whose fill colour the program may change.
//
// Every shape paints its whole box, so it is marked opaque and nothing
// behind it is repainted when its colour changes. A rectangle covers its
// box. A rounded bar or a circle is antialiased against what its parent
// shows there (the window's background and any connector line crossing
// the box; no other control lies under one): it keeps each look it has
// drawn, that backdrop included, as one image per colour at the screen's
// pixel ratio and copies it, so a lamp that cycles through its colours
// draws each one once. The looks are kept while the shape keeps its place.
class ShapeControl : public QWidget {
public:
    enum class Kind { Rectangle, RoundedRectangle, Circle };
    ShapeControl(Kind kind, Colour fill, QWidget *parent);

    void setBorder(Colour colour);
    Colour fill() const { return fill_; }
    // Repaints only when the colour differs from the one shown.
    void setFill(Colour colour);

    int keptLooks() const { return int(looks_.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintShape(QPainter &painter, const QRectF &box) const;
    QImage look(qreal ratio);

    Kind kind_;
    Colour fill_;
    Colour border_;
    bool hasBorder_ = false;
    QHash<quint32, QImage> looks_;   // by fill colour, drawn at looksRatio_ in looksPlace_
    QImage backdrop_;                // what the parent shows under looksPlace_
    qreal looksRatio_ = 0;
    QRect looksPlace_;
};

// A sunken panel (Picture2, Picture3, Picture4, and Picture1's border): the
// common style's sunken WinPanel border, two shades each side, drawn with
// one-pixel fills where the style strokes four lines, for a fraction of the
// cost. On a scaled screen the style draws it.
class SunkenPanel : public QFrame {
public:
    explicit SunkenPanel(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The picture box Picture1: white, with a sunken border; shows the start-up
// picture while the box holds it, then everything drawn into it.
class PictureView : public SunkenPanel {
public:
    PictureView(const PictureBox &box, QWidget *parent);

    // Repaints when the box's picture or drawing differs from what is shown.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PictureBox &box_;
    RenderCache cache_;            // circle images kept from one painting to the next
    PictureBox::Picture shownPicture_ = PictureBox::Picture::None;
    QList<DrawItem> shownItems_;   // the drawing last painted (shared with the box's list)
};

// The window's own surface under the controls: draws the rule under the
// menu bar and the connector lines between the controls.
class FormSurface : public QWidget {
public:
    explicit FormSurface(QWidget *parent = nullptr);

    struct Line {
        QLineF twips;      // from, to in twips
        QColor colour;
    };
    void setLines(QList<Line> lines) { lines_ = std::move(lines); }
    // Draws the lines that cross `area` (in the surface's pixels).
    void paintLines(QPainter &painter, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Line> lines_;
};

// A text box's colours: its background and its text, the same whether the
// window is active or not and whether the box is enabled or not.
void setBoxColours(QWidget *widget, Colour back, Colour fore);

} // namespace zelvo
