// CStarDictTest.cpp -- StarDict dictionaries written by the test builder:
// prefix and exact search over mixed-case words, limits, synonyms, the
// offset file, 64-bit offsets, compressed index and data, full-text search,
// entry text, and damaged files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "formats/CStarDict.h"
#include "formats/StarDictBuilder.h"
#include "formats/StarDictTestHtml.h"
#include "storage/DictzipWriter.h"
#include "support/Fixtures.h"
#include "support/ReadOnlyFolder.h"

namespace {

using namespace std::string_literals;
using qxtest::StarDictEntry;
using qxtest::StarDictOptions;

// The entries are out of order on purpose; the index order that the tests expect is ab, Abc, ABD,
// abd, abe, b, then the accented word. Each record is the type letter 'm', the text and a NUL, and
// the s suffix keeps that NUL in the string. The accented word is split after \xA1 because 'b' and
// 'c' are hex digits and would join the escape.
std::vector<StarDictEntry> MixedCaseEntries()
{
    return {
        {"abe", "mfive\0"s},  {"Abc", "mone\0"s},  {"abd", "mtwo\0"s},    {"b", "mbee\0"s},
        {"\xC3\xA1" "bc", "maccent\0"s},             {"ab", "mshort\0"s},   {"ABD", "mcaps\0"s},
    };
}

// Gives the headwords of the latest search in hit order, so comparing with a list checks order and
// repeats as well as content. A later search on the same dictionary replaces the hits.
std::vector<std::string> Words(CStarDict& dict)
{
    std::vector<std::string> out;
    for (const STARDICT_HIT& hit : dict.GetHits())
        out.emplace_back(dict.GetHeadword(hit));
    return out;
}

// A dictionary written to a temporary folder of its own. Members are destroyed in reverse order,
// so dict goes before the folder that holds its files; keep dir declared first.
struct Dict
{
    qxtest::CTempDir dir;
    std::filesystem::path ifo;
    CStarDict dict;
    explicit Dict(std::vector<StarDictEntry> entries, const StarDictOptions& opt = {}, bool bOpen = true)
    {
        ifo = qxtest::WriteStarDict(dir.Path(), "dict", std::move(entries), opt);
        // With bOpen false the files are written but not opened, which lets a test damage them or
        // watch the first open itself. The check is an EXPECT because gtest's ASSERT macros return
        // from the function and cannot be used in a constructor.
        if (bOpen) {
            EXPECT_EQ(dict.Open(ifo), 1);
        }
    }
};

TEST(CStarDict, PrefixAndExactSearchOverMixedCase)
{
    struct Case
    {
        const char* szName;
        int nMethod;
        std::string query;
        std::vector<std::string> expect;
    };
    // Matching ignores ASCII case, but the hits follow the index, where ABD comes before abd
    // whichever spelling was asked for. The last query is the three bytes 'b', NUL, 'x'; only the
    // part before the NUL counts, so it finds "b".
    const Case kCases[] = {
        {"prefix ab finds all, Abc first after ab", kSearchForward, "ab", {"ab", "Abc", "ABD", "abd", "abe"}},
        {"prefix in capitals", kSearchForward, "AB", {"ab", "Abc", "ABD", "abd", "abe"}},
        {"prefix abd", kSearchForward, "abd", {"ABD", "abd"}},
        {"exact ABD finds both spellings", kSearchExact, "ABD", {"ABD", "abd"}},
        {"exact ab is not a prefix search", kSearchExact, "ab", {"ab"}},
        {"exact without match", kSearchExact, "abx", {}},
        {"prefix without match", kSearchForward, "abx", {}},
        {"prefix past every word", kSearchForward, "zz", {}},
        {"non-ASCII prefix sorts after ASCII", kSearchForward, "\xC3\xA1", {"\xC3\xA1" "bc"}},
        {"empty prefix finds everything", kSearchForward, "", {"ab", "Abc", "ABD", "abd", "abe", "b", "\xC3\xA1" "bc"}},
        {"backward search is not offered", kSearchBackward, "b", {}},
        {"query ends at its NUL", kSearchExact, "b\0x"s, {"b"}},
    };
    // One dictionary serves all the cases, so each search must also clear what the one before it
    // found: the cases that expect no words come after cases that had some.
    Dict d(MixedCaseEntries());
    for (const Case& c : kCases) {
        int bLimit = 0;
        const int n = d.dict.Search(c.query, c.nMethod, 0, &bLimit);
        EXPECT_EQ(size_t(n), c.expect.size()) << c.szName;
        EXPECT_EQ(Words(d.dict), c.expect) << c.szName;
        EXPECT_EQ(bLimit, 0) << c.szName;
    }
}

TEST(CStarDict, LimitFlagOnlyWhenMoreMatch)
{
    struct Case
    {
        const char* szName;
        int nMax;
        int nExpect;
        int bLimit;
    };
    // Three of the four words below start with "ab". With a maximum of 2 one match is left out and
    // the flag is 1; with 3 the maximum is reached but nothing is left out, so it stays 0.
    const Case kCases[] = {
        {"max 2 of 3", 2, 2, 1},
        {"max 3 of 3", 3, 3, 0},
        {"no limit", 0, 3, 0},
        {"negative is no limit", -1, 3, 0},
    };
    Dict d({{"ab", "m1\0"s}, {"abc", "m2\0"s}, {"abd", "m3\0"s}, {"b", "m4\0"s}});
    for (const Case& c : kCases) {
        int bLimit = 0;
        EXPECT_EQ(d.dict.Search("ab", kSearchForward, c.nMax, &bLimit), c.nExpect) << c.szName;
        EXPECT_EQ(bLimit, c.bLimit) << c.szName;
    }
}

TEST(CStarDict, SynonymsFindTheirHeadwordOnce)
{
    StarDictOptions opt;
    // "col" is a synonym of zebra, a word that does not itself start with it. The prefix "col"
    // therefore matches color, colour and Colr, which are one entry, and col, which is another:
    // four matches, two hits.
    opt.synonyms = {{"colour", "color"}, {"Colr", "color"}, {"hue", "tint"}, {"col", "zebra"}};
    Dict d({{"color", "mc\0"s}, {"tint", "mt\0"s}, {"zebra", "mz\0"s}}, opt);
    struct Case
    {
        const char* szName;
        int nMethod;
        const char* szQuery;
        std::vector<std::string> expect;
    };
    const Case kCases[] = {
        {"exact synonym", kSearchExact, "colour", {"color"}},
        {"exact synonym, case ignored", kSearchExact, "HUE", {"tint"}},
        {"prefix over headword and synonyms, once each, in index order", kSearchForward, "col", {"color", "zebra"}},
        {"synonym prefix", kSearchForward, "colo", {"color"}},
    };
    for (const Case& c : kCases) {
        d.dict.Search(c.szQuery, c.nMethod, 0, nullptr);
        EXPECT_EQ(Words(d.dict), c.expect) << c.szName;
    }
    // A hit found through a synonym carries the entry of its headword, so both the title and the
    // record are those of "tint"; the spelling "hue" is not kept in it.
    ASSERT_EQ(d.dict.Search("hue", kSearchExact, 0, nullptr), 1);
    const STARDICT_HIT hit = d.dict.GetHits()[0];
    EXPECT_EQ(d.dict.GetHeadword(hit), "tint");
    EXPECT_EQ(qxtest::StarDictRecordHtml(d.dict, hit), "<p>t</p>");
}

// The search at kept places gives what the search gives when the places
// hold every entry of the word (more places, repeats and any order do not
// matter); places that name no entry, or whose offset lies outside the
// entry's page, are passed over; with synonyms the search itself runs.
TEST(CStarDict, SearchAtPlacesGivesTheSearchsHits)
{
    // This makes 78 entries: the seven mixed-case ones, w1000 to w1069, and W1033. In index order
    // W1033 is entry 39 and w1033 entry 40, so a search for "w1033" has two spellings to find in
    // the middle of a long run.
    std::vector<StarDictEntry> entries = MixedCaseEntries();
    for (int i = 0; i < 70; ++i)
        entries.push_back({"w" + std::to_string(1000 + i), "mword\0"s});
    entries.push_back({"W1033", "mcaps\0"s});
    Dict d(entries);
    std::vector<uint64_t> every;
    for (uint32_t i = 0; i < d.dict.EntryCount(); ++i) {
        STARDICT_ENTRY e;
        ASSERT_EQ(d.dict.GetEntry(i, &e), 1);
        // A place packs the entry number with the byte offset of that entry in the index, and
        // SearchAt needs both to agree. Going over all entries gives a list that surely holds
        // every place of any query.
        every.push_back(CStarDict::Place(i, e.nIdxOffset));
    }
    // The same places in reverse, with the first five repeated. Hits must still come in index
    // order and once each.
    std::vector<uint64_t> backwards(every.rbegin(), every.rend());
    backwards.insert(backwards.end(), every.begin(), every.begin() + 5);
    struct Case
    {
        const char* szName;
        std::string query;
        int nMax;
    };
    const Case kCases[] = {
        {"one spelling", "abe", 0},       {"both spellings", "abd", 0},   {"capitals", "ABD", 0},
        {"limit of one of two", "abd", 1}, {"no such word", "abx", 0},     {"across a page", "w1033", 0},
        {"non-ASCII", "\xC3\xA1" "bc", 0}, {"a prefix is not enough", "w10", 0},
    };
    for (const Case& c : kCases) {
        int bWant = 0;
        d.dict.Search(c.query, kSearchExact, c.nMax, &bWant);
        const std::vector<std::string> want = Words(d.dict);
        // The hits are copied because SearchAt replaces the dictionary's list, which would
        // otherwise be compared with itself.
        const std::vector<STARDICT_HIT> wantHits = d.dict.GetHits();
        for (const auto* places : {&every, &backwards}) {
            int bGot = 0;
            d.dict.SearchAt(c.query, places->data(), places->size(), c.nMax, &bGot);
            EXPECT_EQ(Words(d.dict), want) << c.szName;
            EXPECT_EQ(bGot, bWant) << c.szName;
            ASSERT_EQ(d.dict.GetHits().size(), wantHits.size()) << c.szName;
            // Equal headwords alone do not prove equal hits. The entry number, data offset and
            // size show that each hit leads to the same record.
            for (size_t k = 0; k < wantHits.size(); ++k) {
                EXPECT_EQ(d.dict.GetHits()[k].nEntry, wantHits[k].nEntry) << c.szName;
                EXPECT_EQ(d.dict.GetHits()[k].nDataOffset, wantHits[k].nDataOffset) << c.szName;
                EXPECT_EQ(d.dict.GetHits()[k].nDataSize, wantHits[k].nDataSize) << c.szName;
            }
        }
    }
    // Places that name nothing of the dictionary.
    STARDICT_ENTRY abe, far;
    // Entry 0 in index order is "ab", and its word is the query for the bad places below. Entry 70
    // is w1063, far enough down to lie in another page than entry 0, so swapping their offsets
    // gives places whose two halves disagree.
    ASSERT_EQ(d.dict.GetEntry(0, &abe), 1);
    ASSERT_EQ(d.dict.GetEntry(70, &far), 1);
    const uint64_t kBad[] = {
        CStarDict::Place(d.dict.EntryCount(), abe.nIdxOffset),    // past the last entry
        CStarDict::Place(70, abe.nIdxOffset),                     // offset in another page
        CStarDict::Place(0, 0xFFFFFFF0u),                         // offset past the index
        CStarDict::Place(0, far.nIdxOffset),
    };
    EXPECT_EQ(d.dict.SearchAt(std::string(abe.word), kBad, std::size(kBad), 0, nullptr), 0);
    // Without synonyms an empty list of places finds nothing, although "abe" is in the dictionary:
    // SearchAt does not fall back on a search of its own here.
    EXPECT_EQ(d.dict.SearchAt("abe", nullptr, 0, 0, nullptr), 0);

    StarDictOptions opt;
    opt.synonyms = {{"colour", "color"}};
    Dict syn({{"color", "mc\0"s}, {"tint", "mt\0"s}}, opt);
    // Places name headword entries and say nothing of synonyms, so with a synonym file the list is
    // not relied on: no places at all still lead from "colour" to "color".
    EXPECT_EQ(syn.dict.SearchAt("colour", nullptr, 0, 0, nullptr), 1) << "synonyms: the search itself";
    EXPECT_EQ(Words(syn.dict), std::vector<std::string>{"color"});
}

// 100 words over four pages of the offset file.
std::vector<StarDictEntry> PagedEntries()
{
    // Seven mixed-case words and w1000 to w1092 make the 100. Every one of the 93 starts with
    // "w10", which is the count the prefix searches below expect, and the accented word stays the
    // last entry of the index.
    std::vector<StarDictEntry> out = MixedCaseEntries();
    for (int i = 0; i < 93; ++i)
        out.push_back({"w" + std::to_string(1000 + i), "mword\0"s});
    return out;
}

TEST(CStarDict, OffsetFileWrittenReadAndRewritten)
{
    // The dictionary is not opened here, since opening writes the offset file and the first step
    // has to find none.
    Dict d(PagedEntries(), {}, false);
    const std::filesystem::path ebi = d.dir.Path() / "dict.idx.ebi";
    const size_t nPages = (100 + CStarDictWordList::kPage - 1) / CStarDictWordList::kPage;
    // Changes one byte and keeps the file's length, so the damage has to be noticed from the
    // content and not from the size.
    auto Poke = [](const std::filesystem::path& p, size_t nAt, uint8_t v) {
        auto b = qxtest::ReadFileBytes(p);
        b[nAt] = v;
        qxtest::WriteFileBytes(p, b);
    };
    struct Step
    {
        const char* szName;
        std::function<void(const std::filesystem::path&)> damage;
        bool bFromFile;
        bool bWrote;
    };
    // The positions follow the file's layout: the page size at byte 4, the entry count at 8, the
    // index size at 12, four bytes of offset for each page from 16, then four bytes of key for
    // each page. With four pages the offsets fill bytes 16 to 31 and the keys 32 to 47, so Poke at
    // 16 + 4 hits the second page's offset, at 30 the last page's offset and at 40 the third
    // page's key.
    const Step kSteps[] = {
        {"first open writes it", nullptr, false, true},
        {"second open reads it", nullptr, true, false},
        {"one page short: rewritten",
         [](const std::filesystem::path& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 4); },
         false, true},
        {"a page offset not at an entry: rewritten", [&](const std::filesystem::path& p) { Poke(p, 16 + 4, 0x41); },
         false, true},
        {"an offset past the index: rewritten",
         [&](const std::filesystem::path& p) { Poke(p, 16 + nPages * 4 - 2, 0x7F); }, false, true},
        {"a page key that is not its word's: rewritten",
         [&](const std::filesystem::path& p) { Poke(p, 16 + nPages * 4 + 4 * 2, 0x01); }, false, true},
        {"another entry count: rewritten", [&](const std::filesystem::path& p) { Poke(p, 8, 99); }, false, true},
        {"another page size: rewritten", [&](const std::filesystem::path& p) { Poke(p, 4, 16); }, false, true},
        {"another index size: rewritten", [&](const std::filesystem::path& p) { Poke(p, 12, 1); }, false, true},
        {"not an offset file: rewritten", [&](const std::filesystem::path& p) { Poke(p, 0, 'x'); }, false, true},
    };
    // The steps share one folder and depend on their order. Each open leaves a good offset file
    // behind, which the next step reads or damages; a step moved or taken out changes what the one
    // after it starts from.
    for (const Step& s : kSteps) {
        if (s.damage)
            s.damage(ebi);
        CStarDict dict;
        ASSERT_EQ(dict.Open(d.ifo), 1) << s.szName;
        EXPECT_EQ(dict.Index().FromOffsetFile(), s.bFromFile) << s.szName;
        EXPECT_EQ(dict.Index().WroteOffsetFile(), s.bWrote) << s.szName;
        // 16 bytes of header and 8 for each page, 48 for four pages. The size is checked after the
        // open, so a file that was cut short must be whole again.
        EXPECT_EQ(std::filesystem::file_size(ebi), 16 + nPages * 8) << s.szName;
        // The searches cover the first page, a word near the end and a run over all the pages. An
        // offset taken from a damaged file would show up here even if the flags above were right.
        EXPECT_EQ(dict.Search("abd", kSearchExact, 0, nullptr), 2) << s.szName;
        EXPECT_EQ(dict.Search("w1092", kSearchExact, 0, nullptr), 1) << s.szName;
        EXPECT_EQ(dict.Search("w10", kSearchForward, 0, nullptr), 93) << s.szName;
    }
}

