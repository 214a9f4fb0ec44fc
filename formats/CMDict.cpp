// CMDict.cpp -- opening an MDict file and finding keys and records.
// File layout: header (CMDictHeader.cpp), key section (CMDictKeyIndex.cpp),
// record section (CMDictRecordIndex.cpp), blocks (MDictBlock.cpp).
// A record text runs from its offset to its 0 character (a 0x0000 unit in
// UTF-16 files) or the end of its record block. A resource runs from its
// offset to the next key's record offset (after the last key: the end of
// the record blocks) and must lie inside one record block.
#include "formats/CMDict.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "formats/CMDictKeyFinder.h"
#include "formats/MDictEncoding.h"
#include "formats/MDictText.h"

namespace {

// Opens an MDict file in stages and answers key searches, text scans and record reads from it.
// Open reads the header, then the key section, then the record section, and any failing stage
// closes everything again. Searches yield hits that hold a key position and a record offset;
// GetKeyText and GetRecordText turn those numbers back into text by locating and loading the block
// that covers them. FindFirst, FindNext and GetResource share one list of gathered hits and one
// position in it, so a resource lookup discards a find in progress.
std::atomic<uint32_t> g_nInstances{0};

constexpr int kResourceTries = 16;       // matches looked at for an exact resource name

bool IsSkip(char c) { return c == ' ' || c == '-' || c == '.'; }

// Folds only s, so szEnd must be given in lower case. "A.MDD" matches ".mdd"; a string shorter
// than the ending never matches.
bool EndsNoCase(const std::string& s, const char* szEnd)
{
    const size_t n = std::strlen(szEnd);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != szEnd[i])
            return false;
    }
    return true;
}

}  // namespace

CMDict::CMDict() = default;

CMDict::~CMDict()
{
    Close();
}

// Close empties sError, so the reason is stored after it. For the same reason szWhy must not point
// into sError.
int CMDict::Fail(const char* szWhy)
{
    Close();
    sError = szWhy;
    return 0;
}

// Resets everything except nInstance, which keeps the number of the last successful Open.
void CMDict::Close()
{
    records.Close();
    keys.Close();
    file.Close();
    header = CMDictHeader();
    bOpen = bMdd = 0;
    aFound.clear();
    nNextFound = 0;
    sError.clear();
}

// Leaves bOpen at 0 even on success, so Search, FullTextSearch and ForEachKey find nothing until a
// full Open. bMdd is set only once the header has been read, because every failure goes through
// Close.
int CMDict::OpenHeader(const std::filesystem::path& path)
{
    Close();
    const int bResources = EndsNoCase(path.string(), ".mdd") ? 1 : 0;
    if (!file.Open(path))
        return Fail("the file cannot be opened");
    if (!header.Read(file, bResources))
        return Fail("the header is damaged");
    bMdd = bResources;
    return 1;
}

int CMDict::Open(const std::filesystem::path& path)
{
    if (!OpenHeader(path))
        return 0;
    if (header.nEncrypted & kMDictEncryptedRecords)
        return Fail("the file is encrypted with a registration key, which this reader does not take");
    if (!keys.Read(&file, &header)) {
        // The text is copied first because Fail closes keys before it stores the reason.
        const std::string why = keys.Failure().empty() ? "the key section is damaged" : keys.Failure();
        return Fail(why.c_str());
    }
    // The record section has no position of its own here: it starts where the key section ended,
    // so keys must be read first.
    if (!records.Read(&file, &header, keys.EndOffset()))
        return Fail("the record section is damaged");
    // Each successful Open takes a new number, starting at 1, so hits from an earlier open of the
    // same object carry a different one.
    nInstance = ++g_nInstances;
    bOpen = 1;
    return 1;
}

// Gathers the whole list up front, and FindNext only walks it. The result is a key block number,
// so 0 is a valid find and callers must test for a negative value.
long CMDict::FindFirst(const std::string& query, bool bExactMode, MDictHit* pHit)
{
    aFound.clear();
    nNextFound = 0;
    int bLimit = 0;
    std::vector<MDictHit> hits;
    Search(query, bExactMode, int(kMDictFindKeys), &hits, &bLimit);
    aFound.swap(hits);
    return Found(pHit);
}

