// DslText.cpp -- DSL card markup to tagged entry text.
//
// Written for each piece of the card body:
//   line end (CR, LF or CR LF)   "<br/>" CR LF; the blanks and TABs that
//                                 indent the next line are dropped, and no
//                                 "<br/>" is written before a line that opens
//                                 an indentation block ("[m…]")
//   "\" x                        x as text
//   "{{" … "}}"                  nothing (comment)
//   "@"                          nothing
//   "~"                          the headword, when the caller gives it
//   TAB                          a blank
//   "<", ">", "&"                "&lt;", "&gt;", "&amp;"
//   "<<" word ">>"               a reference, as "[ref]"
//   [b] [i] [u] [sub] [sup]      <B> <I> <U> <SUB> <SUP> and their ends
//   [c colour]                   <font color="colour"> (a colour name or
//                                 #hex; [c] alone is green; anything else
//                                 gives <font>); [/c] </font>
//   [p] … [/p]                   <I><font color="green"> … </font></I>
//   [ex], [com]                  <font color="gray">; their ends </font>
//   [s]name[/s]                  an image (.bmp .jpg .jpeg .png .tiff .tif)
//                                 <IMG SRC="name"/>, else a sound link
//                                 <A HREF="name">&#x266A;</a>
//   [ref …]word[/ref]            <A HREF="#target">word</a>; target is the
//                                 tag's target="…" or the word
//   [url …]text[/url]            <A HREF="address">text</a> for http, https,
//                                 ftp and mailto addresses (no scheme: http)
//   [mN]                         closes an open block, <div class="iN+1">;
//                                 [m] is [m1]
//   [/m]                         </div> CR LF when a block is open; a line
//                                 end right after it is skipped
//   [br]                         "<br/>" CR LF
//   [']x[/']                     x and a combining acute accent (stress)
//   [trn] [!trs] [*] [lang …] [t] and any other tag: nothing (the text
//                                 between them stays)
// Tags are compared ignoring case. Names and words taken by [s], [ref] and
// [url] hold at most 255 units. Attribute values are escaped, quotes
// included. Trailing line ends and blanks of the card are not shown.
#include "formats/DslText.h"
#include "formats/DslTextValues.h"

#include <algorithm>

#include "text/AsciiCase.h"
#include "text/HtmlEscape.h"

namespace {

constexpr size_t kMargin = 16;

class CTaggedOut
{
public:
    explicit CTaggedOut(size_t nLimit) : m_nLimit(nLimit) {}
    virtual ~CTaggedOut() = default;

    void Put(std::u16string_view s)
    {
        if (m_bFull)
            return;
        if (s.size() > m_nLimit - m_text.size()) {
            m_bFull = true;
            return;
        }
        m_text.append(s);
    }
    // One character of text, escaped.
    void PutChar(char16_t c)
    {
        if (c == u'\t')
            Put(u" ");
        else if (HtmlReference(c))
            Put(HtmlEscaped(std::u16string_view(&c, 1)));
        else
            Put(std::u16string_view(&c, 1));
    }
    bool Full() const { return m_bFull; }
    std::u16string& Text() { return m_text; }

private:
    std::u16string m_text;
    size_t m_nLimit;
    bool m_bFull = false;
};

class CConverter
{
public:
    CConverter(std::u16string_view card, size_t nLimit, std::u16string_view headword)
        : m_s(card), m_headword(headword), m_out(nLimit)
    {
    }
    virtual ~CConverter() = default;

