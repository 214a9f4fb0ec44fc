// CWordPage.cpp -- the hits of a search grouped by word and dictionary.
#include "CWordPage.h"

#include <algorithm>

#include "EntryText.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

// A word's rank by how one of its hits matched.
int Rank(int nMatch)
{
    // An unknown match, passed as -1, takes the default and ranks with the matched hits.
    switch (nMatch) {
    case Quillex::Dictionary::MatchDeinflected:
        return 1;
    case Quillex::Dictionary::MatchSuggested:
        return 2;
    default:
        return 0;
    }
}

bool IsBlank(char c)
{
    // Only ASCII blanks count. Bytes of a multi-byte UTF-8 character never equal them, so such a
    // character is never split.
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
            // A blank is only noted here and written before the next other character, so leading
            // and trailing ones vanish: " a \t b " becomes "a b".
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

std::string CWordPage::Key(const std::string& headword) const
{
    // Without folding the headword itself is the key, which saves the trip through UTF-16.
    if (m_nFold == 0)
        return headword;
    return Utf16ToUtf8(Quillex::Dictionary::FoldText(Utf8ToUtf16(headword), m_nFold));
}

void CWordPage::Clear(int nFoldLevels)
{
    m_nFold = nFoldLevels;
    m_headwords.clear();
    m_index.clear();
    m_hitWord.clear();
    m_bOrdered = true;
}

int CWordPage::Collect(Quillex::Dictionary& d, int nMax)
{
    Clear(d.GetFoldLevels());
    int nCount = d.GetCount();
    if (nMax > 0)
        nCount = std::min(nCount, nMax);
    for (int i = 0; i < nCount; ++i) {
        // A hit that cannot be selected ends the reading; the words grouped so far stay.
        if (d.SelectItem(i) < 0)
            break;
        Add(i, d.GetDictionaryNumber(), HtmlToText(Utf16ToUtf8(d.GetTitle()), false), d.GetPage(), d.GetOffs(),
            d.GetHitMatch(i));
    }
    return int(m_headwords.size());
}

void CWordPage::Add(int nHit, int nDict, const std::string& text, unsigned nPage, int nOffs, int nMatch)
{
    const std::string heading = Headword(text);
    const WORD_HIT hit{nHit, nPage, nOffs};
    const int nRank = Rank(nMatch);
    // emplace leaves an existing key alone, so pos gives the word's index either way; a new word
    // gets the next free index.
    auto [pos, bNew] = m_index.emplace(Key(heading), int(m_headwords.size()));
    const int k = pos->second;
    if (bNew) {
        m_headwords.push_back(WORD_HEADWORD{heading, {}, 0, 0, nRank});
        // Comparing with the last word is enough: while the list is ordered, no earlier word has a
        // higher rank. Ranks 0, 1 followed by a new 0 need sorting.
        if (k > 0 && m_headwords[size_t(k) - 1].nRank > nRank)
            m_bOrdered = false;
    }
    // Stored by position, not by nHit, so FindHit is right only when hits are added as 0, 1, 2 and
    // so on.
    m_hitWord.push_back(k);
    WORD_HEADWORD& w = m_headwords[size_t(k)];
    if (nRank < w.nRank) {
        w.nRank = nRank;
        m_bOrdered = false;
    }
    ++w.nHits;
    // The articles of nDict: [first, last).
    auto first = std::lower_bound(w.articles.begin(), w.articles.end(), nDict,
                                  [](const WORD_ARTICLE& a, int n) { return a.nDict < n; });
    auto last = std::find_if(first, w.articles.end(), [nDict](const WORD_ARTICLE& a) { return a.nDict != nDict; });
    // Looks through all spellings of this dictionary, not just the same one. A repeated address
    // still counted in nHits and may have improved the rank above.
    const bool bSeen = std::any_of(first, last, [&](const WORD_ARTICLE& a) {
        return std::any_of(a.hits.begin(), a.hits.end(),
                           [&](const WORD_HIT& h) { return h.nPage == hit.nPage && h.nOffs == hit.nOffs; });
    });
    if (bSeen)
        return;
    auto it = std::find_if(first, last, [&](const WORD_ARTICLE& a) { return a.heading == heading; });
    if (it == last) {
        // An empty range means the dictionary has no article here yet. Test it before the insert,
        // which invalidates first and last. Inserting at last keeps the articles sorted by nDict,
        // as lower_bound requires.
        if (first == last)
            ++w.nDicts;
        it = w.articles.insert(last, WORD_ARTICLE{nDict, heading, {}});
    }
    it->hits.push_back(hit);
}

// Runs from the const readers, so a word index obtained before a later Add may name another word
// after the next read.
void CWordPage::Order() const
{
    if (m_bOrdered)
        return;
    m_bOrdered = true;
    std::vector<int> order(m_headwords.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Must be stable, so that words of equal rank keep their places.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_headwords[size_t(a)].nRank < m_headwords[size_t(b)].nRank;
    });
    std::vector<int> place(order.size());   // old word index -> new
    std::vector<WORD_HEADWORD> words;
    words.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // Inverts order: ranks 1, 0, 0 give order 1, 2, 0 and place 2, 0, 1. The key and hit
        // indexes below both need this mapping to follow the moved words.
        place[size_t(order[i])] = int(i);
        words.push_back(std::move(m_headwords[size_t(order[i])]));
    }
    m_headwords = std::move(words);
    for (auto& [key, k] : m_index)
        k = place[size_t(k)];
    for (int& k : m_hitWord)
        k = place[size_t(k)];
}

const std::vector<WORD_HEADWORD>& CWordPage::Headwords() const
{
    Order();
    return m_headwords;
}

int CWordPage::Find(const std::string& heading) const
{
    Order();
    // Normalizes and folds just as Add does, so a raw heading finds its word.
    auto it = m_index.find(Key(Headword(heading)));
    return it == m_index.end() ? -1 : it->second;
}

int CWordPage::FindHit(int nHit) const
{
    Order();
    return nHit >= 0 && size_t(nHit) < m_hitWord.size() ? m_hitWord[size_t(nHit)] : -1;
}
