// Fields take one line of text: what is pasted or typed with line breaks or other control
// characters reaches the record, and the project file, without them.

#include "tst_mainwindow_support.h"

#include "core/WindAnalysis.h"
#include "shell/SettingsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>

class TestSingleLine : public QObject
{
    Q_OBJECT

private slots:
    void pastedFieldTextIsOneLine_data();
    void pastedFieldTextIsOneLine();
    void jobDataIsOneLine();
    void gridCellIsOneLine();
};

void TestSingleLine::pastedFieldTextIsOneLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("lines into a") << "txtDimA"
                                  << "12\nv0=99\n[Injetada]\nk=1"
                                  << "12v0=99[Injetada]k=1";
    QTest::newRow("CR LF after a number") << "txtDimB"
                                          << "20\r\n"
                                          << "20";
    QTest::newRow("tab and NUL") << "txtDimH" << QString::fromUtf8("6\t,\0005", 5) << "6,5";
    QTest::newRow("plain text stays") << "txtDimP"
                                      << "5,25"
                                      << "5,25";
}

void TestSingleLine::pastedFieldTextIsOneLine()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);

    WindowHarness h;
    QVERIFY(h.open());
    QLineEdit* edit = h.edit(field.toLatin1().constData());
    QVERIFY(edit);
    edit->setFocus();
    QApplication::clipboard()->setText(pasted);
    edit->paste();
    QCOMPARE(edit->text(), kept);
    QCOMPARE(QString::fromStdString(h.window->analysis().text(field == "txtDimA"   ? Field::DimA
                                                              : field == "txtDimB" ? Field::DimB
                                                              : field == "txtDimH" ? Field::DimH
                                                                                   : Field::DimP)),
             kept);
}

void TestSingleLine::jobDataIsOneLine()
{
    SettingsDialog dlg;
    auto* obra = dlg.findChild<QLineEdit*>(QStringLiteral("txtObra"));
    QVERIFY(obra);
    obra->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Galpão\r\ncfg.uf=N\r\n"));
    obra->paste();
    WindAnalysis a;
    dlg.store(a);
    QCOMPARE(QString::fromStdString(a.Obra), QStringLiteral("Galpãocfg.uf=N"));
}

void TestSingleLine::gridCellIsOneLine()
{
    WindowHarness h;
    QVERIFY(h.open());
    auto* grid = h.window->findChild<QTableWidget*>(QStringLiteral("grid"));
    QVERIFY(grid);
    // Whatever way the text gets into the cell, the record keeps one line.
    grid->item(2, 1)->setText(QStringLiteral("1,5\n[x]"));
    QCOMPARE(QString::fromStdString(h.window->analysis().OpeningArea[2]), QStringLiteral("1,5[x]"));
}

QTEST_MAIN(TestSingleLine)
#include "tst_singleline.moc"
