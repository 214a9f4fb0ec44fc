// CParseTag.cpp -- the markup tokenizer.
// Grammar it accepts (anything else still yields elements):
//   text      bytes up to the next '<' or the end
//   tag       '<' ['/'] name [blank attr ...] ... '>'
//   attr      name ['=' value] [',']      value: "..." or a bare run
// A bare value ends at '"', ',', '>', '/' or a blank; a quoted one only at
// '"'. Blanks are space, tab, LF, VT, FF and CR. A tag with no '>' ends at
// the end of the text; every '/' between the attributes and '>' makes the
// tag an empty-element tag.
#include "text/CParseTag.h"

#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

CParseTag::CParseTag() = default;

CParseTag::~CParseTag() = default;

void CParseTag::SetText(const char* pNewText, int32_t nNewLength)
{
    pText = pNewText;
    nLength = (pNewText != nullptr && nNewLength > 0) ? nNewLength : 0;
    nPos = 0;
}

void CParseTag::SetSkipSpace(int bSkip)
{
    bSkipBlank = bSkip;
}

int CParseTag::Next(TAG_INFO* pInfo)
{
    if (pInfo == nullptr)
        return -1;
    std::memset(pInfo, 0, sizeof(*pInfo));
    if (nPos >= nLength)
        return -1;

    const char* t = pText;
    int32_t p = nPos;
    if (bSkipBlank) {
        int32_t nFrom = p;
        while (p < nLength && IsBlank(t[p]))
            ++p;
        if (p > nFrom && t[p - 1] == ' ')
            --p;
        if (p >= nLength) {
            nPos = p;
            return -1;
        }
    }
    const int32_t nElement = p;

    if (t[p] != '<') {
        pInfo->nKind = kTagText;
        pInfo->nStart = p;
        while (p < nLength && t[p] != '<')
            ++p;
        pInfo->nLength = p - nElement;
        nPos = p;
        return p - nElement;
    }

    ++p;
    pInfo->nKind = kTagStart;
    if (p < nLength && t[p] == '/') {
        pInfo->nKind = kTagEnd;
        ++p;
    }
    pInfo->nStart = p;
    while (p < nLength && !IsBlank(t[p]) && t[p] != '/' && t[p] != '>')
        ++p;
    pInfo->nLength = p - pInfo->nStart;

    if (p < nLength && IsBlank(t[p])) {
        for (int nAttr = 0; nAttr < kTagMaxAttrs; ++nAttr) {
            while (p < nLength && IsBlank(t[p]))
                ++p;
            if (p >= nLength || t[p] == '>' || t[p] == '/')
                break;
            TAG_ATTR& a = pInfo->attr[nAttr];
            a.nName = p;
            while (p < nLength && t[p] != '=' && t[p] != '>' && t[p] != '/' && !IsBlank(t[p]))
                ++p;
            a.nNameLen = p - a.nName;
            if (p >= nLength || t[p] == '>' || t[p] == '/')
                break;
            ++p;   // the '=' or the blank after a name without one
            bool bQuoted = p < nLength && t[p] == '"';
            if (bQuoted)
                ++p;
            a.nValue = p;
            while (p < nLength && t[p] != '"' &&
                   (bQuoted || (t[p] != ',' && t[p] != '>' && t[p] != '/' && !IsBlank(t[p]))))
                ++p;
            a.nValueLen = p - a.nValue;
            if (p < nLength && t[p] == '"')
                ++p;
            if (p < nLength && t[p] == ',')
                ++p;
            if (p >= nLength || t[p] == '>' || t[p] == '/')
                break;
        }
    }

    while (p < nLength && t[p] != '>') {
        if (t[p] == '/')
            pInfo->nKind = kTagEmpty;
        ++p;
    }
    if (p < nLength)
        ++p;
    nPos = p;
    return p - nElement;
}
