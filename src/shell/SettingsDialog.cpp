/*
 * Builds the settings window and moves values between its widgets, a WindAnalysis record and an
 * isopleth choice. One run goes through edit: load and loadIsopleths fill the widgets, exec waits
 * for the user, and after OK store and isoplethChoice read them back. The five job fields share
 * one warning label, which their validators reach through refuseCharacter. The map half rests on
 * m_file and two radio buttons, and showIsopleths brings the buttons and the path field into line
 * with m_file.
 */
#include "shell/SettingsDialog.h"

#include "core/IsoplethMap.h"
#include "core/WindAnalysis.h"
#include "geodata/IsoplethFile.h"
#include "shell/JobTextValidator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Stacks a caption and an edit in the layout and returns the edit, so the order of the calls is
// the order on the screen. The object name is read as Latin-1.
QLineEdit* addField(QVBoxLayout* layout, QWidget* owner, const QString& label, const char* name,
                    JobTextValidator::Refused refused)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(name));
    // An edit does not take ownership of its validator, so the validator is given the edit as
    // well.
    edit->setValidator(new JobTextValidator(std::move(refused), edit));
    auto* caption = new QLabel(label, owner);
    // The buddy link makes the letter marked with & in the label move the focus to the edit.
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    layout->addSpacing(4);
    return edit;
}

