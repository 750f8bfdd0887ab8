#pragma once

#include <string>

// Where the data files lie: a folder given on the command line, else the folder of the
// executable (as in the build tree), else the installed share folder (<prefix>/share/qz-brisa
// for <prefix>/bin). The pictures are in its sub-folder "Imagens", the styles file in the
// folder itself.
class DataFolder
{
public:
    // exeDir: the folder of the running executable; overrideDir: empty or given by the user.
    static DataFolder locate(const std::string& exeDir, const std::string& overrideDir = {});

    explicit DataFolder(std::string root) : m_root(std::move(root)) {}

    const std::string& root() const { return m_root; }
    std::string imagePath(const std::string& fileName) const;
    std::string filePath(const std::string& fileName) const;

private:
    std::string m_root;
};
