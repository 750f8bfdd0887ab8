#pragma once

#include <QString>

#include <functional>
#include <memory>

struct MapModel;

// What every generator gets: where the sources lie and where the files go.
struct GeneratorContext
{
    QString dataDir; // the repository's data/
    QString outDir;  // the Imagens folder being made

    // Built on first use and shared by the map and its mask.
    const MapModel& map() const;

private:
    mutable std::shared_ptr<MapModel> m_map;
};

// One generator per file of the Imagens folder. Add new files here and to the table in
// main.cpp (and to the file list in tools/CMakeLists.txt).
void generateMap(const GeneratorContext& c);                // mapa.bmp
void generateMapMask(const GeneratorContext& c);            // mapa_gradiente.bmp
void generatePin(const GeneratorContext& c);                // qzb_pin.bmp
void generateS1Picture(const GeneratorContext& c);          // fator_s1.bmp
void copyMapProjection(const GeneratorContext& c);          // mapa_projecao.ini
void copyCapitals(const GeneratorContext& c);               // capitais.txt
void copySpeedPoints(const GeneratorContext& c);            // v0_pontos.txt
void generateFormulaPictures(const GeneratorContext& c);    // fig01_QZB.bmp .. fig19_QZB.bmp
void writeStyles(const GeneratorContext& c);                // ../qzb_styles.ini, beside the program
void generateLowTurbulenceChart(const GeneratorContext& c); // qzb_vbt.bmp
void generateLowTurbulenceValueMap(const GeneratorContext& c);  // qzb_vbtval.bmp
void generateHighTurbulenceChart(const GeneratorContext& c);    // qzb_vat.bmp
void generateHighTurbulenceValueMap(const GeneratorContext& c); // qzb_vatval.bmp
