// qzb_datagen: makes the Imagens folder read beside the program from the sources in
// data/. Run by the build; usage: qzb_datagen <data dir> <output Imagens dir> [file...]
// (with file names, only those files are made).

#include "Generators.h"
#include "MapModel.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {
struct Generator
{
    const char* fileName;
    void (*make)(const GeneratorContext&);
};

const Generator kGenerators[] = {
    {"mapa.bmp", generateMap},
    {"mapa_gradiente.bmp", generateMapMask},
    {"qzb_pin.bmp", generatePin},
    {"fator_s1.bmp", generateS1Picture},
    {"mapa_projecao.ini", copyMapProjection},
    {"capitais.txt", copyCapitals},
    {"v0_pontos.txt", copySpeedPoints},
    {"fig01_QZB.bmp", generateFormulaPictures}, // all 19 formula pictures
    {"qzb_styles.ini", writeStyles},
    {"qzb_vbt.bmp", generateLowTurbulenceChart},
    {"qzb_vbtval.bmp", generateLowTurbulenceValueMap},
    {"qzb_vat.bmp", generateHighTurbulenceChart},
    {"qzb_vatval.bmp", generateHighTurbulenceValueMap},
};
} // namespace

const MapModel& GeneratorContext::map() const
{
    if (!m_map)
        m_map = std::make_shared<MapModel>(dataDir);
    return *m_map;
}

int main(int argc, char** argv)
{
    // Text is drawn with the fonts of the system; no window is ever shown.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qzb_datagen <data dir> <output dir> [file...]\n");
        return 2;
    }
    GeneratorContext context;
    context.dataDir = args[1];
    context.outDir = args[2];
    const QStringList only = args.mid(3);
    if (!QDir().mkpath(context.outDir)) {
        std::fprintf(stderr, "qzb_datagen: cannot create %s\n", qPrintable(context.outDir));
        return 1;
    }
    try {
        for (const Generator& g : kGenerators) {
            if (!only.isEmpty() && !only.contains(g.fileName))
                continue;
            g.make(context);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qzb_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
