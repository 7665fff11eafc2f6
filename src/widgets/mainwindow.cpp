#include "mainwindow.h"

#include "app/failure.h"
#include "artwork.h"
#include "auxwindows.h"
#include "connectionprobe.h"
#include "controls.h"
#include "picturerenderer.h"
#include "status/statusstrip.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace zelvo {

namespace {

// The window's area below the menu bar, in twips.
constexpr int clientWidth = 9240;
constexpr int clientHeight = 7410;

int px(int twips)
{
    return qRound(twips / twipsPerPixel);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QColor toQColor(Colour c)
{
    return QColor(c.red, c.green, c.blue);
}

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

void setColours(QWidget *widget, Colour back, Colour fore)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, toQColor(back));
        palette.setColor(group, QPalette::Text, toQColor(fore));
    }
    widget->setPalette(palette);
}

QString arrayName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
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
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui_(this), form_(ui_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Macchina di Turing - Zelvo Pro."));
    setWindowIcon(artwork::appIcon());
    // Fixed single border with a title only: no minimise, maximise or close
    // button. A close that the window manager still offers asks first, as
    // EXIT does.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(designedFont(false));

    buildMenus();
    auto *client = new FormSurface;
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(px(clientWidth), px(clientHeight));
    setCentralWidget(client);
    buildControls(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();

    ui_.setBeforeYield([this] { syncFromModel(); });

    // The auxiliary windows exist before start-up shows the splash tag, and
    // the status strip asks the system whether a dial-up link is up.
    form3_ = std::make_unique<SplashTag>(form_.Form3);
    form2_ = std::make_unique<ManualWindow>(form_.form2);
    autore_ = std::make_unique<AuthorWindow>(form_.Autore);
    form_.environment().connectionProbe = [] { return platform::connectionProbe(); };

    // Start-up: the model centres the window on the screen it is given.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 2 * width(), 2 * height());
    form_.screenWidth = qRound(area.width() * twipsPerPixel);
    form_.screenHeight = qRound(area.height() * twipsPerPixel);
    form_.Width = qRound(width() * twipsPerPixel);
    form_.Height = qRound(height() * twipsPerPixel);
    forward([this] { form_.Form_Load(); });
    move(area.x() + px(form_.Left), area.y() + px(form_.Top));
    // The splash tag hangs on the window from the start, not only from the
    // first tick on.
    hangSplashTag(form_);
    syncFromModel();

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
    QMenu *support = bar->addMenu(QStringLiteral("Supporto"));
    support->setObjectName(QStringLiteral("Manuale"));
    QAction *manual = support->addAction(QStringLiteral("MANUALE"));
    manual->setObjectName(QStringLiteral("Man"));
    manual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(manual, &QAction::triggered, this, [this] { forward([this] { form_.Man_Click(); }); });
    QAction *author = support->addAction(QStringLiteral("AUTORE"));
    author->setObjectName(QStringLiteral("AUT"));
    connect(author, &QAction::triggered, this, [this] { forward([this] { form_.AUT_Click(); }); });
    QAction *end = bar->addAction(QStringLiteral("Fine"));
    end->setObjectName(QStringLiteral("final"));
    connect(end, &QAction::triggered, this, [this] { forward([this] { form_.final_Click(); }); });
}

QLineEdit *MainWindow::addLineEdit(QWidget *parent, const QString &name, int left, int top, int width,
                                   int height)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(twipsRect(left, top, width, height));
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

QPlainTextEdit *MainWindow::addTextArea(QWidget *parent, const QString &name, int left, int top, int width,
                                        int height)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(twipsRect(left, top, width, height));
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setTabChangesFocus(true);
    return edit;
}

QPushButton *MainWindow::addButton(QWidget *parent, const QString &name, const QString &caption, int left,
                                   int top, int width, int height)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, top, width, height));
    button->setAutoDefault(false);
    return button;
}

QLabel *MainWindow::addLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                             int width, int height)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(twipsRect(left, top, width, height));
    label->setTextFormat(Qt::PlainText);
    return label;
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