TEST(CStarDict, OffsetsStayInMemoryWhenTheFileCannotBeWritten)
{
    Dict d(MixedCaseEntries(), {}, false);
    // A folder where the offset file belongs: it can neither be read nor written.
    std::filesystem::create_directory(d.dir.Path() / "dict.idx.ebi");
    CStarDict dict;
    ASSERT_EQ(dict.Open(d.ifo), 1);
    // The open still succeeds and the prefix search finds all five words: the offset file only
    // saves work, and failing to write it must not cost any results.
    EXPECT_FALSE(dict.Index().WroteOffsetFile());
    EXPECT_EQ(dict.Search("ab", kSearchForward, 0, nullptr), 5);
}

// 100 headwords, each with a synonym: the .syn spans four pages too.
StarDictOptions PagedSynonyms()
{
    // Each synonym is its headword with "syn-" in front, so "syn-w1092" must lead to w1092 and the
    // prefix "syn-w10" to the same 93 entries as "w10".
    StarDictOptions opt;
    for (const StarDictEntry& e : PagedEntries())
        opt.synonyms.push_back({"syn-" + e.szWord, e.szWord});
    return opt;
}

TEST(CStarDict, SynonymOffsetFileWrittenReadAndRewritten)
{
    // Left unopened for the same reason as in the index test: the first step must meet a folder
    // without offset files.
    Dict d(PagedEntries(), PagedSynonyms(), false);
    const std::filesystem::path ebi = d.dir.Path() / "dict.syn.ebi";
    struct Step
    {
        const char* szName;
        std::function<void(const std::filesystem::path&)> damage;
        bool bFromFile;
        bool bWrote;
    };
    const Step kSteps[] = {
        {"first open writes it", nullptr, false, true},
        {"second open reads it", nullptr, true, false},
        {"another entry count: rewritten",
         [](const std::filesystem::path& p) {
             auto b = qxtest::ReadFileBytes(p);
             b[8] = 99;
             qxtest::WriteFileBytes(p, b);
         },
         false, true},
        {"the .syn changed after it: rewritten",
         [&](const std::filesystem::path&) {
             auto b = qxtest::ReadFileBytes(d.dir.Path() / "dict.syn");
             // The same bytes are written back, so only the time of the .syn file changes. The
             // pause makes that time later than the offset file's even where file times are
             // coarse; without it the two could be equal and the change go unseen.
             std::this_thread::sleep_for(std::chrono::milliseconds(10));
             qxtest::WriteFileBytes(d.dir.Path() / "dict.syn", b);
         },
         false, true},
    };
    for (const Step& s : kSteps) {
        if (s.damage)
            s.damage(ebi);
        CStarDict dict;
        ASSERT_EQ(dict.Open(d.ifo), 1) << s.szName;
        EXPECT_EQ(dict.Synonyms().FromOffsetFile(), s.bFromFile) << s.szName;
        EXPECT_EQ(dict.Synonyms().WroteOffsetFile(), s.bWrote) << s.szName;
        ASSERT_EQ(dict.Search("syn-w1092", kSearchExact, 0, nullptr), 1) << s.szName;
        // The synonym offsets are checked through to the headword. A wrong page would give either
        // no hit or the entry of another synonym.
        EXPECT_EQ(dict.GetHeadword(dict.GetHits()[0]), "w1092") << s.szName;
        EXPECT_EQ(dict.Search("syn-w10", kSearchForward, 0, nullptr), 93) << s.szName;
    }
}

