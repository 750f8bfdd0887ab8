#pragma once

// Where the V0 of an analysis comes from; the report says it.
enum class V0Origin
{
    Typed,         // typed by the user (or kept in a project without a known source)
    Approximation, // the program's own approximate map
    Isopleths,     // the isopleths of a file chosen by the user
};
