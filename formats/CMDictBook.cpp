// CMDictBook.cpp -- the records as entries show them (links followed,
// scripts removed) and resource extraction of MDict dictionaries on top of
// CMDict.
#include "formats/CMDictBook.h"

#include <cstdint>

#include "formats/MDictResources.h"
#include "formats/MDictText.h"
#include "storage/FileFind.h"

namespace {

// Joins a main MDict file with up to two resource files beside it. Searches, titles and raw
// records go straight to the main file. GetRecordHtml follows links from record to record, formats
// the final text and strips its scripts. ExtractResources finds the resources a text refers to and
// writes their bytes into a folder. Open must succeed first; until then the calls give empty or
// zero results.
constexpr int kMaxLinks = 4;
constexpr size_t kMaxLinkWord = 255;
const char kLink[] = "@@@LINK=";

// Folds only s to upper case, so szWord must already be upper case: "@@@link=" in a record matches
// kLink.
size_t FindNoCase(const std::string& s, const char* szWord)
{
    const size_t n = std::char_traits<char>::length(szWord);
    for (size_t i = 0; i + n <= s.size(); ++i) {
        size_t k = 0;
        while (k < n && (s[i + k] >= 'a' && s[i + k] <= 'z' ? char(s[i + k] - 32) : s[i + k]) == szWord[k])
            ++k;
        if (k == n)
            return i;
    }
    return std::string::npos;
}

// Swaps the last three characters of the name for suffix: "Book.mdx" gives "Book.mdd" with "mdd"
// and "Book.1.mdd" with "1.mdd". A sibling that is absent or does not open yields null.
std::unique_ptr<CMDict> OpenSibling(const std::filesystem::path& path, const std::string& suffix)
{
    std::string name = path.filename().string();
    if (name.size() < 3)
        return nullptr;
    name.replace(name.size() - 3, 3, suffix);
    std::filesystem::path sibling = FindFileNoCase(path.parent_path().empty() ? "." : path.parent_path(), name);
    if (sibling.empty())
        return nullptr;
    auto p = std::make_unique<CMDict>();
    if (!p->Open(sibling))
        return nullptr;
    return p;
}

}  // namespace

CMDictBook::CMDictBook() = default;

CMDictBook::~CMDictBook() = default;

int CMDictBook::Open(const std::filesystem::path& path)
{
    Close();
    auto p = std::make_unique<CMDict>();
    if (!p->Open(path)) {
        sError = p->Error();
        return 0;
    }
    // The members are set only after the main file has opened, so a failure leaves the book closed
    // with just sError filled. Missing resource files do not make Open fail.
    pMdx = std::move(p);
    pMdd = OpenSibling(path, "mdd");
    pMdd1 = OpenSibling(path, "1.mdd");
    return 1;
}

void CMDictBook::Close()
{
    pMdx.reset();
    pMdd.reset();
    pMdd1.reset();
    sError.clear();
}

int CMDictBook::Search(const std::string& query, bool bExact, int nLimit, std::vector<MDictHit>* pHits, int* pbMore)
{
    pHits->clear();
    if (pbMore)
        *pbMore = 0;
    if (!IsOpen())
        return 0;
    return pMdx->Search(query, bExact, nLimit < 1 ? 0 : nLimit, pHits, pbMore);
}

int CMDictBook::FullTextSearch(const std::string& query, int nLimit, int* pbMore, const std::atomic<uint16_t>* pStop,
                               EB_PROGRESS pProgress, void* pContext, std::vector<MDictHit>* pHits)
{
    pHits->clear();
    if (pbMore)
        *pbMore = 0;
    if (!IsOpen())
        return 0;
    return pMdx->FullTextSearch(query, nLimit < 1 ? 0 : nLimit, pbMore, pStop, pProgress, pContext, pHits);
}

int CMDictBook::GetTitle(const MDictHit& hit, std::string* pOut)
{
    pOut->clear();
    return IsOpen() ? pMdx->GetKeyText(hit.nKeyPos, pOut) : 0;
}

int CMDictBook::GetRecord(const MDictHit& hit, std::string* pOut)
{
    pOut->clear();
    return IsOpen() ? pMdx->GetRecordText(hit.nRecord, pOut) : 0;
}

// Returns 0 only when the first record cannot be read. A link whose target is not found or not
// readable leaves the text that holds the link as the result. The lookups use FindFirst and so
// replace the main file's find position.
int CMDictBook::ReadLinked(uint64_t nRecord, std::string* pText)
{
    if (!pMdx->GetRecordText(nRecord, pText))
        return 0;
    // The hop limit also ends circular links: two records that link to each other are swapped four
    // times and then the loop stops.
    for (int nHop = 0; nHop < kMaxLinks; ++nHop) {
        const size_t nAt = FindNoCase(*pText, kLink);
        if (nAt == std::string::npos)
            break;
        // sizeof counts the closing 0 character, hence the minus 1: a link at position 0 has its
        // word at 8.
        const size_t nWord = nAt + sizeof kLink - 1;
        size_t nEnd = pText->find_first_of("\r\n", nWord);
        if (nEnd == std::string::npos)
            nEnd = pText->size();
        const std::string word = pText->substr(nWord, std::min(nEnd - nWord, kMaxLinkWord));
        MDictHit target;
        // GetRecordText empties its output before reading, so the target goes into a separate
        // string and the current text survives a failure.
        std::string linked;
        if (pMdx->FindFirst(word, true, &target) < 0 || !pMdx->GetRecordText(target.nRecord, &linked))
            break;
        pText->swap(linked);
    }
    return 1;
}

int CMDictBook::GetRecordHtml(uint64_t nRecord, size_t nCapacity, std::string* pOut)
{
    pOut->clear();
    std::string text;
    if (!IsOpen() || !ReadLinked(nRecord, &text))
        return 0;
    std::string body;
    pMdx->FormatText(text.data(), text.size(), nCapacity, &body);
    *pOut = MDictStripScripts(body);
    return 1;
}

int CMDictBook::ExtractResources(std::string* pText, const std::filesystem::path& folder,
                                 const std::string& sUrlPrefix)
{
    if (!IsOpen() || (!pMdd && !pMdd1))
        return 0;
    int nWritten = 0;
    for (const MDictResourceRef& ref : MDictFindResources(pText, sUrlPrefix)) {
        // The first resource file is asked before the second, and the first one that has the key
        // ends the search. res keeps the block's bytes alive until they are written.
        for (CMDict* p : {pMdd.get(), pMdd1.get()}) {
            MDictResource res;
            if (p && p->GetResource(ref.sKey, &res)) {
                nWritten += MDictWriteFile(folder, ref.sFile, res.pData, res.nSize);
                break;
            }
        }
    }
    return nWritten;
}

std::string CMDictBook::DumpInfo(size_t nCapacity) const
{
    return IsOpen() ? pMdx->DumpInfo(nCapacity) : std::string();
}

std::string CMDictBook::Title() const
{
    return IsOpen() ? pMdx->Header().sTitle : std::string();
}

std::string CMDictBook::Description() const
{
    return IsOpen() ? pMdx->Header().sDescription : std::string();
}

// Covers the main file only; the resource files' caches and work are not included.
MDictStats CMDictBook::Stats() const
{
    return IsOpen() ? pMdx->Stats() : MDictStats();
}
