/*
 * Holds the parts of the command line that work without drawing: reading options, printing JSON
 * and errors, the help text and the compute command. runQzbWithoutDrawing is the entry: it answers
 * help and version, parses the options and hands them to one command, or returns nothing so that
 * its caller goes on. Compute expands the named files and folders into a list, works out each
 * project in turn and prints one JSON line for each. A project that fails does not stop the batch;
 * it only affects the exit status returned at the end.
 */
#include "cli/QzbCompute.h"

#include "cli/CasesCommand.h"
#include "cli/V0Command.h"
#include "core/DataFolder.h"
#include "geodata/IsoplethFile.h"
#include "project/AppVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <ostream>

// The header declares this extern; without that a const at namespace scope would be private to its
// own source file. usageError prints it after the problem, and the help text places it before the
// descriptions of the commands.
const char* const kUsage =
    "Uso: qzb compute ARQUIVO.qzb|PASTA... [--isolines ISOPLETAS] [--data PASTA]\n"
    "     qzb diagrams ARQUIVO.qzb --out PASTA [--data PASTA]\n"
    "     qzb cases ARQUIVO.qzb --out CASOS.csv [--isolines ISOPLETAS] [--data PASTA]\n"
    "     qzb report ARQUIVO.qzb --out SAIDA.(rtf|pdf|odt|html) [--isolines ISOPLETAS]\n"
    "                [--data PASTA]\n"
    "     qzb v0 --lat LATITUDE --lon LONGITUDE [--isolines ISOPLETAS] [--data PASTA]\n"
    "     qzb convert ENTRADA.rtf --out SAIDA.(rtf|pdf|odt|html)\n"
    "     qzb --help | --version\n";

std::optional<std::string> parseOptions(const std::vector<std::string>& args, std::size_t from,
                                        Options& options)
{
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as positional, which also keeps arg[0] from being
        // read on an empty string.
        if (arg.empty() || arg[0] != '-' || arg == "-") {
            options.positional.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first "=", so a value may hold further ones: "--out=a=b.csv" gives the
        // name "--out" and the value "a=b.csv". "--out=" gives an empty value, which is not the
        // same as no value.
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // Points at the field the name stands for, so the code that fetches the value is written
        // once. A new option needs its field in Options and a branch here. An option given twice
        // keeps its last value.
        std::optional<std::string>* slot = nullptr;
        if (name == "--data")
            slot = &options.data;
        else if (name == "--lat")
            slot = &options.lat;
        else if (name == "--lon")
            slot = &options.lon;
        else if (name == "--out")
            slot = &options.out;
        else if (name == "--isolines")
            slot = &options.isolines;
        else
            return arg;
        // No "=" was found, so the value is the next argument. The index moves past it, or it
        // would be read again as a positional. It may start with "-", which "--lat -23.5" depends
        // on.
        if (!value) {
            if (i + 1 >= args.size())
                return arg;
            value = args[++i];
        }
        *slot = *value;
    }
    return std::nullopt;
}

