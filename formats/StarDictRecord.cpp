// StarDictRecord.cpp -- the field types of StarDict records.
//
// Field layout: a lowercase type letter marks a text ending in 0x00 (the
// last field of a record may end at the record's end instead); an uppercase
// letter marks binary data: u32 big-endian length, then the bytes (a length
// past the record's end is cut to it). Any other type byte is skipped alone.
//
// Pieces by type (common/EntryPieces.h; "HTML" is the field's text as the
// dictionary's own HTML, kHtmlTag and kHtmlRun, with script removed):
//   m  plain text: a paragraph of the text as kFieldText
//   t  phonetic: the pronunciation's HTML between kFieldPhonetic and its end
//      (nothing when empty)
//   x  XDXF: a paragraph of HTML with <rref>name</rref> made a picture (a
//      name ending in .jpg, .jpeg, .png or .bmp) or a sound
//   n  word groups: <wordgroup>, <word>, <type>, <gloss> as their pieces,
//      the rest HTML, and kWordGroupsEnd
//   r  resource list: a paragraph of the "img:" and "snd:" lines as
//      pictures and sounds, from the first other line on HTML
//   h  HTML (StarDictHtml.h)
//   other lowercase: HTML; uppercase: nothing.
// Every text that is copied rather than escaped (all but m) is HTML to the
// viewer, so it goes through the same script removal as h; a script
// address is no resource.
#include "formats/StarDictRecord.h"

#include <cstdint>
#include <cstring>

#include "formats/CRecordPieces.h"
#include "formats/StarDictHtml.h"