void MainWindow::buildControls(QWidget *client)
{
    const QFont bold = designedFont(true);
    const Colour scrollBarGrey{200, 200, 200};

    // ---- Decoration drawn on the window itself, under every control --------
    auto *surface = static_cast<FormSurface *>(client);
    const QColor ink(0, 0, 0);
    surface->setLines({
        {QLineF(0, 0, clientWidth, 0), QColor(128, 128, 128)},           // Line1: rule under the menu bar
        {QLineF(0, 15, clientWidth, 15), QColor(255, 255, 255)},
        {QLineF(247, 7005, 247, 7080), ink},                             // Line2: first cell to left edge
        {QLineF(7927, 7005, 7927, 7080), ink},                           // Line3: last cell to right edge
        {QLineF(2407, 1605, 2407, 1680), ink},                           // Line4: state box to its caption
        {QLineF(2055, 1462, 2160, 1462), ink},                           // Line5: rule table to state box
        {QLineF(2655, 1462, 2760, 1462), ink},                           // Line6: state box to diagram
        {QLineF(4687, 6645, 4687, 6720), ink},                           // Line7: head position to tape
        {QLineF(5655, 6502, 5700, 6502), ink},                           // Line8: step counter to its lamp
    });

    auto *shape2 = new ShapeControl(ShapeControl::Kind::Rectangle, Colour{192, 192, 192}, client);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(twipsRect(1860, 5880, 795, 1815));
    const QRect shape1Places[] = {twipsRect(3390, 6255, 435, 75), twipsRect(4335, 6255, 690, 75)};
    for (int k = 0; k < 2; ++k) {
        auto *bar = new ShapeControl(ShapeControl::Kind::RoundedRectangle, Colour{64, 64, 64}, client);
        bar->setObjectName(arrayName("Shape1", k));
        bar->setGeometry(shape1Places[k]);
    }
    const QRect shape3Places[] = {twipsRect(3585, 6390, 195, 195), twipsRect(5685, 6420, 150, 150)};
    for (int k = 0; k < 2; ++k) {
        shape3_[std::size_t(k)] = new ShapeControl(ShapeControl::Kind::Circle, form_.Shape3[std::size_t(k)], client);
        shape3_[std::size_t(k)]->setObjectName(arrayName("Shape3", k));
        shape3_[std::size_t(k)]->setGeometry(shape3Places[k]);
        shape3_[std::size_t(k)]->setBorder(Colour{0, 0, 0});
    }

    // Label3 lies under the panel Picture4, whose own "Estrai" (Label9)
    // captions the check box.
    auto *label3 = addLabel(client, QStringLiteral("Label3"), QStringLiteral("Estrai"), 8400, 6360, 615, 255);
    label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // ---- Status strip ----------------------------------------------------------
    auto *text9 = addLineEdit(client, QStringLiteral("Text9"), 135, 90, 1815, 285);
    text9->setReadOnly(true);
    text9->setAlignment(Qt::AlignCenter);
    text9->setAccessibleName(QStringLiteral("Nome del computer"));
    setColours(text9, colours::darkRed, colours::yellow);
    bindText(text9, nullptr, &form_.Text9, false);

    struct StatusLabel {
        const char *name;
        QString *model;
        int left, width;
    };
    const StatusLabel status[] = {{"Label4", &form_.Label4, 2055, 1020},
                                  {"Label5", &form_.Label5, 3135, 1020},
                                  {"Label6", &form_.Label6, 4215, 1140}};
    for (const StatusLabel &s : status) {
        QLabel *label = addLabel(client, QLatin1String(s.name), *s.model, s.left, 90, s.width, 285);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        bindCaption(label, s.model);
    }
    label7_ = addLabel(client, QStringLiteral("Label7"), QString(), 5415, 90, 255, 255);
    label7_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label7_->setAutoFillBackground(true);
    label7_->setAccessibleName(QStringLiteral("Spia della connessione"));
    label7Colour_ = form_.Label7;
    {
        QPalette palette = label7_->palette();
        palette.setColor(QPalette::Window, toQColor(label7Colour_));
        label7_->setPalette(palette);
    }
    QLabel *label8 = addLabel(client, QStringLiteral("Label8"), form_.Label8, 5715, 120, 1215, 255);
    bindCaption(label8, &form_.Label8);

    auto *picture3 = new QFrame(client);
    picture3->setObjectName(QStringLiteral("Picture3"));
    picture3->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture3->setAutoFillBackground(true);
    picture3->setGeometry(twipsRect(6960, 120, 2175, 255));

    // ---- Rule table --------------------------------------------------------------
    auto *frame1 = new QGroupBox(QStringLiteral("Stati"), client);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(twipsRect(120, 360, 1935, 6015));
    addLabel(frame1, QStringLiteral("Label1"), QStringLiteral("S1,legge,scrive,va,S2"), 120, 240, 1695, 255);
    text2_ = addTextArea(frame1, QStringLiteral("Text2"), 240, 480, 1575, 4815);
    text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text2_->setTabChangesFocus(false);
    text2_->setAccessibleName(QStringLiteral("Tabella degli stati: S1,legge,scrive,va,S2"));
    text2Back_ = form_.Text2BackColor;
    text2Fore_ = form_.Text2ForeColor;
    setColours(text2_, text2Back_, text2Fore_);
    bindText(nullptr, text2_, &form_.Text2, false);

    auto *text3 = addLineEdit(frame1, QStringLiteral("Text3"), 120, 5280, 1695, 285);
    text3->setReadOnly(true);
    text3->setToolTip(QStringLiteral("Nome del file relativo agli stati "));
    text3->setAccessibleName(QStringLiteral("Nome del file relativo agli stati"));
    setColours(text3, colours::white, colours::darkRed);
    bindText(text3, nullptr, &form_.Text3, false);

    QPushButton *load = addButton(frame1, QStringLiteral("Command4"), QStringLiteral("LOAD"), 120, 5640, 855, 255);
    load->setToolTip(QStringLiteral("Carica il file con le regole"));
    connect(load, &QPushButton::clicked, this, [this] { forward([this] { form_.Command4_Click(); }); });
    QPushButton *save = addButton(frame1, QStringLiteral("Command5"), QStringLiteral("SAVE"), 960, 5640, 855, 255);
    save->setToolTip(QStringLiteral("Salva il file con le regole"));
    connect(save, &QPushButton::clicked, this, [this] { forward([this] { form_.Command5_Click(); }); });

    for (int k = 0; k < Form1::chaserSquares; ++k) {
        auto *square = new ShapeControl(ShapeControl::Kind::Rectangle, form_.Shape4[std::size_t(k)], frame1);
        square->setObjectName(arrayName("Shape4", k));
        square->setGeometry(twipsRect(60, 615 + 120 * k, 135, 135));
        square->setBorder(colours::white);
        shape4_[std::size_t(k)] = square;
    }

    // ---- Current state -------------------------------------------------------------
    auto *text6 = addTextArea(client, QStringLiteral("Text6"), 2160, 1320, 495, 285);
    text6->document()->setDocumentMargin(1);
    {
        QTextOption option = text6->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        text6->document()->setDefaultTextOption(option);
    }
    text6->setAccessibleName(QStringLiteral("Stato Attuale"));
    bindText(nullptr, text6, &form_.Text6, false);
    QLabel *label2 = addLabel(client, QStringLiteral("Label2"), QStringLiteral("Stato Attuale"), 2160, 1680, 495, 495);
    label2->setWordWrap(true);
    label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Decorative pictures between the rule table and the diagram.
    struct Decoration {
        const char *name;
        void (*paint)(QPainter &, const QRectF &);
        int top;
    };
    const Decoration decorations[] = {{"Image4", artwork::paintReel, 2520},
                                      {"Image8", artwork::paintStates, 3480},
                                      {"Image9", artwork::paintGear, 4440}};
    for (const Decoration &d : decorations) {
        auto *image = new ImageControl(d.paint, client);
        image->setObjectName(QLatin1String(d.name));
        image->setGeometry(twipsRect(2168, d.top, 480, 480));
    }

    // ---- State diagram ---------------------------------------------------------------
    auto *frame2 = new QGroupBox(QStringLiteral("Diagramma degli stati"), client);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(twipsRect(2760, 360, 5295, 5655));
    picture1_ = new PictureView(form_.Picture1, frame2);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(twipsRect(120, 240, 5055, 4935));
    picture1_->setAccessibleName(QStringLiteral("Diagramma degli stati"));
    hScroll1_ = new QScrollBar(Qt::Horizontal, frame2);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    hScroll1_->setGeometry(twipsRect(120, 5280, 3855, 255));
    hScroll1_->setRange(1, 100);
    hScroll1_->setSingleStep(1);
    hScroll1_->setPageStep(10);
    hScroll1_->setValue(form_.HScroll1);
    hScroll1_->setTracking(false);
    hScroll1_->setAccessibleName(QStringLiteral("Rotazione del diagramma"));
    hScroll1_->installEventFilter(this);
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_)
            forward([this, value] { form_.HScroll1 = value; });
    });
    QPushButton *calcola = addButton(frame2, QStringLiteral("Command6"), QStringLiteral("CALCOLA"), 4080, 5280, 1095, 255);
    connect(calcola, &QPushButton::clicked, this, [this] { forward([this] { form_.Command6_Click(); }); });

    // Hidden boxes: the start-up picture's holder, and the empty picture used to blank Picture1.
    auto *picture5 = new ImageControl(artwork::paintStartUp, client);
    picture5->setObjectName(QStringLiteral("Picture5"));
    picture5->setGeometry(twipsRect(2880, 600, 5055, 4935));
    picture5->hide();
    auto *picture6 = new QFrame(client);
    picture6->setObjectName(QStringLiteral("Picture6"));
    picture6->setGeometry(twipsRect(2880, 600, 5055, 4935));
    picture6->hide();

    // ---- Right-hand column ---------------------------------------------------------------
    auto *picture2 = new QFrame(client);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture2->setAutoFillBackground(true);
    picture2->setGeometry(twipsRect(8160, 480, 975, 4695));
    auto *picture4 = new QFrame(client);
    picture4->setObjectName(QStringLiteral("Picture4"));
    picture4->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture4->setAutoFillBackground(true);
    picture4->setGeometry(twipsRect(8160, 5280, 975, 1455));
    // Beside the check box, which sits at 120,1110 inside the panel.
    addLabel(picture4, QStringLiteral("Label9"), QStringLiteral("Estrai"), 405, 1110, 540, 255)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cancella_ = addButton(client, QStringLiteral("cancella"), QStringLiteral("DEL"), 8280, 5400, 735, 255);
    cancella_->setToolTip(QStringLiteral("Cancella nella tabella degli stati gli spazi spuri posti a fine riga"));
    connect(cancella_, &QPushButton::clicked, this, [this] { forward([this] { form_.cancella_Click(); }); });
    QPushButton *pippo = addButton(client, QStringLiteral("pippo"), form_.pippo, 8280, 5640, 735, 255);
    pippo->setToolTip(QStringLiteral("Verifica nella tabella degli stati la presenza di spazi spuri"));
    connect(pippo, &QPushButton::clicked, this, [this] { forward([this] { form_.pippo_Click(); }); });
    bindCaption(pippo, &form_.pippo);
    QPushButton *view = addButton(client, QStringLiteral("Command9"), QStringLiteral("VIEW"), 8280, 5880, 735, 255);
    view->setToolTip(QStringLiteral("Visualizza una sezione di nastro sul Diagramma degli stati"));
    connect(view, &QPushButton::clicked, this, [this] { forward([this] { form_.Command9_Click(); }); });
    QPushButton *edit = addButton(client, QStringLiteral("Command7"), QStringLiteral("EDIT"), 8280, 6120, 735, 255);
    edit->setToolTip(QStringLiteral("Editor: inserisce il nastro a destra della testina (compresa)"));
    connect(edit, &QPushButton::clicked, this, [this] { forward([this] { form_.Command7_Click(); }); });
    check1_ = new QCheckBox(client);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setGeometry(twipsRect(8280, 6390, 255, 255));
    check1_->setChecked(form_.Check1 != 0);
    check1_->setAccessibleName(QStringLiteral("Estrai"));
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_)
            forward([this, on] { form_.Check1 = on ? 1 : 0; });
    });
    QPushButton *erase = addButton(client, QStringLiteral("Command8"), QStringLiteral("ERASE"), 8160, 7080, 735, 255);
    erase->setToolTip(QStringLiteral("Cancella il nastro riempendolo con i caratteri sotto impostati"));
    connect(erase, &QPushButton::clicked, this, [this] { forward([this] { form_.Command8_Click(); }); });
    auto *text8 = addLineEdit(client, QStringLiteral("Text8"), 8910, 7050, 255, 285);
    text8->setAlignment(Qt::AlignCenter);
    text8->setAccessibleName(QStringLiteral("Carattere di riempimento del nastro"));
    bindText(text8, nullptr, &form_.Text8, true);

    // ---- Head, counter and machine controls ---------------------------------------------------
    auto *text5 = addLineEdit(client, QStringLiteral("Text5"), 120, 6360, 1935, 285);
    text5->setToolTip(QStringLiteral("Barra delle informazioni e degli errori"));
    text5->setAccessibleName(QStringLiteral("Barra delle informazioni e degli errori"));
    setColours(text5, scrollBarGrey, colours::black);
    bindText(text5, nullptr, &form_.Text5, false);

    QPushButton *reset = addButton(client, QStringLiteral("Command3"), QStringLiteral("RESET"), 2160, 6360, 1215, 255);
    connect(reset, &QPushButton::clicked, this, [this] { forward([this] { form_.Command3_Click(); }); });

    auto *image3 = new ImageControl(artwork::paintHead, client);
    image3->setObjectName(QStringLiteral("Image3"));
    image3->setGeometry(twipsRect(3840, 6240, 480, 480));
    image3->setToolTip(QStringLiteral("Testina di lettura/scrittura della macchina"));
    image3->setAccessibleName(image3->toolTip());

    const int edgeLeft[] = {120, 4320, 7320};
    const int edgeTop[] = {7080, 6360, 7080};
    const char *edgeNames[] = {"Bordo sinistro della finestra sul nastro", "Posizione attuale della testina",
                               "Bordo destro della finestra sul nastro"};
    for (int k = 0; k < 3; ++k) {
        QLineEdit *box = addLineEdit(client, arrayName("Text4", k), edgeLeft[k], edgeTop[k], 735, 285);
        box->setEnabled(false);
        box->setFont(bold);
        box->setAlignment(Qt::AlignCenter);
        box->setAccessibleName(QLatin1String(edgeNames[k]));
        setColours(box, colours::white, colours::darkRed);
        text4_[std::size_t(k)] = box;
        bindText(box, nullptr, &form_.Text4[std::size_t(k)], false);
    }
    text4_[1]->setToolTip(QStringLiteral("Posizione attuale della testina"));

    auto *text7 = addTextArea(client, QStringLiteral("Text7"), 5040, 6360, 615, 285);
    text7->setReadOnly(true);
    text7->setFont(bold);
    text7->document()->setDocumentMargin(1);
    {
        QTextOption option = text7->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        text7->document()->setDefaultTextOption(option);
    }
    text7->setAccessibleName(QStringLiteral("Contatore dei passi"));
    setColours(text7, colours::black, colours::green);
    bindText(nullptr, text7, &form_.Text7, false);

    hScroll2_ = new QScrollBar(Qt::Horizontal, client);
    hScroll2_->setObjectName(QStringLiteral("HScroll2"));
    hScroll2_->setGeometry(twipsRect(960, 7080, 3615, 255));
    hScroll2_->setRange(1, 10);
    hScroll2_->setSingleStep(1);
    hScroll2_->setPageStep(1);
    hScroll2_->setValue(form_.HScroll2);
    hScroll2_->setTracking(false);
    hScroll2_->setCursor(artwork::stepsCursor());
    hScroll2_->setAccessibleName(QStringLiteral("Passi per ogni RUN"));
    hScroll2_->installEventFilter(this);
    connect(hScroll2_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_)
            forward([this, value] { form_.HScroll2_Change(value); });
    });

    command1_ = addButton(client, QStringLiteral("Command1"), form_.Command1, 4560, 7080, 1215, 255);
    command1_->setToolTip(QStringLiteral("Esegui il programma"));
    command1_->installEventFilter(this);
    connect(command1_, &QPushButton::clicked, this, [this] { forward([this] { form_.Command1_Click(); }); });
    bindCaption(command1_, &form_.Command1);
    QPushButton *exit = addButton(client, QStringLiteral("Command2"), QStringLiteral("EXIT"), 5760, 7080, 1215, 255);
    exit->setToolTip(QStringLiteral("Exit"));
    connect(exit, &QPushButton::clicked, this, [this] { forward([this] { form_.Command2_Click(); }); });

    struct Move {
        const char *name;
        int left;
        const char *tip;
        std::function<void(QPainter &, const QRectF &)> paint;
        void (Form1::*click)();
    };
    const Move moves[] = {
        {"Image2", 5850, "Sposta a sinistra di 10 passi",
         [](QPainter &p, const QRectF &r) { artwork::paintArrow(p, r, -1, true); }, &Form1::Image2_Click},
        {"Image5", 6240, "Sposta la testina a sinistra",
         [](QPainter &p, const QRectF &r) { artwork::paintArrow(p, r, -1, false); }, &Form1::Image5_Click},
        {"Image7", 6720, "Salva il nastro", artwork::paintSave, &Form1::Image7_Click},
        {"Image6", 7200, "Sposta la testina a destra",
         [](QPainter &p, const QRectF &r) { artwork::paintArrow(p, r, +1, false); }, &Form1::Image6_Click},
        {"Image1", 7590, "Sposta a destra di 10 passi",
         [](QPainter &p, const QRectF &r) { artwork::paintArrow(p, r, +1, true); }, &Form1::Image1_Click},
    };
    for (const Move &m : moves) {
        auto *image = new ImageControl(m.paint, client);
        image->setObjectName(QLatin1String(m.name));
        image->setGeometry(twipsRect(m.left, 6120, 480, 480));
        image->setToolTip(QString::fromUtf8(m.tip));
        image->setAccessibleName(image->toolTip());
        image->setCursor(Qt::PointingHandCursor);
        const auto click = m.click;
        connect(image, &ImageControl::clicked, this, [this, click] { forward([this, click] { (form_.*click)(); }); });
    }

    QLabel *lungo = addLabel(client, QStringLiteral("lungo"), form_.lungo, 8085, 6765, 1095, 255);
    lungo->setFont(bold);
    bindCaption(lungo, &form_.lungo);

    // ---- The tape window ------------------------------------------------------------------------
    for (int k = 0; k < Form1::cellBoxes; ++k) {
        QLineEdit *cell = addLineEdit(client, arrayName("Text1", k), 120 + 240 * k, 6720, 255, 285);
        cell->setFont(bold);
        cell->setMaxLength(1);
        cell->setToolTip(QStringLiteral("Elemento del nastro"));
        cell->setAccessibleName(k == Form1::headBox
                                    ? QStringLiteral("Elemento del nastro %1 di 33, sotto la testina").arg(k + 1)
                                    : QStringLiteral("Elemento del nastro %1 di 33").arg(k + 1));
        setColours(cell, colours::black, colours::white);
        cell->installEventFilter(this);
        text1_[std::size_t(k)] = cell;
        bindText(cell, nullptr, &form_.Text1[std::size_t(k)], true);
    }

    // Tab order: the tape from left to right, then the rest as built. The
    // rule table, where the user begins, has the focus first.
    for (int k = 1; k < Form1::cellBoxes; ++k)
        setTabOrder(text1_[std::size_t(k - 1)], text1_[std::size_t(k)]);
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
    form_.Left = qRound(x() * twipsPerPixel);
    form_.Top = qRound(y() * twipsPerPixel);
}

} // namespace zelvo
