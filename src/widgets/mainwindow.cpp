#include "mainwindow.h"

#include "app/failure.h"
#include "machine/scratchfolder.h"
#include "artwork.h"
#include "auxwindows.h"
#include "controls.h"
#include "form1controls.h"
#include "picturerenderer.h"
#include "twips.h"
#include "status/statusstrip.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTranslator>

#include <algorithm>
#include <utility>

namespace zelvo {

namespace {

// The window's area below the menu bar, in twips.
constexpr int clientWidth = 9240;
constexpr int clientHeight = 7410;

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

// The whole program speaks Italian, so Qt's own words (the buttons of the
// message and input boxes, the file dialog, the boxes' context menus) do
// too: Qt's Italian translation is loaded once for the application,
// whatever the system's language. Without it installed they stay in
// English.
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

// Lines, shapes, images and labels are drawn on their parent's surface;
// every other control is a window of its own that covers them.
bool isDecoration(ControlSpec::Kind kind)
{
    using Kind = ControlSpec::Kind;
    return kind == Kind::Line || kind == Kind::Shape || kind == Kind::Image || kind == Kind::Label;
}

// The part of its parent that a control covers: all of its place, the
// gaps that its look leaves included (a scroll bar's track, a box's rounded
// corner, a frame's inside). Above a frame's line, where only its caption
// stands, it covers nothing, so the status strip, whose boxes reach one
// pixel into the frames' top edge, shows whole.
QRect coverOf(const QWidget *control)
{
    QRect cover = control->geometry();
    if (qobject_cast<const QGroupBox *>(control))
        cover.setTop(cover.top() + control->fontMetrics().height() / 2);
    return cover;
}

// Lays the decorations beneath the other controls of their parent: a
// decoration shows only where no such control stands, even one whose look
// leaves a gap through which it would show. The connector lines, drawn on
// the window's own surface, already lie beneath every control and end
// where the controls begin.
void layDecorationsBeneath(const std::vector<QWidget *> &decorations, const std::vector<QWidget *> &windows)
{
    // Raised in row order, the controls keep their own stacking.
    for (QWidget *window : windows)
        window->raise();
    for (QWidget *decoration : decorations) {
        const QRegion whole(decoration->rect());
        QRegion shown = whole;
        for (const QWidget *window : windows) {
            if (window->parentWidget() == decoration->parentWidget() && !window->isHidden())
                shown -= coverOf(window).translated(-decoration->pos());
        }
        if (shown.isEmpty())
            decoration->hide();   // wholly covered, as the first "Estrai" under its panel
        else if (shown != whole)
            decoration->setMask(shown);
    }
}

// The window's surroundings: RUN and CALCOLA write the scratch file "stati"
// into a folder of this window alone, never into the current folder, which
// may be one the user cannot write or hold a file of that name. Should no
// such folder be made (no temporary folder to write in), the current folder
// is the last resort.
Environment windowEnvironment(const ScratchFolder &scratch)
{
    Environment environment = Environment::system();
    if (scratch.isValid())
        environment.scratchFolder = scratch.path();
    else
        qWarning("Zelvo Pro: impossibile creare la cartella di lavoro %s: %s", qPrintable(scratch.wanted()),
                 qPrintable(scratch.error()));
    return environment;
}

void setColours(QWidget *widget, Colour back, Colour fore)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, toQColor(back));
        palette.setColor(group, QPalette::Text, toQColor(fore));
    }
    widget->setPalette(palette);
}

} // namespace

