/*
 * Turns the origin of V0 into the Portuguese phrase shown to the user and into the project file's
 * key, and reads that key back. The two key functions must keep the same words, or a saved origin
 * comes back as Typed.
 */
#include "core/V0Origin.h"

std::string v0OriginText(V0Origin origin, const std::string& isoplethFile)
{
    switch (origin) {
    case V0Origin::Approximation:
        return "mapa aproximado do programa (confirme na Figura 1 da NBR 6123)";
    case V0Origin::Isopleths:
        return "isopletas do arquivo " + isoplethFile;
    case V0Origin::Typed:
        break;
    }
    return "informado pelo usuário";
}

const char* v0OriginKey(V0Origin origin)
{
    switch (origin) {
    case V0Origin::Approximation:
        return "mapa";
    case V0Origin::Isopleths:
        return "isopletas";
    case V0Origin::Typed:
        break;
    }
    return "usuario";
}

V0Origin v0OriginFromKey(const std::string& key)
{
    if (key == "mapa")
        return V0Origin::Approximation;
    if (key == "isopletas")
        return V0Origin::Isopleths;
    return V0Origin::Typed;
}
