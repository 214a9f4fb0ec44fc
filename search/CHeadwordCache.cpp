// CHeadwordCache.cpp -- keyed by type, path (a book's with its subbook's
// index page), folding levels, file size and modification time, so a
// changed file gets a new index.
#include "search/CHeadwordCache.h"

#include <chrono>
#include <system_error>

#include <sys/stat.h>

#include "match/CHeadwordIndex.h"
#include "reader/CEBReader.h"
#include "reader/COtherFormats.h"
#include "search/CBookPlaces.h"
#include "storage/DerivedFile.h"

namespace {

static_assert(CHeadwordIndex::kNoPlace == kNoHeadwordPlace, "a headword without a place has none in the index");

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

std::string FileStamp(const std::filesystem::path& path)
{
    std::string s;
    FileStamp(path, s);
    return s;
}

// The state of the dictionary's files: the file opened, and for a StarDict
// .ifo the index files beside it, which hold the headwords.
std::string Stamp(const std::filesystem::path& path)
{
    std::string s = FileStamp(path);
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

std::filesystem::path CHeadwordCache::PlacesPath(const std::filesystem::path& name)
{
    std::filesystem::path p = name;
    p += ".qxplace";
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

// A dictionary's headwords, the state of its files and where its index
// files go. An index given to one opening (owner, count, time) is given
// again to it without looking at the files.
struct CHeadwordCache::SOURCE
{
    const void* pOwner = nullptr;
    uint64_t nOpened = 0;
    int64_t nOpenedAt = 0;
    int nType = 0;
    int nFold = 0;
    std::filesystem::path path;       // the file the index is made from
    std::filesystem::path name;       // what the index files are named after
    int bOneFile = 0;                 // the stamp is that of the file alone
    std::filesystem::path cacheFolder;
    // Every headword with its place (CHeadwordIndex::kNoPlace for none).
    std::function<int(const std::function<int(std::u16string_view, uint64_t)>&)> forEach;
    std::function<int(const CHeadwordIndex&)> probe;   // whether the reader folds ASCII case
    std::shared_ptr<CBookPlaces> pPlaces;              // books: filled by forEach
    std::shared_ptr<const CBookPlaces>* pPlacesOut = nullptr;
};

std::shared_ptr<const CHeadwordIndex> CHeadwordCache::Given(const void* pOwner, uint64_t nOpened, int64_t nOpenedAt,
                                                            int nFold, std::shared_ptr<const CBookPlaces>* pPlaces)
{
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->pOwner == pOwner && it->nOpened == nOpened && it->nOpenedAt == nOpenedAt && it->nFold == nFold) {
            m_slots.splice(m_slots.begin(), m_slots, it);
            if (pPlaces)
                *pPlaces = m_slots.front().pPlaces;
            return m_slots.front().pIndex;
        }
    }
    return nullptr;
}

std::shared_ptr<const CHeadwordIndex> CHeadwordCache::Get(COtherFormats& formats, int nFold)
{
    if (!formats.IsOpen())
        return nullptr;
    // The index given to this opening before: found without a look at the files.
    if (auto p = Given(&formats, formats.GetOpenCount(), formats.GetOpenTime(), nFold, nullptr))
        return p;
    SOURCE src;
    src.pOwner = &formats;
    src.nOpened = formats.GetOpenCount();
    src.nOpenedAt = formats.GetOpenTime();
    src.nType = formats.GetType();
    src.nFold = nFold;
    src.path = formats.GetPath();
    src.name = src.path;
    src.cacheFolder = formats.GetCacheFolder();
    src.forEach = [&formats](const std::function<int(std::u16string_view, uint64_t)>& fn) {
        return formats.ForEachHeadword(fn);
    };
    src.probe = [&formats](const CHeadwordIndex& index) { return ProbeAsciiCase(formats, index); };
    return GetFrom(src);
}

std::shared_ptr<const CHeadwordIndex> CHeadwordCache::GetBook(CEBReader& reader, int nFold,
                                                              std::shared_ptr<const CBookPlaces>* pPlaces)
{
    if (pPlaces)
        pPlaces->reset();
    if (!reader.IsOpened() || !IsBookType(reader.GetType()))
        return nullptr;
    if (auto p = Given(&reader, reader.GetOpenCount(), reader.GetOpenTime(), nFold, pPlaces))
        return p;
    SOURCE src;
    src.pOwner = &reader;
    src.nType = reader.GetType();
    src.nFold = nFold;
    src.path = reader.GetPath();
    src.name = src.path;
    src.name += ".i" + std::to_string(reader.GetIndexPage());
    src.nOpened = reader.GetOpenCount();
    src.nOpenedAt = reader.GetOpenTime();
    src.bOneFile = 1;
    src.cacheFolder = reader.Index().GetCacheFolder();
    src.pPlaces = std::make_shared<CBookPlaces>();
    src.pPlacesOut = pPlaces;
    CBookPlaces* pFill = src.pPlaces.get();
    src.forEach = [&reader, pFill](const std::function<int(std::u16string_view, uint64_t)>& fn) {
        return reader.Index().ForEachHeadword(
            [&](std::u16string_view h, const ADDRPTR& text, const ADDRPTR& head) {
                pFill->Add(h, text, head);
                return fn(h, CHeadwordIndex::kNoPlace);
            },
            kMaxBookHeadwords);
    };
    return GetFrom(src);
}

std::shared_ptr<const CHeadwordIndex> CHeadwordCache::GetFrom(const SOURCE& src)
{
    const int nFold = src.nFold;
    if (auto p = Given(src.pOwner, src.nOpened, src.nOpenedAt, nFold, src.pPlacesOut))
        return p;
    const std::filesystem::path& path = src.path;
    const std::string stamp = src.bOneFile ? FileStamp(path) : Stamp(path);
    std::string key = std::to_string(src.nType) + "|" + std::to_string(nFold) + "|" + src.name.string() +
                      "|" + stamp;
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (it->key == key) {
            it->pOwner = src.pOwner;
            it->nOpened = src.nOpened;
            it->nOpenedAt = src.nOpenedAt;
            m_slots.splice(m_slots.begin(), m_slots, it);
            if (src.pPlacesOut)
                *src.pPlacesOut = m_slots.front().pPlaces;
            return m_slots.front().pIndex;
        }
    }
    auto pIndex = std::make_shared<CHeadwordIndex>(nFold);
    std::shared_ptr<const CBookPlaces> places;   // a book's, when its index is built here
    // The suggestion index waits for a search that finds nothing.
    // Read from beside the dictionary or from the cache folder, whichever
    // holds it: trying both costs two failed opens at most, where asking
    // whether the folder takes files would write into it.
    const std::filesystem::path beside = DiskPath(src.name, nFold);
    const std::filesystem::path cached = CachedFileOf(beside, path, src.cacheFolder);
    // The suggestion index lies where the folded index does, under the
    // same rules, and is read or built on a search that finds nothing.
    const std::filesystem::path besideSuggest = SuggestPath(src.name, nFold);
    const std::filesystem::path cachedSuggest = CachedFileOf(besideSuggest, path, src.cacheFolder);
    std::vector<std::filesystem::path> read{besideSuggest};
    if (!cachedSuggest.empty())
        read.push_back(cachedSuggest);
    const std::filesystem::path source = path;
    const std::filesystem::path cacheFolder = src.cacheFolder;
    auto write = [pRaw = pIndex.get(), besideSuggest, cachedSuggest, source, cacheFolder]() {
        const std::filesystem::path file = pRaw->Count() >= kDiskMinimum
                                               ? DerivedFileOf(besideSuggest, source, cacheFolder)
                                               : cachedSuggest;
        return !file.empty() && MakeFolderOf(file) ? file : std::filesystem::path();
    };
    pIndex->SetSuggestionFiles(std::move(read), write, stamp);
    // A book's places lie where its index does, one file for every level.
    const std::filesystem::path besidePlaces = src.pPlaces ? PlacesPath(src.name) : std::filesystem::path();
    const std::filesystem::path cachedPlaces =
        src.pPlaces ? CachedFileOf(besidePlaces, path, src.cacheFolder) : std::filesystem::path();
    if (pIndex->Load(beside, stamp, 0) || (!cached.empty() && pIndex->Load(cached, stamp, 0))) {
        ++m_nLoaded;
        if (src.pPlaces && (src.pPlaces->Load(besidePlaces, stamp) ||
                            (!cachedPlaces.empty() && src.pPlaces->Load(cachedPlaces, stamp))))
            places = src.pPlaces;
    } else {
        // A file whose headwords cannot all be read gets no index: a part of
        // them would look like the whole.
        if (src.forEach([&](std::u16string_view head, uint64_t nPlace) {
                pIndex->Add(head, nPlace);
                return 1;
            }) < 0)
            return nullptr;
        pIndex->Finish(0);
        ++m_nBuilt;
        if (src.pPlaces) {
            src.pPlaces->Finish();
            places = src.pPlaces;
        }
        // A large index is kept beside the dictionary where it can be; a
        // small one only in the cache folder, so a lookup over many small
        // dictionaries maps their indexes instead of folding them again,
        // and nothing is written beside them.
        const std::filesystem::path file = pIndex->Count() >= kDiskMinimum
                                               ? DerivedFileOf(beside, path, src.cacheFolder)
                                               : cached;
        if (!file.empty() && MakeFolderOf(file))
            pIndex->Save(file, stamp);
        const std::filesystem::path placesFile =
            !places ? std::filesystem::path()
                    : pIndex->Count() >= kDiskMinimum ? DerivedFileOf(besidePlaces, path, src.cacheFolder) : cachedPlaces;
        if (!placesFile.empty() && MakeFolderOf(placesFile))
            places->Save(placesFile, stamp);
    }
    if (pIndex->Count() == 0)
        return nullptr;
    pIndex->SetReaderFoldsAsciiCase(src.probe ? src.probe(*pIndex) : 0);
    // A changed file replaces its old index.
    std::string prefix = key.substr(0, key.rfind('|') + 1);
    m_slots.remove_if([&](const SLOT& s) { return s.key.compare(0, prefix.size(), prefix) == 0; });
    SLOT slot;
    slot.pOwner = src.pOwner;
    slot.nOpened = src.nOpened;
    slot.nOpenedAt = src.nOpenedAt;
    slot.nFold = nFold;
    slot.key = key;
    slot.pIndex = pIndex;
    slot.pPlaces = places;
    slot.nBytes = pIndex->MemoryBytes() + (places ? places->MemoryBytes() : 0);
    if (src.pPlacesOut)
        *src.pPlacesOut = places;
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
