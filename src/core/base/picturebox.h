#pragma once

#include "base/colour.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace zelvo {

// One primitive drawn into a picture box, in twips from the box's top-left
// corner, y growing downwards.
struct DrawItem {
    enum class Kind { Line, Circle, Point, Text };

    Kind kind = Kind::Line;
    QPointF from;           // line start, circle centre, point, top-left corner of a text
    QPointF to;             // line end (lines only)
    double radius = 0;      // circle radius
    Colour colour;          // line, point and text colour; circle outline
    bool filled = false;    // circle painted inside with fill
    Colour fill;            // circle inside colour when filled
    QString text;           // printed text
    bool fixedPitch = false; // text printed in the fixed-width font

    friend bool operator==(const DrawItem &, const DrawItem &) = default;
};

// A picture box that keeps what is drawn into it: a display list plus the
// drawing state (colours, fill style, current point) that persists between
// operations. The window renders the list; nothing else is kept.
class PictureBox {
public:
    enum class Picture { None, StartUp };        // background picture the box shows
    enum class FillStyle { Transparent, Solid }; // circles: outline only, or filled

    static constexpr double lineHeight = 195;    // twips a printed line advances

    Picture picture = Picture::None;             // the box's background picture
    Colour foreColor = colours::black;           // colour of lines, points and text
    FillStyle fillStyle = FillStyle::Transparent; // how circles are filled
    Colour fillColor = colours::black;           // inside colour of filled circles
    double currentX = 0;                         // current point, x (twips)
    double currentY = 0;                         // current point, y (twips)
    bool fixedPitch = false;                     // print in the fixed-width font

    const QList<DrawItem> &items() const { return items_; }

    // Wipes the drawing and puts the current point back at (0, 0).
    void cls();
    // Line in colour (or the foreground colour); the current point moves to its end.
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, Colour colour);
    // Circle with the given outline, filled as the fill style says; the
    // current point moves to its centre.
    void circle(double x, double y, double radius, Colour outline);
    // A single point in the foreground colour; the current point moves there.
    void pset(double x, double y);
    // Prints text at the current point in the foreground colour. With
    // endLine the current point then goes to the left edge of the next
    // line; without it the next print continues on the same line.
    void print(const QString &text, bool endLine = true);

private:
    QList<DrawItem> items_;     // everything drawn since the last clear, in order
    bool continuing_ = false;   // the last print left its line open
};

} // namespace zelvo
