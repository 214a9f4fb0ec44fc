// CDictBackend.h -- the dictionaries of one open group as DICT databases:
// their names and descriptions, and matches, definitions and information
// taken from the engine.
// Works over a pool of engines opened on the group (CEnginePool, borrowed:
// the caller keeps it alive longer), or over one engine: every call borrows
// an engine for its length, so connections on several threads share one
// backend and are answered at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillex {
class Dictionary;
}
class CEnginePool;

struct DICT_DATABASE
{
    std::string szName;          // database name, unique within the server
    std::string szDescription;   // the dictionary's display name
    int nDict = 0;               // position in the group
    std::string szInfo;          // SHOW INFO text given by a configuration; empty: the dictionary's own
    uint64_t nEntries = 0;       // headwords, where the dictionary tells (dictd databases)
};

struct DICT_DEFINITION
{
    std::string szWord;          // the entry's heading
    std::string szText;          // the entry as plain text
};

// Match strategies and the search method each one runs; where a
// dictionary lacks the method, the engine's pattern search stands in when
// the strategy names one.
enum : int
{
    kPatternNone = 0,
    kPatternRegex = 1,       // the word as a regular expression
    kPatternFuzzy = 2,       // headwords a small edit away
    kPatternInside = 3,      // the glob *word*
    kPatternEnd = 4,         // the glob *word
};
struct DICT_STRATEGY
{
    const char* szName;
    const char* szDescription;
    int nMethod;
    int nPattern = kPatternNone;
};

class CDictBackend
{
public:
    explicit CDictBackend(Quillex::Dictionary* pDict);
    explicit CDictBackend(CEnginePool* pPool);
    virtual ~CDictBackend();
    CDictBackend(const CDictBackend&) = delete;
    CDictBackend& operator=(const CDictBackend&) = delete;

    const std::vector<DICT_DATABASE>& Databases() const { return m_dbs; }
    // Index of the database of this name (ASCII case ignored), or -1.
    int FindDatabase(const std::string& name) const;
    // Database n of the group as a configuration names it: its name,
    // description and information (each empty keeps what it had).
    void Configure(int nDb, const std::string& name, const std::string& description, const std::string& info);
    // The database whose dictionary is the file at path, or -1.
    int FindByPath(const std::string& path) const;

    static const std::vector<DICT_STRATEGY>& Strategies();
    // The strategy of this name; "." is the default (prefix). nullptr when unknown.
    static const DICT_STRATEGY* FindStrategy(const std::string& name);

    // Headings of database n that the strategy finds for word, each once,
    // in the order of the hits. Empty when the dictionary lacks the search.
    std::vector<std::string> Match(int nDb, const DICT_STRATEGY& strategy, const std::string& word);
    // Entries of database n whose heading is word (exact search; where the
    // dictionary has none, a forward search whose headings equal the word
    // with ASCII case ignored).
    std::vector<DICT_DEFINITION> Define(int nDb, const std::string& word);
    // The dictionary's information dump and copyright notice as text.
    std::string Info(int nDb);

    // Hits kept from one search of one database.
    static constexpr int kMaxHits = 1000;

private:
    // Runs one search on pDict (borrowed from the pool); the number of hits
    // of database n.
    int Search(Quillex::Dictionary* pDict, int nDb, int nMethod, const std::string& word,
               int nPattern = kPatternNone);
    std::string Heading(Quillex::Dictionary* pDict);   // of the selected hit

    std::unique_ptr<CEnginePool> m_pOwnPool;   // the pool of one engine, when given one
    CEnginePool* m_pPool = nullptr;            // borrowed, or m_pOwnPool; none without an engine
    std::vector<DICT_DATABASE> m_dbs;
};
