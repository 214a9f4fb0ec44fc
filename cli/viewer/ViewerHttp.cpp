// ViewerHttp.cpp -- answers, parameters and files of the web viewer's routes.
// Files are sent as their type says, script as plain text, so that nothing
// served from a folder can run as the viewer's own script.
#include "ViewerHttp.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "CViewerApi.h"
#include "text/PathText.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The extension is what follows the last dot of the file name, so "photo.PNG" gives ".png" and
// image/png, while a file named just ".png" has none and falls to the last return. The pointer
// returned is to a string literal, so it outlives path.
const char* FileType(const fs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    static const struct { const char* szExt; const char* szType; } kTypes[] = {
        {".png", "image/png"},   {".bmp", "image/bmp"},   {".gif", "image/gif"},
        {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".svg", "image/svg+xml"},
        {".wav", "audio/wav"},   {".mp3", "audio/mpeg"},  {".ogg", "audio/ogg"},
        {".spx", "audio/ogg"},   {".mpg", "video/mpeg"},  {".mpeg", "video/mpeg"},
        {".mp4", "video/mp4"},   {".css", "text/css"},    {".js", "text/plain"},
    };
    for (const auto& t : kTypes)
        if (ext == t.szExt)
            return t.szType;
    return "application/octet-stream";
}

// from_chars takes a leading minus but no plus sign or blanks. The end pointer check refuses
// "12x", and a number too big for long long comes back as an error. After false, n may still hold
// an out of range value.
bool ToInt(const std::string& s, long long nMin, long long nMax, long long& n)
{
    if (s.empty())
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() && n >= nMin && n <= nMax;
}

void SendJson(httplib::Response& res, const json& j, int nStatus)
{
    res.status = nStatus;
    // With the replace handler, bytes that are not UTF-8 become U+FFFD; the default handler would
    // throw from dump.
    res.set_content(j.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void BadRequest(httplib::Response& res, const std::string& message)
{
    SendJson(res, json{{"error", message}}, 400);
}

// On false the 400 answer is already in res, so the caller must return without writing another.
bool Param(const httplib::Request& req, httplib::Response& res, const char* name, long long nMin,
           long long nMax, long long& n)
{
    if (!req.has_param(name) || !ToInt(req.get_param_value(name), nMin, nMax, n)) {
        BadRequest(res, std::string("parameter ") + name + " is missing or out of range");
        return false;
    }
    return true;
}

fs::path FileBelow(const fs::path& root, const std::string& rel)
{
    if (rel.empty() || rel.find('\0') != std::string::npos || rel[0] == '/' || rel[0] == '\\')
        return {};
    const fs::path relPath(rel);
    // Parts are compared whole: "a..b.png" passes, "a/../b.png" does not.
    for (const fs::path& part : relPath)
        if (part == ".." || part == ".")
            return {};
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec)
        return {};
    // canonical follows links and fails when the file does not exist, so a missing file ends here
    // too.
    const fs::path full = fs::canonical(base / relPath, ec);
    if (ec || !fs::is_regular_file(full, ec))
        return {};
    // Comparing part by part, not as strings, keeps a sibling out: with base /data/dict, the file
    // /data/dict2/a.png differs at the last part of base, though its text begins the same.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end() || f == full.end())
        return {};
    return full;
}

bool IsMediaFile(const fs::path& path)
{
    const std::string type = FileType(path);
    return type.rfind("image/", 0) == 0 || type.rfind("audio/", 0) == 0 || type.rfind("video/", 0) == 0;
}

bool TextParam(const httplib::Request& req, httplib::Response& res, const char* name, size_t nMax,
               std::string& value)
{
    value = req.has_param(name) ? req.get_param_value(name) : std::string();
    // The size counts bytes, not characters. Text that changes on the way to UTF-16 and back was
    // not well-formed UTF-8.
    if (value.empty() || value.size() > nMax || value.find('\0') != std::string::npos ||
        Utf16ToUtf8(Utf8ToUtf16(value)) != value) {
        BadRequest(res, std::string("parameter ") + name + " is missing, too long or not UTF-8 text");
        return false;
    }
    return true;
}

void SendFile(httplib::Response& res, const fs::path& file, bool bMediaOnly)
{
    std::error_code ec;
    const auto nSize = file.empty() ? 0 : fs::file_size(file, ec);
    if (file.empty() || ec || (bMediaOnly && !IsMediaFile(file))) {
        res.status = 404;
        return;
    }
    // Shared, because the provider runs after this function has returned and std::function needs a
    // copyable capture; the file closes with the last copy.
    auto pIn = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!*pIn) {
        res.status = 404;
        return;
    }
    res.set_content_provider(size_t(nSize), FileType(file),
                             [pIn](size_t nOffset, size_t nLength, httplib::DataSink& sink) {
                                 // One call sends at most 64 KB; the server calls again with a
                                 // higher offset until nSize bytes are sent.
                                 std::vector<char> buf(std::min<size_t>(nLength, 64 * 1024));
                                 pIn->seekg(std::streamoff(nOffset));
                                 pIn->read(buf.data(), std::streamsize(buf.size()));
                                 const std::streamsize n = pIn->gcount();
                                 // Nothing read, as when the file shrank after its size was taken:
                                 // false ends the transfer.
                                 if (n <= 0)
                                     return false;
                                 sink.write(buf.data(), size_t(n));
                                 return true;
                             });
}

void AddDictionaryFileRoute(httplib::Server& s, CViewerApi* pApi)
{
    s.Get(R"(/dictfiles/(\d{1,7})/(.+))", [pApi](const httplib::Request& req, httplib::Response& res) {
        long long nDict = 0;
        // The pattern lets through up to 9999999, ToInt only up to 1048576; a number above that
        // leaves the folder empty and gets 404.
        const std::string folder =
            ToInt(req.matches[1].str(), 0, 1 << 20, nDict) ? pApi->DictionaryFolder(int(nDict)) : std::string();
        SendFile(res, folder.empty() ? fs::path() : FileBelow(folder, req.matches[2].str()), true);
    });
}
