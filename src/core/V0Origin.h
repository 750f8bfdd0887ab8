#pragma once

#include <string>

// Where the V0 of an analysis comes from; the report says it.
enum class V0Origin
{
    Typed,         // typed by the user (or kept in a project without a known source)
    Approximation, // the program's own approximate map
    Isopleths,     // the isopleths of a file chosen by the user
};

// As the report and the V0 page say it: "mapa aproximado do programa (confirme na Figura 1
// da NBR 6123)", "isopletas do arquivo X", "informado pelo usuário".
std::string v0OriginText(V0Origin origin, const std::string& isoplethFile);

// The project file's word for it ("usuario", "mapa", "isopletas") and back; an unknown
// word is Typed.
const char* v0OriginKey(V0Origin origin);
V0Origin v0OriginFromKey(const std::string& key);
