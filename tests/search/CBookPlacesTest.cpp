// CBookPlacesTest.cpp -- where a book's headwords lead: repeated and
// unaddressed entries, the order within a headword, and the file: written
// and mapped back, refused with another stamp or cut short, and the seed
// of the fuzz target read as its layout says.
#include "search/CBookPlaces.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/Fixtures.h"

namespace {

ADDRPTR At(uint32_t page, int16_t offs)
{
    ADDRPTR a;
    a.page = page;
    a.offs = offs;
    return a;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CBookPlaces, EntriesUnderEachHeadword)
{
    CBookPlaces places;
    places.Add(u"pear", At(7, 10), At(8, 0));
    places.Add(u"apple", At(5, 30), At(9, 0));
    places.Add(u"apple", At(5, 2), At(9, 4));
    places.Add(u"apple", At(5, 30), At(9, 0));   // the same entry again
    places.Add(u"group", At(0, 0), At(3, 0));    // no text address
    places.Finish();
    EXPECT_EQ(places.Count(), 3u);
    auto apple = places.Find(u"apple");
    ASSERT_EQ(apple.size(), 2u);
    EXPECT_EQ(apple[0].text, At(5, 2));
    EXPECT_EQ(apple[1].text, At(5, 30));
    EXPECT_EQ(apple[1].head, At(9, 0));
    EXPECT_EQ(places.Find(u"pear").size(), 1u);
    EXPECT_TRUE(places.Find(u"group").empty());
    EXPECT_TRUE(places.Find(u"appl").empty());
    EXPECT_TRUE(places.Find(u"").empty());

    qxtest::CTempDir tmp;
    const auto file = tmp.Path() / "HONMON.i1.qxplace";
    ASSERT_EQ(places.Save(file, "10:20"), 1);
    CBookPlaces back;
    EXPECT_EQ(back.Load(file, "10:21"), 0) << "another stamp";
    ASSERT_EQ(back.Load(file, "10:20"), 1);
    EXPECT_EQ(back.Count(), 3u);
    EXPECT_EQ(back.Find(u"apple").size(), 2u);
    EXPECT_EQ(back.Find(u"pear")[0].head, At(8, 0));
    std::string bytes = ReadAll(file);
    CBookPlaces cut;
    EXPECT_EQ(cut.LoadBytes(bytes.substr(0, bytes.size() - 1), "10:20"), 0);
    EXPECT_EQ(cut.LoadBytes(bytes + "x", "10:20"), 0);
    EXPECT_EQ(cut.Count(), 0u);
}

TEST(CBookPlaces, FuzzSeedsReadAsTheirLayoutSays)
{
    const std::filesystem::path dir = qxtest::TestDataPath("search/places");
    CBookPlaces places;
    ASSERT_EQ(places.LoadBytes(ReadAll(dir / "three.qxplace"), "1:2"), 1);
    EXPECT_EQ(places.Count(), 3u);
    auto pie = places.Find(u"pie");
    ASSERT_EQ(pie.size(), 1u);
    EXPECT_EQ(pie[0].text, At(12, 4));
    EXPECT_EQ(pie[0].head, At(22, 8));
    EXPECT_EQ(CBookPlaces().LoadBytes(ReadAll(dir / "cut.qxplace"), "1:2"), 0);
}

}  // namespace
