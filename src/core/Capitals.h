#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class DataFolder;

// A state capital, to place the pin by choosing it from a list.
struct Capital
{
    std::string name; // "Porto Alegre"
    std::string uf;   // "RS"
    double lat = 0;
    double lon = 0;
};

class CapitalsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

constexpr const char* kCapitalsFileName = "capitais.txt";

// Lines "name;UF;lat;lon" with a decimal point; '#' starts a comment line. The list keeps
// the order of the file. Throws CapitalsError naming the source and line.
std::vector<Capital> parseCapitals(const std::string& text, const std::string& sourceName);
std::vector<Capital> loadCapitals(const DataFolder& data); // Imagens/capitais.txt
std::vector<Capital> loadCapitalsFile(const std::string& path);
