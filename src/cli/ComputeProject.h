#pragma once

#include "core/DataFolder.h"

#include <QJsonObject>

#include <string>

// "qzb compute": opens a project as the window's Open does and goes through the wizard
// as if "&Próximo" were pressed on every page up to "Resultados".

struct ComputeOutcome
{
    enum class Status
    {
        Done,       // results holds every result
        Refused,    // a page refused to be left or entered: message and page
        OpenFailed, // the project could not be opened: message
    };

    Status status = Status::Done;
    QJsonObject results;
    std::string message;
    std::string page; // the tab caption of the page the wizard stopped on
};

class WindAnalysis;
class IsoplethMap;

// Isopleths of a file to read V0 from at the project's site, in place of the project's V0.
struct IsoplethSource
{
    const IsoplethMap& map;
    std::string fileName; // as the report names it
};

ComputeOutcome computeProject(const std::string& projectPath, const DataFolder& data,
                              const IsoplethSource* isopleths = nullptr);

// The same, leaving the record as the wizard left it (for the drawings of the project).
ComputeOutcome computeProject(const std::string& projectPath, const DataFolder& data,
                              WindAnalysis& analysis, const IsoplethSource* isopleths = nullptr);
