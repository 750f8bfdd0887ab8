/*
 * Lets the user choose the kind of wind and shows the two drag coefficients with the matching
 * chart. A choice is written to the record first; showDragCoefficients then creates the chart
 * pictures if needed, has the coefficients updated with them, copies both pictures to their labels
 * and finally refreshes the texts. Entering the page runs that same routine, while
 * refreshFromModel alone only brings the widgets in line with the record and reads no chart.
 */
#include "shell/pages/PageCoefArrasto.h"

#include "core/NumberFormat.h"
#include "core/WindAnalysis.h"
#include "shell/pages/SelectableLabel.h"
#include "shell/pages/WidgetSync.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kBevelWidth = 1;

const char* const kWindItems[] = {"Vento de Baixa Turbulência", "Vento de Alta Turbulência"};

Turbulence chosenTurbulence(int caWind)
{
    // Any value other than 1 counts as low turbulence, so a chart is shown whatever the record
    // holds.
    return caWind == 1 ? Turbulence::High : Turbulence::Low;
}

QString caText(const WindAnalysis& a, double value)
{
    // While CaComputed is false the stored numbers are not shown, as they may be unset or belong
    // to earlier input.
    return a.CaComputed ? toQ(formatDisplay(value, 2)) : QString::fromUtf8(kCaNotComputed);
}
} // namespace

