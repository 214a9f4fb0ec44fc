// DslText.cpp -- DSL card markup to pieces of entry text.
//
// Written for each element of the card body:
//   line end (CR, LF or CR LF)   a card break; the blanks and TABs that
//                                 indent the next line are dropped, and a line
//                                 that opens an indentation block ("[m…]")
//                                 gets a card line end instead
//   "\" x                        x as text
//   "{{" … "}}"                  nothing (comment)
//   "@"                          nothing
//   "~"                          the headword, when the caller gives it
//   TAB                          a blank
//   "<<" word ">>"               a link to the word
//   [b] [i] [u] [sub] [sup]      a span of that style, and its end
//   [c colour]                   a colour span (a colour name or #hex; [c]
//                                 alone is green; anything else no colour);
//                                 [/c] its end
//   [p] … [/p]                   a label span
//   [ex], [com]                  example and comment spans, and their ends
//   [s]name[/s]                  the picture of an image file (.bmp .jpg
//                                 .jpeg .png .tiff .tif), else its sound
//   [ref …]word[/ref]            a link to the tag's target="…" or the word
//   [url …]text[/url]            a link to the http, https, ftp or mailto
//                                 address (no scheme: http); text otherwise
//   [mN]                         ends an open block, a block of level N+1;
//                                 [m] is [m1]
//   [/m]                         block end and card line end when a block is
//                                 open; a line end right after it is skipped
//   [br]                         a card break
//   [']x[/']                     x and a combining acute accent (stress)
//   [trn] [!trs] [*] [lang …] [t] and any other tag: nothing (the text
//                                 between them stays)
// Tags are compared ignoring case. Names and words taken by [s], [ref] and
// [url] hold at most 255 units. Trailing line ends and blanks of the card
// are not shown.
#include "formats/DslText.h"
#include "formats/DslTextValues.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace {

// The pieces of a card as they are made: text runs gathered into one text
// piece, each piece's texts kept by the holder.
class CPieceOut
{
public:
    explicit CPieceOut(DSL_PIECES& out) : m_out(out) {}
    virtual ~CPieceOut() = default;

    // One character of text.
    void PutChar(char16_t c) { m_text += c == u'\t' ? u' ' : c; }
    void PutText(std::u16string_view s) { m_text += s; }
    void Put(PIECE kind, int nValue = 0, std::u16string_view text = {}, std::u16string_view target = {})
    {
        Flush();
        ENTRY_PIECE piece{kind, nValue, Keep(text), Keep(target)};
        m_out.pieces.push_back(piece);
    }
    void Flush()
    {
        if (m_text.empty())
            return;
        m_out.pieces.push_back({PIECE::kText, 0, Keep(m_text), {}});
        m_text.clear();
    }

private:
    std::u16string_view Keep(std::u16string_view s)
    {
        if (s.empty())
            return {};
        return m_out.texts.emplace_back(s);
    }

    DSL_PIECES& m_out;
    std::u16string m_text;
};

class CConverter
{
public:
    CConverter(std::u16string_view card, DSL_PIECES& out, std::u16string_view headword)
        : m_s(card), m_headword(headword), m_out(out)
    {
    }
    virtual ~CConverter() = default;

    void Run();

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
    // A link to the word or address target; TABs of its text as blanks.
    void Link(int nKind, std::u16string_view target, std::u16string_view text)
    {
        std::u16string shown(text);
        std::replace(shown.begin(), shown.end(), u'\t', u' ');
        m_out.Put(PIECE::kCardLink, nKind, shown, target);
    }
    void EndBlock()
    {
        m_out.Put(PIECE::kBlockEnd);
        m_out.Put(PIECE::kCardLineEnd);
    }

    std::u16string_view m_s;
    std::u16string_view m_headword;
    CPieceOut m_out;
    size_t m_i = 0;
    bool m_bBlock = false;
};

