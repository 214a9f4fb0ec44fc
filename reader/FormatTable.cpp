// FormatTable.cpp -- the rows of the formats that are not books. Each row's
// operations come from its part class through MakeOps, which turns the
// part's member functions into the plain function pointers of FORMAT_OPS
// (an operation the part does not have stays null), so a part is an ordinary
// class and the table is the one place that lists the formats.
#include "reader/FormatTable.h"

#include <cstring>
#include <new>
#include <string_view>
#include <strings.h>

#include "reader/CFormatDictd.h"
#include "reader/CFormatMDict.h"
#include "reader/CFormatPdic.h"
#include "reader/CFormatStarDict.h"
#include "reader/CFormatUserDict.h"
#include "storage/FileFind.h"
#include "text/AsciiCase.h"

namespace fs = std::filesystem;

namespace {

// The length is compared first because the subtraction is unsigned: with a name shorter than the
// suffix it would wrap round and substr would throw. For "A.DIC" and ".dic" the tail starts at 5 -
// 4 = 1, so ".DIC" is compared.
bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && EqualsNoCaseAscii(s.substr(s.size() - suffix.size()), suffix);
}

// Each lambda captures nothing, so it converts to a plain function pointer, and it casts the void*
// back to PART. The pointer must therefore come from pfnCreate of the same row; a part of another
// row would be read as the wrong class. Operations set without a requires test are obligatory: a
// part class lacking one does not compile.
template <class PART>
FORMAT_OPS MakeOps()
{
    // The empty braces set every pointer to null, which is what an operation skipped by a requires
    // test below keeps.
    FORMAT_OPS ops{};
    // Null when there is no memory for the part, so the result needs a test before any other
    // operation is called with it.
    ops.pfnCreate = []() -> void* { return new (std::nothrow) PART(); };
    // The cast matters here: deleting a void* would not run the part's destructor.
    ops.pfnDestroy = [](void* p) { delete static_cast<PART*>(p); };
    ops.pfnOpen = [](void* p, const fs::path& path) { return static_cast<PART*>(p)->Open(path); };
    ops.pfnClose = [](void* p) { static_cast<PART*>(p)->Close(); };
    ops.pfnWordSearch = [](void* p, const char16_t* q, int nMethod, int nLimit) {
        return static_cast<PART*>(p)->WordSearch(q, nMethod, nLimit);
    };
    // The stop flag goes through by reference, so a stop set by another thread while the scan runs
    // is seen by the part.
    ops.pfnFullTextSearch = [](void* p, const char16_t* q, EB_PROGRESS pfn, void* pContext, int nLimit,
                               const std::atomic<int>& stop) {
        return static_cast<PART*>(p)->FullTextSearch(q, pfn, pContext, nLimit, stop);
    };
    ops.pfnIsTruncated = [](const void* p) { return static_cast<const PART*>(p)->IsTruncated(); };
    ops.pfnDeliverHits = [](void* p, CItemList* pList) { return static_cast<PART*>(p)->DeliverHits(pList); };
    // The requires expression is only checked by the compiler, never run, so its zero arguments
    // are harmless. It asks for GetHitText alone but fills both pointers: a part that has
    // GetHitText must have GetTextAt too, or the build fails.
    if constexpr (requires(PART& part, const CItemList& list, char16_t* b) { part.GetHitText(list, 0, b, 0, 0, 0); }) {
        ops.pfnGetHitText = [](void* p, const CItemList& list, uint32_t k, char16_t* b, int n, int bOne,
                               int bHead) { return static_cast<PART*>(p)->GetHitText(list, k, b, n, bOne, bHead); };
        ops.pfnGetTextAt = [](void* p, uint32_t nPage, int nOffset, char16_t* b, int n) {
            return static_cast<PART*>(p)->GetTextAt(nPage, nOffset, b, n);
        };
    }
    // Same pairing as for text: GetHitEntries decides, and GetEntriesAt must come with it.
    if constexpr (requires(PART& part, const CItemList& list, const ENTRY_SINK& sink) {
                      part.GetHitEntries(list, 0, sink, 0, 0, 0);
                  }) {
        ops.pfnGetHitEntries = [](void* p, const CItemList& list, uint32_t k, const ENTRY_SINK& sink, int n,
                                  int bOne, int bHead) {
            return static_cast<PART*>(p)->GetHitEntries(list, k, sink, n, bOne, bHead);
        };
        ops.pfnGetEntriesAt = [](void* p, uint32_t nPage, int nOffset, const ENTRY_SINK& sink, int n) {
            return static_cast<PART*>(p)->GetEntriesAt(nPage, nOffset, sink, n);
        };
    }
    ops.pfnGetTitle = [](void* p, const CItemList& list, uint32_t k, char16_t* b, int n) {
        return static_cast<PART*>(p)->GetTitle(list, k, b, n);
    };
    ops.pfnGetInformation = [](void* p, char16_t* b, int n) { return static_cast<PART*>(p)->GetInformation(b, n); };
    if constexpr (requires(PART& part, char16_t* b) { part.GetCopyright(b, 0); })
        ops.pfnGetCopyright = [](void* p, char16_t* b, int n) { return static_cast<PART*>(p)->GetCopyright(b, n); };
    if constexpr (requires(PART& part, const ENTRY_SINK& sink) { part.GetCopyrightEntries(sink, 0); })
        ops.pfnGetCopyrightEntries = [](void* p, const ENTRY_SINK& sink, int n) {
            return static_cast<PART*>(p)->GetCopyrightEntries(sink, n);
        };
    ops.pfnGetMenu = [](void* p, char16_t* b, int n) { return static_cast<PART*>(p)->GetMenu(b, n); };
    ops.pfnHaveSearchMethod = [](const void* p, int nMethod) {
        return static_cast<const PART*>(p)->HaveSearchMethod(nMethod);
    };
    if constexpr (requires(PART& part) { part.SetTextOptions(0, 0); })
        ops.pfnSetTextOptions = [](void* p, int bPhonetic, int nLimit) {
            static_cast<PART*>(p)->SetTextOptions(bPhonetic, nLimit);
        };
    if constexpr (requires(PART& part, const fs::path& f) { part.SetResourceFolder(f); })
        ops.pfnSetResourceFolder = [](void* p, const fs::path& folder) {
            static_cast<PART*>(p)->SetResourceFolder(folder);
        };
    if constexpr (requires(PART& part, const fs::path& f) { part.SetCacheFolder(f); })
        ops.pfnSetCacheFolder = [](void* p, const fs::path& folder) {
            static_cast<PART*>(p)->SetCacheFolder(folder);
        };
    if constexpr (requires(PART& part, int* pRow) { part.SearchById(u"", pRow); })
        ops.pfnSearchById = [](void* p, const char16_t* szKey, int* pRowId) {
            return static_cast<PART*>(p)->SearchById(szKey, pRowId);
        };
    if constexpr (requires(PART& part, const ENTRY_SINK& sink) { part.GetRowEntries(0, sink, 0, 0); })
        ops.pfnGetRowEntries = [](void* p, int nRowId, const ENTRY_SINK& sink, int n, int bPhonetic) {
            return static_cast<PART*>(p)->GetRowEntries(nRowId, sink, n, bPhonetic);
        };
    // The result is turned into a std::string of its own, so the caller's copy does not change
    // when the part runs its next search.
    if constexpr (requires(const PART& part) { part.Problem(); })
        ops.pfnProblem = [](const void* p) { return std::string(static_cast<const PART*>(p)->Problem()); };
    if constexpr (requires(const PART& part) { part.Warning(); })
        ops.pfnWarning = [](const void* p) { return std::string(static_cast<const PART*>(p)->Warning()); };
    if constexpr (requires(PART& part, char16_t* b) { part.GetPlainTextAt(0u, b, 0); })
        ops.pfnGetPlainTextAt = [](void* p, uint32_t nPage, char16_t* b, int n) {
            return static_cast<PART*>(p)->GetPlainTextAt(nPage, b, n);
        };
    using PLACED_FN = std::function<int(std::u16string_view, uint64_t)>;
    // The two forms of ForEachHeadword are told apart by the callback they accept: a std::function
    // parameter takes a lambda only if it can be called with that function's arguments. The form
    // with places is tried first; StarDict has it, while PDIC, MDict and user dictionaries take
    // the headword alone and go through the adapter in the next branch.
    if constexpr (requires(PART& part) { part.ForEachHeadword([](std::u16string_view, uint64_t) { return 0; }); })
        ops.pfnForEachHeadword = [](void* p, const PLACED_FN& fn) {
            return static_cast<PART*>(p)->ForEachHeadword(fn);
        };
    else if constexpr (requires(PART& part) { part.ForEachHeadword([](std::u16string_view) { return 0; }); })
        ops.pfnForEachHeadword = [](void* p, const PLACED_FN& fn) {
            // The adapter returns what fn returns, so a 0 still ends the walk. It holds fn by
            // reference and must not be kept by the part after the call.
            return static_cast<PART*>(p)->ForEachHeadword(
                [&](std::u16string_view head) { return fn(head, kNoHeadwordPlace); });
        };
    // Tested separately from PrefetchPlaces, so a row can have one without the other and each
    // pointer needs its own null test.
    if constexpr (requires(PART& part, const uint64_t* pPlaces) { part.WordSearchAt(u"", pPlaces, size_t(0), 0); })
        ops.pfnWordSearchAt = [](void* p, const char16_t* szWord, const uint64_t* pPlaces, size_t n, int nLimit) {
            return static_cast<PART*>(p)->WordSearchAt(szWord, pPlaces, n, nLimit);
        };
    if constexpr (requires(const PART& part, const uint64_t* pPlaces) { part.PrefetchPlaces(pPlaces, size_t(0)); })
        ops.pfnPrefetchPlaces = [](const void* p, const uint64_t* pPlaces, size_t n) {
            static_cast<const PART*>(p)->PrefetchPlaces(pPlaces, n);
        };
    return ops;
}

