/*
 * Fills a wizard page with one centred, enlarged caption, disabled so that it is drawn greyed; it
 * binds no fields, so the inherited refresh has nothing to update.
 */
#include "shell/pages/PlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(CWindAnalysis& analysis, const QString& objectName,
                                 const QString& caption, QWidget* parent)
    : WizardPage(analysis, parent)
{
    setObjectName(objectName);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    QFont large = label->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    label->setFont(large);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
