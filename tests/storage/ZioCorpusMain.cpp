// ZioCorpusMain.cpp -- writes the seed files of the block reader fuzz
// targets into tests/data/storage (argument: that folder). Small books of
// each compressed form, made with the test writers; run by hand when the
// writers change (see tests/data/storage/README.md).
#include <cstdio>
#include <filesystem>

#include "storage/ZioWriters.h"
#include "support/Fixtures.h"

using namespace qxtest;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zio_make_corpus <tests/data/storage>\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    const std::vector<uint8_t> text = BookLikeBytes(6 * 2048 - 300, 21);
    WriteFileBytes(out / "ebzip" / "level0.ebz", WriteEbzip(text, 0, {2}));
    WriteFileBytes(out / "ebzip" / "level1.ebz", WriteEbzip(text, 1));
    for (int version : {4, 6}) {
        EpwingText t;
        t.version = version;
        t.pages = SplitPages(BookLikeBytes(3 * 2048 - 500, uint32_t(version)));
        t.wordValues = {{0x24, 0x22}, {0x1F, 0x09}, {0x30, 0x21}};
        if (version == 6) {
            t.longValues = {{0x24, 0x2B, 0x24, 0x2D}};
            t.plainPages = {3};
        }
        WriteFileBytes(out / "epwing" / std::string("v").append(std::to_string(version)), WriteEpwing(t));
    }
    EbxacStart s;
    s.textPages = SplitPages(BookLikeBytes(3 * 2048, 5));
    s.menuPage = BookLikeBytes(300, 6);
    s.tailPage = BookLikeBytes(200, 7);
    WriteFileBytes(out / "ebxac" / "start", WriteEbxac(s));
    SebxaComponent c;
    c.name = "DATA.DAT";
    c.firstPage = 2;
    c.pages = SplitPages(BookLikeBytes(18 * 2048, 8));
    c.fillByte = 0x20;
    CTempDir dir;
    std::filesystem::path idx = WriteSebxa(dir.Path(), "BOOK.IDX", {c});
    WriteFileBytes(out / "sebxa" / "data", ReadFileBytes(dir.Path() / "DATA.DAT"));
    WriteFileBytes(out / "sebxa" / "index", ReadFileBytes(idx));
    return 0;
}
