#pragma once

class IFileDialogs;
class INotifier;
class WindAnalysis;
class WizardFlow;

// Arquivo → "Exportar casos de carga…": the loads worked out again from the inputs (a
// missing or wrong input is said and its page shown, as entering "Cargas" does), a CSV file
// asked for and written. Returns whether a file was written.
bool exportLoadCases(WindAnalysis& analysis, WizardFlow& flow, INotifier& notifier,
                     IFileDialogs& dialogs);