long CMDict::FindNext(MDictHit* pHit)
{
    return Found(pHit);
}

long CMDict::Found(MDictHit* pHit)
{
    // At the end of the list *pHit is left as it was.
    if (nNextFound >= aFound.size())
        return -1;
    *pHit = aFound[nNextFound++];
    return long(pHit->nKeyBlock);
}

int CMDict::Search(const std::string& query, bool bExactMode, int nMax, std::vector<MDictHit>* pHits, int* pbLimit)
{
    pHits->clear();
    if (pbLimit)
        *pbLimit = 0;
    if (!bOpen || query.empty())
        return 0;
    // Stripping happens on the UTF-8 text, before conversion. There these three characters are
    // always whole bytes, whereas in UTF-16 a byte 0x2D can be half of another character. "a-b. c"
    // becomes "abc".
    std::string stripped;
    for (char c : query)
        if (!IsSkip(c))
            stripped += c;
    // A query such as "-." has nothing left to compare; as a prefix it would fit every key.
    if (stripped.empty())
        return 0;
    const std::string q = MDictQueryToFile(header.nEncoding, stripped);
    if (q.empty())
        return 0;
    CMDictKeyFinder finder(&keys, header.nEncoding, nInstance);
    bool bMore = false;
    // A limit below 1 is passed on as 0, which stands for no limit.
    finder.Find(q, bExactMode, nMax >= 1 ? size_t(nMax) : 0, pHits, &bMore);
    if (pbLimit)
        *pbLimit = bMore ? 1 : 0;
    return int(pHits->size());
}

int CMDict::FullTextSearch(const std::string& query, int nMax, int* pbLimit, const std::atomic<uint16_t>* pStop,
                           EB_PROGRESS pProgress, void* pContext, std::vector<MDictHit>* pHits)
{
    pHits->clear();
    if (pbLimit)
        *pbLimit = 0;
    if (!bOpen || query.empty())
        return 0;
    // The progress callback takes int, so the total is capped at 0x7FFFFFFF, and nDone stops
    // counting there too.
    const int nTotal = int(std::min<uint64_t>(keys.EntryCount(), 0x7FFFFFFF));
    int nDone = 0;
    std::string text;
    for (size_t b = 0; b < keys.BlockCount(); ++b) {
        auto pBlock = keys.Load(b);
        // A key block that fails to load is skipped, not fatal. Its keys are not added to nDone,
        // so the count can end below nTotal.
        if (!pBlock)
            continue;
        for (size_t e = 0; e < pBlock->KeyCount(); ++e) {
            // Each record is converted to UTF-8 before the comparison, so the query needs no
            // conversion to the file's encoding. A record that cannot be read counts as no match.
            if (GetRecordText(pBlock->Record(e), &text) && text.find(query) != std::string::npos) {
                MDictHit hit;
                hit.nInstance = nInstance;
                hit.nKeyBlock = uint32_t(b);
                // A key position is the block's offset in the decompressed key data plus the key's
                // start inside the block; GetKeyText reverses this sum.
                hit.nKeyPos = keys.Block(b).nDecompOffset + pBlock->aKeys[e];
                hit.nRecord = pBlock->Record(e);
                pHits->push_back(hit);
            }
            if (nDone < 0x7FFFFFFF)
                ++nDone;
            if (pProgress)
                pProgress(pContext, int(pHits->size()), nTotal, nDone);
            // Tested after the progress call, so a callback that sets *pStop ends the scan at the
            // same key.
            if ((nMax >= 1 && int(pHits->size()) >= nMax) || (pStop && pStop->load() != 0)) {
                if (pbLimit)
                    *pbLimit = 1;
                return int(pHits->size());
            }
        }
    }
    return int(pHits->size());
}

