// The control table of the main window: every control, its place and what it binds to.
#pragma once

#include "app/actions.h"
#include "base/colour.h"
#include "controls.h"
#include "twips.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zelvo {

class Form1;

// One control of the main window, as the form designer would list it. The
// window builds every control from these rows, in their order: a row's
// parent comes before it, and a later row lies above an earlier one of the
// same parent, except that decorations (lines, shapes, images, labels) lie
// beneath every other control of their parent, whatever their row. Tab goes
// through the controls that have a tab index, in the order of the index.
struct ControlSpec {
    enum class Kind {
        Line,       // a line drawn on the window itself (place: x1, y1, x2, y2)
        Shape,      // a filled rectangle, rounded bar or circle
        Image,      // a picture, clickable when it has a handler
        Label,      // a caption
        Panel,      // an empty sunken picture box
        Frame,      // a titled frame holding other controls
        Picture,    // the picture box Picture1
        TextBox,    // a single-line text box
        TextArea,   // a multi-line text box
        Button,
        CheckBox,
        ScrollBar,  // a horizontal scroll bar
    };

    enum Flag : unsigned {
        ReadOnly = 1 << 0,     // the user cannot type into it
        Locked = 1 << 1,       // disabled: shown, but takes neither focus nor typing
        Hidden = 1 << 2,
        Sunken = 1 << 3,       // a label with a sunken border
        WordWrap = 1 << 4,     // a label that wraps its caption
        ScrollBars = 1 << 5,   // a text area with its vertical scroll bar
        OneCharacter = 1 << 6, // a text box that takes one typed character
        WatchEvents = 1 << 7,  // the window filters its events (keys, mouse presses)
        Filled = 1 << 8,       // a label that paints its own background
        Etched = 1 << 9,       // a line with a white highlight one pixel below
        HandCursor = 1 << 10,  // the pointing hand over it
        StepsCursor = 1 << 11, // the steps-per-RUN cursor over it
        FitNumber = 1 << 12,   // a text area whose number is always shown whole (the step counter)
    };

    struct Range {
        int minimum = 0;
        int maximum = 0;
        int smallChange = 1;
        int largeChange = 1;
    };

    QString name;                    // objectName, "Text1(16)" for a member of an array
    Kind kind = Kind::Label;
    QString parent;                  // the frame or panel it sits in; empty: the window
    TwipsRect place;                 // left, top, width, height in twips of its parent
    QString caption;                 // caption or initial text, when fixed
    QString toolTip;
    QString accessibleName;          // when it differs from the caption
    std::optional<Colour> back;      // background colour
    std::optional<Colour> fore;      // text colour (a line's colour)
    bool bold = false;               // the designed font in bold
    Qt::Alignment alignment = {};
    unsigned flags = 0;
    int tabIndex = -1;               // its place in the Tab order; -1: Tab never stops on it

    ShapeControl::Kind shape = ShapeControl::Kind::Rectangle;
    std::optional<Colour> border;    // a shape's border
    ImageControl::Painter paint;     // an image's picture
    Range range;                     // a scroll bar's values

    // What it shows of the model and what it forwards to.
    QString *text = nullptr;         // a box's text, or a caption the program changes
    int *value = nullptr;            // a scroll bar's value, a check box's state
    const Colour *fill = nullptr;    // a shape's fill, a label's background
    void (Form1::*click)() = nullptr;               // button or image click
    std::function<void(Form1 &, int)> change;       // scroll bar or check box change
    // The user's action it stands for: the window enables it (a box: lets
    // it be typed into) only while the core allows the action. None: always.
    std::optional<Action> action;
    QKeySequence shortcut;           // a key anywhere in the window that clicks it (an image, LOAD, SAVE)
};

// Every control of the main window `Form1`, bound to form's fields.
std::vector<ControlSpec> form1Controls(Form1 &form);

} // namespace zelvo
