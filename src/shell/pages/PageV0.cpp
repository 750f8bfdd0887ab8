#include "shell/pages/PageV0.h"

#include "core/DataFolder.h"
#include "core/MapSpeed.h"
#include "core/WindAnalysis.h"
#include "diagrams/IsoplethDrawing.h"
#include "shell/pages/WidgetSync.h"
#include "shell/pages/WrappedLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Decimal degrees with a comma or a point; empty when the text is not a number in range.
std::optional<double> readDegrees(QString text, double limit)
{
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok); // always the C locale
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}
} // namespace

PageV0::PageV0(WindAnalysis& analysis, const DataFolder& data, QWidget* parent)
    : WizardPage(analysis, parent), m_pictures(data),
      m_v0Map(V0Map::load(data, m_pictures.maskReader()))
{
    setObjectName(QStringLiteral("tsV0"));

    // The place entry is a help beyond the map: without its files the map still works.
    QString placeUnavailable;
    try {
        // Read again for its message: the map reads without the projection, this does not.
        if (!m_v0Map.projection())
            MapProjection::load(data);
        m_capitals = loadCapitals(data);
    } catch (const std::exception& e) {
        placeUnavailable = QString::fromUtf8(e.what());
    }

    auto* wind = new QGroupBox(QStringLiteral("Vento"), this);
    wind->setObjectName(QStringLiteral("gbVento"));
    auto* windRow = new QHBoxLayout(wind);
    m_v0 = addField(Field::V0, QStringLiteral("Velocidade básica do vento V0"));
    auto* v0Label = plainLabel(QStringLiteral("Velocidade:"), wind);
    v0Label->setBuddy(m_v0);
    windRow->addWidget(v0Label);
    windRow->addWidget(m_v0);
    windRow->addWidget(plainLabel(QStringLiteral("m/s"), wind));
    windRow->addStretch(1);

    auto* place = new QGroupBox(QStringLiteral("Localidade"), this);
    place->setObjectName(QStringLiteral("gbLocalidade"));
    auto* placeGrid = new QGridLayout(place);
    m_latitude = new QLineEdit(place);
    m_latitude->setObjectName(QStringLiteral("txtLatitude"));
    m_latitude->setPlaceholderText(QStringLiteral("-23,55"));
    m_latitude->setToolTip(QStringLiteral("Latitude em graus decimais (sul negativo)"));
    m_longitude = new QLineEdit(place);
    m_longitude->setObjectName(QStringLiteral("txtLongitude"));
    m_longitude->setPlaceholderText(QStringLiteral("-46,63"));
    m_longitude->setToolTip(QStringLiteral("Longitude em graus decimais (oeste negativo)"));
    // Both go into the project file as they are typed.
    keepSingleLine(m_latitude);
    keepSingleLine(m_longitude);
    m_mark = new QPushButton(QStringLiteral("&Marcar"), place);
    m_mark->setObjectName(QStringLiteral("butMarcar"));
    m_mark->setAutoDefault(false);
    m_capitalList = new QComboBox(place);
    m_capitalList->setObjectName(QStringLiteral("cmbCapitais"));
    m_capitalList->addItem(QStringLiteral("Capitais..."));
    for (const Capital& c : m_capitals)
        m_capitalList->addItem(toQ(c.name) + QStringLiteral(" (") + toQ(c.uf) +
                               QStringLiteral(")"));
    auto* latLabel = plainLabel(QStringLiteral("Latitude:"), place);
    latLabel->setBuddy(m_latitude);
    auto* lonLabel = plainLabel(QStringLiteral("Longitude:"), place);
    lonLabel->setBuddy(m_longitude);
    placeGrid->addWidget(latLabel, 0, 0);
    placeGrid->addWidget(m_latitude, 0, 1);
    placeGrid->addWidget(plainLabel(QStringLiteral("°"), place), 0, 2);
    placeGrid->addWidget(lonLabel, 1, 0);
    placeGrid->addWidget(m_longitude, 1, 1);
    placeGrid->addWidget(plainLabel(QStringLiteral("°"), place), 1, 2);
    placeGrid->addWidget(m_mark, 2, 1, 1, 2);
    placeGrid->addWidget(m_capitalList, 3, 0, 1, 3);
    if (!placeUnavailable.isEmpty()) {
        place->setEnabled(false);
        place->setToolTip(placeUnavailable);
    }
    connect(m_mark, &QPushButton::clicked, this, &PageV0::placeByCoordinates);
    connect(m_latitude, &QLineEdit::returnPressed, this, &PageV0::placeByCoordinates);
    connect(m_longitude, &QLineEdit::returnPressed, this, &PageV0::placeByCoordinates);
    connect(m_capitalList, &QComboBox::activated, this, &PageV0::capitalChosen);
    connect(m_latitude, &QLineEdit::textEdited, this, &PageV0::siteTyped);
    connect(m_longitude, &QLineEdit::textEdited, this, &PageV0::siteTyped);

    auto* left = new QVBoxLayout;
    left->addWidget(wind);
    left->addWidget(place);
    left->addStretch(1);

    // The picture is drawn unscaled from the top-left corner, so a position in the label
    // is a pixel of the map and of its mask.
    m_map = new QLabel(this);
    m_map->setObjectName(QStringLiteral("imgMapa"));
    m_map->setFixedSize(m_pictures.map().size());
    m_map->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_map->setMouseTracking(true);
    m_map->setCursor(Qt::CrossCursor);
    m_map->installEventFilter(this);
    m_speed = new WrappedLabel(toQ(mapSpeedLabel(-1)), this);
    m_speed->setObjectName(QStringLiteral("L_Vel"));
    m_speed->setAlignment(Qt::AlignCenter);
    m_speed->setWordWrap(true);
    m_speed->setMinimumHeight(m_speed->fontMetrics().height() * 2);

    m_source = new WrappedLabel(this);
    m_source->setObjectName(QStringLiteral("labFonteV0"));
    m_source->setAlignment(Qt::AlignCenter);
    m_source->setWordWrap(true);
    m_source->setMaximumWidth(m_pictures.map().width());

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_map, 0, Qt::AlignHCenter | Qt::AlignTop);
    right->addWidget(m_speed);
    right->addWidget(m_source);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    setIsopleths({}, {});
    WizardPage::refreshFromModel();
}