// Takes the bytes as UTF-8, the encoding toStdString writes in store, so valid text comes back
// from the conversion unchanged.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgConfig"));
    setWindowTitle(QStringLiteral("Configuração"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* fields = new QVBoxLayout(panel);
    fields->setSpacing(2);
    // The field's name as its label shows it, in the note on a refused character (which
    // stays until the dialog closes or another character is refused).
    auto field = [&](const QString& label, const QString& name, const char* objectName) {
        // The callback runs long after the constructor has returned, so name is captured by value;
        // a reference would dangle.
        QLineEdit* edit = addField(fields, panel, label, objectName,
                                   [this, name](const QString& c) { refuseCharacter(name, c); });
        return edit;
    };
    // Made ahead of the fields because their refusals write into it. It takes no room in the
    // layout while hidden.
    labAviso = new QLabel(this);
    labAviso->setObjectName(QStringLiteral("labAviso"));
    labAviso->setWordWrap(true);
    labAviso->setStyleSheet(QStringLiteral("color: #b00000"));
    labAviso->hide();
    txtTrabalho = field(QStringLiteral("&Trabalho"), QStringLiteral("Trabalho"), "txtTrabalho");
    txtCliente = field(QStringLiteral("C&liente"), QStringLiteral("Cliente"), "txtCliente");
    txtObra = field(QStringLiteral("O&bra"), QStringLiteral("Obra"), "txtObra");
    txtResponsavel =
        field(QStringLiteral("&Responsável"), QStringLiteral("Responsável"), "txtResponsavel");
    txtRegistro = field(QStringLiteral("Re&gistro profissional (CREA/CAU)"),
                        QStringLiteral("Registro profissional (CREA/CAU)"), "txtRegistro");

    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    fields->addWidget(line);

    cmbUniForca = new QComboBox(panel);
    cmbUniForca->setObjectName(QStringLiteral("cmbUniForca"));
    cmbUniForca->setEditable(false);
    // These texts are data as well as labels: load looks the record's unit up among them and store
    // writes the selected one back. Renaming an item would leave records with the old text
    // unmatched.
    cmbUniForca->addItems(
        {QStringLiteral("kgf"), QStringLiteral("tf"), QStringLiteral("kN"), QStringLiteral("N")});
    auto* unitCaption = new QLabel(QStringLiteral("&Unidade:"), panel);
    unitCaption->setBuddy(cmbUniForca);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(unitCaption);
    unitRow->addWidget(cmbUniForca);
    // The list holds forces only; this fixed text completes the pressure, as in "kgf / m²".
    unitRow->addWidget(new QLabel(QStringLiteral("/ m²"), panel));
    unitRow->addStretch(1);
    fields->addLayout(unitRow);

    auto* isopleths = new QGroupBox(QStringLiteral("Mapa de isopletas"), this);
    isopleths->setObjectName(QStringLiteral("gbIsopletas"));
    radMapaAproximado = new QRadioButton(QStringLiteral("Mapa a&proximado do programa"), isopleths);
    radMapaAproximado->setObjectName(QStringLiteral("radMapaAproximado"));
    radMapaAproximado->setToolTip(
        QStringLiteral("Aproximação da Figura 1 da NBR 6123: confirme V0 na norma"));
    radMapaArquivo = new QRadioButton(QStringLiteral("I&sopletas de um arquivo"), isopleths);
    radMapaArquivo->setObjectName(QStringLiteral("radMapaArquivo"));
    radMapaArquivo->setToolTip(
        QStringLiteral("Isopletas traçadas da Figura 1 da NBR 6123, em GeoJSON ou KML"));
    // The two buttons exclude each other, so checking one in code clears the other. isoplethChoice
    // relies on this and tests only radMapaArquivo.
    auto* choice = new QButtonGroup(isopleths);
    choice->addButton(radMapaAproximado);
    choice->addButton(radMapaArquivo);
    txtIsopletas = new QLineEdit(isopleths);
    txtIsopletas->setObjectName(QStringLiteral("txtIsopletas"));
    // Typing here would separate the path shown from the map already read, so the text changes
    // only through showIsopleths.
    txtIsopletas->setReadOnly(true);
    butIsopletas = new QPushButton(QStringLiteral("&Escolher..."), isopleths);
    butIsopletas->setObjectName(QStringLiteral("butIsopletas"));
    // Push buttons in a dialog are auto-default: with the focus here, Enter would open the file
    // chooser instead of pressing OK.
    butIsopletas->setAutoDefault(false);
    labIsopletas = new QLabel(isopleths);
    labIsopletas->setObjectName(QStringLiteral("labIsopletas"));
    labIsopletas->setWordWrap(true);
    labIsopletas->hide();
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtIsopletas, 1);
    fileRow->addWidget(butIsopletas);
    auto* isoplethLayout = new QVBoxLayout(isopleths);
    isoplethLayout->addWidget(radMapaAproximado);
    isoplethLayout->addWidget(radMapaArquivo);
    isoplethLayout->addLayout(fileRow);
    isoplethLayout->addWidget(labIsopletas);
    connect(butIsopletas, &QPushButton::clicked, this, &SettingsDialog::chooseIsoplethFile);
    // The file option needs a file: without one read, choosing it asks for one.
    connect(radMapaArquivo, &QRadioButton::clicked, this, [this]() {
        if (!m_file.map)
            chooseIsoplethFile();
        // A cancelled chooser returns without refreshing anything. With still no map, this call
        // moves the check back to the approximation.
        showIsopleths();
    });
    // setChecked does not emit clicked, so checking a button in code never opens the file chooser.
    radMapaAproximado->setChecked(true);
    m_chooseFile = [this](const QString& current) {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Mapa de isopletas"), current,
            QStringLiteral("Isopletas (*.geojson *.json *.kml);;Todos os arquivos (*)"));
    };

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("butOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("butCancel"));
    // Both buttons only end exec with a result; the copying back is done by edit.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(labAviso);
    layout->addWidget(isopleths);
    layout->addLayout(buttons);

    resize(313, 268);
}

// A later refusal replaces the earlier text, even when it comes from another field.
void SettingsDialog::refuseCharacter(const QString& field, const QString& character)
{
    labAviso->setText(QStringLiteral("O campo \"%1\" não aceita o caractere \"%2\": o arquivo "
                                     "de projeto não o guarda.")
                          .arg(field, character));
    labAviso->show();
}

void SettingsDialog::load(const WindAnalysis& a)
{
    txtTrabalho->setText(qs(a.Trabalho));
    txtCliente->setText(qs(a.Cliente));
    txtObra->setText(qs(a.Obra));
    txtResponsavel->setText(qs(a.Responsavel));
    txtRegistro->setText(qs(a.Registro));
    // MatchFixedString compares without regard to case: "KN" from a project file is "kN".
    cmbUniForca->setCurrentIndex(cmbUniForca->findText(qs(a.ForceUnitText), Qt::MatchFixedString));
}

