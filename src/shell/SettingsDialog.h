#pragma once

#include "shell/IsoplethSetting.h"

#include <QDialog>

#include <functional>

class WindAnalysis;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings dialog: the job data printed in the report header, the unit of force in
// which the dynamic pressure is shown (both kept in the project) and the isopleth map V0
// is read from (kept in the user's settings). It works on a copy in its fields; only OK
// writes back.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Asks for an isopleth file (the path shown, or empty); an empty path is a cancel.
    using FileChooser = std::function<QString(const QString& current)>;

    // Opens the dialog on the record and the isopleth map in use, modally. True when
    // closed with OK: the fields were copied back (Modified is set when anything of the
    // record changed), the isopleth choice was saved in the user's settings and given back
    // in isopleths. False when cancelled: nothing changed.
    static bool edit(WindAnalysis& a, IsoplethChoice& isopleths, QWidget* parent);

    // Fills the fields from the record. The unit is matched without regard to case; an
    // unknown unit leaves the list with nothing selected.
    void load(const WindAnalysis& a);
    // Copies the fields into the record ("kgf" when no unit is selected). True when
    // anything changed.
    bool store(WindAnalysis& a) const;

    // The isopleth map shown as chosen; chooseIsoplethFile reads a file for it. A file
    // that cannot be used leaves the choice as it was and says why under it.
    void loadIsopleths(const IsoplethChoice& choice);
    IsoplethChoice isoplethChoice() const;
    void chooseIsoplethFile();

    // Replaces the file dialog (tests give the path instead).
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

private:
    void showIsopleths();

    // A character the project file cannot hold was typed or pasted into `field`.
    void refuseCharacter(const QString& field, const QString& character);

    QLabel* labAviso = nullptr;
    QLineEdit* txtTrabalho = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtObra = nullptr;
    QLineEdit* txtResponsavel = nullptr;
    QLineEdit* txtRegistro = nullptr;
    QComboBox* cmbUniForca = nullptr;
    QRadioButton* radMapaAproximado = nullptr;
    QRadioButton* radMapaArquivo = nullptr;
    QLineEdit* txtIsopletas = nullptr;
    QPushButton* butIsopletas = nullptr;
    QLabel* labIsopletas = nullptr;

    IsoplethChoice m_file; // the last file read, kept while the approximation is chosen
    FileChooser m_chooseFile;
};
