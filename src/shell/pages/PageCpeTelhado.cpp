/*
 * Shows the roof's pressure coefficients as pictures: up to three wind drawings and the edge
 * strips in a row, with a note centred below. The constructor builds the boxes at fixed drawing
 * sizes and hides the parts that depend on results. enterPage then fills them from the record's
 * RoofCpe and dimensions, so those must be worked out before it is called.
 */
#include "shell/pages/PageCpeTelhado.h"

#include "core/FieldValue.h"
#include "core/LocalCoefficients.h"
#include "core/WindAnalysis.h"
#include "diagrams/LoadDrawings.h"
#include "diagrams/RoofDiagrams.h"
#include "shell/pages/DiagramBox.h"
#include "shell/pages/WrappedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PageCpeTelhado::PageCpeTelhado(WindAnalysis& analysis, QWidget* parent)
    : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsCpeTelhado"));
    const QSize size(kRoofDiagramWidth, kRoofDiagramHeight);
    m_diagrams[0] = new DiagramBox(QStringLiteral("Vento 0°"), QStringLiteral("GroupBox7"),
                                   QStringLiteral("imgCpeTelha0"), size, this);
    m_diagrams[1] = new DiagramBox(QStringLiteral("Vento 90°"), QStringLiteral("GroupBox8"),
                                   QStringLiteral("imgCpeTelha90"), size, this);
    m_diagrams[2] = new DiagramBox(QStringLiteral("Cpe Médio"), QStringLiteral("GroupBox9"),
                                   QStringLiteral("imgCpeTelhaCpeMed"), size, this);
    // Hidden until enterPage finds a mono-pitch roof.
    m_diagrams[2]->hide();
    m_strips = new DiagramBox(QStringLiteral("Faixas de borda"), QStringLiteral("gbCpeTelhaFaixas"),
                              QStringLiteral("imgCpeTelhaFaixas"),
                              QSize(kRoofStripsWidth, kRoofStripsHeight), this);
    m_note = new WrappedLabel(outsideTableNote(), this);
    m_note->setObjectName(QStringLiteral("labCpeTelhaForaTabela"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    // The drawings stay where they are whether the note shows or not.
    QSizePolicy keepPlace = m_note->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_note->setSizePolicy(keepPlace);
    m_note->hide();

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (DiagramBox* box : m_diagrams)
        row->addWidget(box);
    row->addWidget(m_strips);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(m_note);
    layout->addStretch(1);
}

void PageCpeTelhado::enterPage()
{
    const BuildingKind kind = m_analysis.Kind;
    // A multi-storey building leaves before anything is touched, so pictures and note stay as the
    // last entry set them.
    if (kind == BuildingKind::MultiStorey)
        return;
    const std::vector<RoofDiagram> drawings = roofDiagrams(kind, m_analysis.RoofCpe);
    for (const RoofDiagram& d : drawings) {
        // The mode is the wind angle and picks the box: 0 goes to the first, 90 to the second.
        // Every other value falls through to the third, where a later drawing would replace an
        // earlier one.
        if (d.mode == 0)
            m_diagrams[0]->setImage(d.image);
        else if (d.mode == 90)
            m_diagrams[1]->setImage(d.image);
        else
            m_diagrams[2]->setImage(d.image);
    }
    // The third box shows the mono-pitch roof's wind at -90° and keeps that caption.
    const bool mono = kind == BuildingKind::MonoPitch;
    if (mono)
        m_diagrams[2]->setTitle(QStringLiteral("Vento -90º"));
    // Hiding the box for the other kinds also keeps a drawing left by an earlier mono-pitch visit
    // out of sight.
    m_diagrams[2]->setVisible(mono);
    m_note->setVisible(m_analysis.RoofCpe.OutsideTable);
    // Dimensions a and b are passed with 0 as their fallback value.
    m_strips->setImage(roofStripsDrawing(kind, localCoefficients(m_analysis),
                                         readOr(m_analysis, Field::DimA, 0),
                                         readOr(m_analysis, Field::DimB, 0)));
}
