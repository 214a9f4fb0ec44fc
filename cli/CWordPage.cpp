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

int CWordPage::Collect(Quillex::Dictionary& d, int nMax)
{
    m_headwords.clear();
    m_index.clear();
    m_hitWord.clear();
    int nCount = d.GetCount();
    if (nMax > 0)
        nCount = std::min(nCount, nMax);
    for (int i = 0; i < nCount; ++i) {
        if (d.SelectItem(i) < 0)
            break;
        const int nDict = d.GetDictionaryNumber();
        const std::string heading = Headword(HtmlToText(Utf16ToUtf8(d.GetTitle()), false));
        const WORD_HIT hit{i, d.GetPage(), d.GetOffs()};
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
    return int(m_headwords.size());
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
