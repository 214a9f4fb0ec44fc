// CScratchFolder.cpp -- a folder made by mkdtemp below the system's temporary
// folder (or /tmp), removed recursively at destruction.
#include "CScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

CScratchFolder::CScratchFolder(bool bMake)
{
    if (!bMake)
        return;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string tmpl = (base / "quillex-XXXXXX").string();
    if (mkdtemp(tmpl.data()))
        m_path = tmpl;
}

CScratchFolder::~CScratchFolder()
{
    Remove();
}

void CScratchFolder::Remove()
{
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
    m_path.clear();
}
