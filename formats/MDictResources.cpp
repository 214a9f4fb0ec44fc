// MDictResources.cpp -- resource references in entry texts.
// The value of a reference is taken as the quote that opens it dictates
// (" or '); unquoted values are not references. Names never leave the
// target folder: every separator becomes '_', so a name is one path
// component, and names with a ".." component are refused outright.
#include "formats/MDictResources.h"
#include "text/HtmlEscape.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Only the text is folded, so szWord must be given in lower case. Testing i first keeps the
// subtraction from wrapping.
bool StartsNoCase(const std::string& s, size_t i, const char* szWord)
{
    const size_t n = std::strlen(szWord);
    if (i > s.size() || s.size() - i < n)
        return false;
    for (size_t k = 0; k < n; ++k)
        if (Lower(s[i + k]) != szWord[k])
            return false;
    return true;
}

// Position of attribute szAttr (e.g. "src=") inside the tag [nFrom, nEnd),
// at a word start; npos when absent.
size_t FindAttr(const std::string& s, size_t nFrom, size_t nEnd, const char* szAttr)
{
    // nFrom must be at least 1, since the byte before each candidate is read. That byte must be
    // blank, so "data-src=" is not taken for "src=". The result is the position just after the
    // '='.
    for (size_t i = nFrom; i < nEnd; ++i) {
        const char prev = s[i - 1];
        if ((prev == ' ' || prev == '\t' || prev == '\r' || prev == '\n') && StartsNoCase(s, i, szAttr))
            return i + std::strlen(szAttr);
    }
    return std::string::npos;
}

}  // namespace

std::string MDictSafeFileName(const std::string& name)
{
    if (name.empty() || name == ".")
        return std::string();
    // The loop runs one step past the last byte so that the final segment gets the same ".." test
    // as the others. "img/a.png" gives "img_a.png"; "a/../b" is refused, while "a..b" passes
    // because only a whole segment counts.
    std::string out;
    size_t nSeg = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        const bool bSep = i == name.size() || name[i] == '/' || name[i] == '\\';
        if (bSep) {
            if (name.compare(nSeg, i - nSeg, "..") == 0)
                return std::string();
            nSeg = i + 1;
            if (i < name.size())
                out += '_';
            continue;
        }
        // The cast matters where char is signed: bytes from 0x80 up would be negative and be
        // refused as control bytes.
        if (uint8_t(name[i]) < 0x20 || name[i] == 0x7F)
            return std::string();
        out += name[i];
    }
    return out;
}

std::string MDictUrlName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        switch (c) {
        // A literal '%' must be encoded too, or a name such as "a%20b" would be decoded to a
        // different file name.
        case '%': out += "%25"; break;
        case '#': out += "%23"; break;
        case '?': out += "%3F"; break;
        case ' ': out += "%20"; break;
        case '\t': out += "%09"; break;
        default: AppendHtmlEscaped(out, std::string_view(&c, 1), kHtmlAttribute); break;
        }
    }
    return out;
}

std::vector<MDictResourceRef> MDictFindResources(std::string* pText, const std::string& sUrlPrefix)
{
    static const struct { const char* szTag; const char* szAttr; const char* szPrefix; bool bNeedPrefix; } kRefs[] = {
        {"<img", "src=", "file://", false},
        {"<a", "href=", "sound://", true},
        {"<link", "href=", nullptr, false},
    };
    std::vector<MDictResourceRef> refs;
    std::string& s = *pText;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<')
            continue;
        for (const auto& r : kRefs) {
            const size_t nTag = std::strlen(r.szTag);
            // The blank after the tag name keeps "<a" from matching "<abbr".
            if (!StartsNoCase(s, i, r.szTag) || i + nTag >= s.size() ||
                !(s[i + nTag] == ' ' || s[i + nTag] == '\t' || s[i + nTag] == '\r' || s[i + nTag] == '\n'))
                continue;
            size_t nEnd = s.find('>', i);
            if (nEnd == std::string::npos)
                nEnd = s.size();
            size_t v = FindAttr(s, i + nTag, nEnd, r.szAttr);
            if (v == std::string::npos || v >= s.size() || (s[v] != '"' && s[v] != '\''))
                continue;
            const size_t nClose = s.find(s[v], v + 1);
            if (nClose == std::string::npos)
                continue;
            ++v;
            // nValue stays at the start of the whole value while v moves past the prefix; the two
            // rewriting modes below start from different ones.
            const size_t nValue = v;
            if (r.szPrefix && StartsNoCase(s, v, r.szPrefix))
                v += std::strlen(r.szPrefix);
            else if (r.bNeedPrefix)
                continue;
            const std::string value = s.substr(v, nClose - v);
            // Tested after the known prefix is dropped, since that prefix holds a ':' itself.
            if (value.find(':') != std::string::npos)
                continue;
            MDictResourceRef ref;
            ref.sFile = MDictSafeFileName(value);
            if (ref.sFile.empty())
                continue;
            // value is not empty here, because an empty one gives an empty sFile. Both "img/a.png"
            // and "/img/a.png" get the key "\img\a.png".
            ref.sKey = (value[0] == '/' || value[0] == '\\') ? value : "\\" + value;
            for (char& c : ref.sKey)
                if (c == '/')
                    c = '\\';
            if (sUrlPrefix.empty()) {
                s.replace(v, value.size(), ref.sFile);   // same length
            } else {
                const std::string url = sUrlPrefix + MDictUrlName(ref.sFile);
                s.replace(nValue, nClose - nValue, url);
                i = nValue + url.size();   // the closing quote: go on after it
            }
            refs.push_back(std::move(ref));
            break;
        }
    }
    return refs;
}

int MDictWriteFile(const std::filesystem::path& folder, const std::string& name, const uint8_t* p, size_t n)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return 0;
    std::error_code ec;
    // The error is not tested here: without the folder, mkstemp fails below.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path target = folder / name;
    // A temporary name of this call's own: engines on other threads may
    // write the same resource at the same time.
    std::string tempName = (folder / ("." + name + ".XXXXXX")).string();
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return 0;
    const std::filesystem::path temp = tempName;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        // Until fdopen succeeds the descriptor is still owned here; afterwards fclose closes it.
        std::filesystem::remove(temp, ec);
        return 0;
    }
    ::fchmod(fd, 0644);
    const bool bWritten = n == 0 || std::fwrite(p, 1, n, f) == n;
    // Closed even after a short write, and its result counts because buffered bytes may fail only
    // when flushed.
    const bool bClosed = std::fclose(f) == 0;
    if (!bWritten || !bClosed) {
        std::filesystem::remove(temp, ec);
        return 0;
    }
    // Being in the same folder, the rename replaces an existing target in one step, so readers
    // find either the old file or the complete new one.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return 0;
    }
    return 1;
}