void PageV0::setIsopleths(const IsoplethChoice& isopleths, const QString& problem)
{
    m_isopleths = isopleths;
    m_v0Map.setIsopleths(isopleths.map, isopleths.fileName().toStdString());
    QString caption = QStringLiteral("V0 lido de: ") +
                      toQ(v0OriginText(m_v0Map.origin(), m_v0Map.isoplethFile())) +
                      QLatin1Char('.');
    if (!problem.isEmpty())
        caption = problem + QLatin1Char('\n') + caption;
    m_source->setText(caption);
    // Drawn again with the lines (or without them) when next shown.
    m_shown = QImage();
    if (isVisible())
        redrawPin();
}

void PageV0::enterPage()
{
    // Drawn already with the pin where the record has it (by the page's first showing):
    // drawing it again would only paint the page twice.
    if (m_shown.isNull() || m_analysis.MarkerX != m_drawnX || m_analysis.MarkerY != m_drawnY)
        redrawPin();
}

void PageV0::refreshFromModel()
{
    WizardPage::refreshFromModel();
    showSite();
    // A hidden page is drawn when it is shown.
    if (isVisible() && (m_analysis.MarkerX != m_drawnX || m_analysis.MarkerY != m_drawnY))
        redrawPin();
}

// The site as the record has it: a project opened, or a new one, shows its own.
void PageV0::showSite()
{
    syncText(m_latitude, m_analysis.SiteLatText);
    syncText(m_longitude, m_analysis.SiteLonText);
    int item = 0;
    for (std::size_t i = 0; i < m_capitals.size(); ++i) {
        const Capital& c = m_capitals[i];
        if (m_analysis.SiteCapital == c.name + " (" + c.uf + ")")
            item = static_cast<int>(i) + 1;
    }
    if (m_capitalList->currentIndex() != item)
        m_capitalList->setCurrentIndex(item);
    if (m_drawnX != m_analysis.MarkerX || m_drawnY != m_analysis.MarkerY || m_shown.isNull())
        showPinSpeed();
}

// The readout under the map: the speed at the pin, or the invitation when there is none.
void PageV0::showPinSpeed()
{
    const bool pinned = m_analysis.MarkerX != 0 && m_analysis.MarkerY != 0;
    std::optional<double> speed;
    if (pinned)
        speed = m_v0Map.atPixel(m_analysis.MarkerX, m_analysis.MarkerY);
    showLabel(toQ(mapSpeedLabel(speed.value_or(-1.0))));
}

// Coordinates typed by hand belong to no capital.
void PageV0::siteTyped()
{
    const std::string lat = m_latitude->text().toStdString();
    const std::string lon = m_longitude->text().toStdString();
    if (lat == m_analysis.SiteLatText && lon == m_analysis.SiteLonText)
        return;
    m_analysis.SiteLatText = lat;
    m_analysis.SiteLonText = lon;
    m_analysis.SiteCapital.clear();
    m_analysis.Modified = true;
    if (m_capitalList->currentIndex() != 0)
        m_capitalList->setCurrentIndex(0);
    emit edited();
}

void PageV0::prepareWhileHidden()
{
    if (isVisible())
        return;
    if (m_shown.isNull() || m_analysis.MarkerX != m_drawnX || m_analysis.MarkerY != m_drawnY)
        redrawPin();
    WizardPage::prepareWhileHidden();
}

void PageV0::showEvent(QShowEvent* event)
{
    if (m_shown.isNull() || m_analysis.MarkerX != m_drawnX || m_analysis.MarkerY != m_drawnY)
        redrawPin();
    WizardPage::showEvent(event);
}

bool PageV0::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_map) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            pointerMoved(p.x(), p.y());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPoint p = mouse->position().toPoint();
                placeAt(p.x(), p.y());
            }
        }
    }
    return WizardPage::eventFilter(watched, event);
}

