// EntryTextTest.cpp -- entry pages reduced to terminal text.
#include <gtest/gtest.h>

#include <string>

#include "cli/EntryText.h"

namespace {

// Runs a table of page fragments through HtmlToText and compares whole strings, so a stray blank
// or line end fails a row. The checks are not fatal: one bad row does not hide those after it.
TEST(EntryText, HtmlToText)
{
    struct Case
    {
        const char* szName;
        std::string html;
        std::string expect;
    };
    // Line ends in the markup vanish ("a\nb" gives "ab"), while those from a br tag or from &#10;
    // stay. &#x3042; becomes the UTF-8 bytes E3 81 82, and &#0; becomes EF BF BD, the replacement
    // character. The control character 9B is tried both as an entity and as its UTF-8 bytes C2 9B.
    // Some literals are split, as in "\x07" "c", because a hex escape takes in every hex digit
    // that follows and would swallow the c.
    const Case kCases[] = {
        {"plain text", "abc", "abc"},
        {"line breaks", "a<br/>\nb<BR>c", "a\nb\nc"},
        {"heading on its own line", "<div><b><span class=\"head\">apple</span></b>a fruit</div>",
         "## apple\na fruit"},
        {"inner spans do not end the heading",
         "<span class=\"head\">x<span class=\"key\">y</span>z</span>rest", "## xyz\nrest"},
        {"entities", "&lt;a&gt; &amp; &quot;q&quot; &#65;&#x3042;", "<a> & \"q\" A\xE3\x81\x82"},
        {"unknown entity kept", "a &foo; b & c", "a &foo; b & c"},
        {"bad numeric entity", "&#xZZ; &#0;", "&#xZZ; \xEF\xBF\xBD"},
        {"script and style dropped", "<style>p{}</style>a<script>x<y</script>b", "ab"},
        {"picture with and without alt", "<img src=\"g.png\" alt=\"[g]\">x<img src='h.png'/>",
         "[g]x[picture]"},
        {"gaiji glyphs, narrow and wide",
         "a<img height=\"16\" width=\"8\" src=\"file:///d/files/000/hA121.bmp\"/>b"
         "<img height=\"16\" width=\"16\" src=\"file:///d/files/012/zB0FF.bmp\"/>c",
         "a[?]b[?]c"},
        {"gaiji of a templates folder", "<img height=\"16\" src=\"file:///b/Templates/A121.png\"/>", "[?]"},
        {"book picture named like a glyph is a picture", "<img src=\"file:///d/files/hA121.bmp\"/>",
         "[picture]"},
        {"glyph name in lower case is a picture", "<img src=\"file:///d/files/000/ha121.bmp\"/>", "[picture]"},
        {"picture of a book address", "<p><img src=\"file:///d/files/000000020010.jpg\"/></p>", "[picture]"},
        {"sound and movie icons",
         "<a href=\"javascript:void(0)\">w<img src=\"file:///d/files/sound.png\" /></a> "
         "<a>m<img src=\"file:///d/files/movie.png\" /></a>",
         "w[sound] m[movie]"},
        {"rule", "a<hr/>b", "a\n----\nb"},
        {"table cells", "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>", "1\t2\n3"},
        {"blank lines kept to one", "a<br/><br/><br/><br/>b", "a\n\nb"},
        {"markup line ends are layout", "a\nb", "ab"},
        {"tag cut off", "ab<span", "ab"},
        // Text of a book must not reach the terminal as control sequences.
        {"control characters of entities dropped", "a&#27;[2Jb&#x9B;1mc&#7;d&#127;e", "a[2Jb1mcde"},
        {"raw control characters dropped", "a\x1b[2Jb\x07" "c\xC2\x9B" "d\x7F" "e", "a[2Jbcde"},
        {"tabs and line ends of entities kept", "a&#9;b&#10;c", "a\tb\nc"},
        {"raw Japanese text kept", "\xE3\x81\x82\xE6\x9D\xB1", "\xE3\x81\x82\xE6\x9D\xB1"},
        {"empty", "", ""},
    };
    // The row's name is added to the failure message, since the line number is the same for every
    // row.
    for (const Case& c : kCases)
        EXPECT_EQ(HtmlToText(c.html), c.expect) << c.szName;
    // With false as second argument the heading loses its "## " mark but keeps its text.
    EXPECT_EQ(HtmlToText("<b><span class=\"head\">Tokyo</span></b>", false), "Tokyo")
        << "headings unmarked";
}

}  // namespace
