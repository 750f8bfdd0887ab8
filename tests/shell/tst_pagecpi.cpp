// The page "Cpi" in the real window: the nine options and their captions, the clickable
// captions, the permeable faces of the first option, the values in force for each direction,
// what the dominant openings used, the user's pair, "Calcular" with and without opening
// areas, the pair in force after a tab click, Próximo's strict read and the page entered
// again. With QZB_SCREENSHOTS
// set to a folder, the page of a gable shed with a worked-out opening balance is saved there
// (cpi_aberturas.png).

#include "tst_mainwindow_support.h"

#include "core/InternalPressure.h"
#include "core/WindAnalysis.h"
#include "shell/pages/ClickableLabel.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

namespace {
// Grid rows of the opening areas.
constexpr int kC1 = 6;
constexpr int kD1 = 8;
constexpr int kE = 10;
} // namespace

class TestPageCpi : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    WindAnalysis& record() const { return h->window->analysis(); }

    QRadioButton* option(int n) const
    {
        return h->find<QRadioButton>(
            QStringLiteral("RadioButton%1").arg(17 + n).toLatin1().constData());
    }

    QString resultLine() const { return h->find<QLabel>("labCpiResultado")->text(); }

    QString casesShown() const { return h->find<QLabel>("labCpiCasos")->text(); }

    void setArea(int row, const QString& text) const
    {
        h->find<QTableWidget>("grid")->item(row, 1)->setText(text);
    }

    // From "Dimensões" to "Cpi" with Próximo, as the user goes.
    void goToCpi() const
    {
        for (int i = 0; i < 12 && h->page() != Page::Cpi; ++i)
            h->next();
    }

    void shoot(const QString& name) const
    {
        const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(h->window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void init()
    {
        h = std::make_unique<WindowHarness>();
        QVERIFY(h->open());
        h->fillTypicalShed();
    }

    void cleanup() { h.reset(); }

    void showsTheNineOptions();
    void permeableFacesDecideTheDirections();
    void bothValuesAreCasesOfEachDirection_data();
    void bothValuesAreCasesOfEachDirection();
    void dominantCaptionsSayWhatTheyUsed();
    void captionClickSelectsItsOption_data();
    void captionClickSelectsItsOption();
    void userValuesFollowTheFields();
    void nextReadsUserValuesStrictly();
    void calculateWithoutOpeningsSaysSo();
    void calculatePutsThePairInForce();
    void enteringAgainClearsTheOpeningResult();
};

void TestPageCpi::showsTheNineOptions()
{
    goToCpi();
    QCOMPARE(h->page(), Page::Cpi);
    for (int n = 0; n < 9; ++n)
        QVERIFY2(option(n) && option(n)->isVisible(), qPrintable(QString::number(n)));
    // A new project: the first option, its pair in force, the user's fields closed.
    QVERIFY(option(0)->isChecked());
    QCOMPARE(record().Cpi0, 0.2);
    QCOMPARE(record().Cpi90, -0.3);
    QVERIFY(!h->edit("txtCpi1")->isEnabled());
    QVERIFY(!h->edit("txtCpi2")->isEnabled());
    // The dominant-opening captions carry their pairs once the page is entered; the high
    // suction one is fixed.
    QCOMPARE(h->find<QLabel>("labCpiOpcao5")->text(),
             QS("Abertura dominante situada em zona de alta sucção externa:\n"
                "- vento a 0°: Cpi = -0,40 — sem abertura na faixa de alta sucção A1 e B1\n"
                "- vento a 90°: Cpi = -0,40 — sem abertura na faixa de alta sucção C1 e D1"));
    QCOMPARE(casesShown(), QS("Valores de Cpi a considerar (opção selecionada):\n"
                              "- vento a 0°: Cpi = 0,20\n- vento a 90°: Cpi = -0,30"));
    QCOMPARE(resultLine(), QS("- vento a 0º: Cpi = NÃO CALCULADO\n- vento a 90°: Cpi = NÃO "
                              "CALCULADO"));
    QVERIFY(h->find<QPushButton>("butCalcular")->isEnabled());
}

void TestPageCpi::permeableFacesDecideTheDirections()
{
    goToCpi();
    auto* gableEnds = h->find<QRadioButton>("radCpiFacesCD");
    auto* longSides = h->find<QRadioButton>("radCpiFacesAB");
    QVERIFY(gableEnds && longSides);
    QCOMPARE(gableEnds->text(), QS("C e D (oitões)"));
    QCOMPARE(longSides->text(), QS("A e B (laterais)"));
    QVERIFY(gableEnds->isChecked());
    QVERIFY(longSides->isVisible() && longSides->isEnabled());

    // A and B permeable: the wind at 90° meets a permeable face.
    QTest::mouseClick(longSides, Qt::LeftButton, {}, QPoint(4, longSides->height() / 2));
    QVERIFY(longSides->isChecked());
    QCOMPARE(record().Cpi0, -0.3);
    QCOMPARE(record().Cpi90, 0.2);
    QVERIFY(casesShown().endsWith(QS("- vento a 0°: Cpi = -0,30\n- vento a 90°: Cpi = 0,20")));

    // Another option closes the choice and keeps it for when the first option comes back.
    option(1)->click();
    QVERIFY(!longSides->isEnabled());
    option(0)->click();
    QVERIFY(longSides->isEnabled());
    QVERIFY(longSides->isChecked());
    QCOMPARE(record().Cpi0, -0.3);

    QTest::mouseClick(gableEnds, Qt::LeftButton, {}, QPoint(4, gableEnds->height() / 2));
    QCOMPARE(record().Cpi0, 0.2);
    QCOMPARE(record().Cpi90, -0.3);
}

void TestPageCpi::bothValuesAreCasesOfEachDirection_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("each");
    QTest::newRow("four faces") << 1 << QS("Cpi = -0,30 e 0,00 (os dois casos)");
    QTest::newRow("sealed") << 6 << QS("Cpi = -0,20 e 0,00 (os dois casos)");
}

