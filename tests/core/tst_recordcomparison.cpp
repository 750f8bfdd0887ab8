// Whether the report shown still belongs to the record: every input and result counts, what
// only steers the window does not, and a NaN result matches itself (or the report would be
// made again and again).

#include "core/RecordComparison.h"
#include "core/WindAnalysis.h"

#include <QtTest>

#include <functional>
#include <limits>

using Change = std::function<void(WindAnalysis&)>;
// The table carries the change itself as a callable, so the alias needs a metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Change)

class TestRecordComparison : public QObject
{
    Q_OBJECT

private slots:
    // A row makes one kind of change to a copy of the record and says whether the old report may
    // stay. A new field in the record needs a row here, with false if the report depends on it.
    void changes_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("sameReport");
        const double nan = std::numeric_limits<double>::quiet_NaN();

        // The lambda is wrapped in Change by hand because << takes the type it is given, and a
        // bare lambda would not match the column's type.
        QTest::newRow("a typed dimension") << Change([](WindAnalysis& a) { a.DimA = "41"; })
                                           << false;
        // An entry far into the array, which a comparison of the first ones would miss.
        QTest::newRow("an opening area")
            << Change([](WindAnalysis& a) { a.OpeningArea[15] = "2"; }) << false;
        QTest::newRow("the building kind")
            << Change([](WindAnalysis& a) { a.Kind = BuildingKind::Arch; }) << false;
        QTest::newRow("the storey height")
            << Change([](WindAnalysis& a) { a.DimPav = "3,5"; }) << false;
        QTest::newRow("the engineer's registration")
            << Change([](WindAnalysis& a) { a.Registro = "CREA 1234"; }) << false;
        QTest::newRow("the job's title") << Change([](WindAnalysis& a) { a.Trabalho = "Outro"; })
                                         << false;
        QTest::newRow("the unit of force")
            << Change([](WindAnalysis& a) { a.ForceUnitText = "kN"; }) << false;
        QTest::newRow("the project's file")
            << Change([](WindAnalysis& a) { a.FileName = "/tmp/b.qzb"; }) << false;
        // Set directly with the inputs left alone, so the result itself has to be compared.
        QTest::newRow("q worked out again") << Change([](WindAnalysis& a) { a.QKgf = 71.5; })
                                            << false;
        QTest::newRow("a line of the memo")
            << Change([](WindAnalysis& a) { a.Memo.push_back("Vk = 38.00"); }) << false;
        QTest::newRow("a wall coefficient")
            << Change([](WindAnalysis& a) { a.WallCpe.Wall90C2D2 = -0.5; }) << false;
        QTest::newRow("an arched roof strip")
            << Change([](WindAnalysis& a) { a.RoofCpe.Arch90[3] = -0.8; }) << false;
        QTest::newRow("a Cpi case") << Change([](WindAnalysis& a) { a.CpiCases90 = {-0.3}; })
                                    << false;
        QTest::newRow("Ca read") << Change([](WindAnalysis& a) { a.CaComputed = true; }) << false;
        // Guards the other side of the NaN rule: treating any NaN as equal would pass
        // nanResultsMatchThemselves but fail here. The lambda captures nan by value because it
        // runs in changes(), after this function has returned.
        QTest::newRow("a NaN against a number")
            << Change([nan](WindAnalysis& a) { a.Vk = nan; }) << false;

        QTest::newRow("the figure's view asked for")
            << Change([](WindAnalysis& a) {
                   a.RequestedView.turn = 90;
                   ++a.ViewRequestCount;
               })
            << true;
        QTest::newRow("a control disabled")
            << Change([](WindAnalysis& a) { a.setFieldEnabled(Field::DimP, false); }) << true;
        // Flipped rather than set, so the two records differ whatever the flag was.
        QTest::newRow("saved") << Change([](WindAnalysis& a) { a.Modified = !a.Modified; })
                               << true;
        QTest::newRow("a missing file said")
            << Change([](WindAnalysis& a) { a.MissingFilesReported.insert("x.bmp"); }) << true;
    }

    void changes()
    {
        QFETCH(Change, change);
        QFETCH(bool, sameReport);
        WindAnalysis shown;
        shown.DimA = "40";
        shown.Memo = {"V0 = 35"};
        WindAnalysis now = shown;
        // Without this check a comparison that answered false for everything would pass all the
        // rows expecting false.
        QVERIFY(sameReportInputs(shown, now));
        change(now);
        QCOMPARE(sameReportInputs(shown, now), sameReport);
        // Asked both ways round, as the answer must not depend on which record is the one shown.
        QCOMPARE(sameReportInputs(now, shown), sameReport);
    }

    // Puts NaN in a plain number, a vector, a nested array and a member of a struct. NaN != NaN,
    // so an ordinary == on any of these would call the copy different.
    void nanResultsMatchThemselves()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        WindAnalysis a;
        a.Vk = nan;
        a.CpiCases0 = {nan, 0.2};
        a.CpiOptions[4][1] = nan;
        a.RoofCpe.Arch0[0] = nan;
        const WindAnalysis copy = a;
        QVERIFY(sameReportInputs(a, copy));
    }
};

QTEST_APPLESS_MAIN(TestRecordComparison)
#include "tst_recordcomparison.moc"
