#pragma once

#include "core/DataFolder.h"
#include "report/StyleSet.h"
#include "shell/pages/WizardPage.h"

#include <QSet>

#include <functional>

class INotifier;
class QFrame;
class QPushButton;
class QTextDocument;
class QTextEdit;

// "Resultados": the report. The panel "Gerando Relatório..." is what shows while the
// report is being built, that is while the report view is hidden. The view is read-only;
// the report can be saved as RTF, PDF, ODF text or HTML.
class PageResultados : public WizardPage
{
    Q_OBJECT

public:
    PageResultados(CWindAnalysis& analysis, const DataFolder& data, INotifier& notifier,
                   QWidget* parent = nullptr);

    QFrame* generatingPanel() const { return m_generating; }
    QWidget* reportView() const;
    QTextDocument* document() const { return m_document; }
    const StyleSet& styles() const { return m_styles; }

    // Every page change hides the report until it is built again.
    void hideReport();
    // Builds the report from the record and shows it.
    void enterPage();

    // Asks for the file to save the report in (empty: cancelled); a dialog by default.
    using FileAsker = std::function<QString(const QString& proposed)>;
    void setFileAsker(FileAsker asker) { m_askFile = std::move(asker); }

    void saveReport();

private:
    DataFolder m_data;
    INotifier& m_notifier;
    QFrame* m_generating = nullptr;
    QWidget* m_reportBox = nullptr;
    QTextEdit* m_view = nullptr;
    QPushButton* m_save = nullptr;
    QTextDocument* m_document = nullptr;
    StyleSet m_styles = StyleSet::builtIn();
    QSet<QString> m_shownNotices;
    FileAsker m_askFile;
};