    std::u16string& Run();

private:
    // Index of the first unit after the end tag `end` (e.g. u"[/s]") from
    // i on, with *pEnd at its start; npos when missing.
    size_t FindEnd(size_t i, std::u16string_view end, size_t* pEnd) const
    {
        const std::u16string low = DslLower(m_s.substr(i));
        const size_t p = low.find(end);
        if (p == std::u16string::npos)
            return std::u16string_view::npos;
        *pEnd = i + p;
        return i + p + end.size();
    }
    void SkipIndent()
    {
        while (m_i < m_s.size() && (m_s[m_i] == u' ' || m_s[m_i] == u'\t'))
            ++m_i;
    }
    bool BlockFollows() const
    {
        size_t j = m_i;
        while (j < m_s.size() && (m_s[j] == u' ' || m_s[j] == u'\t'))
            ++j;
        return j + 2 < m_s.size() && m_s[j] == u'[' && ToLowerAscii(m_s[j + 1]) == u'm' &&
               (m_s[j + 2] == u']' || (m_s[j + 2] >= u'0' && m_s[j + 2] <= u'9'));
    }
    // Skips one CR, LF or CR LF; true when there was one.
    bool SkipLineEnd()
    {
        const size_t nStart = m_i;
        if (m_i < m_s.size() && m_s[m_i] == u'\r')
            ++m_i;
        if (m_i < m_s.size() && m_s[m_i] == u'\n')
            ++m_i;
        return m_i != nStart;
    }
    void Tag(size_t nClose);
    void Link(std::u16string_view href, std::u16string_view text)
    {
        m_out.Put(u"<A HREF=\"" + DslAttr(href) + u"\">");
        for (char16_t c : text)
            m_out.PutChar(c);
        m_out.Put(u"</a>");
    }

