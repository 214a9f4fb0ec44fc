// CDictionaryMDict.cpp -- where the resources of an MDict dictionary go: the
// folder "files/NNN" of the data folder, NNN the dictionary's position in the
// group in three digits, the same folder its gaiji bitmaps would use. The
// folder is handed to the reader's format seam before every text of a format
// with resources, so a dictionary that moves in the group writes to its new
// folder; texts of the other formats have no resources and get no folder.
#include "interface/CDictionary.h"

#include <cstdio>
#include <filesystem>

#include "library/CEBXOpt.h"
#include "library/DictEntry.h"
#include "reader/CEBReader.h"
#include "reader/FormatTable.h"
#include "text/PathText.h"

void CDictionary::PrepareResources(DICT_ENTRY* pEntry, int nDict)
{
    const FORMAT_ROW* pRow = pEntry ? FindFormat(pEntry->nType) : nullptr;
    if (!pEntry || !pEntry->pReader || !pRow || !pRow->ops.pfnSetResourceFolder)
        return;
    std::filesystem::path folder;
    // A data folder that names no file (a lone surrogate) gets no folder.
    if (pOpt && !pOpt->szDataPath.empty() && IsValidUtf16(pOpt->szDataPath) && nDict >= 0) {
        char szDict[16];
        std::snprintf(szDict, sizeof szDict, "%03d", nDict);
        folder = ToFsPath(pOpt->szDataPath) / "files" / szDict;
    }
    pEntry->pReader->Formats().SetResourceFolder(folder);
}