TEST(CStarDict, OffsetFileOfAReadOnlyFolderGoesToTheCacheFolder)
{
    Dict d(PagedEntries(), PagedSynonyms(), false);
    qxtest::CTempDir cache;
    // Declared after d, so it is destroyed first, while the folder it acts on still exists.
    qxtest::CReadOnlyFolder ro(d.dir.Path());
    // Where the restriction has no effect, the offset files would be written beside the dictionary
    // and the expectations below would not apply.
    if (!ro.Holds())
        GTEST_SKIP() << "this file system cannot make a folder refuse files";
    struct Step { const char* szName; bool bFromFile; bool bWrote; };
    const Step kSteps[] = {{"first open writes it to the cache", false, true},
                           {"second open reads it from there", true, false}};
    for (const Step& s : kSteps) {
        CStarDict dict;
        // The cache folder has to be set before Open, which is where the offset files are looked
        // for and written. Its last part is not created here, so the first open must make it.
        dict.SetCacheFolder(cache.Path() / "quillex");
        ASSERT_EQ(dict.Open(d.ifo), 1) << s.szName;
        EXPECT_EQ(dict.EbiPath().parent_path(), cache.Path() / "quillex") << s.szName;
        EXPECT_EQ(dict.Index().FromOffsetFile(), s.bFromFile) << s.szName;
        EXPECT_EQ(dict.Index().WroteOffsetFile(), s.bWrote) << s.szName;
        EXPECT_EQ(dict.Synonyms().FromOffsetFile(), s.bFromFile) << s.szName;
        EXPECT_EQ(dict.Synonyms().WroteOffsetFile(), s.bWrote) << s.szName;
        EXPECT_EQ(dict.Search("w10", kSearchForward, 0, nullptr), 93) << s.szName;
        EXPECT_EQ(dict.Search("syn-w10", kSearchForward, 0, nullptr), 93) << s.szName;
    }
    // Neither the index nor the synonym offsets may leave a file beside the dictionary, also not
    // one from an attempt made before turning to the cache.
    EXPECT_FALSE(std::filesystem::exists(d.dir.Path() / "dict.idx.ebi"));
    EXPECT_FALSE(std::filesystem::exists(d.dir.Path() / "dict.syn.ebi"));
}