namespace {

bool EndsNoCase(std::string_view s, std::string_view suffix)
{
    if (s.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
        if (c != suffix[i])
            return false;
    }
    return true;
}

bool IsPictureName(std::string_view name)
{
    return EndsNoCase(name, ".jpg") || EndsNoCase(name, ".jpeg") || EndsNoCase(name, ".png") ||
           EndsNoCase(name, ".bmp");
}

// A script address is no resource at all.
void PutResource(std::string_view name, bool bPicture, CRecordPieces& out)
{
    if (!IsScriptAddress(name))
        out.Add(bPicture ? PIECE::kFieldPicture : PIECE::kFieldSound, 0, name);
}

void PutPlain(std::string_view s, CRecordPieces& out)
{
    out.Add(PIECE::kFieldParagraph);
    out.Add(PIECE::kFieldText, 0, s);
    out.Add(PIECE::kFieldParagraphEnd);
}

void PutXdxf(std::string_view s, CRecordPieces& out)
{
    constexpr std::string_view kOpen = "<rref>", kClose = "</rref>";
    out.Add(PIECE::kFieldParagraph);
    size_t i = 0;
    while (i < s.size() && !out.Full()) {
        const size_t nOpen = s.find(kOpen, i);
        const size_t nClose = s.find(kClose, i);
        const size_t nTag = nOpen < nClose ? nOpen : nClose;
        PutSafeHtml(s.substr(i, nTag == std::string_view::npos ? std::string_view::npos : nTag - i), out);
        if (nTag == std::string_view::npos)
            break;
        if (nTag == nClose) {
            i = nClose + kClose.size();
            continue;
        }
        const size_t nName = nOpen + kOpen.size();
        size_t nEnd = s.find('<', nName);
        if (nEnd == std::string_view::npos)
            nEnd = s.size();
        const std::string_view name = s.substr(nName, nEnd - nName);
        PutResource(name, IsPictureName(name), out);
        i = nEnd;
    }
    out.Add(PIECE::kFieldParagraphEnd);
}

void PutWordGroups(std::string_view s, CRecordPieces& out)
{
    struct Tag
    {
        std::string_view from;
        PIECE to;
    };
    static const Tag kTags[] = {
        {"<type>", PIECE::kWordType},        {"</type>", PIECE::kWordTypeEnd},
        {"<gloss>", PIECE::kWordGloss},      {"</gloss>", PIECE::kWordGlossEnd},
        {"</word>", PIECE::kWordEnd},        {"<wordgroup>", PIECE::kWordGroup},
        {"</wordgroup>", PIECE::kWordGroupEnd},
    };
    bool bFirstWord = true;
    size_t nRun = 0, i = 0;
    while (i < s.size() && !out.Full()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        PIECE to = PIECE::kWord;
        int64_t nValue = 0;
        size_t nFrom = 0;
        if (rest.substr(0, 6) == "<word>") {
            nValue = bFirstWord ? kWordFirst : kWordNext;
            bFirstWord = false;
            nFrom = 6;
        } else {
            for (const Tag& t : kTags)
                if (rest.substr(0, t.from.size()) == t.from) {
                    to = t.to;
                    nFrom = t.from.size();
                    break;
                }
            if (to == PIECE::kWordGroup || to == PIECE::kWordGroupEnd)
                bFirstWord = true;
        }
        if (nFrom == 0) {
            ++i;
            continue;
        }
        PutSafeHtml(s.substr(nRun, i - nRun), out);
        out.Add(to, nValue);
        i = nRun = i + nFrom;
    }
    PutSafeHtml(s.substr(nRun), out);
    out.Add(PIECE::kWordGroupsEnd);
}

void PutResources(std::string_view s, CRecordPieces& out)
{
    if (s.empty())
        return;
    out.Add(PIECE::kFieldParagraph);
    size_t i = 0;
    while (i < s.size() && !out.Full()) {
        const std::string_view rest = s.substr(i);
        const bool bImg = rest.substr(0, 4) == "img:";
        if (!bImg && rest.substr(0, 4) != "snd:") {
            PutSafeHtml(rest, out);
            break;
        }
        size_t nEnd = s.find('\n', i + 4);
        if (nEnd == std::string_view::npos)
            nEnd = s.size();
        PutResource(s.substr(i + 4, nEnd - i - 4), bImg, out);
        i = nEnd + 1;
    }
    out.Add(PIECE::kFieldParagraphEnd);
}

// Converts the field of type at nPos; returns the bytes it takes.
size_t ConvertField(char type, const char* p, size_t nPos, size_t nSize, CRecordPieces& out)
{
    const size_t nLeft = nSize - nPos;
    if (type >= 'A' && type <= 'Z') {
        if (nLeft < 4)
            return nLeft;
        const uint8_t* q = reinterpret_cast<const uint8_t*>(p + nPos);
        const uint64_t nLen = uint64_t(q[0]) << 24 | uint64_t(q[1]) << 16 | uint64_t(q[2]) << 8 | q[3];
        return nLen > nLeft - 4 ? nLeft : size_t(4 + nLen);
    }
    if (type < 'a' || type > 'z')
        return 1;
    const void* pNul = std::memchr(p + nPos, 0, nLeft);
    const size_t nLen = pNul ? size_t(static_cast<const char*>(pNul) - (p + nPos)) : nLeft;
    const std::string_view text(p + nPos, nLen);
    switch (type) {
    case 'm': PutPlain(text, out); break;
    case 't':
        if (!text.empty()) {
            out.Add(PIECE::kFieldPhonetic);
            PutSafeHtml(text, out);
            out.Add(PIECE::kFieldPhoneticEnd);
        }
        break;
    case 'x': PutXdxf(text, out); break;
    case 'n': PutWordGroups(text, out); break;
    case 'r': PutResources(text, out); break;
    case 'h': PutSafeHtml(text, out); break;
    default: PutSafeHtml(text, out); break;
    }
    return nLen + 1;
}

}  // namespace

void ConvertStarDictRecord(const char* pData, size_t nSize, std::string_view types, CRecordPieces& out)
{
    if (!pData)
        return;
    size_t nPos = 0;
    while (nPos < nSize && !out.Full()) {
        if (!types.empty()) {
            for (size_t k = 0; k < types.size() && nPos < nSize; ++k)
                nPos += ConvertField(types[k], pData, nPos, nSize, out);
        } else {
            const char type = pData[nPos++];
            if (nPos < nSize)
                nPos += ConvertField(type, pData, nPos, nSize, out);
        }
    }
}
