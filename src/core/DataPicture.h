#pragma once

#include "core/BmpPixels.h"

#include <stdexcept>
#include <string>

class DataFolder;

// A data file that cannot be used as the program expects it. The message says which file
// (its name and full path) and what is wrong with it, ready to be shown.
class DataFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The size a data picture must have: its drawing is placed by pixel (the map under the
// pointer, the charts under their markers), so a picture of another size would give
// readings from the wrong places.
struct PictureSize
{
    enum class Rule
    {
        Exactly,
        AtLeast, // the pin: its point must lie inside it
    };
    int width = 0;
    int height = 0;
    Rule rule = Rule::Exactly;
};

// A picture of Imagens/ in the data folder, read by the core's own bitmap reader: a whole
// file (one cut short is refused, not filled in), every pixel with a colour of its own (a
// colour past the file's colour table is refused: black would be read as a value), of the
// size given. Throws DataFileError.
BmpPixels readDataPicture(const DataFolder& data, const std::string& fileName,
                          const PictureSize& size);

// "O arquivo de imagem "name" <what> (path)." — the form of every message about a data
// picture.
std::string dataPictureMessage(const DataFolder& data, const std::string& fileName,
                               const std::string& what);
