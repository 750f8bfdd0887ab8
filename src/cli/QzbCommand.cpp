#include "cli/QzbCommand.h"

#include "cli/ComputeProject.h"
#include "cli/ConvertCommand.h"
#include "core/CWindAnalysis.h"
#include "core/DataFolder.h"
#include "core/NumberFormat.h"
#include "diagrams/CoefficientDrawings.h"
#include "diagrams/MapPicture.h"
#include "report/DocumentExport.h"
#include "report/ReportContent.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QTextDocument>

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace {
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitStopped = 2;

const char* const kUsage =
    "Uso: qzb compute ARQUIVO.qzb [--data PASTA]\n"
    "     qzb diagrams ARQUIVO.qzb --out PASTA [--data PASTA]\n"
    "     qzb report ARQUIVO.qzb --out SAIDA.(rtf|pdf|odt|html) [--data PASTA]\n"
    "     qzb v0 --lat LATITUDE --lon LONGITUDE [--data PASTA]\n"
    "     qzb convert ENTRADA.rtf --out SAIDA.(rtf|pdf|odt|html)\n"
    "     qzb --help\n";

struct Options
{
    std::vector<std::string> positional;
    std::optional<std::string> data;
    std::optional<std::string> lat;
    std::optional<std::string> lon;
    std::optional<std::string> out;
};

// Reads "--name VALUE" and "--name=VALUE" for the named options; anything else starting
// with "-" is an error. Returns the offending argument on failure.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, std::size_t from,
                                        Options& options)
{
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-' || arg == "-") {
            options.positional.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        std::optional<std::string>* slot = nullptr;
        if (name == "--data")
            slot = &options.data;
        else if (name == "--lat")
            slot = &options.lat;
        else if (name == "--lon")
            slot = &options.lon;
        else if (name == "--out")
            slot = &options.out;
        else
            return arg;
        if (!value) {
            if (i + 1 >= args.size())
                return arg;
            value = args[++i];
        }
        *slot = *value;
    }
    return std::nullopt;
}

std::optional<double> parseDegrees(const std::string& text)
{
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void printJson(std::ostream& out, const QJsonObject& object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

int usageError(std::ostream& err, const std::string& problem)
{
    err << "qzb: " << problem << "\n" << kUsage;
    return kExitUsage;
}

// What compute and diagrams print when the project cannot be opened or the wizard stops.
int reportStop(const ComputeOutcome& outcome, const std::string& path, std::ostream& out,
               std::ostream& err)
{
    if (outcome.status == ComputeOutcome::Status::Refused) {
        QJsonObject error;
        error.insert("error", QString::fromStdString(outcome.message));
        error.insert("page", QString::fromStdString(outcome.page));
        printJson(out, error);
        return kExitStopped;
    }
    err << "qzb: " << path << ": " << outcome.message << "\n";
    return kExitUsage;
}

int runCompute(const Options& options, std::ostream& out, std::ostream& err,
               const std::string& exeDir)
{
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    if (options.out)
        return usageError(err, "--out vale só para o comando diagrams");
    if (options.positional.size() != 1)
        return usageError(err, "compute espera um arquivo de projeto");
    const std::string& path = options.positional.front();
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));

    const ComputeOutcome outcome = computeProject(path, data);
    if (outcome.status != ComputeOutcome::Status::Done)
        return reportStop(outcome, path, out, err);
    printJson(out, outcome.results);
    return kExitOk;
}

// Numbers in the drawings follow the user's locale, as on screen.
class DisplaySeparatorFromLocale
{
public:
    DisplaySeparatorFromLocale() : m_saved(displayDecimalSeparator())
    {
        setDisplayDecimalSeparator(displaySeparatorFor(QLocale().decimalPoint().toStdString()));
    }
    ~DisplaySeparatorFromLocale() { setDisplayDecimalSeparator(m_saved); }
    DisplaySeparatorFromLocale(const DisplaySeparatorFromLocale&) = delete;
    DisplaySeparatorFromLocale& operator=(const DisplaySeparatorFromLocale&) = delete;

private:
    char m_saved;
};

