#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QTableView;

namespace zelvo {

class StepLog;

// The step log as a table: one row a step, the columns of zelvo-run's
// --trace (passo, testina, S1, legge, riga, scrive, va, S2).
class StepLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StepLogModel(const StepLog &log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads the log again when it changed; true when it did.
    bool refresh();

private:
    const StepLog &log_;
    quint64 shown_ = 0;   // the revision of the log the rows show
};

// The "Passi" window: the last steps of RUN presses and runs at speed, the
// newest at the bottom, kept in view while they come; "Copia" puts them on
// the clipboard as tab-separated text, "Svuota" empties the log.
class StepsWindow : public QWidget {
    Q_OBJECT
public:
    // clear empties the log through the window; closed tells it the window closed.
    StepsWindow(const StepLog &log, std::function<void()> clear, std::function<void()> closed);

    // Shows the log's new steps, if any.
    void syncFromModel();
    QTableView *view() const { return view_; }
    StepLogModel *model() const { return model_; }
    void copy();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    const StepLog &log_;
    std::function<void()> closed_;
    StepLogModel *model_ = nullptr;
    QTableView *view_ = nullptr;
};

} // namespace zelvo