TEST(CStarDict, StorageVariantsReadTheSameRecords)
{
    struct Case
    {
        const char* szName;
        StarDictOptions opt;
        int nDataKind;
    };
    // Each option is tried alone and then with the others, as they meet on the way to a record:
    // the index gives the offset, in 32 or 64 bits, and the data file is read there. Only dictzip
    // changes the data kind; a compressed index leaves it plain.
    StarDictOptions dz, gz, wide, all;
    dz.bDictzip = true;
    gz.bIdxGz = true;
    wide.nOffsetBits = 64;
    all.bDictzip = all.bIdxGz = true;
    all.nOffsetBits = 64;
    const Case kCases[] = {
        {"plain", {}, kDzPlain},
        {"dictzip data", dz, kDzChunked},
        {"gzip index", gz, kDzPlain},
        {"64-bit offsets", wide, kDzPlain},
        {"all three", all, kDzChunked},
    };
    for (const Case& c : kCases) {
        Dict d(MixedCaseEntries(), c.opt);
        EXPECT_EQ(d.dict.DataKind(), c.nDataKind) << c.szName;
        ASSERT_EQ(d.dict.Search("abe", kSearchExact, 0, nullptr), 1) << c.szName;
        std::string out;
        const STARDICT_HIT hit = d.dict.GetHits()[0];
        EXPECT_GT(qxtest::StarDictRecordHtml(d.dict, hit.nDataOffset, hit.nDataSize, out), 0u) << c.szName;
        EXPECT_EQ(out, "<p>five</p>") << c.szName;
    }
}