int runDiagrams(const Options& options, std::ostream& out, std::ostream& err,
                const std::string& exeDir)
{
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    if (options.positional.size() != 1)
        return usageError(err, "diagrams espera um arquivo de projeto");
    if (!options.out || options.out->empty())
        return usageError(err, "diagrams espera a pasta de saída em --out");
    const std::string& path = options.positional.front();
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));

    CWindAnalysis analysis;
    const ComputeOutcome outcome = computeProject(path, data, analysis);
    if (outcome.status != ComputeOutcome::Status::Done)
        return reportStop(outcome, path, out, err);

    const QString folder = QString::fromStdString(*options.out);
    if (!QDir().mkpath(folder)) {
        err << "qzb: não foi possível criar a pasta " << *options.out << "\n";
        return kExitUsage;
    }
    const DisplaySeparatorFromLocale separator;
    QJsonArray files;
    for (const NamedDrawing& drawing : coefficientDrawings(analysis)) {
        const QString file = QDir(folder).filePath(drawing.name + QStringLiteral(".png"));
        if (!drawing.image.save(file, "PNG")) {
            err << "qzb: não foi possível gravar " << file.toStdString() << "\n";
            return kExitUsage;
        }
        files.append(file);
    }
    QJsonObject result;
    result.insert("files", files);
    printJson(out, result);
    return kExitOk;
}

int runReport(const Options& options, std::ostream& out, std::ostream& err,
              const std::string& exeDir)
{
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    if (options.positional.size() != 1)
        return usageError(err, "report espera um arquivo de projeto");
    if (!options.out || options.out->empty())
        return usageError(err, "report espera o arquivo de saída em --out");
    const QString target = QString::fromStdString(*options.out);
    if (!documentFormatForPath(target))
        return usageError(err, "o arquivo de saída deve terminar em .rtf, .pdf, .odt ou .html");
    const std::string& path = options.positional.front();
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));

    CWindAnalysis analysis;
    const ComputeOutcome outcome = computeProject(path, data, analysis);
    if (outcome.status != ComputeOutcome::Status::Done)
        return reportStop(outcome, path, out, err);

    const DisplaySeparatorFromLocale separator;
    QTextDocument document;
    StyleSet styles;
    const ReportRun run = BuildReport(document, styles, reportSourcesFor(analysis, data));
    QJsonArray notices;
    for (const QString& notice : run.notices) {
        err << "qzb: aviso: " << notice.toStdString() << "\n";
        notices.append(notice);
    }
    try {
        exportDocument(document, styles, target);
    } catch (const DocumentFileError& e) {
        err << "qzb: " << e.what() << "\n";
        return kExitUsage;
    }
    QJsonObject result;
    result.insert("file", target);
    result.insert("notices", notices);
    printJson(out, result);
    return kExitOk;
}

int runV0(const Options& options, std::ostream& out, std::ostream& err, const std::string& exeDir)
{
    if (!options.positional.empty())
        return usageError(err, "argumento inválido: " + options.positional.front());
    if (options.out)
        return usageError(err, "--out vale só para o comando diagrams");
    if (!options.lat || !options.lon)
        return usageError(err, "v0 espera --lat e --lon");
    const std::optional<double> lat = parseDegrees(*options.lat);
    const std::optional<double> lon = parseDegrees(*options.lon);
    if (!lat || !lon)
        return usageError(err, "latitude e longitude em graus decimais, com ponto decimal");
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));

    int speed = -1;
    try {
        speed = mapSpeedAtLatLon(data, *lat, *lon);
    } catch (const std::exception& e) {
        err << "qzb: " << e.what() << "\n";
        return kExitUsage;
    }
    QJsonObject result;
    result.insert("lat", *lat);
    result.insert("lon", *lon);
    if (speed < 0) {
        result.insert("error",
                      QString::fromStdString("O ponto (" + *options.lat + ", " + *options.lon +
                                             ") está fora da área do mapa de isopletas."));
        printJson(out, result);
        return kExitStopped;
    }
    result.insert("V0", speed);
    printJson(out, result);
    return kExitOk;
}
} // namespace

