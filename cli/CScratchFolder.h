// CScratchFolder.h -- a temporary folder of the quillex tool, removed with
// the object with everything in it. Path() is empty when none could be made
// or none was asked for (bMake false: a command that needs no folder).
#pragma once
#include <filesystem>

class CScratchFolder
{
public:
    explicit CScratchFolder(bool bMake = true);
    virtual ~CScratchFolder();
    const std::filesystem::path& Path() const { return m_path; }
    // Removes the folder now (the destructor then has nothing to do).
    void Remove();

private:
    std::filesystem::path m_path;
};
