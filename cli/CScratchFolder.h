// CScratchFolder.h -- a temporary folder of the quillex tool, removed with
// the object with everything in it. Path() is empty when none could be made.
#pragma once
#include <filesystem>

class CScratchFolder
{
public:
    CScratchFolder();
    virtual ~CScratchFolder();
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
