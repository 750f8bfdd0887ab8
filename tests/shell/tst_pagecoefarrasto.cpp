// The page "Ca" in the real window: the chart of the chosen wind kind with the two
// markers, the frame following it, the values, and a value map missing from the data
// folder. With QZB_SCREENSHOTS set to a folder, the page is saved there for each wind kind
// (ca_baixa.png, ca_alta.png).

#include "tst_mainwindow_support.h"

#include "core/DragCoefficient.h"
#include "core/NumberFormat.h"
#include "diagrams/CaMarker.h"
#include "diagrams/DragChartFiles.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QImage shownPicture(const QLabel* label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour under the left part of a marker's box (clear of its label).
QColor markerFill(const QImage& chart, const ChartPoint& p)
{
    return QColor(chart.pixel(p.x - 17, p.y - 10));
}
} // namespace

class TestPageCoefArrasto : public QObject
{
    Q_OBJECT

private:
    // a 30, b 15, h 45: at 0° l1/l2 = 0.5 and h/l1 = 3, at 90° l1/l2 = 2 and h/l1 = 1.5.
    static void goToCa(WindowHarness& h)
    {
        QTabBar* kinds = h.find<QTabBar>("tabTipoEdificacao");
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(3).center());
        h.type("txtDimA", QStringLiteral("30"));
        h.type("txtDimB", QStringLiteral("15"));
        h.type("txtDimH", QStringLiteral("45"));
        for (int i = 0; i < 10 && h.page() != Page::CoefArrasto; ++i)
            h.next();
    }

    static void shoot(WindowHarness& h, const QString& name)
    {
        const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        QVERIFY(h.window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    DataFolder data() const
    {
        return DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void readsAndMarksBothWindKinds();
    void missingValueMapShowsNotComputed();
};

void TestPageCoefArrasto::readsAndMarksBothWindKinds()
{
    WindowHarness h;
    QVERIFY(h.open());
    goToCa(h);
    QCOMPARE(h.page(), Page::CoefArrasto);
    QVERIFY2(h.notifier.messages.empty(),
             h.notifier.messages.empty() ? "" : h.notifier.messages[0].text.c_str());
    WindAnalysis& a = h.window->analysis();
    a.Modified = false;

    auto* low = h.find<QLabel>("imgCaVBT");
    auto* high = h.find<QLabel>("imgCaVAT");
    auto* bevel = h.find<QFrame>("bevCa");
    QVERIFY(low && high && bevel);
    QVERIFY(h.find<QRadioButton>("radCaVento0")->isChecked());

    DragChartFiles files(data());
    struct Kind
    {
        const char* button;
        Turbulence turbulence;
        QLabel* shown;
        QLabel* hidden;
        QSize size;
        const char* shot;
    };
    const Kind kinds[] = {
        {"radCaVento0", Turbulence::Low, low, high, QSize(434, 401), "ca_baixa"},
        {"radCaVento1", Turbulence::High, high, low, QSize(426, 314), "ca_alta"},
        {"radCaVento0", Turbulence::Low, low, high, QSize(434, 401), ""},
    };
    bool first = true;
    for (const Kind& k : kinds) {
        if (!first)
            h.click(k.button);
        first = false;
        // The chosen chart is shown, framed by the bevel; the other is hidden.
        QVERIFY(k.shown->isVisible());
        QVERIFY(!k.hidden->isVisible());
        QCOMPARE(k.shown->size(), k.size);
        QCOMPARE(bevel->contentsRect(), k.shown->geometry());

        // The values are the value map's at the two points, shown with a decimal comma.
        const PixelReader map = files.valueMap(k.turbulence);
        int x = 0, y = 0;
        const auto lookup = k.turbulence == Turbulence::Low ? lowTurbulenceCa : highTurbulenceCa;
        QCOMPARE(a.Ca0, *lookup(map, 45, 15, 30, x, y));
        QCOMPARE(a.Ca90, *lookup(map, 45, 30, 15, x, y));
        QVERIFY(a.CaComputed);
        QCOMPARE(h.find<QLabel>("labCa0")->text(), QString::fromStdString(formatDisplay(a.Ca0, 2)));
        QVERIFY(h.find<QLabel>("labCa90")->text().contains(QLatin1Char(',')));

        // One marker of each colour at the two points, on a freshly loaded chart.
        const QImage chart = shownPicture(k.shown);
        const ChartPoint p0 = dragChartPoint(k.turbulence, 45, 15, 30);
        const ChartPoint p90 = dragChartPoint(k.turbulence, 45, 30, 15);
        QCOMPARE(markerFill(chart, p0), kCaMarker0Colour);
        QCOMPARE(markerFill(chart, p90), kCaMarker90Colour);
        DragChartPictures expected(files);
        const DragMarkers markers{p0, p90};
        QVERIFY(expected.showChart(k.turbulence, &markers));
        QVERIFY2(chart == expected.image(k.turbulence), "old markers stayed on the chart");

        if (*k.shot)
            shoot(h, QString::fromLatin1(k.shot));
    }
    QCOMPARE(a.CaWind, 0);
    QVERIFY(a.Modified);
    QVERIFY(h.notifier.messages.empty());
    a.Modified = false;
}

void TestPageCoefArrasto::missingValueMapShowsNotComputed()
{
    // A data folder like the program's, without the high-turbulence value map.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir source(QString::fromStdString(data().root()) + QStringLiteral("/Imagens"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Imagens")));
    for (const QString& name : source.entryList(QDir::Files))
        if (name != QLatin1String("qzb_vatval.bmp"))
            QVERIFY(QFile::copy(source.filePath(name), dir.filePath("Imagens/" + name)));
    qputenv("QZB_DATA_DIR", dir.path().toLocal8Bit());
    WindowHarness h;
    const bool opened = h.open();
    qputenv("QZB_DATA_DIR", QString::fromStdString(data().root()).toLocal8Bit());
    QVERIFY(opened);

    goToCa(h);
    QCOMPARE(h.page(), Page::CoefArrasto);
    QVERIFY(h.notifier.messages.empty());
    const WindAnalysis& a = h.window->analysis();
    QVERIFY(a.CaComputed);

    h.click("radCaVento1");
    h.click("radCaVento0");
    h.click("radCaVento1");
    // Said once, naming the file; the values are not shown as this building's.
    QCOMPARE(h.notifier.messages.size(), std::size_t(1));
    const QString text = QString::fromStdString(h.notifier.messages[0].text);
    QVERIFY2(text.contains(QDir::toNativeSeparators(dir.filePath("Imagens/qzb_vatval.bmp"))),
             qPrintable(text));
    QCOMPARE(h.notifier.messages[0].icon, MessageIcon::Warning);
    QVERIFY(!a.CaComputed);
    QCOMPARE(h.find<QLabel>("labCa0")->text(), QString::fromUtf8("Não calculado"));
    QCOMPARE(h.find<QLabel>("labCa90")->text(), QString::fromUtf8("Não calculado"));
    // The high-turbulence chart is shown, without markers.
    const DataFolder files(dir.path().toStdString());
    QCOMPARE(shownPicture(h.find<QLabel>("imgCaVAT")),
             QImage(QString::fromStdString(files.imagePath("qzb_vat.bmp")), "BMP")
                 .convertToFormat(QImage::Format_RGB32));
    ;
    h.window->analysis().Modified = false;
}

QTEST_MAIN(TestPageCoefArrasto)
#include "tst_pagecoefarrasto.moc"
