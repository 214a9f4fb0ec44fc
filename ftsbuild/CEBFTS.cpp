// CEBFTS.cpp -- building and searching a book's full-text index.
//
// The book is opened with a reader of its own (index page 1, the EPWING
// compression version of the file as block mode); its text area (the first
// area of id 0x00) is scanned to the end of its last page, or of the file
// when that ends sooner. Progress counts pages while scanning and n-grams
// while writing. The index files are written under build names and renamed
// into place only when complete (CFtsWriter).
#include "ftsbuild/CEBFTS.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "fts/CFtsNgramTable.h"
#include "fts/CFtsWriter.h"
#include "fts/FtsLayout.h"
#include "fts/FtsPlace.h"
#include "ftsbuild/CFtsTextScan.h"
#include "reader/CEBReader.h"
#include "reader/EpwingVersion.h"

CEBFTS::CEBFTS() = default;

CEBFTS::~CEBFTS() = default;

void CEBFTS::abort()
{
    m_progress.bAbort.store(true);
    m_query.Abort();
}

int CEBFTS::makeIndex(const std::filesystem::path& infname, const std::filesystem::path& outfpath, int makeindex)
{
    m_query.Close();
    m_bTooLarge = false;
    m_nFailure = kFtsFailBook;
    m_lastFolder.clear();
    if (infname.empty())
        return -1;
    const std::filesystem::path folder = outfpath.empty() ? FtsBuildFolderOf(infname, m_cacheFolder) : outfpath;
    m_lastFolder = folder;
    if (folder.empty()) {
        m_lastFolder = infname.parent_path();
        m_nFailure = kFtsFailNoFolder;
        return -1;
    }
    const uint32_t nMask = uint32_t(makeindex);
    int nResult = -1;
    try {
        const int nVersion = EpwingVersion(infname);
        CEBReader reader;
        if (!reader.OpenBook(infname, 1, nVersion))
            return -1;
        const AREA_INFO* pArea = reader.FindAreaById(0x00);
        if (!pArea || pArea->pageCount == 0)
            return -1;
        if (pArea->pageCount >= FtsLayout::kMaxTextPages) {
            m_bTooLarge = true;
            m_nFailure = kFtsFailTooLarge;
            return -1;
        }
        m_nFailure = kFtsFailWrite;
        FTS_SCAN_AREA area;
        area.nFirstPage = pArea->firstPage;
        area.nLastPage = std::min<uint64_t>(uint64_t(pArea->firstPage) + pArea->pageCount - 1,
                                            reader.GetBookFile().GetPageCount());
        area.bEBFamily = reader.GetType() == kDictTypeEB;
        area.nIndexMask = nMask;

        CFtsWriter writer;
        const int nCreated = writer.Create(folder, nMask);
        if (nCreated != 0) {
            if (nCreated == -2)
                m_nFailure = kFtsFailBusy;
            return nCreated == -2 ? -2 : -1;
        }
        m_progress.bAbort.store(false);
        m_progress.Begin(int(pArea->pageCount));
        CFtsNgramTable table;
        CFtsTextScan scan(&reader.Cursor(), &table, &writer, &m_progress);
        const int bComplete = scan.Run(area);
        reader.Close();
        if (bComplete && writer.WriteNgrams(table, m_progress) == 0 && !m_progress.bAbort.load())
            nResult = writer.Commit();
        else
            writer.Discard();
        if (m_progress.bAbort.load())
            m_nFailure = kFtsFailStopped;
        else if (nResult == 0)
            m_nFailure = kFtsFailNone;
    } catch (const std::bad_alloc&) {
        nResult = -1;   // the writer's destructor removes the build files
    }
    m_progress.nDone.store(m_progress.nTotal.load());
    return nResult;
}

void CEBFTS::removeIndex(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const char* szName : {FtsLayout::kDbName, FtsLayout::kDatName, FtsLayout::kDbBuildName,
                               FtsLayout::kDatBuildName})
        std::filesystem::remove(folder / szName, ec);
}

int CEBFTS::fts_open(const std::filesystem::path& infname)
{
    m_bTooLarge = false;
    return m_query.Open(infname);
}

int CEBFTS::fts_search(std::u16string& query, int maxHit)
{
    return m_query.Search(query, maxHit);
}

void CEBFTS::fts_close()
{
    m_query.Close();
}
