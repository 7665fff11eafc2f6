// The modules loaded when first needed: each is found and offers its entry,
// a program that links only what it calls can load each and use it through
// the functions the rest of the program calls, and a module that is not
// there is named in the message, not a crash.

#include "base/module.h"
#include "diagram/layout.h"
#include "export.h"
#include "formats/formats.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

class TestModules : public QObject {
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QByteArray>("function");
        QTest::newRow("layout") << QByteArray("layout") << QByteArray("zelvo_layout_draw");
        QTest::newRow("yaml reader") << QByteArray("yaml") << QByteArray("zelvo_yaml_read");
        QTest::newRow("yaml writer") << QByteArray("yaml") << QByteArray("zelvo_yaml_write");
        QTest::newRow("svg") << QByteArray("svg") << QByteArray("zelvo_svg_paint");
    }
    void entries()
    {
        QFETCH(QByteArray, module);
        QFETCH(QByteArray, function);
        QString problem;
        QVERIFY2(zelvo::moduleFunction(module.constData(), function.constData(), &problem), qPrintable(problem));
        QVERIFY(problem.isEmpty());
    }

    // Through the functions the program calls: the module is loaded with
    // every function it calls back found in this program.
    void layoutThroughProgram()
    {
        const zelvo::LaidOutDiagram diagram = zelvo::layOutTable(QStringLiteral("1,0,1,d,2\r\n2,0,0,stop\r\nfine\r\n"));
        QCOMPARE(int(diagram.status), int(zelvo::LaidOutDiagram::Status::Drawn));
        QVERIFY(!diagram.shapes.isEmpty());
    }

    void yamlThroughProgram()
    {
        const zelvo::formats::Import read = zelvo::formats::readYaml(
            "input: '1'\nblank: '0'\nstart state: a\ntable:\n  a:\n    '1': {write: '0', R: done}\n  done:\n");
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->text() : QString()));
        QVERIFY(read.table.contains(QLatin1String("fine")));
        zelvo::formats::ExportSource source;
        source.table = read.table;
        source.state = QStringLiteral("1");
        source.tape = {QStringLiteral("1")};
        const zelvo::formats::Export written = zelvo::formats::writeYaml(source);
        QVERIFY2(written.ok(), qPrintable(written.error ? written.error->text() : QString()));
        QVERIFY(written.bytes.contains("table:"));
    }

    void svgThroughProgram()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("disegno.svg"));
        const QString error = zelvo::saveDrawing(path, QSize(40, 20), [](QPainter &painter) {
            painter.drawLine(0, 0, 40, 20);
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<svg"));
    }

    void missingModuleNamed()
    {
        QString problem;
        QCOMPARE(zelvo::moduleFunction("nessuno", "zelvo_nothing", &problem), nullptr);
        QVERIFY2(problem.contains(QLatin1String("nessuno")), qPrintable(problem));
        QVERIFY2(problem.contains(QLatin1String("zelvo-nessuno.so non si trova")), qPrintable(problem));
        // Asked again, the answer is the same and nothing is loaded twice.
        QString again;
        QCOMPARE(zelvo::moduleFunction("nessuno", "zelvo_nothing", &again), nullptr);
        QCOMPARE(again, problem);
    }

    void missingFunctionNamed()
    {
        QString problem;
        QCOMPARE(zelvo::moduleFunction("svg", "zelvo_no_such_entry", &problem), nullptr);
        QVERIFY2(problem.contains(QLatin1String("zelvo_no_such_entry")), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
