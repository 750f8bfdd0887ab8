#pragma once

// The program's name as the project files and the window caption carry it.
inline constexpr const char* kAppName = "QZ_Brisa";

// The maker's web address: stored in every project file and linked from the about box.
inline constexpr const char* kMakerUrl = "https://qzbrisa.example.com.br";