// Reads every widget before touching the record, because the comparison needs the old values. The
// record is assigned even when nothing differs.
bool SettingsDialog::store(WindAnalysis& a) const
{
    const std::string unit = cmbUniForca->currentIndex() < 0
                                 ? std::string("kgf")
                                 : cmbUniForca->currentText().toStdString();
    const std::string trabalho = txtTrabalho->text().toStdString();
    const std::string cliente = txtCliente->text().toStdString();
    const std::string obra = txtObra->text().toStdString();
    const std::string responsavel = txtResponsavel->text().toStdString();
    const std::string registro = txtRegistro->text().toStdString();

    // The comparison is exact, unlike the lookup in load: a record with "KN" selects the item
    // "kN", so OK without an edit stores "kN" and returns true. An unknown unit likewise becomes
    // "kgf" and counts as a change.
    const bool changed = trabalho != a.Trabalho || cliente != a.Cliente || obra != a.Obra ||
                         responsavel != a.Responsavel || registro != a.Registro ||
                         unit != a.ForceUnitText;
    a.Trabalho = trabalho;
    a.Cliente = cliente;
    a.Obra = obra;
    a.Responsavel = responsavel;
    a.Registro = registro;
    a.ForceUnitText = unit;
    return changed;
}

void SettingsDialog::loadIsopleths(const IsoplethChoice& choice)
{
    // Set before showIsopleths, which reads the map and the path from it.
    m_file = choice;
    (choice.map ? radMapaArquivo : radMapaAproximado)->setChecked(true);
    // A message left by an earlier read does not belong to the choice now loaded.
    labIsopletas->hide();
    showIsopleths();
}

// With the approximation checked the answer is an empty choice although m_file may still hold a
// map. Switching back to the file option in the same dialog therefore needs no second read.
IsoplethChoice SettingsDialog::isoplethChoice() const
{
    return radMapaArquivo->isChecked() ? m_file : IsoplethChoice{};
}

void SettingsDialog::chooseIsoplethFile()
{
    const QString path = m_chooseFile(m_file.path);
    if (path.isEmpty())
        return;
    try {
        // The whole new value is built before the assignment. If readIsoplethFile throws, m_file
        // keeps its former path and map together.
        m_file = {path, std::make_shared<const IsoplethMap>(readIsoplethFile(path))};
        // The button can be pressed while the approximation is checked; a file read successfully
        // also selects the file option.
        radMapaArquivo->setChecked(true);
        labIsopletas->setText(QStringLiteral("%1 linhas lidas.").arg(m_file.map->lines().size()));
    } catch (const IsoplethError& e) {
        // Only IsoplethError is turned into a message here; any other exception passes to the
        // caller.
        labIsopletas->setText(QString::fromUtf8(e.what()));
    }
    labIsopletas->show();
    showIsopleths();
}

void SettingsDialog::showIsopleths()
{
    // Keeps the rule that the file option is not left checked without a map. It comes first
    // because the enabled state below depends on which button ends up checked.
    if (!m_file.map)
        radMapaAproximado->setChecked(true);
    // Native separators are for display only; m_file.path keeps its own form for the next chooser
    // and for saving.
    txtIsopletas->setText(QDir::toNativeSeparators(m_file.path));
    txtIsopletas->setEnabled(radMapaArquivo->isChecked());
}

bool SettingsDialog::edit(WindAnalysis& a, IsoplethChoice& isopleths, QWidget* parent)
{
    SettingsDialog dlg(parent);
    dlg.load(a);
    dlg.loadIsopleths(isopleths);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Modified is only ever raised here: a record with earlier unsaved changes stays modified when
    // this dialog changes nothing.
    if (dlg.store(a))
        a.Modified = true;
    // The map choice is no part of the record, so a new one does not set Modified. It is saved
    // after each OK, changed or not.
    isopleths = dlg.isoplethChoice();
    saveIsoplethChoice(isopleths);
    return true;
}
