// fuzz_CMDict.cpp -- MDict files from arbitrary bytes, through a temporary
// file. The first byte chooses: bit 0 repairs the header checksum (so that
// mutations reach the key and record sections), bit 1 names the file .mdd
// (UTF-16 keys, binary records). The rest is the file. An opened file is
// searched, and its keys, records and a resource are read; the header text
// is also parsed on its own.
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "FuzzTempFile.h"
#include "formats/CMDict.h"
#include "formats/CMDictHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t nMode = data[0];
    std::vector<uint8_t> file(data + 1, data + size);
    if ((nMode & 1) && file.size() >= 4) {
        const uint64_t nLen = (uint64_t(file[0]) << 24) | (uint64_t(file[1]) << 16) | (uint64_t(file[2]) << 8) | file[3];
        if (nLen <= file.size() - 4 && file.size() - 4 - nLen >= 4) {
            const uLong nSum = adler32(adler32(0, nullptr, 0), file.data() + 4, uInt(nLen));
            for (int i = 0; i < 4; ++i)
                file[4 + nLen + size_t(i)] = uint8_t(nSum >> (8 * i));
        }
    }
    CMDictHeader header;
    header.Parse(file.data(), file.size() < 4096 ? file.size() : 4096, nMode & 2);

    const auto path = qxfuzz::TempFolder("qxfuzzmdict") / ((nMode & 2) ? "f.mdd" : "f.mdx");
    if (!qxfuzz::WriteFile(path, file.data(), file.size()))
        return 0;
    CMDict d;
    if (!d.Open(path))
        return 0;
    std::vector<MDictHit> hits;
    std::string s, formatted;
    for (const char* szQuery : {"a", "\\", "ab-c", "z"}) {
        d.Search(szQuery, false, 64, &hits, nullptr);
        for (const MDictHit& h : hits) {
            d.GetKeyText(h.nKeyPos, &s);
            d.GetRecordText(h.nRecord, &s);
            formatted.clear();
            d.FormatText(s.data(), s.size(), 4096, &formatted);
        }
    }
    MDictResource res;
    if (d.GetResource("\\a.png", &res) && res.nSize) {
        volatile uint8_t b = res.pData[res.nSize - 1];
        (void)b;
    }
    d.DumpInfo(1024);
    return 0;
}
