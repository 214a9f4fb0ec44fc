// StarDictRecord.cpp -- the field types of StarDict records.
//
// Field layout: a lowercase type letter marks a text ending in 0x00 (the
// last field of a record may end at the record's end instead); an uppercase
// letter marks binary data: u32 big-endian length, then the bytes (a length
// past the record's end is cut to it). Any other type byte is skipped alone.
//
// Output by type:
//   m  plain text: "<p>", the text with LF -> "<br/>" and & < > escaped, "</p>"
//   t  phonetic: "/", text, "/" (nothing when empty)
//   x  XDXF: "<p>", text with <rref>name</rref> made a picture or sound
//      link, "</p>"
//   n  word groups (<wordgroup>, <word>, <type>, <gloss>) as HTML, "<p/>"
//   r  resource list: "img:" and "snd:" lines as picture and sound links
//   h  HTML, with script removed (StarDictHtml.h)
//   other lowercase: copied; uppercase: nothing.
// Every text that is copied rather than escaped (all but m) is HTML to the
// viewer, so it goes through the same script removal as h; resource names
// are quoted as attribute values, and script addresses are no resources.
#include "formats/StarDictRecord.h"

#include <cstdint>
#include <cstring>

#include "formats/CRecordSink.h"
#include "formats/StarDictHtml.h"
#include "text/HtmlEscape.h"

namespace {

constexpr std::string_view kSoundMark = "\"/>&#x266A;</a>";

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

// A resource name becomes an attribute value: quoted characters are written
// as references, and a script address is no resource at all.
void PutPicture(std::string_view name, CRecordSink& out)
{
    if (IsScriptAddress(name))
        return;
    out.Put("<img src=\"");
    PutAttributeText(name, out);
    out.Put("\"/>");
}

void PutSound(std::string_view name, CRecordSink& out)
{
    if (IsScriptAddress(name))
        return;
    out.Put("<a href=\"");
    PutAttributeText(name, out);
    out.Put(kSoundMark);
}

void PutPlain(std::string_view s, CRecordSink& out)
{
    out.Put("<p>");
    size_t nRun = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char* szRepl = s[i] == '\n' ? "<br/>" : HtmlReference(s[i]);
        if (!szRepl)
            continue;
        out.PutText(s.substr(nRun, i - nRun));
        out.Put(szRepl);
        nRun = i + 1;
    }
    out.PutText(s.substr(nRun));
    out.Put("</p>");
}

void PutXdxf(std::string_view s, CRecordSink& out)
{
    constexpr std::string_view kOpen = "<rref>", kClose = "</rref>";
    out.Put("<p>");
    size_t i = 0;
    while (i < s.size()) {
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
        if (IsPictureName(name))
            PutPicture(name, out);
        else
            PutSound(name, out);
        i = nEnd;
    }
    out.Put("</p>");
}

void PutWordGroups(std::string_view s, CRecordSink& out)
{
    struct Tag
    {
        std::string_view from;
        std::string_view to;
    };
    static const Tag kTags[] = {
        {"<type>", "<i>"},      {"</type>", "</i>"},        {"<gloss>", "<div>"},
        {"</gloss>", "</div>\n"}, {"</word>", "</span>"},   {"<wordgroup>", "<div>"},
        {"</wordgroup>", "</div>\n"},
    };
    bool bFirstWord = true;
    size_t nRun = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        std::string_view to;
        size_t nFrom = 0;
        if (rest.substr(0, 6) == "<word>") {
            to = bFirstWord ? " <span style=\"color: #00b\">" : ", <span style=\"color: #00b\">";
            bFirstWord = false;
            nFrom = 6;
        } else {
            for (const Tag& t : kTags)
                if (rest.substr(0, t.from.size()) == t.from) {
                    to = t.to;
                    nFrom = t.from.size();
                    break;
                }
            if (rest.substr(0, 11) == "<wordgroup>" || rest.substr(0, 12) == "</wordgroup>")
                bFirstWord = true;
        }
        if (nFrom == 0) {
            ++i;
            continue;
        }
        PutSafeHtml(s.substr(nRun, i - nRun), out);
        out.Put(to);
        i = nRun = i + nFrom;
    }
    PutSafeHtml(s.substr(nRun), out);
    out.Put("<p/>");
}

void PutResources(std::string_view s, CRecordSink& out)
{
    if (s.empty())
        return;
    out.Put("<p>");
    size_t i = 0;
    while (i < s.size()) {
        const std::string_view rest = s.substr(i);
        const bool bImg = rest.substr(0, 4) == "img:";
        if (!bImg && rest.substr(0, 4) != "snd:") {
            PutSafeHtml(rest, out);
            break;
        }
        size_t nEnd = s.find('\n', i + 4);
        if (nEnd == std::string_view::npos)
            nEnd = s.size();
        const std::string_view name = s.substr(i + 4, nEnd - i - 4);
        if (bImg)
            PutPicture(name, out);
        else
            PutSound(name, out);
        i = nEnd + 1;
    }
    out.Put("</p>");
}

// Converts the field of type at nPos; returns the bytes it takes.
size_t ConvertField(char type, const char* p, size_t nPos, size_t nSize, CRecordSink& out)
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
            out.Put("/");
            PutSafeHtml(text, out);
            out.Put("/");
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

size_t ConvertStarDictRecord(const char* pData, size_t nSize, std::string_view types, char* szOut, size_t nCap)
{
    CRecordSink out(szOut, nCap);
    if (!pData)
        return 0;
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
    return out.Length();
}
