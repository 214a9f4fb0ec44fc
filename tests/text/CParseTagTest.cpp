// CParseTagTest.cpp -- the markup tokenizer on hand-made markup, damaged
// markup (cut off, unterminated, too many attributes) and the header
// elements of real MDict files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "text/CParseTag.h"
#include "text/JCode.h"

namespace {

// One element as text: kind letter (S start, E end, X empty, T text), the
// name or text, the attributes, and the byte count Next returned, e.g.
// S:a{x=1,y=}@9.
std::string Render(const std::string& text, const TAG_INFO& t, int nBytes)
{
    // The element's nKind indexes this array directly, so the letters have to stay in the numeric
    // order of the kinds, and a kind outside 0 to 3 would read past the end.
    static const char kKind[] = {'S', 'E', 'X', 'T'};
    std::string r;
    r += kKind[t.nKind];
    r += ':';
    // The positions in TAG_INFO are offsets from the start of the whole text, not from the
    // element. In "<a>  <b>" the name b is at offset 6, although its element is three bytes long.
    r += text.substr(size_t(t.nStart), size_t(t.nLength));
    if (t.attr[0].nNameLen != 0) {
        r += '{';
        // An attribute with a name length of 0 ends the list. The index is tested first, so a
        // completely filled array is not read beyond its last slot.
        for (int i = 0; i < kTagMaxAttrs && t.attr[i].nNameLen != 0; ++i) {
            if (i)
                r += ',';
            r += text.substr(size_t(t.attr[i].nName), size_t(t.attr[i].nNameLen));
            r += '=';
            r += text.substr(size_t(t.attr[i].nValue), size_t(t.attr[i].nValueLen));
        }
        r += '}';
    }
    // The count covers the element alone, not blanks dropped before it. For "<a> \n<b>" the two
    // results are 3 and 3, although the text has 8 bytes, so the counts can't be summed to find a
    // position.
    r += '@' + std::to_string(nBytes);
    return r;
}

// Every element of text, tokenized from an exact-size copy.
std::vector<std::string> Elements(const std::string& text, int bSkip = 1)
{
    // The vector holds no terminating 0, so the parser has to stop by the length it was given.
    std::vector<char> buf(text.begin(), text.end());
    CParseTag parser;
    parser.SetSkipSpace(bSkip);
    parser.SetText(buf.data(), int32_t(buf.size()));
    std::vector<std::string> out;
    TAG_INFO info;
    // Next returns -1 at the end of the text. The limit of 1000 elements turns a parser that no
    // longer advances into a failed comparison instead of an endless loop.
    for (int n; (n = parser.Next(&info)) != -1 && out.size() < 1000; )
        out.push_back(Render(text, info, n));
    return out;
}

}  // namespace

