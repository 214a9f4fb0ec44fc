// CDictionaryDslIndex.cpp -- CreateDSLIndex: a DSL source indexed into a
// user dictionary beside it ("name.dsl.ebd"), or in the cache folder when
// the source's folder takes no files; the build is reader/DslIndexBuild's.
// Progress (0-100) is published through the counters getPercent reads.
#include "interface/CDictionary.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "reader/DslIndexBuild.h"
#include "text/PathText.h"
#include "formats/DslText.h"
#include "userdict/CSQLIO.h"
#include "userdict/SqlRecords.h"
#include "userdict/UserDictText.h"

namespace {

constexpr int kDslIndexContent = 4;

// 1 when the file begins as every SQLite database does ("SQLite format 3"
// and a zero byte), or is empty (SQLite takes an empty file as a new
// database).
int StartsAsSqlite(const std::filesystem::path& file)
{
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char head[sizeof kMagic];
    ssize_t n = 0;
    do
        n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return n == 0 || (n == ssize_t(sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0);
}

}  // namespace

int CDictionary::CreateDSLIndex(const char16_t* pszFileName, int indexmask, int contenttype)
{
    nDslCards = 0;
    nDslHeadwords = 0;
    if (contenttype != kDslIndexContent || !pszFileName || !*pszFileName)
        return -1;
    const std::filesystem::path source = ToFsPath(std::u16string(pszFileName));
    const std::filesystem::path target = DslIndexPathOf(source, cacheFolder);
    if (target.empty())
        return -1;
    nProgressTotal = 100;
    nProgressDone = 0;
    DSL_BUILD_RESULT result;
    const int nResult = BuildDslIndex(source, target, indexmask, &result, &nProgressDone);
    nProgressTotal = 0;
    nProgressDone = 0;
    if (nResult != 0)
        return nResult;
    nDslCards = result.nCards;
    nDslHeadwords = result.nHeadwords;
    return 0;
}

int CDictionary::DSLIndexCounts(int* pCards, int* pHeadwords) const
{
    if (pCards)
        *pCards = nDslCards;
    if (pHeadwords)
        *pHeadwords = nDslHeadwords;
    return nDslCards > 0 ? 0 : -1;
}

int CDictionary::IsDSLIndexCurrent(const char16_t* path)
{
    if (!path || !*path)
        return -1;
    // Every file a run is given is asked: one that is no SQLite database
    // (a StarDict .ifo, a catalog) is none without starting SQLite.
    if (!StartsAsSqlite(ToFsPath(std::u16string(path))))
        return -1;
    CSQLIO db;
    if (db.Open(path) != 0)
        return -1;
    const SQL_HEADER* pHeader = db.GetHeader();
    std::array<int64_t, 4> stored{}, now{};
    if (!pHeader || pHeader->contenttype != kDslIndexContent || db.ReadSourceStamp(stored) != 1)
        return -1;
    const std::u16string field(FieldText(pHeader->filename, std::size(pHeader->filename), std::size(pHeader->filename)));
    db.Close();
    CDSLSource source;
    if (!source.OpenForIndex(ToFsPath(std::u16string(path)), field))
        return 0;
    return DslSourceStamp(source.MainPath(), now) && now == stored ? 1 : 0;
}