namespace {
// Turns a path in the system's bytes into the Unicode text that JSON needs.
QString nativeName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Tells a project by its extension, whatever the case: "Casa.QZB" matches. A file called just
// ".qzb" does not, because std::filesystem takes that as a name without an extension.
bool isProjectName(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // Lowers A to Z by hand, so the result does not depend on the C locale and bytes outside ASCII
    // stay as they are.
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".qzb";
}

// The projects named on the command line: files as they are (one that cannot be opened
// is reported in its turn), folders searched through for *.qzb, in name order. A folder
// without any is returned as itself with no projects, to be reported.
struct BatchItem
{
    std::string path;
    bool emptyFolder = false;
};

// Keeps the order of the command line and sorts only within each folder. Nothing removes
// duplicates: a file named both by itself and through its folder is worked out twice.
std::vector<BatchItem> projectsOf(const std::vector<std::string>& named)
{
    namespace fs = std::filesystem;
    std::vector<BatchItem> items;
    for (const std::string& name : named) {
        std::error_code ec;
        // A path that does not exist is not a folder either, so it goes on as a file and its error
        // is reported when it is opened.
        if (!fs::is_directory(name, ec)) {
            items.push_back({name});
            continue;
        }
        std::vector<std::string> found;
        // Links to folders are not followed, so a loop of links cannot hold the search.
        fs::recursive_directory_iterator it(name, fs::directory_options::skip_permission_denied,
                                            ec);
        // Stepping with increment(ec) rather than ++ keeps a file system error from throwing; the
        // error ends the walk, and the projects found until then are kept.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            // A folder may itself be named like a project. It is not listed, but the walk still
            // goes into it.
            if (isProjectName(it->path()) && !it->is_directory(typeError))
                found.push_back(it->path().string());
        }
        // The order in which a folder is walked is unspecified, so sorting makes the output
        // repeatable. The comparison is by bytes of the whole path, which puts "B.qzb" before
        // "a.qzb".
        std::sort(found.begin(), found.end());
        if (found.empty())
            items.push_back({name, true});
        for (std::string& f : found)
            items.push_back({std::move(f)});
    }
    return items;
}
} // namespace

// The compact form has no line breaks of its own and those inside strings are escaped, so the
// newline added here is the only one.
void printJson(std::ostream& out, const QJsonObject& object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << '\n';
}

// Always returns kExitUsage, so a caller can report and leave in one return statement.
int usageError(std::ostream& err, const std::string& problem)
{
    err << "qzb: " << problem << "\n" << kUsage;
    return kExitUsage;
}

// What compute and diagrams print when the project cannot be opened or the wizard stops.
int reportStop(const ComputeOutcome& outcome, const std::string& path, std::ostream& out,
               std::ostream& err)
{
    QJsonObject error;
    error.insert("file", nativeName(path));
    error.insert("error", QString::fromStdString(outcome.message));
    // A refusal is a result of the calculation: it goes to out alone, with the page that refused,
    // and gives status 2. The other case below has no page, writes its message to err as well and
    // gives status 1.
    if (outcome.status == ComputeOutcome::Status::Refused) {
        error.insert("page", QString::fromStdString(outcome.page));
        printJson(out, error);
        return kExitStopped;
    }
    // A project that cannot be opened is an error of the command line as well.
    printJson(out, error);
    err << "qzb: " << outcome.message << "\n";
    return kExitUsage;
}

// The map is declared before the source in the struct, so it has been read by the time the source
// is built from it. The source also gets the file's name without its folders.
IsoplethFileSource::IsoplethFileSource(const std::string& path)
    : map(readIsoplethFile(QFile::decodeName(QByteArray::fromStdString(path)))),
      source{map,
             QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName().toStdString()}
{
}

// Without the option this succeeds and leaves isopleths empty, which the callers turn into a null
// source for the calculation.
bool openIsolines(const Options& options, std::optional<IsoplethFileSource>& isopleths,
                  std::ostream& err)
{
    if (!options.isolines)
        return true;
    try {
        // Built in place, since the type cannot be copied. If reading throws, the optional stays
        // empty.
        isopleths.emplace(*options.isolines);
    } catch (const IsoplethError& e) {
        err << "qzb: " << e.what() << "\n";
        return false;
    }
    return true;
}

