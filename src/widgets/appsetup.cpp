// The application's look and language: the designed font and Qt's Italian translation.
#include "appsetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <algorithm>

namespace zelvo {

// "MS Sans Serif" 8.25 points, the size the layout was made for (11 pixels
// at 96 dots per inch), or the nearest plain sans-serif font there is. A
// wider font than the one the layout was made for (DejaVu Sans, the usual
// fallback) is taken a pixel or two smaller, so that the captions fit their
// controls as they do in the designed font.
QStringList designedFamilies()
{
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed")};
}

QFont designedFont(bool bold)
{
    const auto designed = [] {
        QFont font;
        font.setFamilies(designedFamilies());
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(11);
        return font;
    };
    static const int pixelSize = [&designed] {
        // In the designed font the rule table's column header just fills
        // its 113-pixel label, and "Attuale" the 33-pixel state caption.
        // Widths grow with the pixel size, so one measure tells the size.
        const QFontMetricsF metrics(designed());
        const double header = metrics.horizontalAdvance(QStringLiteral("S1,legge,scrive,va,S2")) / 113.0;
        const double caption = metrics.horizontalAdvance(QStringLiteral("Attuale")) / 33.0;
        const double excess = std::max(header, caption);
        return excess <= 1.0 ? 11 : std::clamp(int(11.0 / excess), 9, 11);
    }();
    QFont font = designed();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

namespace {

// What the C library and Qt take for one category of the locale: LC_ALL,
// else the category's own variable, else LANG.
QByteArray localeOf(const char *category)
{
    for (const char *name : {"LC_ALL", category, "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value;
    }
    return QByteArrayLiteral("C");
}

bool isItalian(const QByteArray &locale)
{
    return QLocale(QString::fromLatin1(locale)).language() == QLocale::Italian;
}

} // namespace

void useItalianFormats()
{
    if (isItalian(localeOf("LC_NUMERIC")) && isItalian(localeOf("LC_TIME")))
        return;
    // LC_ALL would override the categories set below: the others keep its
    // value in their own variables.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char *name : {"LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY"})
            qputenv(name, all);
        qunsetenv("LC_ALL");
    }
    const QByteArray italian = QByteArrayLiteral("it_IT.UTF-8");
    qputenv("LC_NUMERIC", italian);
    qputenv("LC_TIME", italian);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void installQtTranslation()
{
    QCoreApplication *application = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_it");
    if (!application || application->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *translator = new QTranslator(application);
    translator->setObjectName(name);
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

PluginsAfterFirstPaint::PluginsAfterFirstPaint()
{
    if (!QCoreApplication::instance())
        return;
    QApplication::style();
    folders_ = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    setAside_ = true;
}

PluginsAfterFirstPaint::~PluginsAfterFirstPaint()
{
    giveBack();
}

void PluginsAfterFirstPaint::watch(QWidget *window)
{
    window->installEventFilter(this);
}

bool PluginsAfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // Given back once the paint under way is done.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { giveBack(); });
    }
    return false;
}

void PluginsAfterFirstPaint::giveBack()
{
    if (!setAside_)
        return;
    setAside_ = false;
    QCoreApplication::setLibraryPaths(folders_);
}

} // namespace zelvo
