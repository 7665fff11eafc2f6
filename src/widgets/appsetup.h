// The application's look and language: the designed font and Qt's Italian translation.
#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>

class QWidget;

namespace zelvo {

// The font of the window's controls: "MS Sans Serif" 8.25 points or the
// nearest plain sans-serif font, bold or not. The program's dialogs use it
// too.
QFont designedFont(bool bold);

// "MS Sans Serif" and the fonts that stand in for it, best first: every
// text the program sets in it, at any size, takes the same one.
QStringList designedFamilies();

// The whole program speaks Italian, so Qt's own words (the buttons of the
// message and input boxes, the file dialog, the boxes' context menus) do
// too: Qt's Italian translation is loaded once for the application,
// whatever the system's language. Without it installed they stay in
// English. Needs the application object; a second call does nothing.
void installQtTranslation();

// Numbers, dates and sizes are written the Italian way (the status strip's
// date, the file dialog's sizes and dates), whatever the system's locale
// (often C or C.UTF-8 on servers and in containers), unless the user's own
// is Italian already. Must run before the application object, which reads
// the locale once.
void useItalianFormats();

// Qt's image format plugins (GIF, ICO, JPEG, SVG with Qt SVG, ...) wait
// until the main window has been painted. Reading any image has Qt load
// every image format plugin to ask whether it reads that format, PNG
// included, which Qt reads itself without a plugin; the style reads PNG
// images while the window is built and first painted (the frames' border,
// the menu bar's overflow arrow), and no plugin is needed for them. Make
// one after the application object and before the window, and watch() the
// window: until the window's first paint Qt's plugin folders are set
// aside, then given back as they were, so that any image read later finds
// its plugin as before. The style is made first, from the folders as they
// are; the plugins made with the application (the platform's) are loaded
// already.
class PluginsAfterFirstPaint : public QObject {
public:
    PluginsAfterFirstPaint();
    ~PluginsAfterFirstPaint() override;

    void watch(QWidget *window);
    bool setAside() const { return setAside_; }
    // Gives the folders back now: before anything that may read an image
    // of another kind (a message box's icon from the icon theme).
    void giveBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    QStringList folders_;
    bool setAside_ = false;
    bool painted_ = false;
};

} // namespace zelvo
