// CWordPage.h -- one page per word: the hits of the engine's last search
// grouped by headword. Each headword is listed once, in the order its
// first hit comes; for a headword, its articles come one per dictionary in
// group order, and the hits of one dictionary with that same headword are
// merged into that dictionary's article, their entries in hit order (a
// hit at an address already in the article is left out: indexes often
// point at one entry from several keys).
// A headword is the hit's heading as plain text with its blanks trimmed
// and runs of blanks made one; two hits share a headword when these texts
// are equal.
// Works over the public class only; reads the hit list, never searches.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillex {
class Dictionary;
}

// One hit of an article.
struct WORD_HIT
{
    int nHit = 0;          // number in the engine's hit list
    unsigned nPage = 0;    // address as GetPage and GetOffs give it
    int nOffs = 0;
};

// The entries of one dictionary for a headword.
struct WORD_ARTICLE
{
    int nDict = 0;
    std::vector<WORD_HIT> hits;
};

struct WORD_HEADWORD
{
    std::string heading;                 // UTF-8 plain text
    std::vector<WORD_ARTICLE> articles;  // one per dictionary, in group order
    int nHits = 0;                       // hits of the search with this headword
};

class CWordPage
{
public:
    CWordPage();
    virtual ~CWordPage();

    // Groups the first nMax hits (all of them when nMax <= 0) of the last
    // search of d; the number of headwords. Leaves the engine's current
    // hit on the last one read.
    int Collect(Quillex::Dictionary& d, int nMax = 0);
    // Starts an empty grouping, and adds one hit to it: for a caller that
    // reads the hits itself (hits in the order of the hit list).
    void Clear();
    void Add(int nHit, int nDict, const std::string& heading, unsigned nPage, int nOffs);

    const std::vector<WORD_HEADWORD>& Headwords() const { return m_headwords; }
    // Index of the headword heading (compared as Collect compares
    // headwords), or -1.
    int Find(const std::string& heading) const;
    // Index of the headword hit nHit belongs to, or -1.
    int FindHit(int nHit) const;

    // heading as a headword: plain text, blanks trimmed, inner runs of
    // blanks made one space.
    static std::string Headword(const std::string& text);

private:
    std::vector<WORD_HEADWORD> m_headwords;
    std::unordered_map<std::string, int> m_index;   // headword -> its index
    std::vector<int> m_hitWord;                      // hit number -> headword index
};
