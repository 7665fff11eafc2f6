#include "stepswindow.h"

#include "machine/steplog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace zelvo {

StepLogModel::StepLogModel(const StepLog &log, QObject *parent) : QAbstractTableModel(parent), log_(log)
{
    shown_ = log.revision();
}

int StepLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : log_.size();
}

int StepLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(StepLog::header().size());
}

QVariant StepLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= log_.size())
        return {};
    if (role == Qt::DisplayRole)
        return StepLog::fields(log_.at(index.row())).value(index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 1 || index.column() == 4))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant StepLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return StepLog::header().value(section);
}

bool StepLogModel::refresh()
{
    if (log_.revision() == shown_)
        return false;
    shown_ = log_.revision();
    beginResetModel();
    endResetModel();
    return true;
}

StepsWindow::StepsWindow(const StepLog &log, std::function<void()> clear, std::function<void()> closed)
    : log_(log), closed_(std::move(closed))
{
    setObjectName(QStringLiteral("Passi"));
    setWindowTitle(QStringLiteral("Passi"));
    model_ = new StepLogModel(log, this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("PassiTabella"));
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *copyButton = new QPushButton(QStringLiteral("&Copia"), this);
    copyButton->setObjectName(QStringLiteral("PassiCopia"));
    copyButton->setToolTip(QStringLiteral("Copia i passi come testo separato da tabulazioni"));
    connect(copyButton, &QPushButton::clicked, this, &StepsWindow::copy);
    auto *clearButton = new QPushButton(QStringLiteral("&Svuota"), this);
    clearButton->setObjectName(QStringLiteral("PassiSvuota"));
    clearButton->setToolTip(QStringLiteral("Toglie tutti i passi dall'elenco"));
    connect(clearButton, &QPushButton::clicked, this, [clear = std::move(clear)] { clear(); });
    auto *copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &StepsWindow::copy);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton);
    buttons->addWidget(clearButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    resize(520, 360);
}

void StepsWindow::syncFromModel()
{
    if (model_->refresh())
        view_->scrollToBottom();
}

void StepsWindow::copy()
{
    QApplication::clipboard()->setText(log_.tabSeparated());
}

void StepsWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closed_)
        closed_();
}

} // namespace zelvo
