// CWordPage.cpp -- the hits of a search grouped by headword and dictionary.
#include "CWordPage.h"

#include <algorithm>

#include "EntryText.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

CWordPage::CWordPage() = default;

CWordPage::~CWordPage() = default;

std::string CWordPage::Headword(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool bBlank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            bBlank = !out.empty();
            continue;
        }
        if (bBlank)
            out += ' ';
        bBlank = false;
        out += c;
    }
    return out;
}

void CWordPage::Clear()
{
    m_headwords.clear();
    m_index.clear();
    m_hitWord.clear();
}

int CWordPage::Collect(Quillex::Dictionary& d, int nMax)
{
    Clear();
    int nCount = d.GetCount();
    if (nMax > 0)
        nCount = std::min(nCount, nMax);
    for (int i = 0; i < nCount; ++i) {
        if (d.SelectItem(i) < 0)
            break;
        Add(i, d.GetDictionaryNumber(), HtmlToText(Utf16ToUtf8(d.GetTitle()), false), d.GetPage(), d.GetOffs());
    }
    return int(m_headwords.size());
}

void CWordPage::Add(int nHit, int nDict, const std::string& text, unsigned nPage, int nOffs)
{
    const std::string heading = Headword(text);
    const WORD_HIT hit{nHit, nPage, nOffs};
    auto [pos, bNew] = m_index.emplace(heading, int(m_headwords.size()));
    const int k = pos->second;
    if (bNew)
        m_headwords.push_back(WORD_HEADWORD{heading, {}, 0});
    m_hitWord.push_back(k);
    WORD_HEADWORD& w = m_headwords[size_t(k)];
    ++w.nHits;
    auto it = std::lower_bound(w.articles.begin(), w.articles.end(), nDict,
                               [](const WORD_ARTICLE& a, int n) { return a.nDict < n; });
    if (it == w.articles.end() || it->nDict != nDict)
        it = w.articles.insert(it, WORD_ARTICLE{nDict, {}});
    const bool bSeen = std::any_of(it->hits.begin(), it->hits.end(), [&](const WORD_HIT& h) {
        return h.nPage == hit.nPage && h.nOffs == hit.nOffs;
    });
    if (!bSeen)
        it->hits.push_back(hit);
}

int CWordPage::Find(const std::string& heading) const
{
    auto it = m_index.find(Headword(heading));
    return it == m_index.end() ? -1 : it->second;
}

int CWordPage::FindHit(int nHit) const
{
    return nHit >= 0 && size_t(nHit) < m_hitWord.size() ? m_hitWord[size_t(nHit)] : -1;
}