// "Considerar o valor mais nocivo": both values are worked with for each direction.
void TestPageCpi::bothValuesAreCasesOfEachDirection()
{
    QFETCH(int, n);
    QFETCH(QString, each);
    goToCpi();
    QTest::mouseClick(option(n), Qt::LeftButton, {}, option(n)->rect().center());
    QVERIFY(option(n)->isChecked());
    QCOMPARE(casesShown(), QS("Valores de Cpi a considerar (opção selecionada):\n- vento a 0°: ") +
                               each + QS("\n- vento a 90°: ") + each);
    QCOMPARE(record().CpiCases0.size(), std::size_t(2));
    QCOMPARE(record().CpiCases90.size(), std::size_t(2));
}

void TestPageCpi::dominantCaptionsSayWhatTheyUsed()
{
    // 7 m² in the gable end C, 4 m² in D and 2 m² in the roof, all under suction at 0°.
    setArea(kC1, QStringLiteral("7"));
    setArea(kD1, QStringLiteral("4"));
    setArea(kE, QStringLiteral("2"));
    goToCpi();
    auto* windward = h->find<QLabel>("labCpiOpcao2");
    QCOMPARE(windward->text(),
             QS("Abertura dominante na face de barlavento:\n"
                "- vento a 0°: Cpi = 0,17 — razão 1,17 (barlavento 7 m², faces em sucção 6 m²)\n"
                "- vento a 90°: Cpi = 0,10 — sem abertura na face de barlavento"));
    QTest::mouseClick(windward, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(option(2)->isChecked());
    QVERIFY(casesShown().endsWith(QS("- vento a 0°: Cpi = 0,17\n- vento a 90°: Cpi = 0,10")));
    QZB_COMPARE_NEAR(record().Cpi0, 0.1 + 0.2 * (7.0 / 6 - 1) / 0.5, 1e-12);
}

void TestPageCpi::captionClickSelectsItsOption_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("cpi0");
    QTest::addColumn<double>("cpi90");
    QTest::newRow("four faces") << 1 << -0.3 << 0.0;
    QTest::newRow("high suction") << 5 << -0.4 << -0.4;
    QTest::newRow("sealed") << 6 << -0.2 << 0.0;
}

void TestPageCpi::captionClickSelectsItsOption()
{
    QFETCH(int, n);
    QFETCH(double, cpi0);
    QFETCH(double, cpi90);
    goToCpi();
    auto* caption =
        h->find<ClickableLabel>(QStringLiteral("labCpiOpcao%1").arg(n).toLatin1().constData());
    QVERIFY(caption);
    QCOMPARE(caption->tag(), 17 + n);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(option(n)->isChecked());
    QCOMPARE(record().CpiOption, n);
    QZB_COMPARE_NEAR(record().Cpi0, cpi0, 1e-12);
    QZB_COMPARE_NEAR(record().Cpi90, cpi90, 1e-12);
}