void PageV0::pointerMoved(int x, int y)
{
    showLabel(toQ(mapPointerMove(m_analysis, x, y, m_v0Map)));
}

void PageV0::placeAt(int x, int y)
{
    // The release point is where the pointer is: the same as the last move over the map.
    mapPointerMove(m_analysis, x, y, m_v0Map);
    // A click on the map gives the site its coordinates: the centre of the pixel, to 0.01°
    // as the project keeps them. V0 is read at that site, so that qzb reads the same V0
    // from the saved project.
    std::optional<GeoPoint> site;
    if (const std::optional<MapProjection>& projection = m_v0Map.projection()) {
        const GeoPoint centre = projection->toLatLon(x + 0.5, y + 0.5);
        site = GeoPoint{std::round(centre.lat * 100) / 100, std::round(centre.lon * 100) / 100};
        // Off the map a click places nothing (as mapPlaceMarker says); a site rounded out
        // of its pixel, which only a pixel's edge could do, is not the site clicked.
        if (!m_v0Map.coded(x, y) || m_v0Map.pixelOf(site->lat, site->lon) != std::make_pair(x, y))
            site.reset();
    }
    const MarkerResult result = site ? mapPlaceAt(m_analysis, m_v0Map, site->lat, site->lon)
                                     : mapPlaceMarker(m_analysis, m_v0Map);
    if (result.speedTaken && site) {
        const QLocale locale;
        m_analysis.SiteLatText = locale.toString(site->lat, 'f', 2).toStdString();
        m_analysis.SiteLonText = locale.toString(site->lon, 'f', 2).toStdString();
        m_analysis.SiteCapital.clear();
        showSite();
    }
    takeResult(result);
}

void PageV0::takeResult(const MarkerResult& result)
{
    showLabel(toQ(result.label));
    if (result.speedTaken) {
        syncText(m_v0, m_analysis.V0Text);
        if (m_v0->isVisible() && m_v0->isEnabled())
            m_v0->setFocus(Qt::MouseFocusReason);
    }
    if (result.redrawPin)
        redrawPin();
    emit edited();
}

void PageV0::placeByCoordinates()
{
    const QString invitation = toQ(mapSpeedLabel(-1));
    const std::optional<double> lat = readDegrees(m_latitude->text(), 90);
    const std::optional<double> lon = readDegrees(m_longitude->text(), 180);
    if (!lat || !lon) {
        showLabel(invitation + QStringLiteral("\n") +
                  (!lat ? QStringLiteral("Latitude inválida: use graus decimais, como -23,55.")
                        : QStringLiteral("Longitude inválida: use graus decimais, como -46,63.")));
        return;
    }
    if (!m_v0Map.projection())
        return;
    const MarkerResult result = mapPlaceAt(m_analysis, m_v0Map, *lat, *lon);
    // Only points of the coded area are placed: elsewhere nothing of the record changes.
    if (!result.speedTaken) {
        const QLocale locale;
        showLabel(invitation + QStringLiteral("\n") +
                  QStringLiteral("O ponto %1; %2 fica fora da área do mapa.")
                      .arg(locale.toString(*lat, 'f', 2), locale.toString(*lon, 'f', 2)));
        return;
    }
    takeResult(result);
    // The site is what was typed or chosen, not the pixel the pin lands on.
    const std::string latText = m_latitude->text().toStdString();
    const std::string lonText = m_longitude->text().toStdString();
    if (latText != m_analysis.SiteLatText || lonText != m_analysis.SiteLonText) {
        m_analysis.SiteLatText = latText;
        m_analysis.SiteLonText = lonText;
        m_analysis.Modified = true;
    }
}

void PageV0::capitalChosen(int index)
{
    if (index < 1 || index > static_cast<int>(m_capitals.size()))
        return;
    const Capital& c = m_capitals[static_cast<std::size_t>(index - 1)];
    const QLocale locale;
    m_latitude->setText(locale.toString(c.lat, 'f', 2));
    m_longitude->setText(locale.toString(c.lon, 'f', 2));
    placeByCoordinates();
    const std::string capital = c.name + " (" + c.uf + ")";
    if (m_analysis.SiteCapital != capital) {
        m_analysis.SiteCapital = capital;
        m_analysis.Modified = true;
    }
}

void PageV0::redrawPin()
{
    m_drawnX = m_analysis.MarkerX;
    m_drawnY = m_analysis.MarkerY;
    std::function<void(QImage&)> lines;
    if (m_v0Map.isopleths() && m_v0Map.projection())
        lines = [this](QImage& map) {
            drawIsopleths(map, *m_v0Map.isopleths(), *m_v0Map.projection(), m_isopleths.fileName());
        };
    m_shown = m_pictures.render(m_drawnX, m_drawnY, lines);
    m_map->setPixmap(QPixmap::fromImage(m_shown));
}

void PageV0::showLabel(const QString& text)
{
    syncText(m_speed, text);
}
