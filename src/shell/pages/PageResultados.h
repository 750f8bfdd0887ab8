#pragma once

#include "core/DataFolder.h"
#include "shell/IsoplethSetting.h"
#include "shell/pages/WizardPage.h"

#include <QSet>

#include <memory>

class IEditorDialogs;
class INotifier;
class QFrame;
class QTextDocument;
class QtEditorDialogs;
class StyleSet;
class ReportEditor;

// "Resultados": the report. The panel "Gerando Relatório..." is what shows while the
// report is being built, that is while the report editor frame is hidden. The frame is
// read-only here, with three commands: save as (RTF, PDF, ODF text or HTML by the name's
// extension), print and print preview.
class PageResultados : public WizardPage
{
    Q_OBJECT

public:
    PageResultados(WindAnalysis& analysis, const DataFolder& data, INotifier& notifier,
                   QWidget* parent = nullptr);
    ~PageResultados() override;

    QFrame* generatingPanel() const { return m_generating; }
    QWidget* reportView() const;
    ReportEditor* editor() const { return m_editor; }
    // The report as built: the frame's document and style set.
    QTextDocument* document() const;
    const StyleSet& styles() const;

    // The boxes and dialogs of the frame (Qt's by default); they must outlive the page.
    void setEditorDialogs(IEditorDialogs& dialogs);

    // Every page change hides the report until it is built again.
    void hideReport();
    // Builds the report from the record into the frame and shows it.
    void enterPage();

    // The isopleth map in use: the report's map shows its lines when V0 came from them.
    void setIsopleths(const IsoplethChoice& isopleths) { m_isopleths = isopleths; }

private:
    void layOutShownReport();

    DataFolder m_data;
    IsoplethChoice m_isopleths;
    INotifier& m_notifier;
    std::unique_ptr<QtEditorDialogs> m_qtDialogs;
    QFrame* m_generating = nullptr;
    ReportEditor* m_editor = nullptr;
    QSet<QString> m_shownNotices;
};
