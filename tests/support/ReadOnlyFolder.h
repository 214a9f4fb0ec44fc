// ReadOnlyFolder.h -- makes a test's folder refuse new files for every user,
// root included (tests run as root in CI, and root ignores permission
// bits): as root the folder is marked immutable (the attribute `chattr +i`
// sets), otherwise its write bits are cleared. The object undoes it.
#pragma once
#include <filesystem>

namespace qxtest {

class CReadOnlyFolder
{
public:
    explicit CReadOnlyFolder(const std::filesystem::path& folder);
    virtual ~CReadOnlyFolder();
    CReadOnlyFolder(const CReadOnlyFolder&) = delete;
    CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;
    // True when a new file in the folder is now refused (a test skips
    // otherwise: the file system may not know the attribute).
    bool Holds() const { return m_bHolds; }

private:
    std::filesystem::path m_folder;
    bool m_bImmutable = false;
    bool m_bHolds = false;
};

}  // namespace qxtest
