// EntryAllocTest.cpp -- reading book entries takes no memory beyond the
// engine's own text buffers: once a dictionary is open and has shown one
// page, the text methods of the engine object allocate nothing. Every heap
// allocation of this test program is counted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interface/CDictionary.h"
#include "support/AllocCount.h"
#include "support/BookBuilder.h"
#include "support/Fixtures.h"

namespace {

// Builds a one-subbook EPWING book of four linked entries on disk, opens it directly through the
// engine class, and compares the heap allocation counter before and after each text read. Each
// read runs twice, and only the second is counted, so buffers set up on first use do not matter.
// The whole set runs with highlighting off and then on, since marking the search word is extra
// work on the same text.
class EntryAllocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qxtest::CBookBuilder book(qxtest::CBookBuilder::kEPWING);
        qxtest::CSubbookBuilder& sb = book.AddSubbook("WORDS", "Words");
        // Taken before the text is built, because every entry's link already has to carry the page
        // that the area will get.
        nTextPage = sb.Text().NextFreePage();
        qxtest::CTextBytes t;
        t.Esc(0x02);
        for (const char* szHead : {"CAT", "DOG", "OWL", "EMU"}) {
            t.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00}).Ascii(szHead).Esc(0x61).Esc(0x0A);
            t.Ascii("An animal; see ").Esc(0x42).Ascii("CAT").Esc(0x62).Address(nTextPage, 0);
            t.Esc(0x12).Ascii("bold").Esc(0x13).Esc(0x0A);
        }
        t.Esc(0x03);
        ASSERT_EQ(sb.Text().AddArea(0x00, t.Data()), nTextPage);
        ASSERT_TRUE(book.Write(books.Path() / "B"));
        e.InitializeDictionary();
        e.SetDataPath(data.Path().u16string().c_str());
        e.SetDictionaryPath(books.Path().u16string().c_str());
        ASSERT_EQ(e.SelectGroup(u"g.grp", true), 1);
    }
    void TearDown() override { e.FinalizeDictionary(); }

    qxtest::CTempDir data, books;
    CDictionary e;
    uint32_t nTextPage = 0;
};

TEST_F(EntryAllocTest, TextMethodsAllocateNothing)
{
    int len = 0;
    struct Case
    {
        const char* szName;
        std::function<char16_t*()> read;
    };
    const Case kCases[] = {
        {"text by address", [&] { return e.GetTextByAddr(0, nTextPage, 0, &len); }},
        {"current text", [&] { return e.GetText(&len); }},
        {"next text", [&] {
             // Going back to the first entry on each call makes the warm-up and the counted call
             // walk the same path; otherwise the second call would start further along.
             e.GetTextByAddr(0, nTextPage, 0, &len);
             return e.GetNextText(&len);
         }},
        {"previous text", [&] {
             e.GetTextByAddr(0, nTextPage, 0, &len);
             e.GetNextText(&len);
             e.GetNextText(&len);
             return e.GetPrevText(&len);
         }},
        {"raw text", [&] { return e.GetRawTextByAddr(0, int(nTextPage), 0, &len); }},
    };
    for (int bHighlight : {0, 1}) {
        e.SetHighlight(bHighlight);
        // Every entry body contains this word, so whichever entry a case reads has something to
        // mark.
        e.SearchWord(u"ａｎｉｍａｌ");   // the book writes letters full-width
        for (const Case& c : kCases) {
            ASSERT_NE(c.read(), nullptr) << c.szName;   // the first call may set things up
            const unsigned long n0 = qxtest::AllocCount();
            char16_t* p = c.read();
            // The difference is taken before the checks below, whose own strings may allocate.
            const unsigned long n = qxtest::AllocCount() - n0;
            ASSERT_NE(p, nullptr) << c.szName;
            EXPECT_GT(len, 0) << c.szName;
            EXPECT_EQ(n, 0u) << c.szName << (bHighlight ? ", highlighted" : "");
            // Raw text is tagged text, not HTML, so it has no span to look for.
            if (bHighlight && c.szName != std::string("raw text")) {
                EXPECT_NE(std::u16string(p).find(u"<span class=\"key\">"), std::u16string::npos)
                    << c.szName;
            }
        }
    }
}

}  // namespace
