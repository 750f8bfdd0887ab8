/*
 * Chooses the data folder and builds the paths of the files in it, taking an override unchecked
 * and testing the other candidates for a sub-folder "Imagens".
 */
#include "core/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool hasImages(const fs::path& dir)
{
    std::error_code ec;
    // With the error_code overload a folder that is absent or cannot be examined gives false
    // instead of an exception.
    return fs::is_directory(dir / "Imagens", ec);
}
} // namespace

DataFolder DataFolder::locate(const std::string& exeDir, const std::string& overrideDir)
{
    if (!overrideDir.empty())
        return DataFolder(overrideDir);
    fs::path exe(exeDir);
    if (hasImages(exe))
        return DataFolder(exe.string());
    // Installed: <prefix>/bin/QZ_Brisa and <prefix>/share/qz-brisa/.
    const fs::path installed = (exe / QZB_DATADIR_FROM_BINDIR).lexically_normal();
    if (hasImages(installed))
        return DataFolder(installed.string());
    // Neither place has pictures; the executable's folder still gives paths that a message can
    // name.
    return DataFolder(exe.string());
}

std::string DataFolder::imagePath(const std::string& fileName) const
{
    return (fs::path(m_root) / "Imagens" / fileName).string();
}

std::string DataFolder::filePath(const std::string& fileName) const
{
    return (fs::path(m_root) / fileName).string();
}
