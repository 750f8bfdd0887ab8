#pragma once

#include <QDialog>

class WindAnalysis;
class QComboBox;
class QLineEdit;

// The settings dialog: the job data printed in the report header and the unit of force in
// which the dynamic pressure is shown. It works on a copy in its fields; only OK writes back.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Opens the dialog on the record, modally. True when closed with OK (the fields were
    // copied back; Modified is set when anything changed), false when cancelled.
    static bool edit(WindAnalysis& a, QWidget* parent);

    // Fills the fields from the record. The unit is matched without regard to case; an
    // unknown unit leaves the list with nothing selected.
    void load(const WindAnalysis& a);
    // Copies the fields into the record ("kgf" when no unit is selected). True when
    // anything changed.
    bool store(WindAnalysis& a) const;

private:
    QLineEdit* txtTrabalho = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtObra = nullptr;
    QLineEdit* txtResponsavel = nullptr;
    QComboBox* cmbUniForca = nullptr;
};
