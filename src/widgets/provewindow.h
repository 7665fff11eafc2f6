#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace zelvo {

class Form1;

// The Prove window's cases as a table: the three columns of the cases file
// (Ingresso, Esito atteso, Nastro atteso), edited in place, then what the
// last run gave (Esito, Nastro finale, Passi, Verdetto).
class CasesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Input, ExpectedOutcome, ExpectedTape, Outcome, FinalTape, Steps, Verdict, Columns };

    // forward runs a handler of the form and then shows the model.
    CasesModel(Form1 &form, std::function<void(std::function<void()>)> forward, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Shows the rows again when they changed.
    void refresh();

private:
    Form1 &form_;
    std::function<void(std::function<void()>)> forward_;
    quint64 shown_ = ~quint64(0);  // the revision of the cases the rows show
    int rows_ = 0;                 // the rows shown
};

// The "Prove" window: the machine checked on many inputs, as zelvo-run
// --cases grades it. "Esegui tutte" runs the cases off the window's thread
// with the table as it is now; a double click or Enter on a row puts its
// input on the tape, to follow that case step by step.
class ProveWindow : public QWidget {
    Q_OBJECT
public:
    // closed tells the form the window closed.
    ProveWindow(Form1 &form, std::function<void(std::function<void()>)> forward, std::function<void()> closed);

    void syncFromModel();
    QTableView *view() const { return view_; }
    CasesModel *model() const { return model_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addCase();
    void removeCases();
    void putCase(const QModelIndex &index);
    void runAll();
    void wake();     // on the window's thread: the run has news
    void collect();  // the results ready into the table

    Form1 &form_;
    std::function<void(std::function<void()>)> forward_;
    std::function<void()> closed_;
    CasesModel *model_ = nullptr;
    QTableView *view_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *run_ = nullptr;
    QPushButton *stop_ = nullptr;
    QPushButton *open_ = nullptr;
    QPushButton *save_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *message_ = nullptr;
    QTimer collectTimer_;            // gathers the news of many short cases into one showing
    std::atomic_bool woken_{false};  // a wake-up is posted and not yet handled
};

} // namespace zelvo