TEST(CStarDict, PlainDataPreferredOverDictzip)
{
    StarDictOptions dz;
    dz.bDictzip = true;
    Dict d(MixedCaseEntries(), dz, false);
    // A plain .dict beside the .dict.dz wins.
    Dict plain(MixedCaseEntries());
    // Both dictionaries have the same entries, so the offsets in d's index also fit the copied
    // plain file. The copy is made before the open, since that is when the data file is chosen.
    std::filesystem::copy_file(plain.dir.Path() / "dict.dict", d.dir.Path() / "dict.dict");
    CStarDict dict;
    ASSERT_EQ(dict.Open(d.ifo), 1);
    EXPECT_EQ(dict.DataKind(), kDzPlain);
    EXPECT_EQ(dict.DataPath().filename(), "dict.dict");
}

TEST(CStarDict, FullTextSearch)
{
    // "needle" is the whole of one record and the end of another. "need" stops short of it and
    // "NEEDLE" differs in case, so neither counts: unlike the headword search, this one tells
    // capitals apart.
    Dict d({{"a", "mneedle\0"s}, {"b", "mhay needle\0"s}, {"c", "mhay\0"s}, {"d", "mneed\0"s}, {"e", "mNEEDLE\0"s}},
           {}, true);
    struct Progress
    {
        int nCalls = 0;
        int nLastTotal = 0;
    } progress;
    // The lambda captures nothing, so it can be passed as a plain function pointer; its state
    // comes back through the void pointer. It is called once for each of the five entries, whether
    // they match or not.
    auto pfn = [](void* p, int, int nTotal, int) {
        auto* pr = static_cast<Progress*>(p);
        ++pr->nCalls;
        pr->nLastTotal = nTotal;
    };
    int bLimit = 0;
    EXPECT_EQ(d.dict.FullTextSearch("needle", 0, &bLimit, nullptr, pfn, &progress), 2);
    EXPECT_EQ(Words(d.dict), (std::vector<std::string>{"a", "b"})) << "exact record, record ending with it, case kept";
    EXPECT_EQ(bLimit, 0);
    EXPECT_EQ(progress.nCalls, 5);
    EXPECT_EQ(progress.nLastTotal, 5);
    // Both b and c hold "hay", so a maximum of 1 leaves one out and sets the flag.
    EXPECT_EQ(d.dict.FullTextSearch("hay", 1, &bLimit, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(bLimit, 1);
    std::atomic<uint16_t> stop{1};
    // The flag is still 1 from the search before, so it is cleared to show that the stopped search
    // sets it itself. The stop value is already set at the start: the first entry, without "hay",
    // is looked at and b is not reached, so the result is 0 and marked as incomplete.
    bLimit = 0;
    EXPECT_EQ(d.dict.FullTextSearch("hay", 0, &bLimit, &stop, nullptr, nullptr), 0) << "stopped after the first entry";
    EXPECT_EQ(bLimit, 1);
    // An empty text finds nothing here, whereas an empty prefix in the headword search finds every
    // word.
    EXPECT_EQ(d.dict.FullTextSearch("", 0, &bLimit, nullptr, nullptr, nullptr), 0);
}

TEST(CStarDict, ReadsAndHeadwordsOfHits)
{
    Dict d(MixedCaseEntries());
    ASSERT_EQ(d.dict.Search("b", kSearchExact, 0, nullptr), 1);
    // A copy, since it is altered below and the list it comes from is cleared at the end.
    const STARDICT_HIT hit = d.dict.GetHits()[0];
    EXPECT_EQ(d.dict.GetWord(hit.nIdxOffset), "b");
    // One byte further on is the NUL that ends "b". An offset is accepted only where an entry
    // starts, so the result is empty and not some text from the middle of the index.
    EXPECT_TRUE(d.dict.GetWord(hit.nIdxOffset + 1).empty()) << "not the start of an entry";
    std::string out;
    EXPECT_GT(qxtest::StarDictRecordHtml(d.dict, hit.nDataOffset, hit.nDataSize, out), 0u);
    EXPECT_EQ(out, "<p>bee</p>");
    STARDICT_HIT other = hit;
    // Only the instance number changes; the entry and its offsets remain valid for this
    // dictionary. The refusal therefore rests on the instance alone, which ties a hit to the
    // dictionary that found it.
    other.nInstance += 1000;
    EXPECT_TRUE(d.dict.GetHeadword(other).empty()) << "a hit of another dictionary";
    std::string_view word;
    const char* pData = nullptr;
    EXPECT_EQ(d.dict.GetText(other, &word, &pData), 0) << "the record of a hit of another dictionary";
    // First a good offset with a size of almost 4 GB, then a size of one byte at an offset of
    // 2^40. Both lie outside the data and must give a null pointer.
    EXPECT_EQ(d.dict.ReadData(hit.nDataOffset, 0xFFFFFFFFu), nullptr) << "a size past the data allocates nothing";
    EXPECT_EQ(d.dict.ReadData(uint64_t(1) << 40, 1), nullptr);
    d.dict.ClearHits();
    EXPECT_EQ(d.dict.GetHitCount(), 0);
}

TEST(CStarDict, HeadwordStaysAsStored)
{
    // The page's markup escapes it (the reader's StarDict part); the
    // dictionary gives it as it stands.
    Dict d({{"a<b & \"c\"", "mx\0"s}});
    ASSERT_EQ(d.dict.Search("a<b", kSearchForward, 0, nullptr), 1);
    EXPECT_EQ(d.dict.GetHeadword(d.dict.GetHits()[0]), "a<b & \"c\"") << "the title stays as stored";
}

TEST(CStarDict, DumpInfoListsTheLines)
{
    qxtest::CTempDir dir;
    // The line ends are mixed on purpose: a bare LF, a CR LF and again an LF. The output must have
    // CR LF after each line, without doubling the CR that was there.
    const std::string ifo = "StarDict's dict ifo file\nwordcount=1\r\nidxfilesize=10\n";
    qxtest::WriteFileBytes(dir.Path() / "x.ifo", std::vector<uint8_t>(ifo.begin(), ifo.end()));
    CStarDict dict;
    // Init is enough here, as there is no index or data file beside the .ifo for Open to work
    // with.
    ASSERT_EQ(dict.Init(dir.Path() / "x.ifo"), 1);
    char out[1024];
    // With their line ends the lines take 26, 13 and 16 bytes, 55 in all; the count leaves out the
    // closing NUL.
    EXPECT_EQ(dict.DumpInfo(out, sizeof out), 55u);
    EXPECT_STREQ(out, "StarDict's dict ifo file\r\nwordcount=1\r\nidxfilesize=10\r\n");
    // After the first 26 bytes the next line would need 39, more than the buffer of 30, so the
    // output ends at a whole line.
    EXPECT_EQ(dict.DumpInfo(out, 30), 26u) << "a line that does not fit is left out";
}

// An index shorter or longer than the .ifo says is reported and the
// entries it holds served, on the first open (walk) and the next (offset
// file) alike.
TEST(CStarDict, IndexOfTheWrongSizeIsReportedAndTheRestServed)
{
    struct Case
    {
        const char* szName;
        long nCut;               // bytes taken off the end (negative: added)
        const char* szWarning;   // with %1 the bytes there, %2 idxfilesize
        uint32_t nEntries;
        bool bLastFound;         // the last headword ("\xC3\xA1bc")
    };
    const Case kCases[] = {
        {"intact", 0, "", 100, true},
        {"cut inside the last entry", 3, "truncated: %1 of %2 bytes; the last headwords are missing", 99, false},
        {"cut to half", -1, "truncated: %1 of %2 bytes; the last headwords are missing", 0, false},
        {"longer than stated", -20, "longer than stated: %1 of %2 bytes; the headwords past byte %2 are not read", 100,
         true},
    };
    for (const Case& c : kCases) {
        Dict d(PagedEntries(), {}, false);
        const std::filesystem::path idx = d.dir.Path() / "dict.idx";
        const uintmax_t nStated = std::filesystem::file_size(idx);
        uintmax_t nNow = nStated;
        // The value -1 is a special case that halves the file; other negative values add that many
        // bytes, which resize_file fills with zeros. The .ifo stays as written, so it goes on
        // stating the old size.
        if (c.nCut > 0)
            nNow = nStated - uintmax_t(c.nCut);
        else if (c.nCut == -1)
            nNow = nStated / 2;
        else if (c.nCut < -1)
            nNow = nStated + uintmax_t(-c.nCut);
        std::filesystem::resize_file(idx, nNow);
        std::string want = c.szWarning;
        // Each loop replaces until no mark is left, as the message for a longer index names the
        // stated size twice. The digits put in contain no percent sign, so the loops end.
        for (size_t at; (at = want.find("%1")) != std::string::npos;)
            want.replace(at, 2, std::to_string(nNow));
        for (size_t at; (at = want.find("%2")) != std::string::npos;)
            want.replace(at, 2, std::to_string(nStated));
        // The first open walks the index and writes the offset file; the second reads that file.
        // The warning and the entry count must be the same, so a short index has to be noticed
        // without a walk too.
        for (int nOpen = 0; nOpen < 2; ++nOpen) {
            CStarDict dict;
            ASSERT_EQ(dict.Open(d.ifo), 1) << c.szName;
            EXPECT_EQ(dict.Index().FromOffsetFile(), nOpen == 1) << c.szName;
            EXPECT_EQ(dict.Warning(), want) << c.szName;
            if (c.nEntries) {
                EXPECT_EQ(dict.EntryCount(), c.nEntries) << c.szName;
            } else {
                // Half of 1384 bytes is 692. The six short words take 69 and each w word 14, which
                // leaves about 50 whole entries, under the bound of 60.
                EXPECT_LT(dict.EntryCount(), 60u) << c.szName;
            }
            EXPECT_EQ(dict.Search("abe", kSearchExact, 0, nullptr), 1) << c.szName;
            EXPECT_EQ(dict.Search("\xC3\xA1" "bc", kSearchExact, 0, nullptr), c.bLastFound ? 1 : 0) << c.szName;
            // The search for the last word replaced the hits, so "abe" is searched again before
            // its hit is taken.
            dict.Search("abe", kSearchExact, 0, nullptr);
            const STARDICT_HIT hit = dict.GetHits()[0];
            EXPECT_EQ(qxtest::StarDictRecordHtml(dict, hit), "<p>five</p>") << c.szName;
        }
    }
}

// A damaged .dict.dz: the entries of the chunks it spoils do not read (and
// the dictionary says so, once, in its warning); every other entry reads
// as it did. One whose gzip header is damaged is not shown as text.
TEST(CStarDict, DamagedDictzipDataSpoilsOnlyItsChunks)
{
    std::vector<StarDictEntry> entries;
    // Each record is 36 bytes, so a chunk holds about 113 of them, and a record can also lie
    // across the border of two chunks.
    for (int i = 0; i < 600; ++i)   // about 24 KB of records: six chunks of 4096 bytes
        entries.push_back({"w" + std::to_string(1000 + i), "m" + std::to_string(1000 + i) + std::string(30, 'x') + '\0'});
    StarDictOptions opt;
    opt.bDictzip = true;
    struct Case
    {
        const char* szName;
        std::function<void(std::vector<uint8_t>&)> damage;
        // Used as an upper bound on the number of the first entry that fails. When it is negative,
        // the number of failures is limited instead.
        int nFirstBad;      // first entry that must not read, -1: none
        // Only its sign is used: 0 or more demands that over 450 of the 600 entries read.
        int nReadAfter;     // an entry after the damage that reads, -1: none
        const char* szWarning;
    };
    const Case kCases[] = {
        {"intact", [](std::vector<uint8_t>&) {}, -1, 599, ""},
        {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, 599, -1, "damaged at byte"},
        {"a byte flipped in the second chunk",
         [](std::vector<uint8_t>& b) {
             // The dictzip header keeps the chunk count and the compressed size of each chunk as
             // two-byte numbers, low byte first. Stepping over the table, 2 * nCount bytes, and
             // over the first chunk's nFirst bytes gives the start of the second chunk; 40 more
             // lands inside its compressed data, so the header stays intact.
             const size_t nFirst = b[qxtest::kDzFirstSizeOffset] | b[qxtest::kDzFirstSizeOffset + 1] << 8;
             const size_t nCount = b[qxtest::kDzChunkCountOffset] | b[qxtest::kDzChunkCountOffset + 1] << 8;
             b[qxtest::kDzFirstSizeOffset + 2 * nCount + nFirst + 40] ^= 0xFF;
         },
         -1, 599, ""},
        {"gzip magic damaged", [](std::vector<uint8_t>& b) { b[1] = 0x8C; }, 0, -1, "not a gzip file"},
    };
    for (const Case& c : kCases) {
        Dict d(entries, opt, false);
        const std::filesystem::path dz = d.dir.Path() / "dict.dict.dz";
        auto bytes = qxtest::ReadFileBytes(dz);
        c.damage(bytes);
        qxtest::WriteFileBytes(dz, bytes);
        CStarDict dict;
        // Damage is to be reported through Warning() alone. Standard output is captured over the
        // open and all the reads, and must be empty.
        testing::internal::CaptureStdout();
        ASSERT_EQ(dict.Open(d.ifo), 1) << c.szName;
        int nRead = 0, nFailed = 0;
        int nFirstFailed = -1;
        for (int i = 0; i < 600; ++i) {
            // The index is a file of its own and undamaged, so every headword is found even where
            // its record no longer reads.
            ASSERT_EQ(dict.Search("w" + std::to_string(1000 + i), kSearchExact, 0, nullptr), 1) << c.szName;
            std::string out;
            const STARDICT_HIT& hit = dict.GetHits()[0];
            const size_t n = qxtest::StarDictRecordHtml(dict, hit.nDataOffset, hit.nDataSize, out);
            const std::string want = "<p>" + std::to_string(1000 + i) + std::string(30, 'x') + "</p>";
            // An entry counts as read only if its text is exactly right. Anything else must have
            // the length 0: a partly unpacked record may not be passed off as an entry.
            if (n > 0 && out == want) {
                ++nRead;
            } else {
                ++nFailed;
                if (nFirstFailed < 0)
                    nFirstFailed = i;
                EXPECT_EQ(n, 0u) << c.szName << ": entry " << i << " read as " << out;   // never garbage
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.szName;
        if (c.nFirstBad < 0) {
            // One spoiled chunk touches at most 115 records of 36 bytes, with those across its
            // borders, which fits in the bound of 120 and leaves more than 450 readable.
            EXPECT_LE(nFailed, 120) << c.szName;   // a chunk's worth at most
        } else {
            EXPECT_LE(nFirstFailed, c.nFirstBad) << c.szName;
        }
        if (c.nReadAfter >= 0) {
            EXPECT_GT(nRead, 450) << c.szName;
        }
        if (c.nFirstBad > 0) {
            EXPECT_GT(nRead, 100) << c.szName << ": the entries before the damage read";
        }
        // Finding an empty text succeeds in any string, so for a case without a warning text this
        // line proves nothing. The check below fills that in, but only when no entry failed, since
        // a flipped byte may well give a warning.
        EXPECT_NE(dict.Warning().find(c.szWarning), std::string::npos) << c.szName << ": " << dict.Warning();
        if (*c.szWarning == 0 && nFailed == 0) {
            EXPECT_EQ(dict.Warning(), "") << c.szName;
        }
    }
}

// Damaged files: each opens or fails as stated and never reads outside a buffer.
TEST(CStarDict, DamagedFiles)
{
    struct Case
    {
        const char* szName;
        // A plain function pointer is enough, as the damage functions capture nothing and get the
        // folder as their argument. Each case starts from a freshly written dictionary, so their
        // order does not matter.
        void (*pfnDamage)(const std::filesystem::path& folder);
        int nOpen;
        int nFound;   // exact hits for "abe" when open
        bool bRecord; // its record reads
    };
    const Case kCases[] = {
        {"intact", [](const std::filesystem::path&) {}, 1, 1, true},
        {"wordcount 0",
         [](const std::filesystem::path& f) {
             std::ofstream(f / "dict.ifo") << "StarDict's dict ifo file\nwordcount=0\nidxfilesize=70\n";
         },
         0, 0, false},
        {"no idxfilesize",
         [](const std::filesystem::path& f) { std::ofstream(f / "dict.ifo") << "wordcount=7\n"; }, 0, 0, false},
        {"no index", [](const std::filesystem::path& f) { std::filesystem::remove(f / "dict.idx"); }, 0, 0, false},
        {"empty index", [](const std::filesystem::path& f) { std::filesystem::resize_file(f / "dict.idx", 0); }, 0, 0,
         false},
        {"index cut inside the last entry: earlier entries still found",
         [](const std::filesystem::path& f) {
             // Three bytes off the end spoil only the accented word, which is last in the index.
             std::filesystem::resize_file(f / "dict.idx", std::filesystem::file_size(f / "dict.idx") - 3);
         },
         1, 1, true},
        {"index without any NUL",
         [](const std::filesystem::path& f) {
             // Without a NUL no headword ever ends, so the index holds no entry at all and the
             // open fails, as it does for an empty index.
             qxtest::WriteFileBytes(f / "dict.idx", std::vector<uint8_t>(70, 'a'));
         },
         0, 0, false},
        {"idxfilesize larger than the file",
         [](const std::filesystem::path& f) {
             std::ofstream(f / "dict.ifo") << "wordcount=7\nidxfilesize=99999999\nsametypesequence=\n";
         },
         1, 1, true},
        {"wordcount far larger than the index",
         [](const std::filesystem::path& f) {
             // The stated counts are far beyond the few bytes of index there, so the entries must
             // come from what the file really holds.
             std::ofstream(f / "dict.ifo") << "wordcount=4000000000\nidxfilesize=4000000000\n";
         },
         1, 1, true},
        {"record size flipped to 2^31",
         [](const std::filesystem::path& f) {
             auto b = qxtest::ReadFileBytes(f / "dict.idx");
             // "abe" is the fifth entry: ab, Abc, ABD, abd, abe.
             size_t nPos = 0;
             // Each index entry is the word, a NUL, four bytes of offset and four of size, hence
             // the word's length plus 9. The four words before take 11 + 12 + 12 + 12 = 47 bytes;
             // stepping over "abe" with its NUL and the offset gives 55, the first byte of the
             // size. The numbers are stored high byte first, so 0x80 there adds 2^31.
             for (int k = 0; k < 4; ++k)
                 nPos += std::strlen(reinterpret_cast<char*>(b.data() + nPos)) + 9;
             nPos += 4 + 4;
             b[nPos] = 0x80;
             qxtest::WriteFileBytes(f / "dict.idx", b);
         },
         1, 1, false},
        {"data file missing", [](const std::filesystem::path& f) { std::filesystem::remove(f / "dict.dict"); }, 1, 1,
         false},
        {"data file truncated",
         [](const std::filesystem::path& f) { std::filesystem::resize_file(f / "dict.dict", 10); }, 1, 1, false},
        {"synonym file of garbage",
         [](const std::filesystem::path& f) {
             // The first synonym points to entry 0xFFFFFFFF, which does not exist, and the second
             // has one byte where four belong. A bad synonym file must not keep the headwords from
             // being served.
             qxtest::WriteFileBytes(f / "dict.syn", {'a', 'b', 0, 0xFF, 0xFF, 0xFF, 0xFF, 'c', 0, 0});
         },
         1, 1, true},
    };
    for (const Case& c : kCases) {
        Dict d(MixedCaseEntries(), {}, false);
        c.pfnDamage(d.dir.Path());
        CStarDict dict;
        EXPECT_EQ(dict.Open(d.ifo), c.nOpen) << c.szName;
        // A dictionary that did not open has nothing to search, so the return value is all that is
        // checked.
        if (c.nOpen != 1)
            continue;
        EXPECT_EQ(dict.Search("abe", kSearchExact, 0, nullptr), c.nFound) << c.szName;
        EXPECT_EQ(dict.Search("ab", kSearchForward, 0, nullptr) > 0, true) << c.szName;
        dict.Search("abe", kSearchExact, 0, nullptr);
        if (dict.GetHitCount() == 0)
            continue;
        std::string out;
        const STARDICT_HIT hit = dict.GetHits()[0];
        // Headword and record are judged apart: with the data file missing or cut, the word is
        // still found while its record gives length 0.
        EXPECT_EQ(qxtest::StarDictRecordHtml(dict, hit.nDataOffset, hit.nDataSize, out) > 0, c.bRecord) << c.szName;
        // The search goes through every record, including those the damage made unreadable. How
        // many match depends on the case, so only a count that is not negative is asked for.
        EXPECT_EQ(dict.FullTextSearch("e", 0, nullptr, nullptr, nullptr, nullptr) >= 0, true) << c.szName;
    }
}

}  // namespace
