// The "Ce Paredes" and "Ce Telhado" pages for the three sheds: entering them works out the
// coefficients and shows their drawings; the roof page arranges its boxes by roof kind.
//
// With QZB_SCREENSHOTS set to a folder, both pages of each shed are saved there
// (the pictures in docs/screenshots come from this).

#include "tst_mainwindow_support.h"

#include "core/FieldValue.h"
#include "core/LocalCoefficients.h"
#include "core/WizardFlow.h"
#include "diagrams/LoadDrawings.h"
#include "diagrams/RoofDiagrams.h"
#include "diagrams/WallDiagrams.h"
#include "shell/pages/PageCpeParedes.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QtTest>

Q_DECLARE_METATYPE(BuildingKind)

namespace {
QImage shown(const QLabel* label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestPagesCpe : public QObject
{
    Q_OBJECT

private:
    WindowHarness h;

    void chooseKind(BuildingKind kind)
    {
        h.window->flow().showPage(Page::Dimensoes);
        h.window->flow().enterPage();
        QTabBar* kinds = h.find<QTabBar>("tabTipoEdificacao");
        const int index = static_cast<int>(kind);
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(index).center());
        QCOMPARE(h.window->analysis().Kind, kind);
    }

    // Próximo from "Dimensões" until the page is reached, as a user would.
    void nextUntil(Page page)
    {
        for (int i = 0; i < kPageCount && h.page() != page; ++i)
            h.next();
        QCOMPARE(h.page(), page);
        QVERIFY(h.notifier.messages.empty());
    }

    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(h.window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QVERIFY(h.open());
    }

    void cleanupTestCase() { h.window->analysis().Modified = false; }

    void eachShed_data()
    {
        QTest::addColumn<BuildingKind>("kind");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<double>("roof0EG");
        QTest::newRow("gable") << BuildingKind::Gable << "galpao_2_aguas" << -0.8;
        QTest::newRow("mono-pitch") << BuildingKind::MonoPitch << "galpao_1_agua" << -1.0;
        QTest::newRow("arch") << BuildingKind::Arch << "galpao_arco" << -0.8;
    }

    void eachShed()
    {
        QFETCH(BuildingKind, kind);
        QFETCH(QString, shot);
        QFETCH(double, roof0EG);
        chooseKind(kind);
        h.type("txtDimA", QStringLiteral("40"));
        h.type("txtDimB", QStringLiteral("20"));
        h.type("txtDimH", QStringLiteral("6"));
        if (kind == BuildingKind::Arch)
            h.type("txtDimH1", QStringLiteral("4"));
        else
            h.type("txtDimTeta", QStringLiteral("10"));
        h.type("txtDimP", QStringLiteral("5"));
        const WindAnalysis& a = h.window->analysis();

        nextUntil(Page::CpeParedes);
        QCOMPARE(a.WallCpe.Wall0A1B1, -0.8);
        QCOMPARE(a.WallCpe.Wall90C1D1, -0.9);
        QCOMPARE(shown(h.find<QLabel>("imgCpePar0")), rgb32(wallDiagram0(a.WallCpe)));
        QCOMPARE(shown(h.find<QLabel>("imgCpePar90")), rgb32(wallDiagram90(a.WallCpe)));
        QCOMPARE(h.find<QGroupBox>("gbCpePar0")->title(), QStringLiteral("Vento 0°"));
        QCOMPARE(h.find<QGroupBox>("gbCpePar90")->title(), QStringLiteral("Vento 90°"));
        QVERIFY(!h.find<QLabel>("labCpeParForaTabela")->isVisible());
        // Beside them the walls' edge strips, −1,0 over 4 m for h/b 0.3 and a/b 2.
        const LocalCpe local = localCoefficients(a);
        QCOMPARE(local.wall, -1.0);
        QCOMPARE(shown(h.find<QLabel>("imgCpeParFaixas")), rgb32(wallStripsDrawing(local, 40, 20)));
        shoot(QStringLiteral("ce_paredes_") + shot);

        h.next();
        QCOMPARE(h.page(), Page::CpeTelhado);
        QCOMPARE(a.RoofCpe.Roof0EG, roof0EG);
        auto* box0 = h.find<QGroupBox>("GroupBox7");
        auto* box90 = h.find<QGroupBox>("GroupBox8");
        auto* boxMinus90 = h.find<QGroupBox>("GroupBox9");
        const bool mono = kind == BuildingKind::MonoPitch;
        QCoreApplication::processEvents(); // the page lays itself out again before it paints
        QCOMPARE(boxMinus90->isVisible(), mono);
        if (mono)
            QCOMPARE(boxMinus90->title(), QStringLiteral("Vento -90º"));
        QVERIFY(box0->geometry().right() < box90->geometry().left());
        if (mono)
            QVERIFY(box90->geometry().right() < boxMinus90->geometry().left());
        // The roof's edge strips come last, drawn for the roof (an arch says it has none).
        auto* strips = h.find<QGroupBox>("gbCpeTelhaFaixas");
        QVERIFY((mono ? boxMinus90 : box90)->geometry().right() < strips->geometry().left());
        QCOMPARE(shown(h.find<QLabel>("imgCpeTelhaFaixas")),
                 rgb32(roofStripsDrawing(kind, local, 40, 20)));
        // The boxes shown sit side by side in the middle of the page.
        const int leftMargin = box0->geometry().left();
        const QWidget* last = strips;
        const int rightMargin = box0->parentWidget()->width() - 1 - last->geometry().right();
        QVERIFY(qAbs(leftMargin - rightMargin) <= 1);

        const auto drawings = roofDiagrams(kind, a.RoofCpe);
        const char* images[] = {"imgCpeTelha0", "imgCpeTelha90", "imgCpeTelhaCpeMed"};
        QCOMPARE(drawings.size(), mono ? std::size_t(3) : std::size_t(2));
        for (std::size_t i = 0; i < drawings.size(); ++i)
            QCOMPARE(shown(h.find<QLabel>(images[i])), rgb32(drawings[i].image));
        QVERIFY(!h.find<QLabel>("labCpeTelhaForaTabela")->isVisible());
        shoot(QStringLiteral("ce_telhado_") + shot);
    }

    // After the mono-pitch roof the third box hides again for the others, keeping its caption.
    void thirdBoxOnlyForTheMonoPitchRoof()
    {
        chooseKind(BuildingKind::MonoPitch);
        h.type("txtDimTeta", QStringLiteral("10"));
        nextUntil(Page::CpeTelhado);
        QVERIFY(h.find<QGroupBox>("GroupBox9")->isVisible());
        chooseKind(BuildingKind::Gable);
        nextUntil(Page::CpeTelhado);
        QVERIFY(!h.find<QGroupBox>("GroupBox9")->isVisible());
        QCOMPARE(h.find<QGroupBox>("GroupBox9")->title(), QStringLiteral("Vento -90º"));
    }

    // A building beyond the standard's table: the values of the last band, and a note on
    // both pages; back inside the table the notes go.
    void drawingsWhiteBeforeEntry()
    {
        // A page not yet entered holds no pictures; its drawings' places are white.
        WindAnalysis a;
        PageCpeParedes page(a);
        page.resize(900, 600);
        for (const char* name : {"imgCpePar0", "imgCpePar90", "imgCpeParFaixas"}) {
            auto* label = page.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label);
            QVERIFY(label->pixmap().isNull());
            const QImage area = label->grab().toImage();
            QCOMPARE(area.pixelColor(area.width() / 2, area.height() / 2), QColor(Qt::white));
        }
    }

