#include "formats/importexport.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QCompleter>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zelvo;

namespace {

// Answers the next file dialog: notes its filters, chooses the filter at
// filter and the file at path, and accepts.
void answerFileDialog(const QString &path, int filter, QStringList *filtersSeen)
{
    // A loaded machine may take seconds to show the dialog: a minute is
    // waited before the test goes on without it.
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog && ++*tries <= 3000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!dialog)
            return;
        *filtersSeen = dialog->nameFilters();
        dialog->selectNameFilter(dialog->nameFilters().value(filter));
        // The dialog reads its folder in the background and may clear the
        // name box meanwhile: the name is typed again until it holds, and
        // Return accepts it, as a user would.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        for (int attempt = 0; edit && dialog->isVisible() && attempt < 50; ++attempt) {
            QTest::qWait(100);
            edit->clear();
            QTest::keyClicks(edit, path);
            if (edit->completer() && edit->completer()->popup()->isVisible())
                edit->completer()->popup()->hide();
            if (edit->text() == path)
                QTest::keyClick(edit, Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(20);
}

const QByteArray yamlMachine = QByteArrayLiteral(
    "input: '0110'\n"
    "blank: ' '\n"
    "start state: inverti\n"
    "table:\n"
    "  inverti:\n"
    "    0: {write: 1, R}\n"
    "    1: {write: 0, R}\n"
    "    ' ': {L: fatto}\n"
    "  fatto:\n");

} // namespace

// Importa… and Esporta… of the Macchina menu on the real window: the file
// dialog with one filter a format, the machine in the boxes, Annulla.
class TestFormatsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<MainWindow> window_;

    template <typename T>
    T *control(const QString &name) { return window_->findChild<T *>(name); }
    QString line(const QString &name) { return control<QLineEdit>(name)->text(); }
    QString table() { return control<QPlainTextEdit>(QStringLiteral("Text2"))->toPlainText(); }

private slots:
    void initTestCase()
    {
        previousFolder_ = QDir::currentPath();
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanupTestCase()
    {
        window_.reset();
        QDir::setCurrent(previousFolder_);
    }

    void importThenUndo()
    {
        const QString path = folder_.filePath(QStringLiteral("inverti.yaml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(yamlMachine);
        file.close();

        QStringList filters;
        answerFileDialog(path, 0, &filters);
        control<QAction>(QStringLiteral("Importa"))->trigger();
        QTRY_VERIFY(table().startsWith(QStringLiteral("1,0,1,d,1\n1,1,0,d,1\n1,_,_,s,fatto\n")));
        QCOMPARE(filters, importFilters());
        QCOMPARE(line(QStringLiteral("Text3")), QStringLiteral("inverti.yaml"));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text6"))->toPlainText(), QStringLiteral("1"));
        QVERIFY(line(QStringLiteral("Text5")).startsWith(QStringLiteral("Importata (YAML di turingmachine.io): 6 regole")));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text1(17)"))->text(), QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text1(20)"))->text(), QStringLiteral("_"));

        control<QAction>(QStringLiteral("Annulla"))->trigger();
        QTRY_COMPARE(table(), QString());
        QCOMPARE(line(QStringLiteral("Text3")), QStringLiteral("DEFAULT"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text1(20)"))->text(), QStringLiteral("0"));
    }

    // The YAML filter chosen and a name without an ending: the file gets
    // ".yaml", and reads back as the machine written.
    void exportWithTheChosenFilter()
    {
        control<QPlainTextEdit>(QStringLiteral("Text2"))->setPlainText(QStringLiteral("1,0,1,d,1\n1,1,1,stop\nfine"));
        QStringList filters;
        answerFileDialog(folder_.filePath(QStringLiteral("uscita")), 1, &filters);
        control<QAction>(QStringLiteral("Esporta"))->trigger();
        const QString written = folder_.filePath(QStringLiteral("uscita.yaml"));
        QTRY_VERIFY(QFile::exists(written));
        QCOMPARE(filters, exportFilters());
        QTRY_VERIFY(line(QStringLiteral("Text5")).startsWith(QStringLiteral("Esportata in uscita.yaml (YAML di turingmachine.io)")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const formats::Import back = formats::readYaml(file.readAll());
        QVERIFY2(back.ok(), qPrintable(back.error ? back.error->text() : QString()));
        QVERIFY(back.table.startsWith(QStringLiteral("1,0,1,d,1\r\n1,1,1,d,halt\r\n")));
    }
};

QTEST_MAIN(TestFormatsWindow)
#include "tst_formats_window.moc"