    std::u16string_view m_s;
    std::u16string_view m_headword;
    CTaggedOut m_out;
    size_t m_i = 0;
    bool m_bBlock = false;
};

std::u16string& CConverter::Run()
{
    while (!m_s.empty() && (m_s.back() == u'\r' || m_s.back() == u'\n' || m_s.back() == u' ' ||
                            m_s.back() == u'\t'))
        m_s.remove_suffix(1);
    SkipIndent();
    while (m_i < m_s.size() && !m_out.Full()) {
        const char16_t c = m_s[m_i];
        if (c == u'\r' || c == u'\n') {
            SkipLineEnd();
            m_out.Put(BlockFollows() ? u"\r\n" : u"<br/>\r\n");
            SkipIndent();
        } else if (c == u'\\' && m_i + 1 < m_s.size()) {
            m_out.PutChar(m_s[m_i + 1]);
            m_i += 2;
        } else if (c == u'{' && m_i + 1 < m_s.size() && m_s[m_i + 1] == u'{') {
            const size_t e = m_s.find(u"}}", m_i + 2);
            m_i = e == std::u16string_view::npos ? m_s.size() : e + 2;
        } else if (c == u'@') {
            ++m_i;
        } else if (c == u'~' && !m_headword.empty()) {
            for (char16_t h : m_headword)
                m_out.PutChar(h);
            ++m_i;
        } else if (c == u'<' && m_i + 1 < m_s.size() && m_s[m_i + 1] == u'<' &&
                   m_s.find(u">>", m_i + 2) != std::u16string_view::npos &&
                   m_s.find(u">>", m_i + 2) - m_i - 2 <= kDslMaxName) {
            const size_t e = m_s.find(u">>", m_i + 2);
            const std::u16string word = DslPlainWord(m_s.substr(m_i + 2, e - m_i - 2));
            Link(u"#" + word, word);
            m_i = e + 2;
        } else if (c == u'[') {
            const size_t e = m_s.find(u']', m_i + 1);
            if (e == std::u16string_view::npos) {
                m_out.PutChar(c);
                ++m_i;
            } else {
                Tag(e);
            }
        } else {
            m_out.PutChar(c);
            ++m_i;
        }
    }
    if (m_bBlock)
        m_out.Put(u"</div>\r\n");
    return m_out.Text();
}

void CConverter::Tag(size_t nClose)
{
    const std::u16string_view raw = m_s.substr(m_i + 1, nClose - m_i - 1);
    m_i = nClose + 1;
    const size_t sp = raw.find(u' ');
    const std::u16string name = DslLower(raw.substr(0, sp));
    const std::u16string_view args = sp == std::u16string_view::npos ? u"" : raw.substr(sp + 1);

    struct SIMPLE { std::u16string_view tag, out; };
    static constexpr SIMPLE kSimple[] = {
        {u"b", u"<B>"}, {u"/b", u"</B>"}, {u"i", u"<I>"}, {u"/i", u"</I>"},
        {u"u", u"<U>"}, {u"/u", u"</U>"}, {u"sub", u"<SUB>"}, {u"/sub", u"</SUB>"},
        {u"sup", u"<SUP>"}, {u"/sup", u"</SUP>"}, {u"/c", u"</font>"},
        {u"p", u"<I><font color=\"green\">"}, {u"/p", u"</font></I>"},
        {u"ex", u"<font color=\"gray\">"}, {u"/ex", u"</font>"},
        {u"com", u"<font color=\"gray\">"}, {u"/com", u"</font>"},
        {u"br", u"<br/>\r\n"}, {u"/'", u"\u0301"},
    };
    for (const SIMPLE& t : kSimple)
        if (name == t.tag) {
            m_out.Put(t.out);
            return;
        }
    if (name == u"c") {
        const std::u16string col = args.empty() ? u"green" : DslColour(args);
        m_out.Put(col.empty() ? u"<font>" : u"<font color=\"" + col + u"\">");
        return;
    }
    if (name == u"/m") {
        if (m_bBlock)
            m_out.Put(u"</div>\r\n");
        m_bBlock = false;
        if (SkipLineEnd())
            SkipIndent();
        return;
    }
    if (name.size() >= 1 && name[0] == u'm' &&
        std::all_of(name.begin() + 1, name.end(), [](char16_t d) { return d >= u'0' && d <= u'9'; }) &&
        name.size() <= 3) {
        const int n = name.size() == 1 ? 1 : std::stoi(std::string(name.begin() + 1, name.end()));
        if (m_bBlock)
            m_out.Put(u"</div>\r\n");
        const std::string cls = std::to_string(n + 1);
        m_out.Put(u"<div class=\"i" + std::u16string(cls.begin(), cls.end()) + u"\">");
        m_bBlock = true;
        return;
    }
    if (name == u"s" || name == u"ref" || name == u"url") {
        const std::u16string end = u"[/" + name + u"]";
        size_t nEnd = 0;
        const size_t nAfter = FindEnd(m_i, end, &nEnd);
        if (nAfter == std::u16string_view::npos)
            return;   // no end tag: the tag alone is dropped
        const std::u16string word = DslPlainWord(m_s.substr(m_i, nEnd - m_i));
        m_i = nAfter;
        if (name == u"s") {
            static constexpr std::u16string_view kImages[] = {u".bmp", u".jpg", u".jpeg", u".png", u".tiff", u".tif"};
            const bool bImage = std::any_of(std::begin(kImages), std::end(kImages),
                                            [&](std::u16string_view x) { return DslEndsNoCase(word, x); });
            if (bImage)
                m_out.Put(u"<IMG SRC=\"" + DslAttr(word) + u"\"/>");
            else
                m_out.Put(u"<A HREF=\"" + DslAttr(word) + u"\">&#x266A;</a>");
        } else if (name == u"ref") {
            std::u16string target = DslPlainWord(DslAttrValue(args, u"target"));
            Link(u"#" + (target.empty() ? word : target), word);
        } else {
            std::u16string target = DslAttrValue(args, u"target");
            const std::u16string href = DslUrlTarget(DslPlainWord(target.empty() ? word : target));
            if (href.empty()) {
                for (char16_t c : word)
                    m_out.PutChar(c);
            } else {
                Link(href, word);
            }
        }
        return;
    }
    // Any other tag ([trn], [!trs], [*], [lang …], [t], ['], unknown ones):
    // dropped, its text stays.
}

}  // namespace

std::u16string DslToTaggedText(std::u16string_view card, std::u16string_view headword)
{
    CConverter conv(card, size_t(-1) / 2, headword);
    return std::move(conv.Run());
}

size_t DslToTaggedText(std::u16string_view card, char16_t* pOut, size_t nCap, std::u16string_view headword)
{
    if (!pOut || nCap == 0)
        return 0;
    if (nCap <= kMargin) {
        pOut[0] = 0;
        return 0;
    }
    CConverter conv(card, nCap - kMargin, headword);
    const std::u16string& text = conv.Run();
    std::copy(text.begin(), text.end(), pOut);
    pOut[text.size()] = 0;
    return text.size();
}
