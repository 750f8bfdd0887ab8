#include "cli/ResultsJson.h"

#include "core/CWindAnalysis.h"

#include <QJsonArray>
#include <QString>

#include <charconv>
#include <cmath>
#include <string>

namespace {
QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// A text that is wholly a number (C notation, as the derived-dimension step writes it)
// becomes that number; anything else stays text.
QJsonValue numberOrText(const std::string& text)
{
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (!text.empty() && result.ec == std::errc() && result.ptr == last && std::isfinite(value))
        return value;
    return utf8(text);
}
} // namespace

QJsonObject analysisResultsJson(const CWindAnalysis& a)
{
    QJsonObject o;
    o.insert("V0", a.V0);
    o.insert("S1", a.S1);
    o.insert("S1Status", utf8(s1StatusCaption(a)));
    o.insert("S2", a.S2);
    o.insert("S3", a.S3);
    o.insert("Vk", a.Vk);
    o.insert("QKgf", a.QKgf);
    o.insert("QTf", a.QTf);
    o.insert("QKN", a.QKN);
    o.insert("DimA1", numberOrText(a.DimA1));
    o.insert("DimA2", numberOrText(a.DimA2));
    o.insert("DimB1", numberOrText(a.DimB1));
    o.insert("DimTheta", numberOrText(a.DimTheta));
    o.insert("DimH1", numberOrText(a.DimH1));
    QJsonArray memo;
    for (const std::string& line : a.Memo)
        memo.append(utf8(line));
    o.insert("Memo", memo);
    return o;
}
