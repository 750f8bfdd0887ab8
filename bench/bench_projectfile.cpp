// How long Open and Save take on a project file close to the 1 MiB a project may have, for
// the kinds of text that make such a file large. The yardstick, in the same run, is the
// least any reader and writer of the file does: read its bytes, split them into lines,
// write the bytes back to a new file and sync it.
//
// Usage: bench_projectfile [repetitions]   (21 by default). Goal: Open + Save well under
// 50 ms for every kind.

#include "BenchFakes.h"
#include "core/WindAnalysis.h"
#include "project/FileReplace.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Milliseconds of a run: wall-clock time (what the user waits, the disk's sync included)
// and the CPU time of this process (steady on a machine that other work keeps busy).
struct Cost
{
    double wallMs;
    double cpuMs;
};

// The median of each over the runs; `prepare` runs before each run, untimed.
Cost median(
    int repetitions, const std::function<void()>& run, const std::function<void()>& prepare = [] {})
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        const double cpu0 = processCpuMs();
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        cpu.push_back(processCpuMs() - cpu0);
        wall.push_back(took.count());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// Room left under the limit for the keys a save adds.
constexpr std::size_t kTextSize = kMaxProjectFileSize - 8 * 1024;

const char* const kProjectKeys = "[QZ_Brisa]\r\nfile.app=QZ_Brisa\r\nfile.versao=1\r\n"
                                 "edificacao.tipo=GALPAO\r\ndim.a=40\r\ndim.b=20\r\ndim.h=6\r\n"
                                 "v0=40\r\ns2.z=10\r\ncfg.obra=Galp\xE3o de estocagem\r\n";

// Lines made by `line(n)` after the head until the text has kTextSize bytes.
std::string filled(std::string text, const std::function<std::string(int)>& line)
{
    for (int n = 0; text.size() < kTextSize; ++n)
        text += line(n);
    text.resize(kTextSize);
    // The cut may have split a line: end it.
    text.replace(text.size() - 2, 2, "\r\n");
    return text;
}

struct Kind
{
    const char* name;
    std::string text;
};

std::vector<Kind> kinds()
{
    std::vector<Kind> k;
    k.push_back({"chaves de outro programa na seção", filled(kProjectKeys, [](int n) {
                     return "outro.programa.chave" + std::to_string(n) + "=valor " +
                            std::to_string(n * 7) + "\r\n";
                 })});
    k.push_back({"outra seção depois da nossa",
                 filled(std::string(kProjectKeys) + "\r\n[Outro]\r\n",
                        [](int n) { return "k" + std::to_string(n) + "=v\r\n"; })});
    k.push_back({"linhas vazias (o máximo de linhas)",
                 filled(kProjectKeys, [](int) { return std::string("\r\n"); })});
    k.push_back({"comentários longos em Windows-1252", filled(kProjectKeys, [](int) {
                     return "; Observa\xE7\xF5" + std::string("es da obra ") +
                            std::string(4000, 'x') + " S\xE3o Paulo\r\n";
                 })});
    return k;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

// What any reader and writer of the file does at the least.
void yardstick(const std::string& path, const std::string& copy)
{
    const std::string bytes = readFileBytes(path, kMaxProjectFileSize);
    std::vector<std::string_view> lines;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    writeFile(copy, bytes);
    if (lines.empty())
        std::abort();
}
} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    char folderTemplate[] = "/tmp/bench_projectfile.XXXXXX";
    const char* folder = ::mkdtemp(folderTemplate);
    if (!folder) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder;
    BenchNotifier notifier;
    BenchDialogs dialogs;

    std::printf("Abrir e salvar um projeto de %zu bytes, mediana de %d vezes (ms)\n\n", kTextSize,
                repetitions);
    std::printf("| %-38s | %6s | %6s | %6s | %9s | %5s | %9s | %9s | %9s |\n", "Projeto", "linhas",
                "abrir", "salvar", "yardstick", "razao", "CPU a + s", "CPU yard.", "razao CPU");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", "----------------------------------------",
                "--------", "--------", "--------", "-----------", "-------", "-----------",
                "-----------", "-----------");
    for (const Kind& kind : kinds()) {
        const std::string path = dir + "/projeto.qzb";
        const std::string copy = dir + "/copia.qzb";
        writeFile(path, kind.text);
        const auto lines = std::count(kind.text.begin(), kind.text.end(), '\n');

        WindAnalysis a;
        const Cost open = median(repetitions, [&] {
            if (loadProjectFile(a, path, notifier, dialogs) != ProjectResult::Done)
                std::exit(1);
        });
        // Every save starts from the file as it was: the first save of a file adds the keys
        // it lacks, the later ones only replace lines.
        const Cost save = median(
            repetitions,
            [&] {
                if (saveProjectFile(a, false, notifier, dialogs) != ProjectResult::Done)
                    std::exit(1);
            },
            [&] { writeFile(path, kind.text); });
        const Cost plain = median(repetitions, [&] { yardstick(path, copy); });
        // The name is UTF-8: pad it by characters.
        std::string name = kind.name;
        std::size_t chars = 0;
        for (char c : name)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        name.append(chars < 38 ? 38 - chars : 0, ' ');
        std::printf("| %s | %6ld | %6.1f | %6.1f | %9.1f | %5.1f | %9.1f | %9.1f | %9.1f |\n",
                    name.c_str(), static_cast<long>(lines), open.wallMs, save.wallMs, plain.wallMs,
                    (open.wallMs + save.wallMs) / plain.wallMs, open.cpuMs + save.cpuMs,
                    plain.cpuMs, (open.cpuMs + save.cpuMs) / plain.cpuMs);
        ::unlink(path.c_str());
        ::unlink(copy.c_str());
    }
    ::rmdir(folder);
    std::printf(
        "\nabrir: loadProjectFile (ler, decodificar, aplicar ao registro); salvar:\n"
        "saveProjectFile do arquivo como era (ler o arquivo, gravar as chaves, gravar e\n"
        "sincronizar o disco).\n"
        "yardstick: ler os bytes, separar as linhas, gravar os bytes noutro arquivo e\n"
        "sincronizar. razão = (abrir + salvar) / yardstick, em tempo de relógio e em tempo\n"
        "de CPU deste processo. Meta: abrir + salvar bem abaixo de 50 ms.\n");
    return 0;
}
