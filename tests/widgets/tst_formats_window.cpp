#include "filedialogs.h"
#include "formats/importexport.h"
#include "windowfixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zelvo;
using zelvo::test::FileDialogSeen;
using zelvo::test::answerFileDialog;

namespace {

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
class TestFormatsWindow : public QObject, zelvo::test::WindowFixture {
    Q_OBJECT

    QTemporaryDir folder_;

    QString line(const QString &name) { return text(name); }
    QString table() { return control<QPlainTextEdit>(QStringLiteral("Text2"))->toPlainText(); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QVERIFY(showWindow());
    }

    void importThenUndo()
    {
        const QString path = folder_.filePath(QStringLiteral("inverti.yaml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(yamlMachine);
        file.close();

        FileDialogSeen seen;
        answerFileDialog(this, &seen, path, 0);
        item(QStringLiteral("Importa"))->trigger();
        QVERIFY(seen.accepted);
        QCOMPARE(seen.filters, importFilters());
        QVERIFY(table().startsWith(QStringLiteral("1,0,1,d,1\n1,1,0,d,1\n1,_,_,s,fatto\n")));
        QCOMPARE(line(QStringLiteral("Text3")), QStringLiteral("inverti.yaml"));
        QCOMPARE(control<QPlainTextEdit>(QStringLiteral("Text6"))->toPlainText(), QStringLiteral("1"));
        QVERIFY(line(QStringLiteral("Text5")).startsWith(QStringLiteral("Importata (YAML di turingmachine.io): 6 regole")));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text1(17)"))->text(), QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text1(20)"))->text(), QStringLiteral("_"));

        item(QStringLiteral("Annulla"))->trigger();
        QCOMPARE(table(), QString());
        QCOMPARE(line(QStringLiteral("Text3")), QStringLiteral("DEFAULT"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text1(20)"))->text(), QStringLiteral("0"));
    }

    // The YAML filter chosen and a name without an ending: the file gets
    // ".yaml", and reads back as the machine written.
    void exportWithTheChosenFilter()
    {
        control<QPlainTextEdit>(QStringLiteral("Text2"))->setPlainText(QStringLiteral("1,0,1,d,1\n1,1,1,stop\nfine"));
        FileDialogSeen seen;
        answerFileDialog(this, &seen, folder_.filePath(QStringLiteral("uscita")), 1);
        item(QStringLiteral("Esporta"))->trigger();
        QVERIFY(seen.accepted);
        QCOMPARE(seen.filters, exportFilters());
        const QString written = folder_.filePath(QStringLiteral("uscita.yaml"));
        QVERIFY(QFile::exists(written));
        QVERIFY(line(QStringLiteral("Text5")).startsWith(QStringLiteral("Esportata in uscita.yaml (YAML di turingmachine.io)")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const formats::Import back = formats::readYaml(file.readAll());
        QVERIFY2(back.ok(), qPrintable(back.error ? back.error->text() : QString()));
        QVERIFY(back.table.startsWith(QStringLiteral("1,0,1,d,1\r\n1,1,1,d,halt\r\n")));
    }

    // A name without an ending is read and written in the format of the
    // filter chosen, by its place in the table of formats: the busy-beaver
    // notation, the last filter of Importa... and of Esporta....
    void busyBeaverByTheChosenFilter()
    {
        const QString path = folder_.filePath(QStringLiteral("castoro"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1RB1LB_1LA1RZ\n");
        file.close();
        FileDialogSeen seen;
        answerFileDialog(this, &seen, path, int(importFilters().size()) - 1);
        item(QStringLiteral("Importa"))->trigger();
        QVERIFY(seen.accepted);
        QVERIFY(table().startsWith(QStringLiteral("1,0,1,d,2\n1,1,1,s,2\n2,0,1,s,1\n2,1,1,d,Z\n")));
        QVERIFY(line(QStringLiteral("Text5")).startsWith(QStringLiteral("Importata (notazione busy beaver): 6 regole")));

        FileDialogSeen saved;
        answerFileDialog(this, &saved, folder_.filePath(QStringLiteral("uscita")), int(exportFilters().size()) - 1);
        item(QStringLiteral("Esporta"))->trigger();
        QVERIFY(saved.accepted);
        QFile written(folder_.filePath(QStringLiteral("uscita.bb")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("1RB1LB_1LA1RZ\n"));
    }
};

QTEST_MAIN(TestFormatsWindow)
#include "tst_formats_window.moc"