// "MS Sans Serif" 8.25 points, the size the layout was made for (11 pixels
// at 96 dots per inch), or the nearest plain sans-serif font there is. A
// wider font than the one the layout was made for (DejaVu Sans, the usual
// fallback) is taken a pixel or two smaller, so that the captions fit their
// controls as they do in the designed font.
QFont designedFont(bool bold)
{
    const auto designed = [] {
        QFont font;
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                          QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed")});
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

template <typename Handler>
void MainWindow::forward(Handler &&handler)
{
    if (ui_.quitRequested())
        return;
    try {
        handler();
    } catch (const Failure &failure) {
        qWarning("Zelvo Pro: errore non gestito: %s", failure.what());
    }
    syncFromModel();
    if (form_.runToEnd.active && !runTimer_.isActive()) {
        runShown_.start();
        runTimer_.start();
    }
}

// A run to the end goes on in slices of a few milliseconds; between two the
// window handles its events, and about ten times a second it shows where
// the machine is.
void MainWindow::runSlice()
{
    if (slicing_)
        return;   // a press's error box is open in the slice under way
    if (ui_.quitRequested()) {
        runTimer_.stop();
        return;
    }
    constexpr qint64 sliceNanoseconds = 10'000'000;
    bool goesOn = false;
    slicing_ = true;
    try {
        goesOn = form_.runToEndSlice(sliceNanoseconds);
    } catch (const Failure &failure) {
        qWarning("Zelvo Pro: errore non gestito: %s", failure.what());
    }
    slicing_ = false;
    if (!goesOn) {
        runTimer_.stop();
        syncFromModel();
    } else if (runShown_.elapsed() >= 100) {
        syncFromModel();
        runShown_.restart();
    }
}

void MainWindow::openMachine(const QString &path)
{
    // The dialog gives LOAD a full path, and the name box shows its end.
    form_.openMachine(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    syncFromModel();
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui_(this), scratch_(std::make_unique<ScratchFolder>()),
      form_(ui_, windowEnvironment(*scratch_))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Macchina di Turing - Zelvo Pro."));
    setWindowIcon(artwork::appIcon());
    // Fixed single border with a title only: no minimise, maximise or close
    // button. A close that the window manager still offers asks first, as
    // EXIT does.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(designedFont(false));
    boldFont_ = designedFont(true);
    installQtTranslation();

    buildMenus();
    auto *client = new FormSurface;
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixels(clientWidth), pixels(clientHeight));
    setCentralWidget(client);
    buildControls(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();

    ui_.setBeforeYield([this] { syncFromModel(); });
    ui_.setLastFileName([this] { return form_.dlgFileName; });

    // The auxiliary windows exist before start-up shows the splash tag; the
    // manual and the author window make their controls when first shown.
    form3_ = std::make_unique<SplashTag>(form_.Form3);
    form2_ = std::make_unique<ManualWindow>(form_.form2, AuxWindowWidget::Contents::OnFirstShow);
    autore_ = std::make_unique<AuthorWindow>(form_.Autore, AuxWindowWidget::Contents::OnFirstShow);

    // Start-up: the model centres the window on the screen it is given.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 2 * width(), 2 * height());
    form_.screenWidth = twips(area.width());
    form_.screenHeight = twips(area.height());
    form_.Width = twips(width());
    form_.Height = twips(height());
    forward([this] { form_.Form_Load(); });
    move(area.x() + pixels(form_.Left), area.y() + pixels(form_.Top));
    // The splash tag hangs on the window from the start, not only from the
    // first tick on.
    hangSplashTag(form_);
    syncFromModel();

    runTimer_.setParent(this);
    runTimer_.setObjectName(QStringLiteral("runToEnd"));
    runTimer_.setInterval(0);
    connect(&runTimer_, &QTimer::timeout, this, &MainWindow::runSlice);
    // Esc stops a run to the end, as its menu item does.
    auto *stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(stopKey, &QShortcut::activated, this, [this] {
        if (form_.runToEnd.active)
            forward([this] { form_.stopRunToEnd(); });
    });

    timer1_.setParent(this);
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, [this] { forward([this] { form_.Timer1_Timer(); }); });
    timer1_.start();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setNativeMenuBar(false);
    QHash<QString, QMenu *> menus;
    for (const MenuSpec &item : form1Menus(form_)) {
        if (!item.click) {
            QMenu *menu = bar->addMenu(item.caption);
            menu->setObjectName(item.name);
            menus.insert(item.name, menu);
            continue;
        }
        QMenu *menu = menus.value(item.menu);
        QAction *action = menu ? menu->addAction(item.caption) : bar->addAction(item.caption);
        action->setObjectName(item.name);
        if (!item.shortcut.isEmpty())
            action->setShortcut(item.shortcut);
        if (item.text || item.enabled)
            menuItems_.push_back({action, item.text, item.enabled});
        const auto click = item.click;
        connect(action, &QAction::triggered, this, [this, click] { forward([this, click] { (form_.*click)(); }); });
    }

    // F10 opens the first menu with its first item chosen, as a mnemonic
    // does; the arrow keys go on from there.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, bar, [bar] {
        const QList<QAction *> menus = bar->actions();
        if (menus.isEmpty())
            return;
        bar->setActiveAction(menus.constFirst());
        if (QMenu *menu = menus.constFirst()->menu(); menu && !menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().constFirst());
    });
}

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

