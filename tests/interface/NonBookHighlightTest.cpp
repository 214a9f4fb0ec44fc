// NonBookHighlightTest.cpp -- the query marked in entry text of the formats
// that are not books: only in text (not in tags, references or addresses),
// folded matches, and the capacity, which ends the marking but never cuts
// the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/NonBookHighlight.h"

namespace {

std::u16string Mark(const std::u16string& text, const char16_t* q, int nCap = 1024)
{
    std::vector<char16_t> buf(size_t(nCap), u'#');
    text.copy(buf.data(), text.size());
    buf[text.size()] = 0;
    const int n = HighlightNonBookText(buf.data(), int(text.size()), nCap, q);
    EXPECT_EQ(buf[size_t(n)], u'\0');
    return std::u16string(buf.data(), size_t(n));
}

TEST(NonBookHighlightTest, Cases)
{
    struct Case
    {
        const char* szName;
        std::u16string text;
        const char16_t* q;
        std::u16string expect;
    };
    const Case kCases[] = {
        {"plain", u"a cat here", u"cat", u"a <span class=\"key\">cat</span> here"},
        {"case folded", u"CAT", u"cat", u"<span class=\"key\">CAT</span>"},
        {"twice", u"cat cat", u"cat", u"<span class=\"key\">cat</span> <span class=\"key\">cat</span>"},
        {"inside a tag", u"<a title=\"cat\">cat</a>", u"cat", u"<a title=\"cat\"><span class=\"key\">cat</span></a>"},
        {"inside a reference", u"&cat;cat", u"cat", u"&cat;<span class=\"key\">cat</span>"},
        {"inside an address", u"http://cat.org/cat cat", u"cat", u"http://cat.org/cat <span class=\"key\">cat</span>"},
        {"inside an https address", u"https://x/cat", u"cat", u"https://x/cat"},
        {"no query", u"cat", u"", u"cat"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Mark(c.text, c.q), c.expect) << c.szName;
    EXPECT_EQ(HighlightNonBookText(nullptr, 3, 10, u"a"), 3);
}

TEST(NonBookHighlightTest, CapacityEndsMarkingButKeepsTheText)
{
    const std::u16string text = u"cat cat cat";
    // Room for one span only: the first is marked, the rest stays as it was.
    const std::u16string one = Mark(text, u"cat", int(text.size()) + 25 + 10);
    EXPECT_EQ(one, u"<span class=\"key\">cat</span> cat cat");
    EXPECT_EQ(Mark(text, u"cat", int(text.size()) + 5), text) << "no room: unchanged";
}

}  // namespace