std::string qzbHelpText()
{
    return std::string("qzb - ação do vento em edificações (NBR 6123) sem janela.\n\n") + kUsage +
           "\n"
           "Comandos:\n"
           "  compute ARQUIVO.qzb  Abre o projeto como o menu Arquivo > Abrir e percorre o\n"
           "                       assistente como se \"Próximo\" fosse clicado em cada\n"
           "                       página, de \"Dimensões\" até \"Resultados\". Escreve um\n"
           "                       objeto JSON com os resultados (V0, S1, S2, S3, Vk, q, o\n"
           "                       memorial de cálculo e os coeficientes de pressão\n"
           "                       externa WallCpe e RoofCpe). Se uma página recusar os dados,\n"
           "                       escreve {\"error\": mensagem, \"page\": página} e sai com\n"
           "                       código 2.\n"
           "  diagrams ARQUIVO.qzb Calcula o projeto como compute e grava em --out PASTA\n"
           "                       os desenhos dos coeficientes de forma externos das\n"
           "                       páginas \"Ce Paredes\" e \"Ce Telhado\" em PNG\n"
           "                       (ce_paredes_0, ce_paredes_90, ce_telhado_0,\n"
           "                       ce_telhado_90 e, no telhado de uma água,\n"
           "                       ce_telhado_-90). Escreve {\"files\": [...]}.\n"
           "  report ARQUIVO.qzb   Calcula o projeto como compute e grava o relatório de\n"
           "                       cálculo da página \"Resultados\" em --out ARQUIVO, no\n"
           "                       formato da extensão: .rtf, .pdf (A4), .odt ou .html.\n"
           "                       Escreve {\"file\": arquivo, \"notices\": [...]}; os avisos\n"
           "                       (arquivo de estilos ou figura ausente) também vão para a\n"
           "                       saída de erros.\n"
           "  v0                   Velocidade básica do vento V0 (m/s) no ponto dado por\n"
           "                       --lat e --lon (graus decimais, sul e oeste negativos),\n"
           "                       lida no mapa de isopletas. Fora da área do mapa: código 2.\n"
           "  convert ENTRADA.rtf  Lê um arquivo RTF e o grava no formato que a extensão de\n"
           "                       --out indica: .rtf, .pdf (A4), .odt ou .html. Um arquivo\n"
           "                       que não pode ser lido: mensagem e código 2.\n"
           "\n"
           "Opções:\n"
           "  --data PASTA         Pasta dos arquivos de dados (com a subpasta Imagens).\n"
           "                       Por omissão, a pasta do programa ou a instalada.\n"
           "  --help               Mostra este texto.\n"
           "\n"
           "Códigos de saída: 0 concluído; 1 argumentos inválidos ou arquivo ilegível;\n"
           "2 cálculo interrompido.\n";
}

int runQzb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::string& exeDir)
{
    if (args.empty())
        return usageError(err, "falta o comando");
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << qzbHelpText();
            return kExitOk;
        }
    }
    const std::string& command = args.front();
    Options options;
    if (const auto bad = parseOptions(args, 1, options))
        return usageError(err, "argumento inválido: " + *bad);

    if (command == "compute")
        return runCompute(options, out, err, exeDir);
    if (command == "diagrams")
        return runDiagrams(options, out, err, exeDir);
    if (command == "report")
        return runReport(options, out, err, exeDir);
    if (command == "v0")
        return runV0(options, out, err, exeDir);
    if (command == "convert") {
        if (options.positional.size() > 1)
            return usageError(err, "argumento inválido: " + options.positional[1]);
        return runConvert(options.positional.empty()
                              ? std::nullopt
                              : std::optional<std::string>(options.positional.front()),
                          options.out, out, err);
    }
    return usageError(err, "comando desconhecido: " + command);
}
