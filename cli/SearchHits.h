// SearchHits.h -- one search of the tool's search and show commands, as the
// user is told about it: the dictionaries that do not offer the method are
// named ("gcide does not offer backward search"), each dictionary gives at
// most the --max hits asked for (the engine's own limit differs by format),
// and a dictionary cut short says how many hits it has ("1000 of 22,619 hits
// shown (--max to see more)").
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Quillex {
class Dictionary;
}

inline constexpr int kFullTextMethod = 5;
inline constexpr int kDefaultMaxHits = 1000;     // per dictionary, without --max
inline constexpr int kCountedHitsLimit = 100000; // a cut dictionary's hits are counted up to this

struct SEARCH_REQUEST
{
    std::u16string query;
    int nMethod = 0;
    int nOfferedMethod = 0;             // the engine method each dictionary must offer
    const char* szMethod = "forward";   // the method's name, for messages
    bool bAll = true;                   // every dictionary of the group, else dictionary 0
    int nMax = 0;                       // hits per dictionary; 0: kDefaultMaxHits
    bool bWithText = false;             // record each kept hit's entry HTML
    // Runs the search with the limit set: the number of hits, -1 for a
    // query the method refuses (an invalid pattern, reported by it).
    std::function<int(Quillex::Dictionary&)> fnSearch;
};

struct HIT_RECORD
{
    int nDict = 0;
    unsigned nPage = 0;
    int nOffs = 0;
    std::u16string title;   // the heading (HTML)
    std::u16string html;    // the entry, with bWithText
    int nMatch = -1;        // how the hit matched (the engine's match kind)
    std::u16string rule;    // the deinflection rule, for a deinflected hit
};

// A dictionary that had more hits than were kept.
struct CUT_DICTIONARY
{
    int nDict = 0;
    std::string name;
    int nShown = 0;
    int nTotal = 0;         // counted up to kCountedHitsLimit
    bool bAtLeast = false;  // nTotal is the counting limit: there are more
};

struct SEARCH_RESULT
{
    std::vector<HIT_RECORD> hits;            // in the engine's order, at most nMax per dictionary
    std::vector<CUT_DICTIONARY> cut;
    std::vector<std::string> notOffered;     // names of dictionaries that lack the method
    int nSearched = 0;                       // dictionaries that offer the method
    bool bInvalid = false;                   // the search refused the query
    bool bTruncated = false;                 // the engine said its limit cut the search
    std::vector<std::u16string> suggestions; // when nothing was found
    std::vector<std::string> problems;       // dictionaries not read to their end ("damaged: FILE ...")
};

// Runs the search and records the kept hits. Messages are not printed: see
// SearchMessages. A cut dictionary's hits are counted by a second search
// after the kept ones are recorded, so the engine's list then holds that
// search's hits.
SEARCH_RESULT RunSearchRequest(Quillex::Dictionary& d, const SEARCH_REQUEST& req);

// "1000 of 22,619 hits shown (--max to see more)" (the name not included).
std::string CutText(const CUT_DICTIONARY& cut);

// The messages of a search for standard error, one a line, each without
// "quillex: " (the dictionaries lacking the method, those cut short, those
// that could not be read to their end).
std::vector<std::string> SearchMessages(const SEARCH_RESULT& r, const SEARCH_REQUEST& req);

// n with a comma between each group of three digits: "22,619".
std::string GroupedNumber(long n);