    void noteBeyondTheTable()
    {
        chooseKind(BuildingKind::Gable);
        h.type("txtDimA", QStringLiteral("40"));
        h.type("txtDimB", QStringLiteral("10"));
        h.type("txtDimH", QStringLiteral("70"));
        h.type("txtDimTeta", QStringLiteral("10"));
        nextUntil(Page::CpeParedes);
        const WindAnalysis& a = h.window->analysis();
        QCOMPARE(a.WallCpe.Wall0A1B1, -1.0);
        auto* wallNote = h.find<QLabel>("labCpeParForaTabela");
        QVERIFY(wallNote->isVisible());
        QVERIFY(wallNote->text().contains(QStringLiteral("fora do intervalo")));
        shoot(QStringLiteral("ce_paredes_fora_da_tabela"));
        h.next();
        QVERIFY(h.find<QLabel>("labCpeTelhaForaTabela")->isVisible());

        chooseKind(BuildingKind::Gable);
        h.type("txtDimH", QStringLiteral("6"));
        nextUntil(Page::CpeParedes);
        QVERIFY(!wallNote->isVisible());
        h.next();
        QVERIFY(!h.find<QLabel>("labCpeTelhaForaTabela")->isVisible());
    }

    // Clicking the tab from "Dimensões" works the coefficients out as Próximo does.
    void tabClickComputesToo()
    {
        chooseKind(BuildingKind::Gable);
        h.type("txtDimA", QStringLiteral("35"));
        h.type("txtDimB", QStringLiteral("20"));
        h.type("txtDimH", QStringLiteral("20"));
        h.clickTab(Page::CpeParedes);
        QCOMPARE(h.page(), Page::CpeParedes);
        QCOMPARE(h.window->analysis().WallCpe.Wall0A2B2, -0.45);
        QCOMPARE(shown(h.find<QLabel>("imgCpePar0")),
                 rgb32(wallDiagram0(h.window->analysis().WallCpe)));
    }
};

QTEST_MAIN(TestPagesCpe)
#include "tst_pagescpe.moc"
