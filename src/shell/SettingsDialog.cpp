#include "shell/SettingsDialog.h"

#include "core/WindAnalysis.h"
#include "shell/pages/WidgetSync.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* addField(QVBoxLayout* layout, QWidget* owner, const QString& label, const char* name)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(name));
    keepSingleLine(edit);
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    layout->addSpacing(4);
    return edit;
}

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
    txtTrabalho = addField(fields, panel, QStringLiteral("Trabalho"), "txtTrabalho");
    txtCliente = addField(fields, panel, QStringLiteral("Cliente"), "txtCliente");
    txtObra = addField(fields, panel, QStringLiteral("Obra"), "txtObra");
    txtResponsavel = addField(fields, panel, QStringLiteral("Responsável"), "txtResponsavel");

    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    fields->addWidget(line);

    cmbUniForca = new QComboBox(panel);
    cmbUniForca->setObjectName(QStringLiteral("cmbUniForca"));
    cmbUniForca->setEditable(false);
    cmbUniForca->addItems(
        {QStringLiteral("kgf"), QStringLiteral("tf"), QStringLiteral("kN"), QStringLiteral("N")});
    auto* unitCaption = new QLabel(QStringLiteral("Unidade:"), panel);
    unitCaption->setBuddy(cmbUniForca);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(unitCaption);
    unitRow->addWidget(cmbUniForca);
    unitRow->addWidget(new QLabel(QStringLiteral("/ m²"), panel));
    unitRow->addStretch(1);
    fields->addLayout(unitRow);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("butOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("butCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    resize(313, 268);
}

void SettingsDialog::load(const WindAnalysis& a)
{
    txtTrabalho->setText(qs(a.Trabalho));
    txtCliente->setText(qs(a.Cliente));
    txtObra->setText(qs(a.Obra));
    txtResponsavel->setText(qs(a.Responsavel));
    // MatchFixedString compares without regard to case: "KN" from a project file is "kN".
    cmbUniForca->setCurrentIndex(cmbUniForca->findText(qs(a.ForceUnitText), Qt::MatchFixedString));
}

bool SettingsDialog::store(WindAnalysis& a) const
{
    const std::string unit = cmbUniForca->currentIndex() < 0
                                 ? std::string("kgf")
                                 : cmbUniForca->currentText().toStdString();
    const std::string trabalho = txtTrabalho->text().toStdString();
    const std::string cliente = txtCliente->text().toStdString();
    const std::string obra = txtObra->text().toStdString();
    const std::string responsavel = txtResponsavel->text().toStdString();

    const bool changed = trabalho != a.Trabalho || cliente != a.Cliente || obra != a.Obra ||
                         responsavel != a.Responsavel || unit != a.ForceUnitText;
    a.Trabalho = trabalho;
    a.Cliente = cliente;
    a.Obra = obra;
    a.Responsavel = responsavel;
    a.ForceUnitText = unit;
    return changed;
}

bool SettingsDialog::edit(WindAnalysis& a, QWidget* parent)
{
    SettingsDialog dlg(parent);
    dlg.load(a);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (dlg.store(a))
        a.Modified = true;
    return true;
}
