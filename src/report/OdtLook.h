#pragma once

#include <QByteArray>

class QTextDocument;

// Qt's ODF writer leaves out what word processors need to show a report as it looks on
// screen: the background of table cells (a chapter's blue banner), table widths given in
// percent (written as points, a 100 % table became 100 pt wide) and where a picture sits on
// its line (formula pictures fell below the values beside them). This puts them back into
// the package the writer made of the document; a package it cannot read stays as it was.
QByteArray odtWithReportLook(const QByteArray& odt, const QTextDocument& document);