QWidget *MainWindow::buildControl(const ControlSpec &spec, QWidget *parent)
{
    using Kind = ControlSpec::Kind;
    const auto has = [&spec](unsigned flag) { return (spec.flags & flag) != 0; };
    QWidget *widget = nullptr;
    switch (spec.kind) {
    case Kind::Line:
        return nullptr;
    case Kind::Shape: {
        auto *shape = new ShapeControl(spec.shape, spec.fill ? *spec.fill : spec.back.value_or(Colour{}), parent);
        if (spec.border)
            shape->setBorder(*spec.border);
        widget = shape;
        break;
    }
    case Kind::Image: {
        auto *image = new ImageControl(spec.paint, parent);
        if (spec.click) {
            const auto click = spec.click;
            connect(image, &ImageControl::clicked, this,
                    [this, click] { forward([this, click] { (form_.*click)(); }); });
        }
        widget = image;
        break;
    }
    case Kind::Label: {
        auto *label = new QLabel(spec.text ? *spec.text : spec.caption, parent);
        label->setTextFormat(Qt::PlainText);
        if (spec.alignment)
            label->setAlignment(spec.alignment);
        if (has(ControlSpec::Sunken))
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (has(ControlSpec::WordWrap))
            label->setWordWrap(true);
        if (has(ControlSpec::Filled))
            label->setAutoFillBackground(true);
        if (spec.fill) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, toQColor(*spec.fill));
            label->setPalette(palette);
        }
        if (spec.text)
            bindCaption(label, spec.text);
        widget = label;
        break;
    }
    case Kind::Panel: {
        auto *panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        panel->setAutoFillBackground(true);
        widget = panel;
        break;
    }
    case Kind::Frame:
        widget = new QGroupBox(spec.caption, parent);
        break;
    case Kind::Picture:
        picture1_ = new PictureView(form_.Picture1, parent);
        widget = picture1_;
        break;
    case Kind::TextBox: {
        auto *edit = new QLineEdit(parent);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setReadOnly(has(ControlSpec::ReadOnly));
        if (spec.alignment)
            edit->setAlignment(spec.alignment);
        if (has(ControlSpec::OneCharacter))
            edit->setMaxLength(1);
        widget = edit;
        break;
    }
    case Kind::TextArea: {
        auto *edit = new QPlainTextEdit(parent);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(has(ControlSpec::ScrollBars) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
        // Tab moves on to the next control, even in the rule table: a tab
        // there would be invisible and stop a rule matching. A tab pasted
        // in stays a character.
        edit->setTabChangesFocus(true);
        edit->setReadOnly(has(ControlSpec::ReadOnly));
        if (spec.alignment) {
            edit->document()->setDocumentMargin(1);
            QTextOption option = edit->document()->defaultTextOption();
            option.setAlignment(spec.alignment);
            edit->document()->setDefaultTextOption(option);
        }
        widget = edit;
        break;
    }
    case Kind::Button: {
        auto *button = new QPushButton(spec.text ? *spec.text : spec.caption, parent);
        button->setAutoDefault(false);
        const auto click = spec.click;
        connect(button, &QPushButton::clicked, this, [this, click] { forward([this, click] { (form_.*click)(); }); });
        if (spec.text)
            bindCaption(button, spec.text);
        widget = button;
        break;
    }
    case Kind::CheckBox: {
        auto *check = new QCheckBox(parent);
        check->setChecked(*spec.value != 0);
        const auto change = spec.change;
        connect(check, &QCheckBox::toggled, this, [this, change](bool on) {
            if (!syncing_)
                forward([this, change, on] { change(form_, on ? 1 : 0); });
        });
        widget = check;
        break;
    }
    case Kind::ScrollBar: {
        auto *bar = new QScrollBar(Qt::Horizontal, parent);
        bar->setRange(spec.range.minimum, spec.range.maximum);
        bar->setSingleStep(spec.range.smallChange);
        bar->setPageStep(spec.range.largeChange);
        bar->setValue(*spec.value);
        bar->setTracking(false);
        const auto change = spec.change;
        connect(bar, &QScrollBar::valueChanged, this, [this, change](int value) {
            if (!syncing_)
                forward([this, change, value] { change(form_, value); });
        });
        widget = bar;
        break;
    }
    }

    widget->setObjectName(spec.name);
    widget->setGeometry(toPixels(spec.place));
    if (spec.bold)
        widget->setFont(boldFont_);
    if (!spec.toolTip.isEmpty())
        widget->setToolTip(spec.toolTip);
    if (!spec.accessibleName.isEmpty())
        widget->setAccessibleName(spec.accessibleName);
    if (has(ControlSpec::Locked))
        widget->setEnabled(false);
    if (has(ControlSpec::Hidden))
        widget->hide();
    if (has(ControlSpec::HandCursor))
        widget->setCursor(Qt::PointingHandCursor);
    if (has(ControlSpec::StepsCursor))
        widget->setCursor(artwork::stepsCursor());
    if (has(ControlSpec::WatchEvents))
        widget->installEventFilter(this);
    if (spec.tabIndex >= 0 && widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(Qt::StrongFocus);   // the scroll bars: Tab and a click reach them
    if ((spec.kind == Kind::TextBox || spec.kind == Kind::TextArea) && spec.back && spec.fore)
        setColours(widget, *spec.back, *spec.fore);
    if (spec.kind == Kind::TextBox && spec.text)
        bindText(static_cast<QLineEdit *>(widget), nullptr, spec.text, has(ControlSpec::OneCharacter));
    else if (spec.kind == Kind::TextArea && spec.text)
        bindText(nullptr, static_cast<QPlainTextEdit *>(widget), spec.text, false);
    return widget;
}

