// The page "S2" in the real window: beside the class options it names the class the
// building's largest dimension calls for and reminds that cladding and its fixings are
// class A; the class selected stays the user's. With QZB_SCREENSHOTS set to a folder, the
// page is saved there (s2_classe.png).

#include "tst_mainwindow_support.h"

#include "core/WizardFlow.h"
#include "support/TestHelpers.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

class TestPageS2 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;

    QString suggestion() const { return h->find<QLabel>("labClasseSugerida")->text(); }

    void goTo(Page page) const
    {
        for (int i = 0; i < kPageCount && h->page() != page; ++i)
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
    }

    void cleanup() { h.reset(); }

    void suggestsTheClassOfTheBuildingsSize();
};

void TestPageS2::suggestsTheClassOfTheBuildingsSize()
{
    const QString cladding = QS("\nUnidades de vedação, seus elementos de fixação e peças "
                                "individuais de estruturas sem vedação: classe A.");
    // Nothing typed yet: the page says where the size comes from.
    h->clickTab(Page::S2);
    QCOMPARE(suggestion(), QS("Classe indicada pela maior dimensão da edificação: informe as "
                              "dimensões na página Dimensões.") +
                               cladding);

    // 40 m long: class B, while class A stays selected until the user picks another.
    h->clickTab(Page::Dimensoes);
    h->fillTypicalShed();
    goTo(Page::S2);
    QCOMPARE(h->page(), Page::S2);
    QCOMPARE(suggestion(),
             QS("Classe indicada pela maior dimensão da edificação (40,00 m): classe B.") +
                 cladding);
    QVERIFY(h->find<QRadioButton>("RadioButton9")->isChecked());
    shoot(QStringLiteral("s2_classe"));

    // A smaller shed, 18 × 12 m with walls 6 m high: class A.
    h->clickTab(Page::Dimensoes);
    h->type("txtDimA", QStringLiteral("18"));
    h->type("txtDimB", QStringLiteral("12"));
    h->clickTab(Page::S2);
    QVERIFY(suggestion().startsWith(QS("Classe indicada pela maior dimensão da edificação "
                                       "(18,00 m): classe A.")));
}

QTEST_MAIN(TestPageS2)
#include "tst_pages2.moc"
