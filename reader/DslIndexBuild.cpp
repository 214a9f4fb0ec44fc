// DslIndexBuild.cpp -- a DSL source (.dsl or .dsl.dz) indexed into a user
// dictionary, "name.dsl.ebd" beside it or in the cache folder.
//
// The index is built under a temporary name in the target's folder and
// renamed over the target only once every card is written and committed, so a run
// that is killed or fails never leaves a ".dsl.ebd" that opens as complete,
// and an index that existed before a failed run stays as it was. The
// temporary name carries the process id; a later run removes those of
// processes that are gone. One run per index at a time: a second one,
// while "name.dsl.ebd.lock" is held, gives -2 and writes nothing. The index
// keeps a stamp of its source (source_tbl); the reader opens it only while
// the source is unchanged.
// Cards are written in groups through CSQLIO::InsertAll, all inside one
// transaction and without savepoints: a failed write fails the whole run,
// and the temporary file is removed. Progress (0-100, the share of the
// source read) is published through the caller's counter.
#include "reader/DslIndexBuild.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "formats/CDSLIndexer.h"
#include "formats/DslText.h"
#include "storage/CFileLock.h"
#include "storage/DerivedFile.h"
#include "text/AsciiCase.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"
#include "userdict/SqlRecords.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDslIndexContent = 4;
constexpr size_t kGroupCards = 2048;
constexpr int kAttrWord = 1;
constexpr int kAttrEndWord = 4;

// A card waiting to be written; owns the texts its SQL_ENTRY points into.
struct PENDING_CARD
{
    std::u16string headword;
    std::u16string meaning;
    std::vector<std::u16string> keys;
    std::vector<SQL_INDEX_ROW> extra;
};

// Copies s into a zeroed field, at most N - 1 units.
template <size_t N>
void SetField(char16_t (&field)[N], std::u16string_view s)
{
    const std::u16string head = Utf16Head(std::u16string(s), N - 1);
    std::fill(std::begin(field), std::end(field), char16_t(0));
    head.copy(field, head.size());
}

}  // namespace

fs::path DslIndexBesidePath(const fs::path& source)
{
    std::string name = source.filename().string();
    if (name.size() > 3 && name[name.size() - 3] == '.' && ToLowerAscii(name[name.size() - 2]) == 'd' &&
        ToLowerAscii(name[name.size() - 1]) == 'z')
        name.resize(name.size() - 3);
    return source.parent_path() / (name + ".ebd");
}

fs::path DslIndexPathOf(const fs::path& source, const fs::path& cacheFolder)
{
    return DerivedFileOf(DslIndexBesidePath(source), source, cacheFolder);
}

int DslIndexIsCurrent(const fs::path& index, const fs::path& source, int* pIndexMask)
{
    std::array<int64_t, 4> now{};
    std::array<int64_t, 4> kept{};
    std::error_code ec;
    if (!fs::is_regular_file(index, ec) || !DslSourceStamp(source, now))
        return 0;
    CSQLIO store;
    if (store.Open(ToU16Path(index).c_str()) != 0)
        return 0;
    if (pIndexMask && store.GetHeader())
        *pIndexMask = store.GetHeader()->indexmask;
    const int nStamp = store.ReadSourceStamp(kept);
    store.Close();
    if (nStamp == 1)
        return kept == now ? 1 : 0;
    // Made before indexes kept a stamp: current while not older than its source.
    if (nStamp != 0)
        return 0;
    struct stat i{};
    struct stat s{};
    return ::stat(index.c_str(), &i) == 0 && ::stat(source.c_str(), &s) == 0 &&
                   (i.st_mtim.tv_sec > s.st_mtim.tv_sec ||
                    (i.st_mtim.tv_sec == s.st_mtim.tv_sec && i.st_mtim.tv_nsec >= s.st_mtim.tv_nsec))
               ? 1
               : 0;
}

namespace {

void AppendNumber(std::u16string& s, uint64_t n)
{
    char16_t digits[24];
    size_t i = 0;
    do {
        digits[i++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    while (i)
        s += digits[--i];
}

// "[offset:length]\r\n", with ":name" before the "]" for an included file.
void SetMeaning(std::u16string& m, const DSL_CARD& card)
{
    m = u"[";
    AppendNumber(m, card.nOffset);
    m += u':';
    AppendNumber(m, card.nLength);
    if (!card.include.empty()) {
        m += u':';
        m += card.include;
    }
    m += u"]\r\n";
}

void RemoveDb(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(fs::path(path.string() + "-journal"), ec);
}

// The temporary index of process pid beside target: "name.dsl.ebd.PID.part".
fs::path TempPathOf(const fs::path& target, long pid)
{
    return target.string() + "." + std::to_string(pid) + ".part";
}

// Removes the temporary indexes that runs which no longer exist left
// beside target (a run that was killed cannot remove its own).
void RemoveStaleTemps(const fs::path& target)
{
    const std::string prefix = target.filename().string() + ".";
    std::error_code ec;
    fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
    std::vector<fs::path> stale;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".part"))
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 5);
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::stol(digits);
        if (kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            stale.push_back(it->path());
    }
    for (const fs::path& p : stale)
        RemoveDb(p);
}

}  // namespace

