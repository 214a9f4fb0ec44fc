// CWordPage.h -- one page per word: the hits of the engine's last search
// grouped by word. Hits whose headwords are equal under the folding of the
// search (Dictionary::FoldText at the fold levels the search ran with;
// exact equality when it folded nothing) make one word: "apple" of one
// dictionary and "Apple" of another are one page when case is folded.
// The words come in the order of their first hit, those the query matched
// (exactly, folded or by a pattern) before those only a deinflection led
// to, and those before suggested ones: in a search of every dictionary
// the hit list runs by dictionary, so one dictionary's deinflected hit may
// stand before another's exact one. A word's articles come by dictionary
// in group order.
// Within one dictionary, hits whose headwords are spelt alike are merged
// into one article, their entries in hit order; a dictionary that holds
// the word in several spellings ("Apple" and "apple") gets one article per
// spelling, next to each other in the order of their first hits, so each
// entry keeps the headword it is under. An entry at an address already on
// the dictionary's part of the page is left out (indexes often point at
// one entry from several keys, in one spelling or several).
// A headword is the hit's heading as plain text with its blanks trimmed
// and runs of blanks made one; the word's title is the headword of its
// first hit.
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

// The entries of one dictionary under one spelling of a word.
struct WORD_ARTICLE
{
    int nDict = 0;
    std::string heading;          // the spelling, UTF-8 plain text
    std::vector<WORD_HIT> hits;
};

struct WORD_HEADWORD
{
    std::string heading;                 // the word's title: its first hit's headword
    std::vector<WORD_ARTICLE> articles;  // by dictionary in group order
    int nHits = 0;                       // hits of the search that are this word
    int nDicts = 0;                      // dictionaries among the articles
    int nRank = 0;                       // 0 matched, 1 deinflected only, 2 suggested only
};

class CWordPage
{
public:
    CWordPage();
    virtual ~CWordPage();

    // Groups the first nMax hits (all of them when nMax <= 0) of the last
    // search of d, at the fold levels d holds; the number of words. Leaves
    // the engine's current hit on the last one read.
    int Collect(Quillex::Dictionary& d, int nMax = 0);
    // Starts an empty grouping that compares headwords at the FoldLevel
    // bits nFoldLevels, and adds one hit to it: for a caller that reads the
    // hits itself (hits in the order of the hit list); nMatch is how the hit
    // matched (a Dictionary::MatchKind, -1 when not known: as exact).
    void Clear(int nFoldLevels = 0);
    void Add(int nHit, int nDict, const std::string& heading, unsigned nPage, int nOffs, int nMatch = -1);

    const std::vector<WORD_HEADWORD>& Headwords() const;
    // Index of the word heading belongs to (compared as the hits were), or
    // -1.
    int Find(const std::string& heading) const;
    // Index of the word hit nHit belongs to, or -1.
    int FindHit(int nHit) const;

    // heading as a headword: plain text, blanks trimmed, inner runs of
    // blanks made one space.
    static std::string Headword(const std::string& text);

private:
    // What headwords of one word share: the headword folded.
    std::string Key(const std::string& headword) const;
    // Puts the words in rank order, first hits' order within a rank.
    void Order() const;

    int m_nFold = 0;
    // Ordered on the first read after an Add that changed a word's rank.
    mutable std::vector<WORD_HEADWORD> m_headwords;
    mutable std::unordered_map<std::string, int> m_index;   // key -> word index
    mutable std::vector<int> m_hitWord;                      // hit number -> word index
    mutable bool m_bOrdered = true;
};
