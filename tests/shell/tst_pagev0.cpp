// The V0 page: the speed under the pointer, the pin placed by a click or by a place given
// by its coordinates, and what entering the page keeps.

#include "core/DataFolder.h"
#include "core/MapProjection.h"
#include "core/MapSpeed.h"
#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "diagrams/MapPicture.h"
#include "geodata/IsoplethFile.h"
#include "shell/pages/PageV0.h"
#include "support/TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
DataFolder dataFolder()
{
    return DataFolder(qEnvironmentVariable("QZB_DATA_DIR").toStdString());
}

QPoint pixelOf(double lat, double lon)
{
    const PixelPoint p = MapProjection::load(dataFolder()).toPixel(lat, lon);
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

QPoint portoAlegre() // 46.3 m/s, a control point of the approximate map
{
    return pixelOf(-30.03, -51.23);
}

QPoint manaus() // 30 m/s
{
    return pixelOf(-3.12, -60.02);
}

QPoint ocean()
{
    return pixelOf(-25.0, -40.0);
}
} // namespace

class TestPageV0 : public QObject
{
    Q_OBJECT

private:
    WindAnalysis m_analysis;
    std::unique_ptr<PageV0> m_page;

    template <class T> T* child(const char* name) const
    {
        T* w = m_page->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QLabel* map() const { return child<QLabel>("imgMapa"); }
    QLabel* speedLabel() const { return child<QLabel>("L_Vel"); }
    QLineEdit* v0() const { return child<QLineEdit>("txtV0"); }

    // The map as the user sees it on the screen.
    QImage screen() const { return map()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static QRgb pinPoint()
    {
        const MapPicture pictures(dataFolder());
        return pictures.pin().pixel(MapPicture::kPinPointX, MapPicture::kPinPointY) & 0xFFFFFF;
    }

    bool pinShownAt(QPoint p) const { return (screen().pixel(p) & 0xFFFFFF) == pinPoint(); }

    void click(QPoint p)
    {
        QTest::mouseMove(map(), p);
        QTest::mouseClick(map(), Qt::LeftButton, Qt::NoModifier, p);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // As the window sets it for a Brazilian desktop: speeds read show "46,3".
        setDisplayDecimalSeparator(',');
    }

    void init()
    {
        m_analysis = WindAnalysis();
        m_page = std::make_unique<PageV0>(m_analysis, dataFolder());
        m_page->resize(680, 500);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
    }

    void cleanup() { m_page.reset(); }

    void startsWithoutPinAndWithTheRecordsSpeed()
    {
        QCOMPARE(v0()->text(), QString("50"));
        // No pin yet: the readout invites a click instead of showing a speed.
        QCOMPARE(speedLabel()->text(), QString("Clique no mapa para marcar a localidade"));
        QCOMPARE(map()->size(), QSize(393, 467));
        const MapPicture pictures(dataFolder());
        QVERIFY(screen() == pictures.map().convertToFormat(QImage::Format_RGB32));
    }

    void pointerShowsTheSpeedUnderIt_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("label");
        QTest::newRow("Porto Alegre") << portoAlegre() << "46,3 m/s";
        QTest::newRow("Manaus") << manaus() << "30 m/s";
        QTest::newRow("ocean") << ocean() << "Clique no mapa para marcar a localidade";
    }

    void pointerShowsTheSpeedUnderIt()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, label);
        QSignalSpy edits(m_page.get(), &PageV0::edited);
        QTest::mouseMove(map(), at);
        QTRY_COMPARE(speedLabel()->text(), label);
        QCOMPARE(m_analysis.PointerX, at.x());
        QCOMPARE(m_analysis.PointerY, at.y());
        // Only a click takes the speed.
        QCOMPARE(v0()->text(), QString("50"));
        QCOMPARE(edits.count(), 0);
    }

    void clickTakesTheSpeedAndPlacesThePin()
    {
        QSignalSpy edits(m_page.get(), &PageV0::edited);
        click(portoAlegre());
        QCOMPARE(v0()->text(), QString("46,3"));
        QCOMPARE(m_analysis.V0Text, std::string("46,3"));
        QCOMPARE(m_analysis.V0From, V0Origin::Approximation);
        QCOMPARE(speedLabel()->text(), QString("46,3 m/s"));
        QCOMPARE(m_analysis.MarkerX, portoAlegre().x());
        QCOMPARE(m_analysis.MarkerY, portoAlegre().y());
        QVERIFY(pinShownAt(portoAlegre()));
        QVERIFY(edits.count() >= 1);
        QTRY_VERIFY(v0()->hasFocus());

        // A second place moves the pin: the first is gone.
        click(manaus());
        QCOMPARE(v0()->text(), QString("30"));
        QVERIFY(pinShownAt(manaus()));
        QVERIFY(!pinShownAt(portoAlegre()));
    }

    void clickInTheOceanKeepsSpeedAndPin()
    {
        click(portoAlegre());
        click(ocean());
        QCOMPARE(v0()->text(), QString("46,3"));
        QCOMPARE(speedLabel()->text(), QString("Clique no mapa para marcar a localidade"));
        QCOMPARE(m_analysis.MapSpeed, -1.0);
        QVERIFY(pinShownAt(portoAlegre()));
        QVERIFY(!pinShownAt(ocean()));
    }

    void typedSpeedSurvivesEnteringThePage()
    {
        click(portoAlegre());
        QSignalSpy edits(m_page.get(), &PageV0::edited);
        v0()->setFocus();
        v0()->selectAll();
        QTest::keyClicks(v0(), "42");
        QCOMPARE(m_analysis.V0Text, std::string("42"));
        // A typed V0 is the user's, whatever the map said before.
        QCOMPARE(m_analysis.V0From, V0Origin::Typed);
        QVERIFY(edits.count() >= 1);
        // The pointer wanders over another place before the user comes back.
        QTest::mouseMove(map(), manaus());
        m_page->enterPage();
        QCOMPARE(v0()->text(), QString("42"));
        QVERIFY(pinShownAt(portoAlegre()));
        QVERIFY(!pinShownAt(manaus()));
    }

    // A project load sets the marker in the record; entering the page draws it there.
    void loadedPinIsDrawnOnEntering()
    {
        m_analysis.MarkerX = m_analysis.PointerX = manaus().x();
        m_analysis.MarkerY = m_analysis.PointerY = manaus().y();
        m_analysis.V0Text = "33";
        m_page->refreshFromModel();
        QCOMPARE(v0()->text(), QString("33"));
        m_page->enterPage();
        QVERIFY(pinShownAt(manaus()));
        QCOMPARE(v0()->text(), QString("33"));
        // New clears the marker: no pin.
        m_analysis.MarkerX = m_analysis.MarkerY = 0;
        m_page->refreshFromModel();
        QVERIFY(!pinShownAt(manaus()));
    }

    void coordinatesPlaceLikeAClick_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("speed");
        QTest::newRow("decimal comma") << "-30,03"
                                       << "-51,23"
                                       << "46,3";
        QTest::newRow("decimal point") << " -30.03"
                                       << "-51.23 "
                                       << "46,3";
    }

    void coordinatesPlaceLikeAClick()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, speed);
        QSignalSpy edits(m_page.get(), &PageV0::edited);
        child<QLineEdit>("txtLatitude")->setText(lat);
        child<QLineEdit>("txtLongitude")->setText(lon);
        QTest::mouseClick(child<QPushButton>("butMarcar"), Qt::LeftButton);
        QCOMPARE(v0()->text(), speed);
        QCOMPARE(m_analysis.MarkerX, portoAlegre().x());
        QCOMPARE(m_analysis.MarkerY, portoAlegre().y());
        QCOMPARE(m_analysis.PointerX, portoAlegre().x());
        QVERIFY(pinShownAt(portoAlegre()));
        QCOMPARE(edits.count(), 1);
    }

    void badCoordinatesChangeNothing_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("message");
        QTest::newRow("ocean") << "-25"
                               << "-40"
                               << "fora da área do mapa";
        QTest::newRow("beyond the picture") << "-20"
                                            << "-33"
                                            << "fora da área do mapa";
        QTest::newRow("other continent") << "48,85"
                                         << "2,35"
                                         << "fora da área do mapa";
        QTest::newRow("not a number") << "abc"
                                      << "-51"
                                      << "Latitude inválida";
        QTest::newRow("longitude out of range") << "-20"
                                                << "-200"
                                                << "Longitude inválida";
        QTest::newRow("empty") << ""
                               << ""
                               << "Latitude inválida";
    }

    void badCoordinatesChangeNothing()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, message);
        click(manaus());
        child<QLineEdit>("txtLatitude")->setText(lat);
        child<QLineEdit>("txtLongitude")->setText(lon);
        QTest::mouseClick(child<QPushButton>("butMarcar"), Qt::LeftButton);
        const QString label = speedLabel()->text();
        QVERIFY2(label.startsWith("Clique no mapa para marcar a localidade") &&
                     label.contains(message),
                 qPrintable(label));
        QCOMPARE(v0()->text(), QString("30"));
        QCOMPARE(m_analysis.MarkerX, manaus().x());
        QVERIFY(pinShownAt(manaus()));
    }

    void capitalChoicePlacesThePin()
    {
        QComboBox* capitals = child<QComboBox>("cmbCapitais");
        QCOMPARE(capitals->count(), 28);
        const int index = capitals->findText("Porto Alegre (RS)");
        QVERIFY(index > 0);
        capitals->setCurrentIndex(index);
        emit capitals->activated(index);
        QCOMPARE(v0()->text(), QString("46,3"));
        QCOMPARE(child<QLineEdit>("txtLatitude")->text(), QString("-30,03"));
        QVERIFY(pinShownAt(portoAlegre()));
    }

    void captionNamesTheMapInUse()
    {
        QCOMPARE(child<QLabel>("labFonteV0")->text(),
                 QS("V0 lido de: mapa aproximado do programa (confirme na Figura 1 da NBR 6123)."));
    }

    // With isopleths of a file, V0 is read from them (at the place itself for a place
    // entry, as qzb v0 reads it), their lines are drawn over the map and the caption names
    // the file; back to the approximation, the map is the program's again.
    void isoplethsOfAFile()
    {
        const QString path = testDataPath("geodata/data/paralelas.geojson");
        const IsoplethChoice file{path,
                                  std::make_shared<const IsoplethMap>(readIsoplethFile(path))};
        m_page->setIsopleths(file, {});
        QCOMPARE(child<QLabel>("labFonteV0")->text(),
                 QS("V0 lido de: isopletas do arquivo paralelas.geojson."));

        // 0.3° from the 40, 0.7° from the 45.
        child<QLineEdit>("txtLatitude")->setText("-20,3");
        child<QLineEdit>("txtLongitude")->setText("-48");
        QTest::mouseClick(child<QPushButton>("butMarcar"), Qt::LeftButton);
        QCOMPARE(v0()->text(), QString("41,5"));
        QCOMPARE(speedLabel()->text(), QString("41,5 m/s"));
        QCOMPARE(m_analysis.V0From, V0Origin::Isopleths);
        QCOMPARE(m_analysis.V0IsoplethFile, std::string("paralelas.geojson"));
        QVERIFY(pinShownAt(pixelOf(-20.3, -48)));

        // The 40 runs along latitude -20: drawn in the lines' red over the paled map.
        const QRgb onLine = screen().pixel(pixelOf(-20.0, -49.0));
        QVERIFY2(qRed(onLine) > 150 && qGreen(onLine) < 110 && qBlue(onLine) < 110,
                 qPrintable(QString::number(onLine, 16)));

        // A click reads the centre of its pixel, between the 40 and the 45.
        click(pixelOf(-20.5, -48.0));
        const double clicked = QLocale().toDouble(v0()->text());
        QVERIFY2(clicked > 42.0 && clicked < 43.0, qPrintable(v0()->text()));
        // The click gives the project its site, and V0 was read there: qzb compute reads
        // the same V0 from the saved project.
        const std::optional<GeoPoint> site = namedSite(m_analysis);
        QVERIFY(site);
        QCOMPARE(QString::fromStdString(
                     mapSpeedText(roundSpeedUp(file.map->speedAt(site->lat, site->lon)))),
                 v0()->text());

        const QString problem = QS("Arquivo de isopletas \"paralelas.geojson\" recusado. O arquivo "
                                   "não existe.");
        m_page->setIsopleths({}, problem);
        QCOMPARE(child<QLabel>("labFonteV0")->text(),
                 problem + QS("\nV0 lido de: mapa aproximado do programa (confirme na Figura 1 da "
                              "NBR 6123)."));
        const MapPicture pictures(dataFolder());
        const QPoint p = pixelOf(-20.0, -49.0);
        QCOMPARE(screen().pixel(p), pictures.map().pixel(p));
        QCOMPARE(m_analysis.V0From, V0Origin::Isopleths); // V0 taken stays as it was taken
    }

    // Not a check: with QZB_SCREENSHOT set, saves the page with a pin for the docs.
    void screenshot()
    {
        const QString path = qEnvironmentVariable("QZB_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("QZB_SCREENSHOT not set");
        QComboBox* capitals = child<QComboBox>("cmbCapitais");
        const int index = capitals->findText("Curitiba (PR)");
        capitals->setCurrentIndex(index);
        emit capitals->activated(index);
        QTest::mouseMove(map(), pixelOf(-25.43, -49.27));
        QVERIFY(m_page->grab().save(path));
    }
};

QTEST_MAIN(TestPageV0)
#include "tst_pagev0.moc"