void MainWindow::buildControls(QWidget *client)
{
    QHash<QString, QWidget *> built;
    QList<FormSurface::Line> lines;
    std::vector<QWidget *> decorations;              // shapes, images and labels, in row order
    std::vector<QWidget *> windows;                  // the controls that cover them, in row order
    std::vector<std::pair<int, QWidget *>> tabStops; // tab index, control
    for (const ControlSpec &spec : form1Controls(form_)) {
        if (spec.kind == ControlSpec::Kind::Line) {
            // Drawn on the window's own surface, under every control.
            const TwipsRect &p = spec.place;
            const QColor colour = toQColor(spec.fore.value_or(colours::black));
            lines.append({QLineF(p.left, p.top, p.width, p.height), colour});
            if (spec.flags & ControlSpec::Etched)
                lines.append({QLineF(p.left, p.top + 15, p.width, p.height + 15), Qt::white});
            continue;
        }
        QWidget *parent = spec.parent.isEmpty() ? client : built.value(spec.parent);
        Q_ASSERT(parent);
        QWidget *widget = buildControl(spec, parent);
        built.insert(spec.name, widget);
        (isDecoration(spec.kind) ? decorations : windows).push_back(widget);
        if (spec.tabIndex >= 0)
            tabStops.emplace_back(spec.tabIndex, widget);
        // Every control that Tab could stop on has its place in the order.
        Q_ASSERT(spec.tabIndex >= 0 || !(widget->focusPolicy() & Qt::TabFocus)
                 || (spec.flags & ControlSpec::Locked));
    }
    static_cast<FormSurface *>(client)->setLines(std::move(lines));
    layDecorationsBeneath(decorations, windows);
    std::stable_sort(tabStops.begin(), tabStops.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t k = 1; k < tabStops.size(); ++k)
        QWidget::setTabOrder(tabStops[k - 1].second, tabStops[k].second);

    const auto find = [&built]<typename T>(T *&to, const QString &name) {
        to = qobject_cast<T *>(built.value(name));
        Q_ASSERT(to);
    };
    for (const QString &name : form1RunLocked()) {
        Q_ASSERT(built.value(name));
        runLocked_.push_back(built.value(name));
    }
    find(text2_, QStringLiteral("Text2"));
    find(command1_, QStringLiteral("Command1"));
    find(cancella_, QStringLiteral("cancella"));
    find(hScroll1_, QStringLiteral("HScroll1"));
    find(hScroll2_, QStringLiteral("HScroll2"));
    find(check1_, QStringLiteral("Check1"));
    find(label7_, QStringLiteral("Label7"));
    for (std::size_t k = 0; k < text1_.size(); ++k)
        find(text1_[k], QStringLiteral("Text1(%1)").arg(k));
    for (std::size_t k = 0; k < text4_.size(); ++k)
        find(text4_[k], QStringLiteral("Text4(%1)").arg(k));
    for (std::size_t k = 0; k < shape3_.size(); ++k)
        shape3_[k] = static_cast<ShapeControl *>(built.value(QStringLiteral("Shape3(%1)").arg(k)));
    for (std::size_t k = 0; k < shape4_.size(); ++k)
        shape4_[k] = static_cast<ShapeControl *>(built.value(QStringLiteral("Shape4(%1)").arg(k)));
    text2Back_ = form_.Text2BackColor;
    text2Fore_ = form_.Text2ForeColor;
    label7Colour_ = form_.Label7;

    // The rule table, where the user begins, has the focus first.
    text2_->setFocus();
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
        setColours(text2_, text2Back_, text2Fore_);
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
    if (form_.runToEnd.active != runLockShown_) {
        runLockShown_ = form_.runToEnd.active;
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
        for (AuxWindowWidget *window : {static_cast<AuxWindowWidget *>(form3_.get()),
                                        static_cast<AuxWindowWidget *>(form2_.get()),
                                        static_cast<AuxWindowWidget *>(autore_.get())}) {
            if (window)
                window->syncFromModel();
        }
    }

    syncing_ = wasSyncing;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == command1_ && event->type() == QEvent::KeyPress) {
        // A focused button in a main window ignores Enter; RUN takes it,
        // auto-repeat included, so holding Enter runs press after press.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            forward([this] { form_.Command1_Click(); });
            return true;
        }
    } else if ((watched == hScroll1_ || watched == hScroll2_) && event->type() == QEvent::KeyPress) {
        // Qt's horizontal scroll bars take Left as a step up and Right as a
        // step down; here Right moves right, towards more steps.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            static_cast<QScrollBar *>(watched)->triggerAction(key->key() == Qt::Key_Right
                                                                  ? QAbstractSlider::SliderSingleStepAdd
                                                                  : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Any button pressed on a cell box feeds the length measure; the
        // box then takes the press as usual (caret, selection, menu).
        for (int k = 0; k < Form1::cellBoxes; ++k) {
            if (watched == text1_[std::size_t(k)]) {
                forward([this, k] { form_.Text1_MouseDown(k); });
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (ui_.quitRequested()) {
        event->accept();
        return;
    }
    // The same confirmation as EXIT; the window stays unless the user said OK.
    forward([this] { form_.Command2_Click(); });
    if (ui_.quitRequested())
        event->accept();
    else
        event->ignore();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The model knows where the window stands (the splash tag follows it).
    form_.Left = twips(x());
    form_.Top = twips(y());
}

} // namespace zelvo
