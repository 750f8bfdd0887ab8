// How long the "Resultados" page takes to show its report: the pictures the report copies
// (map, coefficient drawings), buildReport, and laying the document out at the view's
// width, for each kind of building. The yardstick is the same text set as plain text and
// laid out in a bare QTextDocument, in the same run: the ratio says what the structure,
// styles and pictures cost over the text itself.
//
// Usage: bench_report [repetitions]   (run from anywhere; finds the data beside itself)

#include "cli/ComputeProject.h"
#include "core/WindAnalysis.h"
#include "report/ReportContent.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr double kViewWidth = 900; // pixels, the view of a maximised window

// Median wall time of a run, in milliseconds.
double median(int repetitions, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void layOut(QTextDocument& doc)
{
    doc.setTextWidth(kViewWidth);
    (void)doc.documentLayout()->documentSize();
}

struct Case
{
    const char* name;
    const char* project;
    std::optional<BuildingKind> kind; // forced after computing, for the arched roof
};
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    const DataFolder data =
        DataFolder::locate(QCoreApplication::applicationDirPath().toStdString());
    const std::string tests = std::string(QZB_SOURCE_DIR) + "/tests/";

    const Case cases[] = {
        {"Galpão (duas águas)", "cli/data/galpao.qzb", std::nullopt},
        {"Galpão (uma água)", "report/data/galpao_uma_agua.qzb", std::nullopt},
        {"Galpão (arco)", "cli/data/galpao.qzb", BuildingKind::Arch},
        {"Prédio", "report/data/predio.qzb", std::nullopt},
    };

    std::printf("buildReport, median of %d runs (ms)\n\n", repetitions);
    std::printf("| %s | %8s | %11s | %7s | %10s | %9s | %6s |\n",
                QStringLiteral("Relatório").leftJustified(20).toUtf8().constData(), "figuras",
                "buildReport", "layout", "pagina", "yardstick", "razao");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", "----------------------", "----------", "-------------",
                "---------", "------------", "-----------", "--------");
    for (const Case& c : cases) {
        WindAnalysis a;
        const ComputeOutcome outcome = computeProject(tests + c.project, data, a);
        if (outcome.status != ComputeOutcome::Status::Done) {
            std::fprintf(stderr, "%s: %s\n", c.project, outcome.message.c_str());
            return 1;
        }
        if (c.kind)
            a.Kind = *c.kind;

        ReportSources sources;
        const double pictures = median(repetitions, [&] { sources = reportSourcesFor(a, data); });
        QTextDocument doc;
        StyleSet styles;
        const double build = median(repetitions, [&] { buildReport(doc, styles, sources); });
        // A fresh document each time, as the window gets one: clearing a document that is
        // laid out costs a relayout at every removed block.
        const double layout = median(repetitions,
                                     [&] {
                                         QTextDocument fresh;
                                         buildReport(fresh, styles, sources);
                                         layOut(fresh);
                                     }) -
                              build;
        const QString text = doc.toPlainText();
        const double yardstick = median(repetitions, [&] {
            QTextDocument plain;
            plain.setPlainText(text);
            layOut(plain);
        });
        const double page = pictures + build + layout;
        std::printf("| %-20s | %8.1f | %11.1f | %7.1f | %10.1f | %9.1f | %6.1f |\n",
                    QString::fromUtf8(c.name).leftJustified(20).toUtf8().constData(), pictures,
                    build, std::max(0.0, layout), page, yardstick, (build + layout) / yardstick);
    }
    std::printf("\nfiguras: mapa e desenhos dos coeficientes (reportSourcesFor); página: figuras "
                "+ buildReport + layout.\nyardstick: o mesmo texto como texto simples num "
                "QTextDocument, com layout; razão = (buildReport + layout) / yardstick.\n");
    return 0;
}
