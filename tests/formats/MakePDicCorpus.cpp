// MakePDicCorpus.cpp -- writes the fuzz corpus of tests/data/pdic: small
// dictionaries of each layout PDicBuilder makes, and BOCU-1 text of several
// scripts. Usage: MakePDicCorpus <folder>  (the folder must exist).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/PDicBuilder.h"
#include "support/Fixtures.h"

namespace {

// Writes PDIC dictionaries in five layouts and three BOCU-1 texts into the dic and bocu1 folders
// below the given one. Records supplies the same seven entries for each dictionary, with a tab and
// a second copy of the headword when the major version is 6 or more. The options of each layout
// come from a table in main. The exit code is 0 only if all files were written.
std::vector<qxtest::PDIC_BUILD_RECORD> Records(bool bTab)
{
    std::vector<qxtest::PDIC_BUILD_RECORD> v;
    for (const char16_t* h : {u"ab", u"abc", u"abcd", u"b", u"ba", u"テスト", u"z"})
        v.push_back(qxtest::Rec(bTab ? std::u16string(h) + u"\t" + h : std::u16string(h),
                                u"<b>t</b> http://x.org/ " + std::u16string(h)));
    v[1].bExtended = true;
    v[1].example = u"ex";
    v[1].pron = u"A-B";
    v[1].nLevel = 2;
    v[3].bExtended = true;
    v[3].nBinaryField = 5;
    v[3].bEndMark = true;
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    struct FILE_CASE
    {
        const char* szName;
        int nMajor;
        bool bBocu, bBlock32, bWide;
        uint16_t nBlockSize;
        size_t nPerBlock;
        uint32_t nExt;
    };
    // Seven records at three per block fall into groups of 3, 3 and 1. The last row puts all seven
    // into one group with a block size of 16, so that its data runs over several physical blocks.
    const FILE_CASE kFiles[] = {
        {"v6_bocu.dic", 6, true, false, false, 64, 3, 0},
        {"v5_bocu_wide.dic", 5, true, false, true, 64, 4, 0},
        {"v4_sjis.dic", 4, false, false, false, 64, 3, 0},
        {"v4_sjis_block32_ext.dic", 4, false, true, false, 32, 2, 16},
        {"v6_multiblock.dic", 6, true, true, true, 16, 7, 0},
    };
    bool bOk = true;
    for (const FILE_CASE& f : kFiles) {
        qxtest::PDIC_BUILD_OPTIONS o;
        o.nMajor = f.nMajor;
        o.bBocu = f.bBocu;
        o.bBlock32 = f.bBlock32;
        o.bWideLengths = f.bWide;
        o.nBlockSize = f.nBlockSize;
        o.nRecordsPerBlock = f.nPerBlock;
        o.nExtHeader = f.nExt;
        // The write stands before && bOk, so a failure does not keep the later files from being
        // tried.
        bOk = qxtest::WriteFileBytes(dir / "dic" / f.szName, qxtest::BuildPDic(Records(f.nMajor >= 6), o)) && bOk;
    }
    struct TEXT_CASE
    {
        const char* szName;
        const char16_t* szText;
    };
    // The mixed text holds characters beyond U+FFFF, which are surrogate pairs here, and a control
    // character, which resets the encoder. Its literal is split after \x01 because the b would
    // otherwise be read as another hex digit.
    const TEXT_CASE kTexts[] = {
        {"ascii.bin", u"Hello, world\r\nline two\tend"},
        {"japanese.bin", u"日本語のテキスト、ひらがなとカタカナ"},
        {"mixed.bin", u"Ωmega 한국어 Здравствуйте \U0001F600 \U0010FFFF a\x01" u"b"},
    };
    for (const TEXT_CASE& t : kTexts)
        bOk = qxtest::WriteFileBytes(dir / "bocu1" / t.szName, qxtest::EncodeBocu1(t.szText)) && bOk;
    std::printf("%s\n", bOk ? "corpus written" : "a file could not be written");
    return bOk ? 0 : 1;
}