int runCompute(const Options& options, std::ostream& out, std::ostream& err,
               const std::string& exeDir)
{
    // Options that belong to other commands are refused, so a user does not believe they had an
    // effect.
    if (options.lat || options.lon)
        return usageError(err, "--lat e --lon valem só para o comando v0");
    if (options.out)
        return usageError(err, "--out vale só para os comandos diagrams, report, cases e convert");
    if (options.positional.empty())
        return usageError(err, "compute espera arquivos de projeto ou pastas");
    const DataFolder data = DataFolder::locate(exeDir, options.data.value_or(""));
    // A file that cannot be used stops everything: no project is worked out with a V0
    // other than the one asked for.
    std::optional<IsoplethFileSource> isopleths;
    if (!openIsolines(options, isopleths, err))
        return kExitUsage;

    // The worst outcome decides the exit status: a file not opened, then a refusal.
    int status = kExitOk;
    // Status 1 replaces anything, status 2 replaces only 0. Outcomes 2, 1, 2 give 2, then 1, and
    // stay at 1, so the numerically larger code is not the worse one.
    const auto worse = [&status](int s) {
        if (s == kExitUsage || (s == kExitStopped && status == kExitOk))
            status = s;
    };
    for (const BatchItem& item : projectsOf(options.positional)) {
        // An empty folder gets its own JSON line and counts as status 1, but the items after it
        // are still worked out.
        if (item.emptyFolder) {
            QJsonObject error;
            error.insert("file", nativeName(item.path));
            error.insert("error", QStringLiteral("Nenhum projeto (*.qzb) nesta pasta."));
            printJson(out, error);
            err << "qzb: " << item.path << ": nenhum projeto (*.qzb) nesta pasta\n";
            worse(kExitUsage);
            continue;
        }
        const ComputeOutcome outcome =
            computeProject(item.path, data, isopleths ? &isopleths->source : nullptr);
        if (outcome.status != ComputeOutcome::Status::Done) {
            worse(reportStop(outcome, item.path, out, err));
            continue;
        }
        // A copy, because the outcome is const. The "file" key tells the reader which project a
        // line belongs to.
        QJsonObject results = outcome.results;
        results.insert("file", nativeName(item.path));
        printJson(out, results);
    }
    // printJson ends its lines without flushing, so the whole batch is flushed once here.
    out.flush();
    return status;
}

