#pragma once

#include <QValidator>

#include <functional>

// The job data of the settings dialog go into the project file, which holds Windows-1252
// text on one line. Control characters typed or pasted are dropped (as in every
// single-line field); a character the file cannot hold is refused as it is typed, and
// `refused` is told which one, so that the dialog can say so before anything is saved.
class JobTextValidator : public QValidator
{
public:
    using Refused = std::function<void(const QString& character)>;

    JobTextValidator(Refused refused, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    Refused m_refused;
};
