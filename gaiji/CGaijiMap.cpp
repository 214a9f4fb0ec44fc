// CGaijiMap.cpp -- the store of gaiji maps, the map folder scan and the
// cache file on disk. The byte layouts are in GaijiMapText.cpp (map files)
// and GaijiMapDB.cpp (the cache).
//
// Records are held by unique_ptr so that growing the store never moves one;
// the dictionary list keeps pointers to them. A cache file that is present
// but damaged loads nothing and is rewritten after the scan, so a broken
// cache heals itself from the map files.
#include "gaiji/CGaijiMap.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "gaiji/GaijiMapDB.h"
#include "storage/CFileLock.h"
#include "gaiji/GaijiMapText.h"
#include "text/Cp932.h"
#include "text/PathText.h"
#include "text/SafeFileName.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kDBName[] = u"GaijiMap.db";
constexpr char kMapFolder[] = "GAIJI";
// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;

// Folds a to z only and ignores the locale, so bytes of 0x80 and above compare exactly.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool HasMapExtension(const std::u16string& name)
{
    // The length check keeps the index below from wrapping on names shorter than four characters.
    if (name.size() < 4)
        return false;
    static const char kExt[] = ".MAP";
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = name[name.size() - 4 + i];
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        if (c != char16_t(kExt[i]))
            return false;
    }
    return true;
}

// The entry of folder whose name equals name ignoring ASCII case; empty
// when there is none (an exact match wins).
fs::path FindNoCase(const fs::path& folder, const std::string& name)
{
    // The error_code overloads keep a missing or unreadable folder from throwing; it just ends in
    // an empty path.
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return folder / name;
    // Directory order is unspecified, so when several names differ only in case, whichever comes
    // first is taken.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (EqualsNoCase(it->path().filename().string(), name))
            return it->path();
    return {};
}

// Last-write time as a Windows file time; 0 when it cannot be read.
uint64_t FileTimeOf(const fs::path& path)
{
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(path, ec);
    if (ec)
        return 0;
    const auto sys = std::chrono::file_clock::to_sys(t);
    const int64_t n100 =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sys.time_since_epoch())
            .count();
    // Shifts the count from the 1970 epoch to the 1601 one: one second past 1970-01-01 is 10000000
    // units and gives 116444736010000000. A time before 1601 would wrap to a huge unsigned value
    // and make the file look newest, so it becomes 0.
    return n100 < -kUnixEpochAsFileTime ? 0 : uint64_t(n100 + kUnixEpochAsFileTime);
}

