// The auxiliary windows' widgets: the manual, the author window and the splash tag.
#include "auxwindows.h"
#include "appsetup.h"

#include "twips.h"
#include "windows/manual.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace zelvo {

namespace {

QFont sansSerif(double points, bool bold)
{
    QFont font;
    font.setFamilies(designedFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A transparent label in the highlight-text colour. Its type is drawn at
// the given size when the text fits the label, smaller otherwise, so the
// whole text always shows.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place,
                  double points)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    QFont font = sansSerif(points, true);
    // The text's width grows in step with the point size, so one measure
    // tells the size that fits (each size tried would load a font of its own).
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advance > place.width())
        font.setPointSizeF(std::max(6.0, std::floor(points * place.width() / advance * 2) / 2));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    label->setPalette(palette);
    return label;
}

constexpr Qt::WindowFlags toolWindow =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

QImage paintBackground(const AuxWindow &window, const QColor &base)
{
    QImage image(pixels(window.Width), pixels(window.Height), QImage::Format_RGB32);
    image.fill(base);
    QPainter painter(&image);
    for (const GradientBand &band : window.background)
        painter.fillRect(QRect(0, band.top, band.right, band.bottom - band.top), toQColor(band.colour));
    return image;
}

AuxWindowWidget::AuxWindowWidget(AuxWindow &model, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), baseColour_(palette().color(QPalette::Window)), model_(model)
{
    setFixedSize(pixels(model.Width), pixels(model.Height));
}

const QPixmap &AuxWindowWidget::backgroundPixmap() const
{
    if (model_.paintCount != paintedCount_) {
        background_ = QPixmap::fromImage(paintBackground(model_, baseColour_));
        paintedCount_ = model_.paintCount;
    }
    return background_;
}

void AuxWindowWidget::ensureContents()
{
    if (built_)
        return;
    built_ = true;
    buildContents();
}

void AuxWindowWidget::setVisible(bool visible)
{
    if (visible)
        ensureContents();
    QWidget::setVisible(visible);
}

void AuxWindowWidget::syncFromModel()
{
    // A new painting shows at the next paint; a hidden window draws its
    // bands only once it is shown.
    if (model_.paintCount != paintedCount_ && isVisible())
        update();

    const bool newShow = model_.showCount != shownCount_;
    shownCount_ = model_.showCount;
    const QPoint place(pixels(model_.Left), pixels(model_.Top));
    if (place != placed_ || newShow) {
        move(place);
        placed_ = place;
    }

    if (model_.visible) {
        if (!isVisible() || newShow) {
            show();
            if (newShow) {
                raise();
                if (!testAttribute(Qt::WA_ShowWithoutActivating))
                    activateWindow();
            }
        }
    } else if (isVisible()) {
        hide();
    }
}

void AuxWindowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap &background = backgroundPixmap();
    if (background.isNull())
        painter.fillRect(rect(), baseColour_);
    else
        painter.drawPixmap(0, 0, background);
}

void AuxWindowWidget::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window, as its close button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AuxWindowWidget::closeEvent(QCloseEvent *event)
{
    model_.visible = false;
    event->accept();
}

ManualWindow::ManualWindow(AuxWindow &model, Contents contents) : AuxWindowWidget(model, toolWindow)
{
    setObjectName(QStringLiteral("form2"));
    setWindowTitle(QStringLiteral("Manuale"));
    if (contents == Contents::Now)
        ensureContents();
}

void ManualWindow::buildContents()
{
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(240, 120, 7455, 7335));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QTextEdit::WidgetWidth);
    Text1->setFont(sansSerif(8.25, true));

    // Cyan type on the menu-text colour.
    QPalette palette = Text1->palette();
    const QColor menuText = QApplication::palette("QMenu").color(QPalette::WindowText);
    palette.setColor(QPalette::Base, menuText);
    palette.setColor(QPalette::Text, QColor(0, 255, 255));
    Text1->setPalette(palette);

    QString text = manualText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(text);
    QTextCursor cursor(Text1->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    Text1->moveCursor(QTextCursor::Start);
}

AuthorWindow::AuthorWindow(AuxWindow &model, Contents contents) : AuxWindowWidget(model, toolWindow)
{
    setObjectName(QStringLiteral("Autore"));
    setWindowTitle(QStringLiteral("Autore"));
    baseColour_ = palette().color(QPalette::Light);
    if (contents == Contents::Now)
        ensureContents();
}

void AuthorWindow::buildContents()
{
    Label1 = makeLabel(this, QStringLiteral("Label1"), makerName, twipsRect(120, 120, 3015, 1215), 24);
    Label2 = makeLabel(this, QStringLiteral("Label2"), contactAddress(), twipsRect(600, 1320, 2055, 255), 9.75);
}

SplashTag::SplashTag(AuxWindow &model)
    : AuxWindowWidget(model, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    Label1 = makeLabel(this, QStringLiteral("Label1"), makerName, twipsRect(120, 120, 975, 495), 24);
}

} // namespace zelvo