// The key for which fn returns 0 is still counted. The view passed to fn points into a buffer
// reused for the next key, so fn must copy what it wants to keep.
int CMDict::ForEachKey(const std::function<int(std::string_view)>& fn)
{
    if (!bOpen)
        return 0;
    int n = 0;
    std::string key;
    for (size_t b = 0; b < keys.BlockCount(); ++b) {
        auto pBlock = keys.Load(b);
        if (!pBlock)
            continue;
        for (size_t i = 0; i < pBlock->KeyCount(); ++i) {
            MDictTextToUtf8(header.nEncoding, pBlock->Key(i), pBlock->KeyLen(i), &key);
            ++n;
            if (!fn(key))
                return n;
        }
    }
    return n;
}

int CMDict::GetKeyText(uint64_t nKeyPos, std::string* pOut)
{
    pOut->clear();
    const long nBlock = keys.BlockOfPosition(nKeyPos);
    if (nBlock < 0)
        return 0;
    auto pBlock = keys.Load(size_t(nBlock));
    if (!pBlock)
        return 0;
    const uint64_t nAt = nKeyPos - keys.Block(size_t(nBlock)).nDecompOffset;
    const auto& starts = pBlock->aKeys;
    // Only the exact start of a key is accepted. With starts 8 and 20 in a block at offset 1000,
    // position 1020 gives key 1, while 1019 finds start 20, differs from 19 and fails. The search
    // relies on aKeys being in ascending order.
    auto it = std::lower_bound(starts.begin(), starts.end(), nAt);
    if (it == starts.end() || *it != nAt)
        return 0;
    const size_t i = size_t(it - starts.begin());
    MDictTextToUtf8(header.nEncoding, pBlock->Key(i), pBlock->KeyLen(i), pOut);
    return 1;
}

int CMDict::GetRecordText(uint64_t nRecord, std::string* pOut)
{
    pOut->clear();
    const long nBlock = records.Locate(nRecord);
    if (nBlock < 0)
        return 0;
    auto pBlock = records.Load(size_t(nBlock));
    if (!pBlock)
        return 0;
    const std::vector<uint8_t>& d = pBlock->aData;
    const size_t nStart = size_t(nRecord - records.Block(size_t(nBlock)).nDecompOffset);
    const size_t nW = header.nEncoding == kMDictEncUtf16 ? 2 : 1;
    size_t k = nStart;
    // Steps by whole units, so the zero bytes in the middle of 41 00 00 01 do not end a UTF-16
    // text. Testing the remaining size first keeps both bytes of a unit inside the block and ends
    // an unterminated text at the block's end.
    while (d.size() - k >= nW && !(d[k] == 0 && (nW == 1 || d[k + 1] == 0)))
        k += nW;
    MDictTextToUtf8(header.nEncoding, d.data() + nStart, k - nStart, pOut);
    return 1;
}

int CMDict::GetResource(const std::string& key, MDictResource* pOut)
{
    *pOut = MDictResource();
    MDictHit hit;
    long nBlock = FindFirst(key, true, &hit);
    std::string found;
    for (int nTry = 0; nBlock >= 0 && nTry < kResourceTries; ++nTry) {
        // Prefer the key spelled exactly so (case aside) over one that only
        // matches with spaces, '-' or '.' skipped.
        GetKeyText(hit.nKeyPos, &found);
        // The sizes must be compared first, because std::equal reads as many characters from key
        // as found has.
        if (found.size() == key.size() &&
            std::equal(found.begin(), found.end(), key.begin(), [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
            }))
            break;
        MDictHit next;
        if (FindNext(&next) < 0)
            break;
        hit = next;
    }
    if (nBlock < 0)
        return 0;
    // The record ends where the next key's record begins.
    uint64_t nEnd = records.TotalSize();
    auto pKeys = keys.Load(hit.nKeyBlock);
    if (!pKeys)
        return 0;
    const uint64_t nAt = hit.nKeyPos - keys.Block(hit.nKeyBlock).nDecompOffset;
    auto it = std::lower_bound(pKeys->aKeys.begin(), pKeys->aKeys.end(), nAt);
    // Three cases: a following key in the same block, the first key of the next block, or, for the
    // very last key, the total size set above.
    if (it != pKeys->aKeys.end() && *it == nAt && it + 1 != pKeys->aKeys.end()) {
        nEnd = pKeys->Record(size_t(it - pKeys->aKeys.begin()) + 1);
    } else if (size_t(hit.nKeyBlock) + 1 < keys.BlockCount()) {
        auto pNext = keys.Load(hit.nKeyBlock + 1);
        if (!pNext || pNext->KeyCount() == 0)
            return 0;
        nEnd = pNext->Record(0);
    }
    const long nRec = records.Locate(hit.nRecord);
    // An end before the start would wrap around in the unsigned subtractions below.
    if (nRec < 0 || nEnd < hit.nRecord)
        return 0;
    const MDictRecordBlockInfo& b = records.Block(size_t(nRec));
    // For a block at offset 1000 with 600 bytes, a record from 1200 to 1500 passes (500 is within
    // 600) and has 300 bytes; an end at 1700 is refused. An end exactly at the block's end is
    // allowed.
    if (nEnd - b.nDecompOffset > b.nDecompSize)
        return 0;
    auto pBlock = records.Load(size_t(nRec));
    if (!pBlock)
        return 0;
    pOut->pBlock = pBlock;
    pOut->pData = pBlock->aData.data() + (hit.nRecord - b.nDecompOffset);
    pOut->nSize = size_t(nEnd - hit.nRecord);
    return 1;
}

