#pragma once

#include "shell/pages/WizardPage.h"

// A page whose content is worked out elsewhere and not shown yet: it shows its caption.
class PlaceholderPage : public WizardPage
{
    Q_OBJECT

public:
    PlaceholderPage(CWindAnalysis& analysis, const QString& objectName, const QString& caption,
                    QWidget* parent = nullptr);
};