void CConverter::Run()
{
    while (!m_s.empty() && (m_s.back() == u'\r' || m_s.back() == u'\n' || m_s.back() == u' ' ||
                            m_s.back() == u'\t'))
        m_s.remove_suffix(1);
    SkipIndent();
    while (m_i < m_s.size()) {
        const char16_t c = m_s[m_i];
        if (c == u'\r' || c == u'\n') {
            SkipLineEnd();
            m_out.Put(BlockFollows() ? PIECE::kCardLineEnd : PIECE::kCardBreak);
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
            Link(0, word, word);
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
        EndBlock();
    m_out.Flush();
}

void CConverter::Tag(size_t nClose)
{
    const std::u16string_view raw = m_s.substr(m_i + 1, nClose - m_i - 1);
    m_i = nClose + 1;
    const size_t sp = raw.find(u' ');
    const std::u16string name = DslLower(raw.substr(0, sp));
    const std::u16string_view args = sp == std::u16string_view::npos ? u"" : raw.substr(sp + 1);

    struct STYLE_TAG { std::u16string_view tag; PIECE kind; int nStyle; };
    static constexpr STYLE_TAG kStyleTags[] = {
        {u"b", PIECE::kCardStyle, kStyleBold}, {u"/b", PIECE::kCardStyleEnd, kStyleBold},
        {u"i", PIECE::kCardStyle, kStyleItalic}, {u"/i", PIECE::kCardStyleEnd, kStyleItalic},
        {u"u", PIECE::kCardStyle, kStyleUnderline}, {u"/u", PIECE::kCardStyleEnd, kStyleUnderline},
        {u"sub", PIECE::kCardStyle, kStyleSub}, {u"/sub", PIECE::kCardStyleEnd, kStyleSub},
        {u"sup", PIECE::kCardStyle, kStyleSup}, {u"/sup", PIECE::kCardStyleEnd, kStyleSup},
        {u"/c", PIECE::kCardStyleEnd, kStyleColour},
        {u"p", PIECE::kCardStyle, kStyleLabel}, {u"/p", PIECE::kCardStyleEnd, kStyleLabel},
        {u"ex", PIECE::kCardStyle, kStyleExample}, {u"/ex", PIECE::kCardStyleEnd, kStyleExample},
        {u"com", PIECE::kCardStyle, kStyleComment}, {u"/com", PIECE::kCardStyleEnd, kStyleComment},
        {u"br", PIECE::kCardBreak, 0},
    };
    for (const STYLE_TAG& t : kStyleTags)
        if (name == t.tag) {
            m_out.Put(t.kind, t.nStyle);
            return;
        }
    if (name == u"/'") {
        m_out.PutText(u"\u0301");
        return;
    }
    if (name == u"c") {
        const std::u16string col = args.empty() ? u"green" : DslColour(args);
        m_out.Put(PIECE::kCardColour, 0, col);
        return;
    }
    if (name == u"/m") {
        if (m_bBlock)
            EndBlock();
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
            EndBlock();
        m_out.Put(PIECE::kBlock, n + 1);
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
            m_out.Put(bImage ? PIECE::kPicture : PIECE::kSound, 0, word);
        } else if (name == u"ref") {
            std::u16string target = DslPlainWord(DslAttrValue(args, u"target"));
            Link(0, target.empty() ? word : target, word);
        } else {
            std::u16string target = DslAttrValue(args, u"target");
            const std::u16string href = DslUrlTarget(DslPlainWord(target.empty() ? word : target));
            if (href.empty()) {
                for (char16_t c : word)
                    m_out.PutChar(c);
            } else {
                Link(1, href, word);
            }
        }
        return;
    }
    // Any other tag ([trn], [!trs], [*], [lang …], [t], ['], unknown ones):
    // dropped, its text stays.
}

}  // namespace

void DslToPieces(std::u16string_view card, DSL_PIECES& out, std::u16string_view headword)
{
    CConverter(card, out, headword).Run();
}
