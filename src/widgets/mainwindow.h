#pragma once

#include "app/form1.h"
#include "qtui.h"

#include <QMainWindow>

namespace zelvo {

// The main window "Macchina di Turing - Zelvo Pro.": shows the Form1 model
// and forwards the user's typing and clicks to it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    Form1 &form() { return form_; }

    // Shows the model's current state in every widget.
    void syncFromModel();

private:
    QtUi ui_;
    Form1 form_;
};

} // namespace zelvo