size_t CMDict::FormatText(const char* pText, size_t nText, size_t nCapacity, std::string* pOut) const
{
    return MDictFormatText(header, pText, nText, nCapacity, pOut);
}

std::string CMDict::DumpInfo(size_t nCapacity) const
{
    std::string out;
    char line[512];
    bool bFull = false;
    auto Add = [&](int n) {
        if (n <= 0 || bFull)
            return;
        // snprintf returns the length the full text would have had, so it is cut to the 511
        // characters that line can hold.
        const size_t nLine = size_t(std::min(n, int(sizeof line) - 1));
        // Once one line does not fit, all later ones are dropped, even shorter ones. With capacity
        // 300 the 9-byte first line fits (9 + 255 = 264).
        if (out.size() + nLine + 255 >= nCapacity)
            bFull = true;
        else
            out.append(line, nLine);
    };
    Add(std::snprintf(line, sizeof line, "[MDict]\r\n"));
    Add(std::snprintf(line, sizeof line, "GeneratedByEngineVersion = %.1f\r\n", header.dGeneratedVersion));
    Add(std::snprintf(line, sizeof line, "RequiredEngineVersion = %.1f\r\n", header.dRequiredVersion));
    Add(std::snprintf(line, sizeof line, "Encrypted = %d\r\n", header.nEncrypted));
    Add(std::snprintf(line, sizeof line, "Encoding = %.200s\r\n", header.sEncoding.c_str()));
    Add(std::snprintf(line, sizeof line, "Compact = %d\r\n", header.bCompact));
    Add(std::snprintf(line, sizeof line, "KeyCaseSensitive = %d\r\n", header.bKeyCaseSensitive));
    // Without a format character the %c is left out, since it would put a 0 character into the
    // text.
    Add(std::snprintf(line, sizeof line, header.cFormat ? "Format = %c\r\n" : "Format = \r\n", header.cFormat));
    if (!header.sTitle.empty())
        Add(std::snprintf(line, sizeof line, "Title = %.400s\r\n", header.sTitle.c_str()));
    Add(std::snprintf(line, sizeof line, "Total number of records = %llu\r\n",
                      static_cast<unsigned long long>(keys.EntryCount())));
    return out;
}

// The key and record caches are limited separately; the cache figures here are sums over both.
MDictStats CMDict::Stats() const
{
    MDictStats s;
    s.nKeyBytesDecompressed = keys.BytesDecompressed();
    s.nRecordBytesDecompressed = records.BytesDecompressed();
    s.nCacheBytes = keys.CacheBytes() + records.CacheBytes();
    s.nIndexBytes = keys.IndexBytes() + records.IndexBytes();
    s.nCacheLimit = keys.CacheLimit() + records.CacheLimit();
    return s;
}

void CMDict::SetCacheLimits(size_t nKeyBytes, size_t nRecordBytes)
{
    keys.SetCacheLimit(nKeyBytes);
    records.SetCacheLimit(nRecordBytes);
}