int BuildDslIndex(const fs::path& source, const fs::path& target, int indexmask, DSL_BUILD_RESULT* pResult,
                  std::atomic<int>* pPercent, bool bWait)
{
    DSL_BUILD_RESULT unused;
    DSL_BUILD_RESULT& result = pResult ? *pResult : unused;
    result = DSL_BUILD_RESULT();
    std::atomic<int> noPercent{0};
    std::atomic<int>& nPercent = pPercent ? *pPercent : noPercent;
    if (source.empty() || target.empty())
        return -1;
    CDSLIndexer indexer;
    if (indexer.ReadHeader(source) != 0)
        return -1;
    const DSL_INFO& info = indexer.Info();

    SQL_HEADER header;
    SetField(header.booktitle, info.name);
    SetField(header.filename, info.fileField);
    header.indexmask = indexmask;
    header.contenttype = kDslIndexContent;

    // The stamp is taken before the source is read: a source changed while
    // it is indexed leaves an index that does not open.
    std::array<int64_t, 4> stamp{};
    if (!DslSourceStamp(source, stamp))
        return -1;
    if (!MakeFolderOf(target))
        return -1;
    CFileLock lock;
    const int nLock = lock.Lock(fs::path(target) += ".lock", bWait);
    if (nLock <= 0)
        return nLock == 0 ? -2 : -1;
    // Waited for another run: it may have made the index just now.
    if (bWait && DslIndexIsCurrent(target, source))
        return 0;
    RemoveStaleTemps(target);
    const fs::path temp = TempPathOf(target, long(getpid()));
    const std::u16string tempName = ToU16Path(temp);
    CSQLIO db;
    if (db.CreateDB(tempName.c_str(), &header) != 0)
        return -1;
    if (db.Open(tempName.c_str()) != 0 || db.Begin() != 0) {
        db.Close();
        RemoveDb(temp);
        return -1;
    }

    nPercent = 0;
    // The group's cards are kept in place from group to group, so their
    // strings keep their storage.
    std::vector<PENDING_CARD> pending(kGroupCards);
    size_t nPending = 0;
    std::vector<SQL_ENTRY> entries;
    entries.reserve(kGroupCards);
    bool bFailed = false;
    const auto flush = [&] {
        entries.clear();
        for (size_t i = 0; i < nPending; ++i) {
            const PENDING_CARD& p = pending[i];
            SQL_ENTRY e;
            e.headword = p.headword;
            e.meaning = p.meaning;
            e.keyword = p.keys[0];
            e.searchMask = indexmask;
            e.pExtra = p.extra.data();
            e.nExtra = int(p.extra.size());
            entries.push_back(e);
        }
        if (!entries.empty() && db.InsertAll(entries.data(), int(entries.size())) < 0)
            bFailed = true;
        nPending = 0;
        nPercent = indexer.Percent();
    };
    const int nCards = indexer.CreateIndex([&](const DSL_CARD& card) {
        PENDING_CARD& p = pending[nPending++];
        p.headword = card.headword;
        SetMeaning(p.meaning, card);
        p.keys = *card.pKeys;
        p.extra.clear();
        for (size_t i = 1; i < p.keys.size(); ++i) {
            p.extra.push_back({kAttrWord, u"", p.keys[i]});
            if (indexmask & kAttrEndWord)
                p.extra.push_back({kAttrEndWord, u"", p.keys[i]});
        }
        if (nPending == kGroupCards)
            flush();
        return bFailed ? 0 : 1;
    });
    flush();
    const bool bDone = nCards >= 0 && !bFailed && db.WriteSourceStamp(stamp) == 0 && db.Commit() == 0;
    db.Close();
    nPercent = 0;
    std::error_code ec;
    if (!bDone || (fs::rename(temp, target, ec), ec)) {
        RemoveDb(temp);
        return -1;
    }
    result.nCards = nCards;
    result.nHeadwords = int(indexer.Headwords());
    return 0;
}

