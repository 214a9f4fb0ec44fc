// CHeadwordCache.cpp -- keyed by type, path, folding levels, file size and
// modification time, so a changed file gets a new index.
#include "search/CHeadwordCache.h"

#include <chrono>
#include <system_error>

#include <sys/stat.h>

#include "match/CHeadwordIndex.h"
#include "reader/COtherFormats.h"
#include "storage/DerivedFile.h"

namespace {

// "SIZE:TIME" of the file (a size of 0 for one that is not a regular file;
// the time as the file clock counts it, 0 when the file cannot be asked),
// from one look at it; false when it cannot be asked.
bool FileStamp(const std::filesystem::path& path, std::string& out)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        out = "0:0";
        return false;
    }
    const uintmax_t nSize = S_ISREG(st.st_mode) ? uintmax_t(st.st_size) : 0;
    const auto sys = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    const long long nTime = static_cast<long long>(std::chrono::file_clock::from_sys(sys).time_since_epoch().count());
    out = std::to_string(nSize) + ":" + std::to_string(nTime);
    return true;
}

// The state of the dictionary's files: the file opened, and for a StarDict
// .ifo the index files beside it, which hold the headwords.
std::string Stamp(const std::filesystem::path& path)
{
    std::string s;
    FileStamp(path, s);
    for (const char* ext : {".idx", ".idx.gz", ".syn"}) {
        std::filesystem::path p = path;
        p.replace_extension(ext);
        std::string one;
        if (p != path && FileStamp(p, one))
            s += std::string(" ") + ext + "=" + one;
    }
    return s;
}

// Whether the dictionary's exact search folds ASCII case: its first
// headword of ASCII letters, searched with their case turned, is found.
int ProbeAsciiCase(COtherFormats& formats, const CHeadwordIndex& index)
{
    for (std::u16string_view head : index.Find(u"a", 1, 64)) {
        std::u16string turned(head);
        bool bLetters = true;
        for (char16_t& c : turned) {
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
            else if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
            else
                bLetters = false;
        }
        if (!bLetters || turned == head)
            continue;
        return formats.WordSearch(turned.c_str(), kSearchExact, 1) > 0 ? 1 : 0;
    }
    return 0;
}

}  // namespace

std::filesystem::path CHeadwordCache::DiskPath(const std::filesystem::path& path, int nFold)
{
    std::filesystem::path p = path;
    p += ".f" + std::to_string(nFold) + ".qxfold";
    return p;
}

std::filesystem::path CHeadwordCache::SuggestPath(const std::filesystem::path& path, int nFold)
{
    std::filesystem::path p = path;
    p += ".f" + std::to_string(nFold) + ".qxsugg";
    return p;
}

CHeadwordCache::CHeadwordCache() = default;
CHeadwordCache::~CHeadwordCache() = default;

std::shared_ptr<const CHeadwordIndex> CHeadwordCache::Get(COtherFormats& formats, int nFold)
{
    if (!formats.IsOpen())
        return nullptr;
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->pFormats == &formats && it->nOpened == formats.GetOpenCount() &&
            it->nOpenedAt == formats.GetOpenTime() && it->nFold == nFold) {
            m_slots.splice(m_slots.begin(), m_slots, it);
            return m_slots.front().pIndex;
        }
    }
    const std::filesystem::path& path = formats.GetPath();
    const std::string stamp = Stamp(path);
    std::string key = std::to_string(formats.GetType()) + "|" + std::to_string(nFold) + "|" + path.string() +
                      "|" + stamp;
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->key == key) {
            it->pFormats = &formats;
            it->nOpened = formats.GetOpenCount();
            it->nOpenedAt = formats.GetOpenTime();
            m_slots.splice(m_slots.begin(), m_slots, it);
            return m_slots.front().pIndex;
        }
    }
    auto pIndex = std::make_shared<CHeadwordIndex>(nFold);
    // The suggestion index waits for a search that finds nothing.
    // Read from beside the dictionary or from the cache folder, whichever
    // holds it: trying both costs two failed opens at most, where asking
    // whether the folder takes files would write into it.
    const std::filesystem::path beside = DiskPath(path, nFold);
    const std::filesystem::path cached = CachedFileOf(beside, path, formats.GetCacheFolder());
    // The suggestion index lies where the folded index does, under the
    // same rules, and is read or built on a search that finds nothing.
    const std::filesystem::path besideSuggest = SuggestPath(path, nFold);
    const std::filesystem::path cachedSuggest = CachedFileOf(besideSuggest, path, formats.GetCacheFolder());
    std::vector<std::filesystem::path> read{besideSuggest};
    if (!cachedSuggest.empty())
        read.push_back(cachedSuggest);
    const std::filesystem::path source = path;
    const std::filesystem::path cacheFolder = formats.GetCacheFolder();
    auto write = [pRaw = pIndex.get(), besideSuggest, cachedSuggest, source, cacheFolder]() {
        const std::filesystem::path file = pRaw->Count() >= kDiskMinimum
                                               ? DerivedFileOf(besideSuggest, source, cacheFolder)
                                               : cachedSuggest;
        return !file.empty() && MakeFolderOf(file) ? file : std::filesystem::path();
    };
    pIndex->SetSuggestionFiles(std::move(read), write, stamp);
    if (pIndex->Load(beside, stamp, 0) || (!cached.empty() && pIndex->Load(cached, stamp, 0))) {
        ++m_nLoaded;
    } else {
        // A file whose headwords cannot all be read gets no index: a part of
        // them would look like the whole.
        if (formats.ForEachHeadword([&](std::u16string_view head) {
                pIndex->Add(head);
                return 1;
            }) < 0)
            return nullptr;
        pIndex->Finish(0);
        ++m_nBuilt;
        // A large index is kept beside the dictionary where it can be; a
        // small one only in the cache folder, so a lookup over many small
        // dictionaries maps their indexes instead of folding them again,
        // and nothing is written beside them.
        const std::filesystem::path file = pIndex->Count() >= kDiskMinimum
                                               ? DerivedFileOf(beside, path, formats.GetCacheFolder())
                                               : cached;
        if (!file.empty() && MakeFolderOf(file))
            pIndex->Save(file, stamp);
    }
    if (pIndex->Count() == 0)
        return nullptr;
    pIndex->SetReaderFoldsAsciiCase(ProbeAsciiCase(formats, *pIndex));
    // A changed file replaces its old index.
    std::string prefix = key.substr(0, key.rfind('|') + 1);
    m_slots.remove_if([&](const SLOT& s) { return s.key.compare(0, prefix.size(), prefix) == 0; });
    SLOT slot;
    slot.pFormats = &formats;
    slot.nOpened = formats.GetOpenCount();
    slot.nOpenedAt = formats.GetOpenTime();
    slot.nFold = nFold;
    slot.key = key;
    slot.pIndex = pIndex;
    slot.nBytes = pIndex->MemoryBytes();
    m_slots.push_front(std::move(slot));
    size_t nTotal = 0;
    size_t nKept = 0;
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        nTotal += it->nBytes;
        if (nKept > 0 && (nKept >= kMaxIndexes || nTotal > kMaxBytes)) {
            it = m_slots.erase(it);
            continue;
        }
        ++nKept;
        ++it;
    }
    return pIndex;
}