PageCoefArrasto::PageCoefArrasto(WindAnalysis& analysis, const DataFolder& data,
                                 INotifier& notifier, QWidget* parent)
    : WizardPage(analysis, parent), m_notifier(notifier), m_files(data)
{
    setObjectName(QStringLiteral("tsCoefArrasto"));

    m_wind = new QGroupBox(QStringLiteral("Vento Incidente"), this);
    m_wind->setObjectName(QStringLiteral("radCaVento"));
    m_wind->setMinimumSize(177, 81);
    auto* windItems = new QVBoxLayout(m_wind);
    m_windItems = new QButtonGroup(this);
    // The item number serves as button id, as index into kWindItems and as the value stored in
    // CaWind, so the three have to keep the same order.
    for (int item = 0; item < 2; ++item) {
        auto* button = new QRadioButton(QString::fromUtf8(kWindItems[item]), m_wind);
        button->setObjectName(QStringLiteral("radCaVento%1").arg(item));
        m_windItems->addButton(button, item);
        windItems->addWidget(button);
        // Connected to clicked rather than toggled: checking a button from code emits no clicked,
        // so a refresh from the record does not set off a new reading.
        connect(button, &QRadioButton::clicked, this, [this, item]() { windChosen(item); });
    }

    auto* values = new QGroupBox(QStringLiteral("Coeficiente de arrasto"), this);
    values->setObjectName(QStringLiteral("gbCaValores"));
    auto* form = new QFormLayout(values);
    m_ca0 = new SelectableLabel(values);
    m_ca0->setObjectName(QStringLiteral("labCa0"));
    m_ca90 = new SelectableLabel(values);
    m_ca90->setObjectName(QStringLiteral("labCa90"));
    form->addRow(QString::fromUtf8("Vento a 0°:"), m_ca0);
    form->addRow(QString::fromUtf8("Vento a 90°:"), m_ca90);
    auto* roles = new QLabel(QString::fromUtf8("0°: l₁ = b, l₂ = a\n90°: l₁ = a, l₂ = b"), values);
    roles->setObjectName(QStringLiteral("labCaPapeis"));
    roles->setToolTip(
        QString::fromUtf8("l₁: dimensão perpendicular ao vento; l₂: dimensão na direção do "
                          "vento. O ponto do ábaco é dado por l₁/l₂ e h/l₁."));
    form->addRow(roles);

    // The two charts lie on the same place inside the frame, which takes the size of the
    // one shown (framing it from outside, so no pixel of the chart is covered).
    auto* charts = new QWidget(this);
    charts->setObjectName(QStringLiteral("pnlCaAbacos"));
    const DragChartGeometry& low = dragChartGeometry(Turbulence::Low);
    const DragChartGeometry& high = dragChartGeometry(Turbulence::High);
    // Sized for the larger chart in each direction plus one pixel of frame on either side, so
    // changing charts does not move the rest of the page.
    charts->setFixedSize(std::max(low.pictureWidth, high.pictureWidth) + 2 * kBevelWidth,
                         std::max(low.pictureHeight, high.pictureHeight) + 2 * kBevelWidth);
    m_bevel = new QFrame(charts);
    m_bevel->setObjectName(QStringLiteral("bevCa"));
    m_bevel->setFrameShape(QFrame::Box);
    m_bevel->setFrameShadow(QFrame::Plain);
    m_bevel->setLineWidth(kBevelWidth);
    m_bevel->setStyleSheet(QStringLiteral("QFrame#bevCa { color: palette(mid); }"));
    m_lowChart = new QLabel(m_bevel);
    m_lowChart->setObjectName(QStringLiteral("imgCaVBT"));
    m_lowChart->setGeometry(kBevelWidth, kBevelWidth, low.pictureWidth, low.pictureHeight);
    m_lowChart->setAccessibleName(QString::fromUtf8(kWindItems[0]));
    m_highChart = new QLabel(m_bevel);
    m_highChart->setObjectName(QStringLiteral("imgCaVAT"));
    m_highChart->setGeometry(kBevelWidth, kBevelWidth, high.pictureWidth, high.pictureHeight);
    m_highChart->setAccessibleName(QString::fromUtf8(kWindItems[1]));
    QPalette white = m_lowChart->palette();
    white.setColor(QPalette::Window, Qt::white);
    for (QLabel* l : {m_lowChart, m_highChart}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setPalette(white);
        l->setAutoFillBackground(true);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(m_wind);
    left->addWidget(values);
    left->addStretch(1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(24);
    row->addLayout(left);
    row->addWidget(charts, 0, Qt::AlignTop);
    row->addStretch(1);

    showChosenChart();
}

void PageCoefArrasto::windChosen(int item)
{
    // Choosing the current item again leaves Modified as it was, but the coefficients are still
    // read anew and edited is still emitted.
    if (m_analysis.CaWind != item)
        m_analysis.Modified = true;
    m_analysis.CaWind = item;
    showDragCoefficients();
    emit edited();
}

void PageCoefArrasto::showDragCoefficients()
{
    showChosenChart();
    if (!m_pictures)
        m_pictures.emplace(m_files);
    // The pictures must exist by now because they are passed in here, and the labels must wait
    // until after this call to receive the images it leaves.
    updateDragCoefficients(m_analysis, m_files, &*m_pictures, m_notifier);
    // Both labels are renewed, not just the visible one, so showChosenChart can switch between
    // them by visibility alone.
    for (const Turbulence t : {Turbulence::Low, Turbulence::High})
        (t == Turbulence::Low ? m_lowChart : m_highChart)
            ->setPixmap(QPixmap::fromImage(m_pictures->image(t)));
    refreshFromModel();
}

void PageCoefArrasto::showChosenChart()
{
    const bool low = chosenTurbulence(m_analysis.CaWind) == Turbulence::Low;
    QLabel* shown = low ? m_lowChart : m_highChart;
    m_lowChart->setVisible(low);
    m_highChart->setVisible(!low);
    // The chart sits at (1, 1) inside the frame, so the frame is two pixels wider and higher than
    // the chart and its line stays outside the picture.
    m_bevel->setGeometry(0, 0, shown->width() + 2 * kBevelWidth, shown->height() + 2 * kBevelWidth);
}

void PageCoefArrasto::refreshFromModel()
{
    WizardPage::refreshFromModel();
    syncSelection(m_windItems, m_analysis.CaWind);
    showChosenChart();
    syncText(m_ca0, caText(m_analysis, m_analysis.Ca0));
    syncText(m_ca90, caText(m_analysis, m_analysis.Ca90));
}
