// Fields take one line of text: what is pasted or typed with line breaks or other control
// characters reaches the record, and the project file, without them.

#include "tst_mainwindow_support.h"

#include "core/WindAnalysis.h"
#include "shell/SettingsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>

// Each test puts text in by a paste or by setting a grid cell, then reads it back from the record.
// The functions ending in _data supply the rows, and their column names and types must match the
// QFETCH lines.
class TestSingleLine : public QObject
{
    Q_OBJECT

private slots:
    void pastedFieldTextIsOneLine_data();
    void pastedFieldTextIsOneLine();
    void jobDataIsOneLine();
    void gridCellIsOneLine();
    void c1ControlsAreDropped_data();
    void c1ControlsAreDropped();
};

void TestSingleLine::pastedFieldTextIsOneLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    // Control characters go without a space in their place, while letters, "=" and brackets stay:
    // the four pasted lines close up into one.
    QTest::newRow("lines into a") << "txtDimA"
                                  << "12\nv0=99\n[Injetada]\nk=1"
                                  << "12v0=99[Injetada]k=1";
    QTest::newRow("CR LF after a number") << "txtDimB"
                                          << "20\r\n"
                                          << "20";
    // The length 5 is needed because the NUL would otherwise end the string. An octal escape takes
    // at most three digits, so "\0005" is a NUL followed by "5", and what is left is "6,5".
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
    // Going through the clipboard and paste() uses the line edit's own input path, as a user's
    // paste does, which setText() would not.
    QApplication::clipboard()->setText(pasted);
    edit->paste();
    QCOMPARE(edit->text(), kept);
    // A name other than the first three falls through to DimP, so a row for another field needs
    // its own branch here.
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
    // With its line breaks kept, "cfg.uf=N" would stand on a line of its own; it must stay part of
    // the value.
    QApplication::clipboard()->setText(QStringLiteral("Galpão\r\ncfg.uf=N\r\n"));
    obra->paste();
    WindAnalysis a;
    // store() fills the record straight from the fields, with the dialog neither shown nor
    // accepted.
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
    // Row 2 of the grid is entry 2 of OpeningArea. setText() on the item bypasses any cell editor,
    // so the clean-up can't depend on one.
    QCOMPARE(QString::fromStdString(h.window->analysis().OpeningArea[2]), QStringLiteral("1,5[x]"));
}

// Tells c1ControlsAreDropped() which input a row goes to. It travels as an int, so no metatype has
// to be declared for the column.
enum class Where
{
    WindowField,
    JobData,
    GridCell,
};

// U+0080-U+009F have no place in a one-line value: Windows-1252 would save them as bytes
// of their own (0x85 reads back as "…"). Every field drops them as it drops a line break.
void TestSingleLine::c1ControlsAreDropped_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    const int field = static_cast<int>(Where::WindowField);
    QTest::newRow("dimension") << field << "txtDimA" << QString::fromUtf8("12\u0085,5") << "12,5";
    QTest::newRow("latitude") << field << "txtLatitude" << QString::fromUtf8("-23,5\u009b5")
                              << "-23,55";
    QTest::newRow("longitude, first and last of the range")
        << field << "txtLongitude" << QString::fromUtf8("\u0080-46,63\u009f") << "-46,63";
    QTest::newRow("S2 height") << field << "txtS2Z" << QString::fromUtf8("1\u00810") << "10";
    QTest::newRow("job data") << static_cast<int>(Where::JobData) << "txtObra"
                              << QString::fromUtf8("Galp\u008dão") << QString::fromUtf8("Galpão");
    // The grid branch doesn't read the field name, so it is left empty.
    QTest::newRow("opening area") << static_cast<int>(Where::GridCell) << QString()
                                  << QString::fromUtf8("1,5\u0090") << "1,5";
    // The neighbours of the range are characters like any other.
    QTest::newRow("no-break space and DEL")
        << field << "txtDimB" << QString::fromUtf8("20\u00a0\u007f")
        << QString::fromUtf8("20\u00a0");
}

void TestSingleLine::c1ControlsAreDropped()
{
    QFETCH(int, where);
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QApplication::clipboard()->setText(pasted);

    // This branch needs no main window. It compares with Obra, so a job data row has to name
    // txtObra.
    if (static_cast<Where>(where) == Where::JobData) {
        SettingsDialog dlg;
        auto* edit = dlg.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setFocus();
        edit->paste();
        QCOMPARE(edit->text(), kept);
        WindAnalysis a;
        dlg.store(a);
        QCOMPARE(QString::fromStdString(a.Obra), kept);
        return;
    }

    WindowHarness h;
    QVERIFY(h.open());
    if (static_cast<Where>(where) == Where::GridCell) {
        auto* grid = h.window->findChild<QTableWidget*>(QStringLiteral("grid"));
        QVERIFY(grid);
        grid->item(2, 1)->setText(pasted);
        QCOMPARE(QString::fromStdString(h.window->analysis().OpeningArea[2]), kept);
        return;
    }
    QLineEdit* edit = h.edit(field.toLatin1().constData());
    QVERIFY(edit);
    edit->setFocus();
    // The paste then replaces what the field holds; without the selection, earlier text would stay
    // around it.
    edit->selectAll();
    edit->paste();
    QCOMPARE(edit->text(), kept);
    // What the record holds is what the project file would save.
    const WindAnalysis& a = h.window->analysis();
    // Names not listed fall through to S2Z, so a row for a new field needs a branch here too.
    const std::string stored = field == "txtLatitude"    ? a.SiteLatText
                               : field == "txtLongitude" ? a.SiteLonText
                               : field == "txtDimA"      ? a.text(Field::DimA)
                               : field == "txtDimB"      ? a.text(Field::DimB)
                                                         : a.text(Field::S2Z);
    QCOMPARE(QString::fromStdString(stored), kept);
}

// QTEST_MAIN creates the application object that widgets and the clipboard need. The moc include
// follows because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSingleLine)
#include "tst_singleline.moc"