void TestPageCpi::userValuesFollowTheFields()
{
    goToCpi();
    option(8)->click();
    QVERIFY(h->edit("txtCpi1")->isEnabled());
    QVERIFY(h->edit("txtCpi2")->isEnabled());
    h->type("txtCpi1", QStringLiteral("0,3"));
    h->type("txtCpi2", QStringLiteral("-0,5"));
    QCOMPARE(record().Cpi0, 0.3);
    QCOMPARE(record().Cpi90, -0.5);
    // Another option closes the fields and puts its own pair in force.
    option(0)->click();
    QVERIFY(!h->edit("txtCpi1")->isEnabled());
    QCOMPARE(record().Cpi0, 0.2);
    QCOMPARE(record().Cpi90, -0.3);
}

void TestPageCpi::nextReadsUserValuesStrictly()
{
    goToCpi();
    option(8)->click();
    h->type("txtCpi1", QStringLiteral("0,3"));
    h->type("txtCpi2", QStringLiteral("abc"));
    h->next();
    QCOMPARE(h->page(), Page::Cpi);
    QCOMPARE(h->notifier.messages.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(h->notifier.messages.back().text).contains(QS("abc")));

    h->type("txtCpi2", QStringLiteral("-0,5"));
    h->next();
    QCOMPARE(h->page(), Page::Cargas);
    QCOMPARE(record().Cpi0, 0.3);
    QCOMPARE(record().Cpi90, -0.5);
}

void TestPageCpi::calculateWithoutOpeningsSaysSo()
{
    goToCpi();
    h->click("butCalcular");
    QVERIFY(option(7)->isChecked());
    QCOMPARE(h->notifier.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(h->notifier.messages[0].text), QS(kNoOpeningAreas));
    QVERIFY(resultLine().contains(QS("NÃO CALCULADO")));
    QCOMPARE(record().Cpi0, 0.0);
    QCOMPARE(record().Cpi90, 0.0);
}

void TestPageCpi::calculatePutsThePairInForce()
{
    // Equal openings in C1 (windward at 0°) and D1 (leeward at 0°).
    setArea(kC1, QStringLiteral("2"));
    setArea(kD1, QStringLiteral("2"));
    goToCpi();
    const WallCpe& w = record().WallCpe;
    const double expected0 = (w.Wall0C + w.Wall0D) / 2;
    const double expected90 = w.Wall90C1D1;
    h->click("butCalcular");
    QVERIFY(h->notifier.messages.empty());
    QVERIFY(option(7)->isChecked());
    QZB_COMPARE_NEAR(record().Cpi0, expected0, 1e-6);
    QZB_COMPARE_NEAR(record().Cpi90, expected90, 1e-6);
    QVERIFY(!resultLine().contains(QS("NÃO CALCULADO")));
    shoot(QStringLiteral("cpi_aberturas"));
    // Leaving by a tab keeps the new pair in force.
    h->clickTab(Page::CpeParedes);
    QCOMPARE(h->page(), Page::CpeParedes);
    QZB_COMPARE_NEAR(record().Cpi0, expected0, 1e-6);
    QZB_COMPARE_NEAR(record().Cpi90, expected90, 1e-6);
}

void TestPageCpi::enteringAgainClearsTheOpeningResult()
{
    setArea(kC1, QStringLiteral("2"));
    setArea(kD1, QStringLiteral("2"));
    goToCpi();
    h->click("butCalcular");
    const double cpi0 = record().Cpi0;

    // Option 7 selected: entering again works the balance out at once.
    h->clickTab(Page::CpeTelhado);
    h->clickTab(Page::Cpi);
    QCOMPARE(h->page(), Page::Cpi);
    QVERIFY(!resultLine().contains(QS("NÃO CALCULADO")));
    QZB_COMPARE_NEAR(record().Cpi0, cpi0, 1e-12);

    // Another option selected: the result is cleared on entering again.
    option(1)->click();
    h->clickTab(Page::CpeTelhado);
    h->clickTab(Page::Cpi);
    QVERIFY(resultLine().contains(QS("NÃO CALCULADO")));
    QCOMPARE(record().CpiOptions[7][0], 0.0);
    QCOMPARE(record().Cpi0, -0.3);
}

QTEST_MAIN(TestPageCpi)
#include "tst_pagecpi.moc"