TEST(CParseTag, Cases)
{
    struct Case { const char* szName; std::string text; int bSkip; std::vector<std::string> expect; };
    // Expected strings follow the parser's own rules, not those of XML. In <a v='x y'> the single
    // quote has no meaning, so the bare value 'x ends at the blank and y' becomes a second
    // attribute with an empty value. In <a b="1> the open quote takes all that is left, which
    // gives the value 1> and a count of 8, the whole text.
    const Case kCases[] = {
        {"empty text", "", 1, {}},
        {"blanks ending in a space", "\n\t  ", 1, {"T: @1"}},
        {"blanks ending in a line feed", "  \n", 1, {}},
        {"blanks kept when not skipping", " \n", 0, {"T: \n@2"}},
        {"text runs to the next tag", "ab c<b>", 1, {"T:ab c@4", "S:b@3"}},
        {"text at the end", "<b>xy", 1, {"S:b@3", "T:xy@2"}},
        {"one space kept between tags", "<a>  <b>", 1, {"S:a@3", "T: @1", "S:b@3"}},
        {"line feed between tags dropped", "<a> \n<b>", 1, {"S:a@3", "S:b@3"}},
        {"blanks before a tag belong to the text", "x  <b>", 1, {"T:x  @3", "S:b@3"}},
        {"start tag with attributes", "<p a=\"1\" b=\"2\">", 1, {"S:p{a=1,b=2}@15"}},
        {"empty-element tag", "<p a=\"1\"/>", 1, {"X:p{a=1}@10"}},
        {"empty-element tag after a space", "<br />", 1, {"X:br@6"}},
        {"end tag", "</p>", 1, {"E:p@4"}},
        {"quoted value keeps blanks, commas, slashes, brackets", "<a v=\"x y,z/>\">", 1, {"S:a{v=x y,z/>}@15"}},
        {"bare value ends at a blank", "<a v=x y>", 1, {"S:a{v=x,y=}@9"}},
        {"bare value ends at a comma", "<a v=x,w=2>", 1, {"S:a{v=x,w=2}@11"}},
        {"bare value ends at a slash", "<a v=x/>", 1, {"X:a{v=x}@8"}},
        {"bare value ends at the bracket", "<a v=x>", 1, {"S:a{v=x}@7"}},
        {"comma-separated quoted values", "<a x=\"1\",y=\"2\">", 1, {"S:a{x=1,y=2}@15"}},
        {"last attribute without a value", "<a c=\"1\" b >", 1, {"S:a{c=1,b=}@12"}},
        {"a name without = takes the next word as its value", "<a b c>", 1, {"S:a{b=c}@7"}},
        {"attribute name at the bracket", "<a b>", 1, {"S:a{b=}@5"}},
        {"single quotes are part of the value", "<a v='x y'>", 1, {"S:a{v='x,y'=}@11"}},
        {"tag without a closing bracket", "<a b=\"1\"", 1, {"S:a{b=1}@8"}},
        {"unterminated quote", "<a b=\"1>", 1, {"S:a{b=1>}@8"}},
        {"cut after the opening bracket", "<", 1, {"S:@1"}},
        {"cut after the slash", "</", 1, {"E:@2"}},
        {"cut inside a name", "<a b", 1, {"S:a{b=}@4"}},
        {"cut after an equals sign", "<a b=", 1, {"S:a{b=}@5"}},
        {"slash in an end tag", "</a/>", 1, {"X:a@5"}},
        {"tab ends the name", "<a\tb=\"1\">", 1, {"S:a{b=1}@9"}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Elements(c.text, c.bSkip), c.expect) << c.szName;
}

TEST(CParseTag, AttributeLimit)
{
    // The tag carries a0 to a129. The checks look at slot 127 and then at the element that
    // follows, so an overlong tag may neither stop the parser nor leak its surplus attributes into
    // the next element.
    std::string text = "<t";
    for (int i = 0; i < 130; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += "><u>";
    std::vector<char> buf(text.begin(), text.end());
    CParseTag parser;
    parser.SetText(buf.data(), int32_t(buf.size()));
    TAG_INFO info;
    // The 3 bytes taken off are those of "<u>": a single call has to consume the whole long tag,
    // including the attributes it doesn't store.
    ASSERT_EQ(parser.Next(&info), int(text.size()) - 3);
    EXPECT_EQ(info.nKind, kTagStart);
    EXPECT_EQ(text.substr(size_t(info.attr[127].nName), size_t(info.attr[127].nNameLen)), "a127");
    EXPECT_EQ(text.substr(size_t(info.attr[127].nValue), size_t(info.attr[127].nValueLen)), "127");
    ASSERT_EQ(parser.Next(&info), 3) << "the rest of the tag is skipped";
    EXPECT_EQ(text.substr(size_t(info.nStart), size_t(info.nLength)), "u");
    EXPECT_EQ(parser.Next(&info), -1);
}

TEST(CParseTag, UnusedAttributesAreZero)
{
    const char kText[] = "<a x=\"1\">";
    CParseTag parser;
    parser.SetText(kText, int32_t(std::strlen(kText)));
    TAG_INFO info;
    // Filling the structure with a nonzero pattern exposes each field that Next leaves unwritten.
    // With a zeroed structure the loop below would pass even if Next never cleared the unused
    // slots.
    std::memset(&info, 0x55, sizeof(info));
    ASSERT_EQ(parser.Next(&info), 9);
    // Slot 0 holds x=1, so the check starts at 1. Callers such as Render depend on these zeros to
    // find the end of the attribute list.
    for (int i = 1; i < kTagMaxAttrs; ++i) {
        const TAG_ATTR& a = info.attr[i];
        EXPECT_TRUE(a.nName == 0 && a.nNameLen == 0 && a.nValue == 0 && a.nValueLen == 0) << "attribute " << i;
    }
    EXPECT_EQ(parser.Next(&info), -1);
    EXPECT_EQ(info.nKind, 0);
    // The same parser object is given new text here. A null pointer with a positive length and a
    // valid pointer with a negative length both have to end at once.
    parser.SetText(nullptr, 5);
    EXPECT_EQ(parser.Next(&info), -1) << "no text";
    parser.SetText(kText, -1);
    EXPECT_EQ(parser.Next(&info), -1) << "negative length";
}

// The header of an MDict file: a 32-bit big-endian byte count, then
// UTF-16LE markup holding one element with the dictionary's attributes.
TEST(CParseTag, RealMDictHeaders)
{
    struct Case { const char* szFile; const char* szRoot; const char* szVersion; const char* szEncrypted; };
    const Case kCases[] = {
        {"mdict/en-de-v12-zlib.mdx", "Dictionary", "1.2", "0"},
        {"mdict/en-de-v20-zlib.mdx", "Dictionary", "2.0", "0"},
        {"mdict/en-de-v20-zlib-scrambled.mdx", "Dictionary", "2.0", "2"},
        {"mdict/en-de-v20-none-utf16.mdx", "Dictionary", "2.0", "0"},
        {"mdict/en-de-v20-zlib.mdd", "Library_Data", "2.0", "0"},
    };
    for (const Case& c : kCases) {
        // A missing fixture is reported and passed over, so a green run proves something only for
        // the files that were present.
        if (!std::filesystem::exists(qxtest::FixturePath(c.szFile))) {
            std::printf("fixture not available: %s\n", c.szFile);
            continue;
        }
        std::vector<uint8_t> b = qxtest::ReadFileBytes(qxtest::FixturePath(c.szFile));
        // This comes before the next length check because b.size() - 4 would wrap around to a huge
        // number for a shorter file.
        ASSERT_GE(b.size(), 4u) << c.szFile;
        // The bytes 00 00 02 10, for example, give 528 bytes of markup, which is 264 UTF-16 units.
        size_t nHeader = (size_t(b[0]) << 24) | (size_t(b[1]) << 16) | (size_t(b[2]) << 8) | b[3];
        ASSERT_LE(nHeader, b.size() - 4) << c.szFile;
        std::u16string u(nHeader / 2, u'\0');
        // The units are put together low byte first, starting after the 4-byte count, so 3C 00
        // becomes U+003C on a machine of either byte order.
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = char16_t(b[4 + 2 * i] | (b[5 + 2 * i] << 8));
        // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
        // units, so this size is enough before the string is cut to the length returned.
        std::string utf8(u.size() * 3, '\0');
        utf8.resize(size_t(Utf16ToUtf8(u.data(), int(u.size()), utf8.data())));

        CParseTag parser;
        parser.SetText(utf8.data(), int32_t(utf8.size()));
        TAG_INFO info;
        ASSERT_GT(parser.Next(&info), 0) << c.szFile;
        EXPECT_TRUE(info.nKind == kTagEmpty || info.nKind == kTagStart) << c.szFile;
        EXPECT_EQ(utf8.substr(size_t(info.nStart), size_t(info.nLength)), c.szRoot) << c.szFile;
        // Finds an attribute by its exact name and passes over unused slots. A missing attribute
        // gives "(none)", which differs from an empty value and shows up plainly in a failure
        // message.
        auto value = [&](const char* szName) {
            for (const TAG_ATTR& a : info.attr)
                if (a.nNameLen != 0 && utf8.compare(size_t(a.nName), size_t(a.nNameLen), szName) == 0)
                    return utf8.substr(size_t(a.nValue), size_t(a.nValueLen));
            return std::string("(none)");
        };
        EXPECT_EQ(value("GeneratedByEngineVersion"), c.szVersion) << c.szFile;
        EXPECT_EQ(value("Encrypted"), c.szEncrypted) << c.szFile;
        EXPECT_EQ(value("Title"), "Sample: English-Deutsch (FreeDict/WikDict data, CC BY-SA 3.0)") << c.szFile;
        EXPECT_NE(value("Description").find("&lt;b&gt;"), std::string::npos) << "entities are left alone";
    }
}
