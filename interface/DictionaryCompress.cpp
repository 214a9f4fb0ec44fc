// DictionaryCompress.cpp -- the book-compression methods of the public
// class. Each creates one compressor or block reader for the call, copies
// its result record into the host's outputs and destroys it; no group and no
// engine object are needed.
#include "quillex/Dictionary.h"

#include <memory>

#include "reader/EpwingVersion.h"
#include "storage/CZComp.h"
#include "storage/CZio.h"
#include "text/PathText.h"

namespace Quillex {

namespace {

void CopyResult(const ZCOMP_Info& info, int& error, std::u16string& outPath, int64_t& fileSize,
                int64_t& orgSize)
{
    error = info.error;
    size_t n = 0;
    while (n < std::size(info.outPath) && info.outPath[n])
        ++n;
    outPath.assign(info.outPath, n);
    fileSize = info.fileSize;
    orgSize = info.orgSize;
}

}  // namespace

int Dictionary::zCompress(const std::u16string& infname, const std::u16string& outfname,
                          int level, int ver, int keep, int copytree, int optimize, int& error,
                          std::u16string& outPath, int64_t& fileSize, int64_t& orgSize)
{
    auto pComp = std::make_unique<CZComp>();
    int result = pComp->zCompress(infname.c_str(), outfname.empty() ? nullptr : outfname.c_str(),
                                  level, ver, keep, copytree, optimize);
    CopyResult(*pComp->GetInfo(), error, outPath, fileSize, orgSize);
    return result;
}

int Dictionary::zUncompress(const std::u16string& infname, const std::u16string& outfname,
                            int ver, int keep, int tree, int& error, std::u16string& outPath,
                            int64_t& fileSize, int64_t& orgSize)
{
    auto pComp = std::make_unique<CZComp>();
    int result = pComp->zUncompress(infname.c_str(),
                                    outfname.empty() ? nullptr : outfname.c_str(), ver, keep, tree);
    CopyResult(*pComp->GetInfo(), error, outPath, fileSize, orgSize);
    return result;
}

int Dictionary::GetEPWINGVer(const std::u16string& infname)
{
    // A lone surrogate names no file here; converted, it would name the file
    // with U+FFFD in its place.
    return IsValidUtf16(infname) ? EpwingVersion(ToFsPath(infname)) : 0;
}

int Dictionary::zCheckCRC(const std::u16string& infname)
{
    auto pComp = std::make_unique<CZComp>();
    return pComp->zCheckCRC(infname.c_str());
}

int Dictionary::zGetInfo(const std::u16string& infname, int ver, int& type, int& zipLevel,
                         int64_t& fileSize, int64_t& orgSize)
{
    if (!IsValidUtf16(infname))
        return -1;   // names no file here (see GetEPWINGVer)
    auto pZio = std::make_unique<CZio>();
    int result = pZio->zOpen(ToFsPath(infname), ver);
    if (result == 0) {
        const ZIO_Info* pInfo = pZio->zGetInfo();
        type = pInfo->type;
        zipLevel = pInfo->zipLevel;
        fileSize = pInfo->fileSize;
        orgSize = pInfo->orgSize;
        pZio->zClose();
    }
    return result;
}

}  // namespace Quillex
