/*
 * Shows a Form1's test cases as an editable table and drives their run from buttons and keys.
 * CasesModel reads each cell straight from form_.prove and compares the prove revision with the
 * last one shown, so refresh resets the table only when the row count changes. ProveWindow sends
 * every change to the form through the forward function, and syncFromModel then brings the model,
 * buttons, progress, title and message up to date. During a run, a callback on the run's thread
 * posts at most one pending wake, and wake collects results at once when the batch is finished or
 * after a 40 ms timer otherwise.
 */
#include "provewindow.h"

#include "app/actions.h"
#include "app/form1.h"
#include "grading/casebatch.h"

#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvo {

namespace {

// The expected outcome is chosen from the words a cases file allows.
class OutcomeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ProveEsitoAtteso"));
        box->addItems(grading::expectableWords());
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 for a word not in the list; max turns that into the first item.
        box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }
};

// A passed verdict is drawn in green, a failed one in red.
const QColor passColour(0, 128, 0);
const QColor failColour(192, 0, 0);

} // namespace

CasesModel::CasesModel(Form1 &form, std::function<void(std::function<void()>)> forward, QObject *parent)
    : QAbstractTableModel(parent), form_(form), forward_(std::move(forward))
{
    refresh();
}

int CasesModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : rows_;
}

int CasesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant CasesModel::data(const QModelIndex &index, int role) const
{
    // Cells always come from the form; rows_ only sizes the table, so a row past the form's list
    // gives an empty value.
    if (!index.isValid() || index.row() >= form_.prove.rows.size())
        return {};
    const Prove::Row &row = form_.prove.rows[index.row()];
    const grading::Case &c = row.expected;
    const std::optional<grading::CaseResult> &result = row.result;
    // Colour and tooltip apply only to the verdict column of a case that has a result, and the
    // tooltip only to a failed one.
    if (role == Qt::ForegroundRole && index.column() == Verdict && result)
        return QBrush(result->passed ? passColour : failColour);
    if (role == Qt::ToolTipRole && index.column() == Verdict && result && !result->passed)
        return grading::firstDifference(*result);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (Column(index.column())) {
    case Input:
        return c.input;
    case ExpectedOutcome:
        // A case with no expected outcome shows grading::anything.
        return c.outcome ? grading::caseWord(*c.outcome) : grading::anything;
    case ExpectedTape:
        return c.tape;
    case Outcome:
        return result && result->outcome ? grading::caseWord(*result->outcome) : QString();
    case FinalTape:
        return result ? result->tape : QString();
    case Steps:
        return result ? QVariant(result->steps) : QVariant();
    case Verdict:
        if (!result)
            return QString();
        return result->passed ? QStringLiteral("ok")
                              : QStringLiteral("ERRATO: ") + grading::firstDifference(*result);
    case Columns:
        break;
    }
    return {};
}

QVariant CasesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    // One title for each column, in the order of the Column values.
    static const char *const titles[Columns] = {"Ingresso",      "Esito atteso", "Nastro atteso", "Esito",
                                                "Nastro finale", "Passi",        "Verdetto"};
    return section >= 0 && section < Columns ? QString::fromUtf8(titles[section]) : QString();
}

Qt::ItemFlags CasesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the columns up to ExpectedTape can be edited, and none while the form does not allow
    // EditCases.
    if (index.column() <= ExpectedTape && allowed(form_, Action::EditCases))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CasesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= form_.prove.rows.size())
        return false;
    // The edit goes to a copy, so a refused value leaves the case as it was.
    grading::Case c = form_.prove.rows[index.row()].expected;
    const QString text = value.toString();
    switch (Column(index.column())) {
    case Input:
        c.input = text;
        break;
    case ExpectedOutcome:
        // Text that is neither grading::anything nor an expectable word is refused.
        if (text != grading::anything && !grading::expectable(text))
            return false;
        c.outcome = grading::expectable(text);
        break;
    case ExpectedTape:
        c.tape = text.isEmpty() ? QStringLiteral("\"\"") : text;  // nothing typed: a blank tape
        break;
    default:
        return false;
    }
    // Only the cases change: the main window has nothing to show again,
    // and showing it inside the editor's commit would take the focus away.
    const int row = index.row();
    if (!form_.setCase(row, c))
        return false;
    // Storing the revision after setCase stops the next refresh from signalling the whole table
    // for this edit; only this row is reported.
    shown_ = form_.prove.revision;
    emit dataChanged(this->index(row, 0), this->index(row, Columns - 1));
    return true;
}