// The first piece is made a std::string because two character pointers cannot be added. The
// columns are aligned by hand, where an escaped quote takes two characters in the source but one
// on screen. The exit codes and JSON keys described here are plain text, so a change to them in
// the code has to be repeated here.
std::string qzbHelpText()
{
    return std::string("qzb - ação do vento em edificações (NBR 6123) sem janela.\n\n") + kUsage +
           "\n"
           "Comandos:\n"
           "  compute ARQUIVO.qzb|PASTA...\n"
           "                       Abre cada projeto como o menu Arquivo > Abrir e percorre\n"
           "                       o assistente como se \"Próximo\" fosse clicado em cada\n"
           "                       página, de \"Dimensões\" até \"Resultados\". Aceita\n"
           "                       vários arquivos e pastas (procura *.qzb nelas e nas\n"
           "                       subpastas, em ordem de nome). Escreve um objeto JSON por\n"
           "                       linha e por projeto, com \"file\" e os resultados (V0, S1,\n"
           "                       S2, S3, Vk, q, o memorial de cálculo e os coeficientes de\n"
           "                       pressão externa WallCpe e RoofCpe; num galpão, LocalCpe\n"
           "                       (cpe médio das faixas de borda), LoadCases (cada vento e\n"
           "                       cada Cpi: ce, net = ce - Cpi e pKN em kN/m² por zona) e\n"
           "                       Governing (maior pressão e maior sucção por zona); num\n"
           "                       prédio, StoreyForces (forças por pavimento)). Se uma\n"
           "                       página recusar os dados: {\"file\", \"error\": mensagem,\n"
           "                       \"page\": página} (código 2); se o arquivo não abrir:\n"
           "                       {\"file\", \"error\"} (código 1). Os demais projetos seguem.\n"
           "  diagrams ARQUIVO.qzb Calcula o projeto como compute e grava em --out PASTA\n"
           "                       os desenhos dos coeficientes de forma externos das\n"
           "                       páginas \"Ce Paredes\" e \"Ce Telhado\" em PNG\n"
           "                       (ce_paredes_0, ce_paredes_90, ce_telhado_0,\n"
           "                       ce_telhado_90 e, no telhado de uma água,\n"
           "                       ce_telhado_-90). Escreve {\"files\": [...]}.\n"
           "  cases ARQUIVO.qzb    Calcula o projeto como compute e grava em --out ARQUIVO\n"
           "                       os casos de carga em CSV (\";\" e vírgula decimal): uma\n"
           "                       linha por zona e caso; num prédio, uma por pavimento.\n"
           "                       Escreve {\"file\": arquivo, \"rows\": linhas}.\n"
           "  report ARQUIVO.qzb   Calcula o projeto como compute e grava o relatório de\n"
           "                       cálculo da página \"Resultados\" em --out ARQUIVO, no\n"
           "                       formato da extensão: .rtf, .pdf (A4), .odt ou .html.\n"
           "                       Escreve {\"file\": arquivo, \"notices\": [...]}; os avisos\n"
           "                       (arquivo de estilos ou figura ausente) também vão para a\n"
           "                       saída de erros.\n"
           "  v0                   Velocidade básica do vento V0 (m/s) no ponto dado por\n"
           "                       --lat e --lon (graus decimais, sul e oeste negativos),\n"
           "                       a 0,1 m/s arredondada para cima. Sem --isolines, lida no\n"
           "                       mapa aproximado do programa (fora da área do mapa:\n"
           "                       código 2). Escreve {\"lat\", \"lon\", \"V0\", \"source\"},\n"
           "                       com \"source\" \"approximation\" ou \"isolines\".\n"
           "  convert ENTRADA.rtf  Lê um arquivo RTF e o grava no formato que a extensão de\n"
           "                       --out indica: .rtf, .pdf (A4), .odt ou .html. Um arquivo\n"
           "                       que não pode ser lido: mensagem e código 2.\n"
           "\n"
           "Opções:\n"
           "  --data PASTA         Pasta dos arquivos de dados (com a subpasta Imagens).\n"
           "                       Por omissão, a pasta do programa ou a instalada.\n"
           "  --isolines ARQUIVO   Isopletas de V0 traçadas da Figura 1 da NBR 6123, em\n"
           "                       GeoJSON ou KML (linhas com a velocidade \"v0\" em m/s,\n"
           "                       longitude e latitude em WGS 84). V0 é interpolado entre\n"
           "                       as duas isopletas que cercam o ponto, linear na distância\n"
           "                       a cada uma; além da última linha, a velocidade dela. Em\n"
           "                       compute e report, V0 de cada projeto é lido no local que\n"
           "                       o projeto marca no mapa (sem local: código 2). Um\n"
           "                       arquivo que não pode ser usado: mensagem e código 1.\n"
           "  --help               Mostra este texto.\n"
           "  --version            Mostra a versão do programa.\n"
           "\n"
           "Códigos de saída: 0 concluído; 1 argumentos inválidos ou algum arquivo ilegível;\n"
           "2 algum cálculo interrompido.\n";
}

std::optional<int> runQzbWithoutDrawing(const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err, const std::string& exeDir)
{
    if (args.empty())
        return usageError(err, "falta o comando");
    // Help and version are looked for in every position and before any option is parsed, so "qzb
    // compute --help" works and so does help beside a wrong option. If both are given, the first
    // one wins.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << qzbHelpText();
            return kExitOk;
        }
        if (arg == "--version") {
            out << "qzb " << kAppVersion << "\n";
            return kExitOk;
        }
    }
    // Nothing is printed for other commands, because the caller still has to run or refuse them. A
    // new command that needs no drawing must be added to this test as well as to the choice below.
    if (args.front() != "compute" && args.front() != "v0" && args.front() != "cases")
        return std::nullopt;
    Options options;
    if (const auto bad = parseOptions(args, 1, options))
        return usageError(err, "argumento inválido: " + *bad);
    if (args.front() == "v0")
        return runV0(options, out, err, exeDir);
    if (args.front() == "cases")
        return runCases(options, out, err, exeDir);
    return runCompute(options, out, err, exeDir);
}