// An empty string rather than null, so that the row's function can be called and its result
// appended without a test.
const char16_t* NoSuffix(const fs::path&)
{
    return u"";
}

// A user dictionary is marked as one; a DSL dictionary (its source, or
// the index it was made into, name.dsl.ebd) is not.
const char16_t* UserSuffix(const fs::path& path)
{
    // ".dsl.ebd" is 8 characters, so a path must be longer than that to match: "a.dsl.ebd" has 9.
    // The test is needed because such an index also ends in ".ebd", like an ordinary user
    // dictionary.
    const std::string& s = path.native();
    if ((s.size() > 8 && EndsWithNoCase(s, ".dsl.ebd")) || CFormatUserDict::IsDslSource(path))
        return u"";
    // The leading blank separates the mark from the name it is appended to.
    return u" [User]";
}

// For formats whose hits are placed by page alone; the hit number is not looked at.
int NoOffset(const CItemList&, uint32_t)
{
    return 0;
}

int NoRowId(const CItemList&, uint32_t)
{
    return -1;
}

// The closing nullptr is the only end mark FindFormatOfFile has; a list without it would be read
// past its end.
const char* const kPdicExtensions[] = {".dic", nullptr};
// ".dsl.dz" needs its own item, since a name ending so does not end in ".dsl".
const char* const kUserExtensions[] = {".ebd", ".dsl", ".dsl.dz", nullptr};
const char* const kStarDictExtensions[] = {".ifo", nullptr};
const char* const kMDictExtensions[] = {".mdx", nullptr};
const char* const kDictdExtensions[] = {".index", nullptr};