void CasesModel::refresh()
{
    // Nothing is signalled while the form's revision is the one last shown.
    if (shown_ == form_.prove.revision)
        return;
    shown_ = form_.prove.revision;
    const int rows = int(form_.prove.rows.size());
    // A new row count resets the model; the same count re-reads every cell, and an empty table is
    // skipped because index(0, 0) would be invalid.
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, Columns - 1));
    }
}

ProveWindow::ProveWindow(Form1 &form, std::function<void(std::function<void()>)> forward,
                         std::function<void()> closed)
    : form_(form), forward_(std::move(forward)), closed_(std::move(closed))
{
    setObjectName(QStringLiteral("Prove"));
    setWindowTitle(QStringLiteral("Prove"));
    model_ = new CasesModel(form, forward_, this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("ProveTabella"));
    view_->setModel(model_);
    view_->setItemDelegateForColumn(CasesModel::ExpectedOutcome, new OutcomeDelegate(view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click follows the case on the tape; typing or F2 edits a cell.
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                           | QAbstractItemView::SelectedClicked);
    view_->horizontalHeader()->setStretchLastSection(true);
    // Rows are 6 pixels taller than one line of the view's font.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->setToolTip(QStringLiteral("Doppio clic o Invio su un caso: il suo ingresso va sul nastro, "
                                     "per seguirlo passo per passo"));
    connect(view_, &QTableView::doubleClicked, this, &ProveWindow::putCase);
    // Return and Enter put the current case on the tape; WidgetShortcut limits them to when the
    // table itself has focus.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), view_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] { putCase(view_->currentIndex()); });
    }
    // Delete removes the same rows as the Togli button.
    auto *del = new QShortcut(QKeySequence::Delete, view_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &ProveWindow::removeCases);

    const auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        return b;
    };
    add_ = button("ProveAggiungi", QStringLiteral("&Aggiungi"), QStringLiteral("Aggiunge un caso in fondo"));
    remove_ = button("ProveTogli", QStringLiteral("&Togli"), QStringLiteral("Toglie i casi scelti"));
    run_ = button("ProveEseguiTutte", QStringLiteral("&Esegui tutte"),
                  QStringLiteral("Esegue tutti i casi con la tabella di adesso, entro il limite di passi"));
    stop_ = button("ProveFerma", QStringLiteral("&Ferma"), QStringLiteral("Ferma l'esecuzione dei casi"));
    open_ = button("ProveApri", QStringLiteral("Apri &casi\u2026"), QStringLiteral("Legge un file dei casi"));
    save_ = button("ProveSalva", QStringLiteral("&Salva casi\u2026"), QStringLiteral("Scrive i casi in un file"));
    connect(add_, &QPushButton::clicked, this, &ProveWindow::addCase);
    connect(remove_, &QPushButton::clicked, this, &ProveWindow::removeCases);
    connect(run_, &QPushButton::clicked, this, &ProveWindow::runAll);
    // Stop, open and save reach the form only through forward_, like every other change made here.
    connect(stop_, &QPushButton::clicked, this, [this] { forward_([this] { form_.stopCases(); }); });
    connect(open_, &QPushButton::clicked, this, [this] { forward_([this] { form_.ApriCasi_Click(); }); });
    connect(save_, &QPushButton::clicked, this, [this] { forward_([this] { form_.SalvaCasi_Click(); }); });

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProveAvanzamento"));
    progress_->setFormat(QStringLiteral("%v di %m"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("ProveMessaggio"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // wake starts this single-shot timer only when it is not already running, so results arriving
    // within 40 ms are collected in one call.
    collectTimer_.setSingleShot(true);
    collectTimer_.setInterval(40);
    connect(&collectTimer_, &QTimer::timeout, this, &ProveWindow::collect);

    auto *editing = new QHBoxLayout;
    editing->addWidget(add_);
    editing->addWidget(remove_);
    editing->addStretch();
    editing->addWidget(open_);
    editing->addWidget(save_);
    auto *running = new QHBoxLayout;
    running->addWidget(run_);
    running->addWidget(stop_);
    running->addWidget(progress_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(editing);
    layout->addWidget(view_);
    layout->addLayout(running);
    layout->addWidget(message_);
    resize(760, 420);
    // Buttons, progress, title and message start from the form's present state.
    syncFromModel();
}

void ProveWindow::syncFromModel()
{
    model_->refresh();
    const Prove &prove = form_.prove;
    add_->setEnabled(allowed(form_, Action::EditCases));
    remove_->setEnabled(allowed(form_, Action::EditCases) && !prove.rows.isEmpty());
    run_->setEnabled(allowed(form_, Action::RunCases) && !prove.rows.isEmpty());
    stop_->setEnabled(allowed(form_, Action::StopCases));
    open_->setEnabled(allowed(form_, Action::OpenCases));
    save_->setEnabled(allowed(form_, Action::SaveCases));
    // During a run the bar counts the batch's done cases against its total; otherwise it counts
    // rows holding a result against all rows, e.g. 3 of 5.
    const int total = prove.running() ? int(prove.batch->total()) : int(prove.rows.size());
    const int done = prove.running() ? int(prove.done)
                                     : int(std::count_if(prove.rows.begin(), prove.rows.end(),
                                                         [](const Prove::Row &r) { return r.result.has_value(); }));
    // The maximum is at least 1, so an empty list shows 0 of 1 rather than the busy bar a zero
    // range gives; values are set only when they differ.
    if (progress_->maximum() != std::max(total, 1))
        progress_->setMaximum(std::max(total, 1));
    if (progress_->value() != done)
        progress_->setValue(done);
    // Only the part after the last slash is shown: "/a/b/casi.txt" gives "Prove - casi.txt".
    const QString title = prove.path.isEmpty() ? QStringLiteral("Prove")
                                               : QStringLiteral("Prove - ") + prove.path.section(u'/', -1);
    if (windowTitle() != title)
        setWindowTitle(title);
    if (message_->text() != prove.message)
        message_->setText(prove.message);
}

void ProveWindow::addCase()
{
    bool added = false;
    // The new case holds 0, an empty input, RunEnd::Finished and grading::anything; when the form
    // accepts it, the last row's input cell is made current and opened for editing.
    forward_([&] { added = form_.addCase({0, QString(), RunEnd::Finished, grading::anything}); });
    if (!added)
        return;
    const QModelIndex input = model_->index(model_->rowCount() - 1, CasesModel::Input);
    view_->setCurrentIndex(input);
    view_->edit(input);
}

void ProveWindow::removeCases()
{
    QList<int> rows;
    for (const QModelIndex &index : view_->selectionModel()->selectedRows())
        rows << index.row();
    // With no row selected, the current row is removed.
    if (rows.isEmpty() && view_->currentIndex().isValid())
        rows << view_->currentIndex().row();
    // Rows go in descending order so that a removal does not shift the rows still to go: 5 is
    // removed before 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    forward_([&] {
        for (const int row : rows)
            form_.removeCase(row);
    });
}

void ProveWindow::putCase(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    forward_([this, row] { form_.putCase(row); });
}

void ProveWindow::runAll()
{
    forward_([this] {
        form_.runCases([this] {
            // On the run's thread: one wake-up at a time is posted.
            if (!woken_.exchange(true))
                QMetaObject::invokeMethod(this, &ProveWindow::wake, Qt::QueuedConnection);
        });
    });
}

void ProveWindow::wake()
{
    // The flag is cleared first, so a result arriving during collection posts a new wake.
    woken_.store(false);
    // The end is shown at once; the results before it a few at a time.
    if (form_.prove.batch && form_.prove.batch->finished())
        collect();
    else if (!collectTimer_.isActive())
        collectTimer_.start();
}

void ProveWindow::collect()
{
    forward_([this] { form_.collectCases(); });
}

void ProveWindow::closeEvent(QCloseEvent *event)
{
    // Closing is always accepted; closed_ runs afterwards when set.
    event->accept();
    if (closed_)
        closed_();
}

} // namespace zelvo
