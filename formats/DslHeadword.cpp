// DslHeadword.cpp -- splitting a DSL headword line into its display text and
// search keys. The line is first read into a list of pieces (plain
// characters, each marked unsorted or not, and the brackets of optional
// parts); the display text and every key variant are then made from that
// list. Optional parts may nest; the variants choose for each top-level part
// whether it is kept (its inner parts kept with it) or dropped, and more than
// five such parts give only the two variants "all kept" and "all dropped",
// so a long line cannot make many keys.
#include "formats/DslHeadword.h"

#include <algorithm>

namespace {

struct PIECE
{
    char16_t c = 0;
    bool bUnsorted = false;
    int nGroup = -1;        // top-level optional part the piece is in, -1 none
    bool bBracket = false;  // "(" or ")" of an optional part
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; }

// Appends c, making runs of blanks one blank and dropping leading ones.
void PutCollapsed(std::u16string& out, char16_t c)
{
    if (IsBlank(c)) {
        if (!out.empty() && out.back() != u' ')
            out.push_back(u' ');
        return;
    }
    out.push_back(c);
}

void TrimEnd(std::u16string& s)
{
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
}

void AddKey(std::vector<std::u16string>& keys, std::u16string key)
{
    TrimEnd(key);
    if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
        return;
    keys.push_back(std::move(key));
}

// Reads line into pieces; returns the number of top-level optional parts.
int ReadPieces(std::u16string_view line, std::vector<PIECE>& pieces)
{
    int nBrace = 0;    // depth of "{"
    int nParen = 0;    // depth of "(" outside braces
    int nGroups = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            pieces.push_back({line[++i], nBrace > 0, nParen > 0 ? nGroups - 1 : -1, false});
            continue;
        }
        if (c == u'{' && i + 1 < line.size() && line[i + 1] == u'{') {
            const size_t nEnd = line.find(u"}}", i + 2);
            if (nEnd == std::u16string_view::npos)
                break;
            i = nEnd + 1;
            continue;
        }
        if (c == u'{') {
            ++nBrace;
            continue;
        }
        if (c == u'}') {
            if (nBrace > 0)
                --nBrace;
            continue;
        }
        if (c == u'[') {
            const size_t nEnd = line.find(u']', i + 1);
            if (nEnd != std::u16string_view::npos) {
                i = nEnd;
                continue;
            }
        }
        if (nBrace == 0 && c == u'(') {
            if (nParen++ == 0)
                ++nGroups;
            pieces.push_back({c, false, nGroups - 1, true});
            continue;
        }
        if (nBrace == 0 && c == u')' && nParen > 0) {
            --nParen;
            pieces.push_back({c, false, nGroups - 1, true});
            continue;
        }
        pieces.push_back({c, nBrace > 0, nParen > 0 ? nGroups - 1 : -1, false});
    }
    return nGroups;
}

}  // namespace

void DslHeadwordForms(std::u16string_view line, std::u16string& display,
                      std::vector<std::u16string>& keys)
{
    // Most headwords are plain words: nothing to resolve.
    const bool bPlain = !line.empty() && !IsBlank(line.front()) && !IsBlank(line.back()) &&
                        line.find_first_of(u"\\{}()[]\t\u00A0") == std::u16string_view::npos &&
                        line.find(u"  ") == std::u16string_view::npos;
    if (bPlain) {
        display.assign(line);
        if (std::find(keys.begin(), keys.end(), line) == keys.end())
            keys.emplace_back(line);
        return;
    }
    std::vector<PIECE> pieces;
    const int nGroups = ReadPieces(line, pieces);

    display.clear();
    for (const PIECE& p : pieces)
        PutCollapsed(display, p.c);
    TrimEnd(display);

    // Variant masks: bit g set keeps optional part g.
    std::vector<uint32_t> masks;
    if (nGroups <= 5) {
        const uint32_t nAll = (uint32_t(1) << nGroups) - 1;
        for (uint32_t m = 0; m <= nAll && masks.size() < kDslMaxVariants; ++m)
            masks.push_back(nAll - m);
    } else {
        masks = {~uint32_t(0), 0};
    }
    for (uint32_t mask : masks) {
        std::u16string key;
        for (const PIECE& p : pieces) {
            if (p.bUnsorted || p.bBracket)
                continue;
            const bool bKeep = p.nGroup < 0 || mask == ~uint32_t(0) || (p.nGroup < 32 && (mask >> p.nGroup) & 1);
            if (!bKeep)
                continue;
            PutCollapsed(key, p.c);
        }
        AddKey(keys, std::move(key));
    }
    std::u16string full;
    for (const PIECE& p : pieces)
        if (!p.bBracket)
            PutCollapsed(full, p.c);
    AddKey(keys, std::move(full));
}
