/*
 * Draws the wall coefficients for both wind directions and the edge strips, side by side in three
 * fixed-size boxes. The constructor only lays out empty boxes and a hidden note; enterPage fills
 * them from the record, whose wall coefficients must already be up to date at that point.
 */
#include "shell/pages/PageCpeParedes.h"

#include "core/FieldValue.h"
#include "core/LocalCoefficients.h"
#include "core/WindAnalysis.h"
#include "diagrams/LoadDrawings.h"
#include "diagrams/WallDiagrams.h"
#include "shell/pages/DiagramBox.h"
#include "shell/pages/WrappedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PageCpeParedes::PageCpeParedes(WindAnalysis& analysis, QWidget* parent)
    : WizardPage(analysis, parent)
{
    setObjectName(QStringLiteral("tsCpeParedes"));
    const QSize size(kWallDiagramWidth, kWallDiagramHeight);
    m_diagram0 = new DiagramBox(QStringLiteral("Vento 0°"), QStringLiteral("gbCpePar0"),
                                QStringLiteral("imgCpePar0"), size, this);
    m_diagram90 = new DiagramBox(QStringLiteral("Vento 90°"), QStringLiteral("gbCpePar90"),
                                 QStringLiteral("imgCpePar90"), size, this);
    m_strips = new DiagramBox(QStringLiteral("Faixas de borda"), QStringLiteral("gbCpeParFaixas"),
                              QStringLiteral("imgCpeParFaixas"),
                              QSize(kWallStripsWidth, kWallStripsHeight), this);
    m_note = new WrappedLabel(outsideTableNote(), this);
    m_note->setObjectName(QStringLiteral("labCpeParForaTabela"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    // The drawings stay where they are whether the note shows or not.
    QSizePolicy keepPlace = m_note->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_note->setSizePolicy(keepPlace);
    m_note->hide();

    auto* row = new QHBoxLayout;
    // Equal stretches at both ends keep the three boxes centred when the page is wider than they
    // are; the outer layout does the same for the height.
    row->addStretch(1);
    row->addWidget(m_diagram0);
    row->addSpacing(16);
    row->addWidget(m_diagram90);
    row->addSpacing(16);
    row->addWidget(m_strips);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(m_note);
    layout->addStretch(1);
}

// Redraws on every entry without comparing the record with an earlier state.
void PageCpeParedes::enterPage()
{
    const WallCpe& cpe = m_analysis.WallCpe;
    m_diagram0->setImage(wallDiagram0(cpe));
    m_diagram90->setImage(wallDiagram90(cpe));
    // The strips need the plan dimensions as well as the local coefficients, and 0 is given to
    // readOr as the fallback for each.
    m_strips->setImage(wallStripsDrawing(localCoefficients(m_analysis),
                                         readOr(m_analysis, Field::DimA, 0),
                                         readOr(m_analysis, Field::DimB, 0)));
    // Set both ways each time, so the note goes away once the proportions are back within the
    // table.
    m_note->setVisible(cpe.OutsideTable);
}
