// FuzzTempFile.h -- the private temporary folder of a fuzz target and the
// writing of an input into it, for readers that only open paths.
// The folder is made on first use (mkdtemp, so no other run shares it) and
// removed with everything in it when the program exits normally. Should
// mkdtemp fail, files go to the system's temporary folder, which is then
// left in place.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace qxfuzz {

class CTempFolder
{
public:
    explicit CTempFolder(const char* szPrefix)
    {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        std::string tmpl = (base / (std::string(szPrefix) + "XXXXXX")).string();
        if (const char* szMade = mkdtemp(tmpl.data())) {
            path = szMade;
            bMade = true;
        } else {
            path = base;
        }
    }
    virtual ~CTempFolder()
    {
        if (!bMade)
            return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    bool bMade = false;
};

// The target's folder; the prefix of the first call names it.
inline const std::filesystem::path& TempFolder(const char* szPrefix)
{
    static const CTempFolder folder(szPrefix);
    return folder.Path();
}

// Writes the bytes to path, replacing the file; 1 when all were written.
inline int WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool bOk = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && bOk ? 1 : 0;
}

}  // namespace qxfuzz