// The values are positional and follow the field order of FORMAT_ROW; the three numbers before
// MakeOps are nHitText, bTitleUtf8 and bKeepsTextRange. Keep the rows in ascending type order,
// which FormatRows promises.
const FORMAT_ROW kRows[] = {
    {kDictTypePDIC, u"PDIC", "PDIC", kPdicExtensions, &CFormatPdic::ReadCatalogRecord, &NoSuffix,
     &CFormatPdic::HostPage, &CFormatPdic::HostOffs, &NoRowId, kHitTextTagged, 0, 0,
     MakeOps<CFormatPdic>()},
    {kDictTypeUser, u"user", "USER", kUserExtensions, &CFormatUserDict::ReadCatalogRecord, &UserSuffix,
     &CFormatUserDict::HostPage, &NoOffset, &CFormatUserDict::RowId, kHitTextEntry, 0, 1,
     MakeOps<CFormatUserDict>()},
    {kDictTypeStarDict, u"StarDict", "STAR", kStarDictExtensions, &CFormatStarDict::ReadCatalogRecord,
     &NoSuffix, &CFormatStarDict::HostPage, &CFormatStarDict::HostOffs, &NoRowId, kHitTextHtml, 1, 0,
     MakeOps<CFormatStarDict>()},
    {kDictTypeMDict, u"MDict", "MDICT", kMDictExtensions, &CFormatMDict::ReadCatalogRecord, &NoSuffix,
     &CFormatMDict::HostPage, &NoOffset, &NoRowId, kHitTextHtml, 1, 0, MakeOps<CFormatMDict>()},
    {kDictTypeDictd, u"dictd", "DICTD", kDictdExtensions, &CFormatDictd::ReadCatalogRecord, &NoSuffix,
     &CFormatDictd::HostPage, &NoOffset, &NoRowId, kHitTextHtml, 1, 0, MakeOps<CFormatDictd>()},
};

}  // namespace

std::span<const FORMAT_ROW> FormatRows()
{
    return kRows;
}

// The result points into the static table, so it may be kept and must not be freed.
const FORMAT_ROW* FindFormat(int nType)
{
    for (const FORMAT_ROW& row : kRows)
        if (row.nType == nType)
            return &row;
    return nullptr;
}

// Only the name is tested and the file is not opened, so a match does not prove the format; the
// row's pfnReadCatalogRecord tells that. "WORDS.DIC;1" is cut to "WORDS.DIC" and gives the PDIC
// row.
const FORMAT_ROW* FindFormatOfFile(const fs::path& path)
{
    // A CD-ROM copy's ";1" or trailing dot is no part of the name's ending.
    const std::string name = StripCdromSuffix(path.filename().string());
    // Rows are tried in table order and the first match wins, so a new ending that overlaps one of
    // an earlier row would never reach its own.
    for (const FORMAT_ROW& row : kRows)
        for (const char* const* p = row.aszExtensions; *p; ++p)
            if (EndsWithNoCase(name, *p))
                return &row;
    return nullptr;
}

const FORMAT_ROW* FindFormatByProfileType(const char* szName)
{
    // strcasecmp must not be given a null pointer.
    if (!szName)
        return nullptr;
    // The whole name has to match: "star" finds StarDict, "StarDict" finds nothing, because
    // szProfileType is compared and not szKind.
    for (const FORMAT_ROW& row : kRows)
        if (strcasecmp(row.szProfileType, szName) == 0)
            return &row;
    return nullptr;
}
