// StarDictRecordTest.cpp -- record fields to HTML, as the format's pieces
// written by the page builder: every field type, field sequences with and
// without type bytes, the cut to a room of UTF-8 bytes, and script removed
// from HTML fields. The expected HTML is what the record conversion wrote
// before its markup moved to the page builder, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/StarDictHtml.h"
#include "formats/StarDictRecord.h"
#include "html/CEntryHtml.h"
#include "text/PathText.h"

namespace {

using namespace std::string_literals;

// The record's HTML in UTF-8, cut to nCap - 1 bytes (a buffer of nCap with
// its terminating 0, as the room the reader leaves a record).
std::string Convert(const std::string& record, const std::string& types, size_t nCap = 4096)
{
    // Conversion yields pieces, not finished HTML; markup and the cut are added by the page
    // builder in the next steps.
    CRecordPieces pieces;
    ConvertStarDictRecord(record.data(), record.size(), types, pieces);
    // The page's own limit is far above the size of these records, so that any cut seen comes from
    // nCap.
    CEntryHtml page(1 << 20);
    // nCap must be at least 1, because 0 - 1 would wrap around to a huge room.
    EXPECT_EQ(page.PutUtf8Cut(pieces.Pieces(), 0, nCap - 1), 1);
    const std::string html = Utf16ToUtf8(page.Text());
    EXPECT_LT(html.size(), nCap);
    return html;
}

// The pieces' HTML as the page builder writes them one by one, uncut.
std::string PiecesHtml(const std::string& record, const std::string& types)
{
    CRecordPieces pieces;
    ConvertStarDictRecord(record.data(), record.size(), types, pieces);
    std::u16string html;
    // Pieces are joined in stored order without a CEntryHtml, so no room limit applies. FieldTypes
    // compares this result with Convert to show that both ways write the same bytes.
    for (const ENTRY_PIECE& piece : pieces.Pieces())
        AppendPieceHtml(html, piece);
    return Utf16ToUtf8(html);
}

std::string SafeHtml(std::string_view html)
{
    // Reads the text stored in the pieces directly, so the expected strings show the filter's
    // output without any markup the page builder would add.
    CRecordPieces pieces;
    PutSafeHtml(html, pieces);
    return Utf16ToUtf8(pieces.Text());
}

std::string Be32(uint32_t n)
{
    // Most significant byte first, the form of the sizes after uppercase type bytes: 1000 becomes
    // 00 00 03 E8. The braces build a string of exactly four bytes, zeros included.
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

TEST(StarDictRecord, FieldTypes)
{
    struct Case
    {
        const char* szName;
        // A std::string made with the s suffix, since records hold NUL bytes at which a plain C
        // string would end.
        std::string record;
        // When empty, the record carries a type byte before each field; otherwise these letters
        // give the types and the record holds the field data alone.
        std::string types;
        std::string expect;
    };
    // Lowercase fields end at a NUL or at the end of the record, uppercase ones carry a four-byte
    // size. For W with size 3, the bytes abc are passed over and the m field after them gives the
    // paragraph z. A size of 1000 with three bytes left writes nothing. With the types tm, "ph"
    // ends at its NUL and "meaning" runs to the end of the record; with m alone, the type is used
    // again while data remains.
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
        {"n gloss, escaped text kept, text after the groups",
         "n<wordgroup><type>v</type><word>c</word><gloss>g &amp; h</gloss></wordgroup>tail\0"s, "",
         "<div><i>v</i> <span style=\"color: #00b\">c</span><div>g &amp; h</div>\n</div>\ntail<p/>"},
        {"n word outside a group, script and a word tag with attributes",
         "n<word>a</word><wordgroup><word>b</word><script>x</script><word onclick=y>c</word></wordgroup>\0"s, "",
         " <span style=\"color: #00b\">a</span><div> <span style=\"color: #00b\">b</span><word>c</span></div>\n<p/>"},
        {"y copied", "y<b>ni3</b> hao3\0"s, "", "<b>ni3</b> hao3"},
        {"k copied", "kfoo <i>bar</i>\0"s, "", "foo <i>bar</i>"},
        {"w copied", "w''x'' [[y]]\0"s, "", "''x'' [[y]]"},
        {"unknown lowercase copied", "l<u>l</u>\0"s, "", "<u>l</u>"},
        {"P and W skipped by their sizes", "P"s + Be32(2) + "\x89P" + "W" + Be32(1) + "z" + "mz\0"s, "",
         "<p>z</p>"},
        {"empty r writes nothing", "r\0mz\0"s, "", "<p>z</p>"},
        {"r lines ended by CR LF keep the CR in the name", "rimg:a.png\r\nsnd:b.ogg\0"s, "",
         "<p><img src=\"a.png\r\"/><a href=\"b.ogg\"/>&#x266A;</a></p>"},
        {"m keeps quotes and CR", "m\"q\" 'a'\r\nb\0"s, "", "<p>\"q\" 'a'\r<br/>b</p>"},
        {"m UTF-8 of every length", "m\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\0"s, "",
         "<p>\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80</p>"},
        {"x pictures by their endings, the rest sounds",
         "x<rref>a.bmp</rref><rref>B.JPEG</rref><rref>c.mp3</rref>\0"s, "",
         "<p><img src=\"a.bmp\"/><img src=\"B.JPEG\"/><a href=\"c.mp3\"/>&#x266A;</a></p>"},
        {"x resource name ends at a tag", "x<b>k</b><rref>p<i>.png</rref>\0"s, "",
         "<p><b>k</b><a href=\"p\"/>&#x266A;</a><i>.png</p>"},
        {"h comment and script dropped, events removed",
         "h<!-- c --><p onclick=\"x\">a</p><script>s</script>b\0"s, "", "<p>a</p>b"},
        {"t of UTF-8", "t\xC3\xA6\0"s, "", "/\xC3\xA6/"},
        {"sametypesequence of six types", "ph\0plain\0<rref>s.wav</rref>\0<word>w</word>\0img:i.png\0<b>h</b>"s,
         "tmxnrh",
         "/ph/<p>plain</p><p><a href=\"s.wav\"/>&#x266A;</a></p> <span style=\"color: #00b\">w</span><p/>"
         "<p><img src=\"i.png\"/></p><b>h</b>"},
    };
    for (const Case& c : kCases) {
        // The default capacity is larger than any expected string here, so this pass through the
        // page builder must not shorten anything.
        EXPECT_EQ(Convert(c.record, c.types), c.expect) << c.szName;
        EXPECT_EQ(PiecesHtml(c.record, c.types), c.expect) << c.szName << " (uncut)";
    }
}

// A record cut to the room left: markup (a paragraph, a break, a reference,
// a picture's or a sound's markup, a word's span, a tag of the record's
// HTML) whole, text between characters, nothing after the first part that
// does not fit.
TEST(StarDictRecord, CutToTheRoomInParts)
{
    struct Case
    {
        const char* szName;
        std::string record;
        const char* szTypes;
        // Counts a terminating 0 as well, so 8 leaves room for 7 bytes of HTML.
        size_t nCap;
        std::string expect;
    };
    // Ten bytes: both accented letters take two, and the ampersand grows to five when written as a
    // reference.
    const std::string plain = "\xC3\xA9t\xC3\xA9 & co";
    // With capacity 8 the room is 7: the paragraph tag, the first accented letter and t take 3 + 2
    // + 1 = 6, and the next letter needs 2, so the text stops at 6. With 14 the room is 13: 9
    // bytes come before the ampersand and its reference needs 5, so it is left out. A picture's
    // opening markup takes 10 bytes after the 4 of the paragraph and a, so capacity 14 drops it
    // and 15 keeps it. The word's span opens with 27 bytes after 13, which fits 44 but not 39.
    const Case kCases[] = {
        {"m inside a character", plain, "m", 8, "<p>\xC3\xA9t"},
        {"m inside a reference", plain, "m", 12, "<p>\xC3\xA9t\xC3\xA9 "},
        {"m reference whole", plain, "m", 14, "<p>\xC3\xA9t\xC3\xA9 "},
        {"m inside a break", "a\nb", "m", 5, "<p>a"},
        {"m break whole, text after it", "a\nb", "m", 8, "<p>a"},
        {"x inside the picture's markup", "xa<rref>p.png</rref>", "", 14, "<p>a"},
        {"x picture's name cut", "xa<rref>p.png</rref>", "", 15, "<p>a<img src=\""},
        {"x inside the name's reference", "xa<rref>p\"x.png</rref>", "", 17, "<p>a<img src=\"p"},
        {"x the name's reference whole", "xa<rref>p\"x.png</rref>", "", 22, "<p>a<img src=\"p&quot;"},
        {"x sound's name cut", "xa<rref>s.wav</rref>", "", 15, "<p>a<a href=\"s"},
        {"x sound's end markup whole or not at all", "xa<rref>s.wav</rref>", "", 25, "<p>a<a href=\"s.wav"},
        {"n inside a word's span", "n<wordgroup><type>v</type><word>c</word></wordgroup>", "", 40, "<div><i>v</i>"},
        {"n word's span whole", "n<wordgroup><type>v</type><word>c</word></wordgroup>", "", 45,
         "<div><i>v</i> <span style=\"color: #00b\">c"},
        {"h inside a tag", "h<b class=\"x\">t</b>", "", 10, ""},
        {"h tag whole", "h<b class=\"x\">t</b>", "", 20, "<b class=\"x\">t</b>"},
        {"t the slash is a part", "tph\0"s, "", 3, "/p"},
        {"t end slash does not fit", "tph\0"s, "", 4, "/ph"},
        {"t whole character", "t\xE4\xB8\xAD\0"s, "", 6, "/\xE4\xB8\xAD/"},
        {"r inside the paragraph", "rimg:a.png\nrest", "", 3, ""},
        {"r picture whole, the rest cut", "rimg:a.png\nrest", "", 22, "<p><img src=\"a.png\"/>"},
    };
    // Convert itself also checks that the result is shorter than the capacity, so a wrong cut can
    // fail there as well as here.
    for (const Case& c : kCases)
        EXPECT_EQ(Convert(c.record, c.szTypes, c.nCap), c.expect) << c.szName;
}

TEST(StarDictRecord, CapacityDropsWholePieces)
{
    // The type byte and text are 11 bytes; the count of 12 takes in the literal's own NUL and the
    // appended one follows it. The extra NUL adds nothing to the output, as the full text below
    // shows.
    const std::string record = std::string("m\xC3\xA9t\xC3\xA9 & co", 12) + '\0';
    // "<p>été &amp; co</p>" is 21 bytes; with 12 bytes of room the text stops
    // before a character that does not fit, never inside one.
    const std::string full = Convert(record, "");
    EXPECT_EQ(full, "<p>\xC3\xA9t\xC3\xA9 &amp; co</p>");
    // Starts at 1 because Convert subtracts one from the capacity, and ends at 22, the first
    // capacity that holds all 21 bytes.
    for (size_t nCap = 1; nCap <= full.size() + 1; ++nCap) {
        const std::string cut = Convert(record, "", nCap);
        EXPECT_LT(cut.size(), nCap);
        // A shorter result must be a prefix of the full one, so a cut may drop the end but not
        // change or reorder what comes before.
        EXPECT_EQ(full.compare(0, cut.size(), cut), 0) << "capacity " << nCap;
        // back() needs a non-empty string, and the smallest capacities leave no room even for the
        // paragraph tag.
        if (!cut.empty()) {
            // 0xC3 is the first of the two bytes of the accented letter, so ending on it would
            // mean a cut inside the character.
            EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3) << "capacity " << nCap;
        }
    }
    CRecordPieces none;
    // Null data gives no pieces even though the size passed is 10.
    ConvertStarDictRecord(nullptr, 10, "", none);
    EXPECT_EQ(none.Count(), 0u);
}

TEST(StarDictHtml, ScriptIsRemoved)
{
    struct Case
    {
        const char* szName;
        const char* szIn;
        const char* szExpect;
    };
    // In the case with blanks and references, 106 is j, 0x09 is a tab and the named reference is a
    // colon; with the blank and tab ignored the address reads javascript: and the attribute is
    // dropped. An unclosed tag is removed from its less-than sign on, unlike in MDictStripScripts,
    // which leaves the tag's name. A less-than sign before a blank or a digit starts no tag and
    // stays. An unclosed script element takes the rest of the text with it.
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
    for (const Case& c : kCases)
        EXPECT_EQ(SafeHtml(c.szIn), c.szExpect) << c.szName;
}

}  // namespace
