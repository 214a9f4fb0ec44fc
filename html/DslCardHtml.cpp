// DslCardHtml.cpp -- a DSL card's pieces written as HTML, whole or up to a
// capacity.
#include "html/DslCardHtml.h"

#include <algorithm>

#include "formats/DslText.h"
#include "html/CEntryHtml.h"

namespace {

constexpr size_t kMargin = 16;

// The card's HTML, each piece written while it fits in nLimit units.
std::u16string CardHtml(std::u16string_view card, std::u16string_view headword, size_t nLimit)
{
    DSL_PIECES pieces;
    DslToPieces(card, pieces, headword);
    std::u16string out, one;
    for (const ENTRY_PIECE& piece : pieces.pieces) {
        one.clear();
        AppendPieceHtml(one, piece);
        if (one.size() > nLimit - out.size())
            break;
        out += one;
    }
    return out;
}

}  // namespace

std::u16string DslToTaggedText(std::u16string_view card, std::u16string_view headword)
{
    return CardHtml(card, headword, size_t(-1) / 2);
}

size_t DslToTaggedText(std::u16string_view card, char16_t* pOut, size_t nCap, std::u16string_view headword)
{
    if (!pOut || nCap == 0)
        return 0;
    if (nCap <= kMargin) {
        pOut[0] = 0;
        return 0;
    }
    const std::u16string text = CardHtml(card, headword, nCap - kMargin);
    std::copy(text.begin(), text.end(), pOut);
    pOut[text.size()] = 0;
    return text.size();
}