bool ReadWholeFile(const fs::path& path, std::vector<char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

fs::path ExecutableFolder()
{
    std::error_code ec;
    // On Linux this link names the running program; if it cannot be read, the result is an empty
    // path, which ScanMapFolder tests for.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

CGaijiMap::CGaijiMap(const fs::path& dataFolder, GB2312_SINK sink) : m_sink(std::move(sink))
{
    m_maps.reserve(16);
    m_dataFolder = dataFolder;
    m_dbPath = dataFolder / kDBName;
    // The cache must be loaded before the scan, because ConsiderFile compares each file's time
    // with the cached record.
    LoadDB();
    // The scan has to be the left operand: with the order reversed, a damaged cache would skip it
    // and an empty store would be saved.
    if (ScanMapFolder() || m_bDBDamaged)
        SaveDB();
}

CGaijiMap::~CGaijiMap() = default;

const GAIJI_MAP* CGaijiMap::GetMap(int n) const
{
    return n >= 0 && n < int(m_maps.size()) ? m_maps[size_t(n)].get() : nullptr;
}

const GAIJI_MAP* CGaijiMap::FindMap(const char* szName) const
{
    return szName ? FindRecord(szName) : nullptr;
}

GAIJI_MAP* CGaijiMap::FindRecord(const char* szName) const
{
    for (const auto& map : m_maps)
        if (map->valid && EqualsNoCase(map->dir, szName))
            return map.get();
    return nullptr;
}

int CGaijiMap::GetUnicode(const GAIJI_MAP* pMap, int nKind, uint16_t code, uint32_t codePoints[kGaijiMaxCodePoints],
                          char* pAlt, size_t nAltSize) const
{
    // Outputs are cleared before the arguments are checked, so every return of 0 leaves zeros
    // rather than the caller's old values in codePoints.
    if (codePoints)
        std::fill_n(codePoints, kGaijiMaxCodePoints, 0u);
    if (pAlt && nAltSize > 0)
        std::memset(pAlt, 0, nAltSize);
    if (!pMap || !codePoints || nKind < kGaijiHalf || nKind > kGaijiThird)
        return 0;
    const std::vector<GAIJI_ENTRY>& list = pMap->lists[nKind];
    if (list.empty())
        return 0;
    // A binary search whose steps compile to conditional moves: the codes a
    // page asks for come in no order, and mispredicted branches of an
    // ordinary search cost more than the rest of a look-up.
    const GAIJI_ENTRY* it = list.data();
    for (size_t n = list.size(); n > 1;) {
        // Keeps the last entry whose code is not above the wanted one within the n entries from
        // it. Codes 10, 20, 30, 40, 50 and wanted 30: n=5 steps to index 2, then 40 is refused at
        // n=3 and n=2, leaving 30. Among equal codes the last wins, which after the stable sort is
        // the later line of the map file.
        const size_t nHalf = n / 2;
        it = it[nHalf].code <= code ? it + nHalf : it;
        n -= nHalf;
    }
    // The search ends on some entry even when the code is absent, for example the first one when
    // the code is below all others.
    if (it->code != code)
        return 0;
    // Copied before the combining test, so a mapping refused there still gives the caller its
    // alternate text. With nAltSize of 4 or less the copy may lack a NUL.
    if (pAlt && nAltSize > 0)
        std::memcpy(pAlt, it->alternate, std::min<size_t>(nAltSize, kGaijiAltSize));
    int n = 0;
    // A list such as 0x65, 0x301 is refused as a whole; returning only the base letter would show
    // a wrong character.
    for (; n < kGaijiMaxCodePoints && it->codePoints[n] != 0; ++n)
        if (!m_bAcceptCombining && it->codePoints[n] >= 0x300 && it->codePoints[n] <= 0x36F) {
            std::fill_n(codePoints, kGaijiMaxCodePoints, 0u);
            return 0;
        }
    std::copy_n(it->codePoints, n, codePoints);
    return n;
}

void CGaijiMap::LoadDB()
{
    const fs::path& path = m_dbPath;
    std::error_code ec;
    if (!fs::exists(path, ec))
        return;
    std::vector<char> bytes;
    // An empty file also counts as damaged, being shorter than the cache header. A missing one
    // does not: it returns above with the flag still 0.
    if (!ReadWholeFile(path, bytes) ||
        ReadGaijiDB(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_maps, m_sink) != kGaijiDBLoaded)
        m_bDBDamaged = 1;
}

int CGaijiMap::ScanMapFolder()
{
    fs::path folder = FindNoCase(m_dataFolder, kMapFolder);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        // Beside the program only as "GAIJI" or "gaiji": the program's folder
        // may be /usr/bin, too large to list at every start.
        const fs::path exeFolder = ExecutableFolder();
        folder.clear();
        for (const char* szName : {kMapFolder, "gaiji"})
            if (folder.empty() && !exeFolder.empty() && fs::is_directory(exeFolder / szName, ec))
                folder = exeFolder / szName;
        if (folder.empty())
            return 0;
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ecType;
        if (it->is_regular_file(ecType) && HasMapExtension(ToU16Path(it->path().filename())))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    int bChanged = 0;
    for (const fs::path& file : files)
        bChanged |= ConsiderFile(file, ToU16Path(file.filename()));
    return bChanged;
}

int CGaijiMap::ConsiderFile(const fs::path& path, const std::u16string& fileName)
{
    // Callers must have passed the name through HasMapExtension, which guarantees the four
    // characters cut here: "BOOK.MAP" becomes "BOOK".
    std::string name = U16ToCp932String(fileName.substr(0, fileName.size() - 4));
    // Cut to the 31 bytes a record can hold before the search, so that a long name finds the
    // record stored under its shortened form.
    if (name.size() > kGaijiNameSize - 1)
        name.resize(kGaijiNameSize - 1);
    const uint64_t nTime = FileTimeOf(path);
    GAIJI_MAP* pOld = FindRecord(name.c_str());
    // Equal times count as current. An unreadable time is 0, which keeps an existing record but
    // still lets a new name be parsed.
    if (pOld && pOld->create_time >= nTime)
        return 0;
    if (pOld)
        pOld->valid = 0;
    ParseFile(name, path, nTime);
    return 1;
}

void CGaijiMap::ParseFile(const std::string& name, const fs::path& path, uint64_t nTime)
{
    std::vector<char> text;
    if (!ReadWholeFile(path, text))
        return;
    auto map = std::make_unique<GAIJI_MAP>();
    // The name array starts zeroed and at most 31 bytes are copied, so a NUL always remains.
    std::memcpy(map->dir, name.data(), std::min(name.size(), size_t(kGaijiNameSize - 1)));
    map->valid = 1;
    map->create_time = nTime;
    ParseGaijiMapText(text.data(), text.size(), *map, m_sink);
    // Grows by 16 slots at a time; only the owning pointers move, not the records.
    if (m_maps.size() == m_maps.capacity())
        m_maps.reserve(m_maps.size() + 16);
    m_maps.push_back(std::move(map));
}

// Does not rewrite the cache: a merged record reaches the disk only with a later SaveDB.
int CGaijiMap::MergeMapFile(const fs::path& path)
{
    fs::path file = path;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        file = FindNoCase(file.parent_path(), file.filename().string());
        if (file.empty())
            return 0;
    }
    const std::u16string fileName = ToU16Path(file.filename());
    if (!fs::is_regular_file(file, ec) || !HasMapExtension(fileName))
        return 0;
    const int nBefore = int(m_maps.size());
    ConsiderFile(file, fileName);
    // The store's growth is the test because ConsiderFile also returns 1 when the file could not
    // be read and no record was made.
    return int(m_maps.size()) > nBefore ? 1 : 0;
}

int CGaijiMap::MergeBookMap(const fs::path& folder, const std::string& mapName)
{
    if (mapName.empty())
        return 0;
    const std::string safe = SafeFileName(mapName) + ".map";
    return MergeMapFile(folder / safe);
}

int CGaijiMap::SaveDB()
{
    const std::vector<uint8_t> bytes = WriteGaijiDB(m_maps);
    const fs::path& path = m_dbPath;
    // A name of this writer's own: two programs saving at once each
    // rename a whole file, the last one wins.
    const fs::path temp = UniqueTempName(fs::path(path) += ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return 0;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return 0;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return 0;
    }
    m_bDBDamaged = 0;
    return 1;
}
