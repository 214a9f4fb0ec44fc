// StarDictRecordTest.cpp -- record fields to HTML: every field type, field
// sequences with and without type bytes, the output capacity, and script
// removed from HTML fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/StarDictHtml.h"
#include "formats/StarDictRecord.h"

namespace {

// The buffer starts full of 'Z', so the check of out[n] passes only if the converter wrote the
// terminating NUL itself. The byte beyond nCap keeps out[n] in range even if the converter
// returned nCap.
std::string Convert(const std::string& record, const std::string& types, size_t nCap = 4096)
{
    std::vector<char> out(nCap + 1, 'Z');
    const size_t n = ConvertStarDictRecord(record.data(), record.size(), types, out.data(), nCap);
    EXPECT_EQ(out[n], '\0');
    return std::string(out.data(), n);
}

// The top byte goes first, so Be32(3) gives 00 00 00 03. The braces make a string of exactly four
// chars, zero bytes included.
std::string Be32(uint32_t n)
{
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

TEST(StarDictRecord, FieldTypes)
{
    using namespace std::string_literals;
    struct Case
    {
        const char* szName;
        std::string record;
        // An empty string means that each field in the record begins with its own type byte.
        // Otherwise the fields are bare and their types are taken from this string in order.
        std::string types;
        std::string expect;
    };
    // The s suffix keeps the NULs inside the records, where a plain literal would end at the first
    // one. In the uppercase case the four size bytes say 3, so "abc" is skipped and the m field
    // behind it still gives <p>z</p>. With the sequence "tm" the NUL ends "ph", and the last field
    // simply runs to the end of the record.
    const Case kCases[] = {
        {"m escapes and breaks lines", "ma\nb & <c> d\0"s, "", "<p>a<br/>b &amp; &lt;c&gt; d</p>"},
        {"t between slashes", "tfo:\0"s, "", "/fo:/"},
        {"empty t writes nothing", "t\0mx\0"s, "", "<p>x</p>"},
        {"x picture in capitals, sound, no trace of the end tag",
         "xa<rref>PIC.JPG</rref>b<rref>cat.wav</rref>\0"s, "",
         "<p>a<img src=\"PIC.JPG\"/>b<a href=\"cat.wav\"/>&#x266A;</a></p>"},
        {"r picture then sound", "rimg:a.png\nsnd:b.ogg\0"s, "",
         "<p><img src=\"a.png\"/><a href=\"b.ogg\"/>&#x266A;</a></p>"},
        {"r other line copied", "rimg:a.png\nhello\nworld\0"s, "", "<p><img src=\"a.png\"/>hello\nworld</p>"},
        {"n word groups",
         "n<wordgroup><word>a</word><word>b</word></wordgroup><wordgroup><type>v</type><word>c</word></wordgroup>\0"s,
         "",
         "<div> <span style=\"color: #00b\">a</span>, <span style=\"color: #00b\">b</span></div>\n"
         "<div><i>v</i> <span style=\"color: #00b\">c</span></div>\n<p/>"},
        {"other lowercase copied", "g<b>x</b>\0"s, "", "<b>x</b>"},
        {"uppercase skipped by its size", "W"s + Be32(3) + "abc" + "mz\0"s, "", "<p>z</p>"},
        {"uppercase size past the end", "W"s + Be32(1000) + "abc", "", ""},
        {"unknown type byte skipped with the byte after it", "\x01xmq\0"s, "", "<p>q</p>"},
        {"sametypesequence tm, last field without NUL", "ph\0meaning"s, "tm", "/ph/<p>meaning</p>"},
        {"sametypesequence m repeated while data remains", "a\0b"s, "m", "<p>a</p><p>b</p>"},
        {"x resource name quoted, script address dropped",
         "x<rref>a\".png</rref><rref>javascript:alert(1)</rref>\0"s, "", "<p><img src=\"a&quot;.png\"/></p>"},
        {"r script address dropped", "rsnd:javascript:x()\nimg:b.png\0"s, "", "<p><img src=\"b.png\"/></p>"},
        {"copied types lose event attributes too", "g<b onclick=x>y</b>\0"s, "", "<b>y</b>"},
        {"phonetic loses script", "t<i onmouseover=1>ph</i><script>x</script>\0"s, "", "/<i>ph</i>/"},
        {"h keeps markup", "h<b>bold</b> <a href=\"x.html\">x</a>\0"s, "", "<b>bold</b> <a href=\"x.html\">x</a>"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Convert(c.record, c.types), c.expect) << c.szName;
}

TEST(StarDictRecord, CapacityDropsWholePieces)
{
    // The 12 bytes are the type byte, ten bytes of text and the literal's own NUL, so the record
    // ends in two NULs. The full text expected below shows that the second adds nothing.
    const std::string record = std::string("m\xC3\xA9t\xC3\xA9 & co", 12) + '\0';
    // "<p>été &amp; co</p>" is 21 bytes; with 12 bytes of room the text stops
    // before a character that does not fit, never inside one.
    const std::string full = Convert(record, "");
    EXPECT_EQ(full, "<p>\xC3\xA9t\xC3\xA9 &amp; co</p>");
    // The capacity includes the NUL: 1 leaves no room for text, and 22 is the first value that can
    // hold all 21 bytes.
    for (size_t nCap = 1; nCap <= full.size() + 1; ++nCap) {
        const std::string cut = Convert(record, "", nCap);
        EXPECT_LT(cut.size(), nCap);
        // Comparing with the start of the full text also catches a later piece written after a
        // dropped one, such as " co" without the &amp; before it.
        EXPECT_EQ(full.compare(0, cut.size(), cut), 0) << "capacity " << nCap;
        if (!cut.empty()) {
            // 0xC3 is the first of the two bytes of é, so a cut ending in it would have split the
            // character.
            EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3) << "capacity " << nCap;
        }
    }
    EXPECT_EQ(ConvertStarDictRecord(record.data(), record.size(), "", nullptr, 10), 0u);
}

TEST(StarDictHtml, ScriptIsRemoved)
{
    struct Case
    {
        const char* szName;
        const char* szIn;
        const char* szExpect;
    };
    // With its references decoded (&#106; is j, &#x09; a tab, &colon; a colon) and the blanks
    // ignored, the disguised link reads javascript:alert(1). The bword link stays because
    // javascript is not its scheme. In the comment case everything up to the later --> goes, the
    // img tag included.
    const Case kCases[] = {
        {"event attribute", "<b onclick=\"alert(1)\">x</b>", "<b>x</b>"},
        {"event attribute in capitals, unquoted", "<img SRC=a.png ONERROR=alert(1)>", "<img SRC=a.png>"},
        {"slash between attributes", "<img/onerror=alert(1) src=a.png>", "<img/ src=a.png>"},
        {"javascript link", "<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"javascript link with blanks and references", "<a href=\" &#106;ava&#x09;script&colon;alert(1)\">x</a>",
         "<a>x</a>"},
        {"javascript in capitals", "<a href='JavaScript:go()' title=\"t\">x</a>", "<a title=\"t\">x</a>"},
        {"other links kept", "<a href=\"bword://javascript\">j</a>", "<a href=\"bword://javascript\">j</a>"},
        {"script element", "a<script type=\"x\">alert('<b>')</script>b", "ab"},
        {"script never closed", "a<script>alert(1)", "a"},
        {"comment dropped", "a<!--><img src=x onerror=alert(1)>-->b", "ab"},
        {"srcdoc dropped", "<iframe srcdoc=\"&lt;script&gt;\"></iframe>", "<iframe></iframe>"},
        {"quoted greater-than", "<a title=\"a>b\" onmouseover=x>t</a>", "<a title=\"a>b\">t</a>"},
        {"tag never closed dropped", "text <b onclick=x", "text "},
        {"lone less-than kept", "1 < 2 <3", "1 < 2 <3"},
        {"end tag and self-closing tag", "<br/><p>x</p >", "<br/><p>x</p>"},
    };
    for (const Case& c : kCases) {
        char out[512];
        CRecordSink sink(out, sizeof out);
        PutSafeHtml(c.szIn, sink);
        EXPECT_EQ(std::string(out, sink.Length()), c.szExpect) << c.szName;
    }
}

}  // namespace
