// SearchCommands.cpp -- the search and show commands of the quillex tool.
// The data folder is --data, else $XDG_DATA_HOME/quillex, else
// $HOME/.local/share/quillex (created when missing). A group scanned from
// --dicts without --group is kept in a temporary file, so that the group
// file in the data folder is not replaced by an ad-hoc scan; without either
// option the group file of the data folder is searched. --max N keeps at
// most N hits from each dictionary. search prints a line per hit; search
// --json writes one JSON object:
//   {"query": Q, "hits": [{"dict", "dictName", "heading", "page", "offset"}...]}
// with the keys in that order, then "match" (exact, folded, deinflected,
// pattern, suggested) and "rule" for a deinflected hit; after the hits
// "suggestions" (a list, on no hits) and "truncated" when the hit limit cut
// the search. search --with-text prints the page of show instead (every
// article for the word, grouped by dictionary; ShowPage.h), its --json the
// page's JSON. Text that is not UTF-8 is written with U+FFFD.
// Folding (--fold, --no-fold) is case, width and kana unless told, and
// deinflection is on (--no-deinflect); on no hits the suggestions go to
// standard error ("did you mean: receive, relieve?"), or without any
// "nothing found for 'Q'". --method glob, regex and fuzzy search the
// headwords with a pattern or by edit distance; an invalid pattern is a
// usage error (exit 2).
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "DefaultPlaces.h"
#include "EntryText.h"
#include "SearchHits.h"
#include "ShowPage.h"
#include "DictNames.h"
#include "WordLookup.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMaxHitOption = 1000000;

struct METHOD_NAME
{
    const char* szName;
    int nMethod;
};

// The pattern methods come after the engine's search methods.
constexpr int kGlobMethod = 100;
constexpr int kRegexMethod = 101;
constexpr int kFuzzyMethod = 102;

constexpr METHOD_NAME kMethods[] = {
    {"forward", 0}, {"backward", 1}, {"exact", 2},   {"keyword", 3},
    {"cross", 4},   {"fulltext", 5}, {"combined", 6}, {"glob", kGlobMethod},
    {"regex", kRegexMethod}, {"fuzzy", kFuzzyMethod},
};

constexpr int kSuggestions = 10;

struct SEARCH_OPTIONS
{
    BOOK_OPTIONS books;
    int nMethod = 0;                  // --method as a search method number
    bool bAll = false;                // --all dictionaries
    int nMax = 0;                     // --max hits per dictionary (0: the engine's)
    bool bJson = false;               // search --json
    bool bWithText = false;           // search --with-text: the page of show
    bool bHtml = false;               // show --html
    int nHit = 0;                     // show --hit, the hit shown
    std::string addr;                 // show --addr DICT:PAGE[:OFFSET]
    std::vector<std::string> words;   // the query, one or more words
    std::string fold = "case,width,kana";   // --fold levels
    bool bNoFold = false;             // --no-fold
    bool bDeinflect = true;           // --deinflect, --no-deinflect
    const CLI::Option* pMethod = nullptr;   // --method, to see whether it was given
    const CLI::Option* pFold = nullptr;     // --fold, likewise
    const CLI::Option* pHit = nullptr;      // show --hit, likewise
    std::string color = "auto";             // --color: auto, always, never
};

// The --fold list as engine levels; -1 for an unknown name.
int FoldLevels(const SEARCH_OPTIONS& opt)
{
    if (opt.bNoFold)
        return 0;
    static const struct { const char* szName; int nLevel; } kNames[] = {
        {"case", Quillex::Dictionary::FoldCase}, {"width", Quillex::Dictionary::FoldWidth},
        {"kana", Quillex::Dictionary::FoldKana}, {"accents", Quillex::Dictionary::FoldAccents},
        {"none", 0},
    };
    int n = 0;
    size_t start = 0;
    while (start <= opt.fold.size()) {
        size_t comma = opt.fold.find(',', start);
        std::string name = opt.fold.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? opt.fold.size() + 1 : comma + 1;
        if (name.empty())
            continue;
        int found = -1;
        for (const auto& k : kNames)
            if (name == k.szName)
                found = k.nLevel;
        if (found < 0)
            return -1;
        n |= found;
    }
    return n;
}

struct ADDRESS
{
    unsigned nDict = 0;
    unsigned nPage = 0;
    int nOffs = 0;
};

// DICT:PAGE[:OFFSET] of --addr: page and offset as search gives them (any
// 32-bit page, a signed 32-bit offset); whether the dictionary takes them
// is its type's business.
bool ParseAddress(const std::string& s, ADDRESS& a)
{
    size_t c1 = s.find(':');
    if (c1 == std::string::npos)
        return false;
    size_t c2 = s.find(':', c1 + 1);
    std::string page = s.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    ADDRESS r;
    if (!ParseNumber(s.substr(0, c1), 1000000, r.nDict) || !ParseNumber(page, 0xFFFFFFFFu, r.nPage))
        return false;
    if (c2 != std::string::npos) {
        const std::string offs = s.substr(c2 + 1);
        const bool bMinus = !offs.empty() && offs[0] == '-';
        unsigned n = 0;
        if (!ParseNumber(std::string_view(offs).substr(bMinus ? 1 : 0), bMinus ? 0x80000000u : 0x7FFFFFFFu, n))
            return false;
        r.nOffs = bMinus ? int(-int64_t(n)) : int(n);
    }
    a = r;
    return true;
}

std::string Query(const SEARCH_OPTIONS& opt)
{
    std::string query;
    for (const std::string& w : opt.words)
        query += (query.empty() ? "" : " ") + w;
    return query;
}

// The message for a query that is not there: none given, or only bytes that
// are not UTF-8 (each would be searched for as U+FFFD). Empty when there is
// a query.
std::string MissingQuery(const SEARCH_OPTIONS& opt, const std::string& cmd)
{
    const std::string query = Query(opt);
    if (query.empty())
        return cmd + " needs a QUERY";
    // The engine reads a query up to a NUL (a line of the repl may hold one).
    if (query.find('\0') != std::string::npos)
        return "the QUERY holds a NUL character";
    const std::u16string text = Utf8ToUtf16(query);
    if (Utf16ToUtf8(text) != query && text.find_first_not_of(u'\uFFFD') == std::u16string::npos)
        return "the QUERY is not UTF-8 text";
    return "";
}

// Runs the query with the search options; the number of hits, -1 for an
// invalid pattern (after the message). bKeepLimit: the hit limit is already
// set (RunSearchRequest sets it), --max is not applied here.
int RunQuery(const SEARCH_OPTIONS& opt, Quillex::Dictionary& d, bool bKeepLimit = false)
{
    const bool bPattern = opt.nMethod >= kGlobMethod;
    d.SelectSearchMethod(bPattern ? 2 : opt.nMethod);
    d.SetSearchAllDict(opt.bAll ? 1 : 0);
    d.SetFoldLevels(FoldLevels(opt));
    d.SetDeinflect(opt.bDeinflect);
    d.SetSuggestionCount(kSuggestions);
    // The engine stops a dictionary's search one hit below its limit; --max
    // counts the hits the user gets. The pattern searches keep to the limit
    // as given.
    if (opt.nMax > 0 && !bKeepLimit)
        d.SetMaxHit(bPattern ? opt.nMax : opt.nMax + 1);
    const std::u16string query = Utf8ToUtf16(Query(opt));
    int n = 0;
    switch (opt.nMethod) {
    case kGlobMethod: n = d.SearchGlob(query); break;
    case kRegexMethod: n = d.SearchRegex(query); break;
    case kFuzzyMethod: n = d.SearchFuzzy(query); break;
    default: n = d.SearchWord(query); break;
    }
    if (n < 0)
        UsageError(Utf16ToUtf8(d.GetMatchError()));
    return n;
}

// "did you mean: a, b?" on err when there are suggestions.
void PrintSuggestions(const std::vector<std::u16string>& suggestions, std::FILE* err = stderr)
{
    if (suggestions.empty())
        return;
    std::string line;
    for (const std::u16string& s : suggestions)
        line += (line.empty() ? "" : ", ") + Utf16ToUtf8(s);
    std::fprintf(err, "did you mean: %s?\n", line.c_str());
}

// The messages of the search in --json: "notOffered" (names of the
// dictionaries without the method), "limited" (those cut short) and
// "problems" (those that could not be read to their end), each only when
// it has members.
void AddSearchNotes(nlohmann::ordered_json& out, const SEARCH_RESULT& r, const SEARCH_REQUEST& req)
{
    if (!r.notOffered.empty()) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (const std::string& name : r.notOffered)
            names.push_back({{"dictName", name}, {"message", name + " does not offer " + req.szMethod + " search"}});
        out["notOffered"] = std::move(names);
    }
    if (!r.cut.empty()) {
        nlohmann::ordered_json cut = nlohmann::ordered_json::array();
        for (const CUT_DICTIONARY& c : r.cut)
            cut.push_back({{"dict", c.nDict}, {"dictName", c.name}, {"shown", c.nShown}, {"total", c.nTotal},
                           {"atLeast", c.bAtLeast}, {"message", CutText(c)}});
        out["limited"] = std::move(cut);
    }
    if (!r.warnings.empty())
        out["warnings"] = r.warnings;
    if (!r.problems.empty())
        out["problems"] = r.problems;
}

// out (the query and its hits or page) with the suggestions when nothing
// was found, "truncated" and the search's notes, on standard output.
void PrintJson(nlohmann::ordered_json& out, const SEARCH_RESULT& r, const SEARCH_REQUEST& req)
{
    if (r.hits.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const std::u16string& s : r.suggestions)
            list.push_back(Utf16ToUtf8(s));
        out["suggestions"] = std::move(list);
    }
    if (r.bTruncated || !r.cut.empty())
        out["truncated"] = true;
    AddSearchNotes(out, r, req);
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

const char* MethodName(int nMethod)
{
    for (const METHOD_NAME& m : kMethods)
        if (m.nMethod == nMethod)
            return m.szName;
    return "this";
}

// The search of search and show over every dictionary of the group (or only
// the first without --all for show); without --method, the configuration's
// default method. The returned request's search runs with *pRun's options,
// which must outlive it.
SEARCH_REQUEST Request(const SEARCH_OPTIONS& opt, bool bAll, SEARCH_OPTIONS* pRun)
{
    *pRun = opt;
    pRun->bAll = bAll;
    const std::string& configured = ToolConfig().Method();
    if (opt.pMethod && opt.pMethod->count() == 0 && !configured.empty())
        for (const METHOD_NAME& m : kMethods)
            if (configured == m.szName)
                pRun->nMethod = m.nMethod;
    // "fold = no" in the configuration: as --no-fold, unless --fold is given.
    if (!opt.bNoFold && (!opt.pFold || opt.pFold->count() == 0) && ToolConfig().Fold() == 0)
        pRun->bNoFold = true;
    SEARCH_REQUEST req;
    req.query = Utf8ToUtf16(Query(opt));
    req.nMethod = pRun->nMethod;
    // The pattern searches go through the exact search's index.
    req.nOfferedMethod = pRun->nMethod >= kGlobMethod ? 2 : pRun->nMethod;
    req.szMethod = MethodName(pRun->nMethod);
    req.bAll = bAll;
    req.nMax = opt.nMax;
    req.bWithText = opt.bWithText;
    req.fnSearch = [pRun](Quillex::Dictionary& d) { return RunQuery(*pRun, d, true); };
    return req;
}

int RunPage(const SEARCH_OPTIONS& opt, const char* szCmd);

int RunSearch(const SEARCH_OPTIONS& opt)
{
    if (opt.bWithText)
        return RunPage(opt, "search");
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    if (std::string missing = MissingQuery(opt, "search"); !missing.empty())
        return UsageError(missing);
    if (FoldLevels(opt) < 0)
        return UsageError("--fold takes case, width, kana and accents, comma-separated");
    CScratchFolder scratch(false);
    Quillex::Dictionary d;
    if (OpenSearchGroup(opt.books, scratch, d) <= 0) {
        CloseGroup(d, opt.books.group.empty());
        return kExitFailed;
    }
    SEARCH_OPTIONS run;
    const SEARCH_REQUEST req = Request(opt, true, &run);
    const SEARCH_RESULT r = RunSearchRequest(d, req);
    if (r.bInvalid) {
        CloseGroup(d, opt.books.group.empty());
        return kExitUsage;
    }
    for (const std::string& line : SearchMessages(r, req))
        std::fprintf(stderr, "quillex: %s\n", line.c_str());
    nlohmann::ordered_json hits = nlohmann::ordered_json::array();
    for (const HIT_RECORD& h : r.hits) {
        std::string heading = HtmlToText(Utf16ToUtf8(h.title), false);
        std::string name = Utf16ToUtf8(d.GetDictionaryName(h.nDict));
        if (opt.bJson) {
            nlohmann::ordered_json hit = {
                {"dict", h.nDict}, {"dictName", name}, {"heading", heading}, {"page", h.nPage}, {"offset", h.nOffs}};
            if (const char* szMatch = MatchName(h.nMatch))
                hit["match"] = szMatch;
            if (!h.rule.empty())
                hit["rule"] = Utf16ToUtf8(h.rule);
            hits.push_back(std::move(hit));
        } else {
            std::printf("%d\t%u:%d\t%s\t%s\n", h.nDict, h.nPage, h.nOffs, heading.c_str(), name.c_str());
        }
    }
    if (opt.bJson) {
        nlohmann::ordered_json out = {{"query", Query(opt)}, {"hits", std::move(hits)}};
        PrintJson(out, r, req);
    }
    PrintSuggestions(r.suggestions);
    if (r.bTruncated && run.nMethod >= kGlobMethod)
        std::fprintf(stderr, "quillex: stopped at the hit limit; more headwords match\n");
    if (r.hits.empty() && !opt.bJson && r.suggestions.empty() && r.nSearched > 0)
        std::fprintf(stderr, "quillex: nothing found for '%s'\n", Query(opt).c_str());
    CloseGroup(d, opt.books.group.empty());
    // A dictionary that could not be read to its end makes the answer partial.
    return r.hits.empty() || !r.problems.empty() ? kExitFailed : kExitOk;
}

// The page of every article found (show without --hit or --addr, search
// --with-text): as text or HTML on standard output, or as JSON.
int RunPage(const SEARCH_OPTIONS& opt, const char* szCmd)
{
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    if (std::string missing = MissingQuery(opt, szCmd); !missing.empty())
        return UsageError(missing);
    CScratchFolder scratch(false);
    Quillex::Dictionary d;
    if (OpenSearchGroup(opt.books, scratch, d) <= 0) {
        CloseGroup(d, opt.books.group.empty());
        return kExitFailed;
    }
    SEARCH_OPTIONS run;
    SEARCH_REQUEST req = Request(opt, true, &run);
    req.bWithText = true;
    const SEARCH_RESULT r = RunSearchRequest(d, req);
    if (r.bInvalid) {
        CloseGroup(d, opt.books.group.empty());
        return kExitUsage;
    }
    for (const std::string& line : SearchMessages(r, req))
        std::fprintf(stderr, "quillex: %s\n", line.c_str());
    const std::vector<WORD_HEADWORD> words = GroupHits(r.hits, d.GetFoldLevels());
    const std::vector<std::string> names = DictionaryShortNames(d);
    if (opt.bJson) {
        nlohmann::ordered_json out = {{"query", Query(opt)}, {"words", PageJson(d, r.hits, words, names)}};
        PrintJson(out, r, req);
    } else {
        PAGE_STYLE style;
        style.bHtml = opt.bHtml;
        style.bColor = UseColor(opt.color);
        PrintPage(stdout, d, r.hits, words, names, style);
    }
    PrintSuggestions(r.suggestions);
    if (r.bTruncated && run.nMethod >= kGlobMethod)
        std::fprintf(stderr, "quillex: stopped at the hit limit; more headwords match\n");
    if (r.hits.empty() && !opt.bJson && r.suggestions.empty() && r.nSearched > 0)
        std::fprintf(stderr, "quillex: nothing found for '%s'\n", Query(opt).c_str());
    CloseGroup(d, opt.books.group.empty());
    // A dictionary that could not be read to its end makes the answer
    // partial; hits none of whose text could be read show nothing.
    const bool bShown = std::any_of(r.hits.begin(), r.hits.end(), [](const HIT_RECORD& h) { return !h.html.empty(); });
    return !bShown || !r.problems.empty() ? kExitFailed : kExitOk;
}

int RunShow(const SEARCH_OPTIONS& opt)
{
    if (opt.addr.empty() && (!opt.pHit || opt.pHit->count() == 0))
        return RunPage(opt, "show");
    if (opt.bJson)
        return UsageError("show --json shows the page of a word: not with --hit or --addr");
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    ADDRESS addr;
    bool bAddr = !opt.addr.empty();
    if (bAddr && !opt.words.empty())
        return UsageError("show --addr takes no QUERY");
    if (bAddr && !ParseAddress(opt.addr, addr))
        return UsageError("--addr needs DICT:PAGE[:OFFSET]: numbers as search gives them");
    if (std::string missing = MissingQuery(opt, "show"); !bAddr && !missing.empty())
        return UsageError(missing);
    CScratchFolder scratch(false);
    Quillex::Dictionary d;
    int nDicts = OpenSearchGroup(opt.books, scratch, d);
    if (nDicts <= 0) {
        CloseGroup(d, opt.books.group.empty());
        return kExitFailed;
    }
    std::u16string page;
    if (bAddr) {
        if (int(addr.nDict) >= nDicts) {
            std::fprintf(stderr, "quillex: no dictionary %u (the group has %d)\n", addr.nDict, nDicts);
            CloseGroup(d, opt.books.group.empty());
            return kExitFailed;
        }
        // A book's address is a page from 1 and a byte of it.
        const int nType = d.GetEBType(int(addr.nDict));
        if ((nType == 0 || nType == 1) && (addr.nPage == 0 || addr.nOffs < 0 || addr.nOffs > 2047)) {
            std::fprintf(stderr, "quillex: a book's address is a page from 1 and an offset 0-2047\n");
            CloseGroup(d, opt.books.group.empty());
            return kExitFailed;
        }
        page = d.GetTextByAddr(int(addr.nDict), addr.nPage, addr.nOffs);
    } else {
        int nHits = RunQuery(opt, d);
        if (nHits < 0) {
            CloseGroup(d, opt.books.group.empty());
            return kExitUsage;
        }
        // A dictionary that could not be read to its end: the hit numbers
        // would not be the ones of the whole list.
        for (const std::u16string& w : d.GetSearchWarnings())
            std::fprintf(stderr, "quillex: warning: %s\n", Utf16ToUtf8(w).c_str());
        const std::vector<std::u16string> problems = d.GetSearchProblems();
        for (const std::u16string& p : problems)
            std::fprintf(stderr, "quillex: %s\n", Utf16ToUtf8(p).c_str());
        if (!problems.empty()) {
            CloseGroup(d, opt.books.group.empty());
            return kExitFailed;
        }
        if (opt.nHit >= nHits || d.SelectItem(opt.nHit) < 0) {
            std::fprintf(stderr, "quillex: no hit %d (the search found %d)\n", opt.nHit, nHits);
            CloseGroup(d, opt.books.group.empty());
            return kExitFailed;
        }
        const size_t nSaid = d.GetSearchWarnings().size();
        page = d.GetText();
        // The hit's entry lay in a damaged part of its data.
        if (page.empty()) {
            const std::vector<std::u16string> warnings = d.GetSearchWarnings();
            for (size_t k = nSaid; k < warnings.size(); ++k)
                std::fprintf(stderr, "quillex: %s\n", Utf16ToUtf8(warnings[k]).c_str());
            if (warnings.size() > nSaid) {
                CloseGroup(d, opt.books.group.empty());
                return kExitFailed;
            }
        }
    }
    if (page.empty()) {
        std::fprintf(stderr, "quillex: no text at that address\n");
        CloseGroup(d, opt.books.group.empty());
        return kExitFailed;
    }
    std::string html = Utf16ToUtf8(page);
    std::printf("%s\n", opt.bHtml ? html.c_str() : HtmlToText(html).c_str());
    CloseGroup(d, opt.books.group.empty());
    return kExitOk;
}

// --method, --all and --max, and the query: the options search and show share.
void AddQueryOptions(CLI::App& cmd, SEARCH_OPTIONS& opt, const char* szDefault)
{
    AddBookOptions(cmd, opt.books);
    // The name becomes the method's number before CLI11 reads it as one.
    CLI::Validator method(
        [](std::string& s) {
            for (const METHOD_NAME& m : kMethods) {
                if (s == m.szName) {
                    s = std::to_string(m.nMethod);
                    return std::string();
                }
            }
            return std::string(
                "--method must be forward, backward, exact, keyword, cross, fulltext, combined, glob, regex or fuzzy");
        },
        "");
    opt.pMethod = cmd.add_option("--method", opt.nMethod, szDefault)
        ->type_name("M")
        ->transform(method);
    cmd.add_flag("--all", opt.bAll, "search every dictionary of the group")->disable_flag_override();
    cmd.add_option("--max", opt.nMax, "at most N hits from each dictionary")
        ->type_name("N")
        ->check(NumberFromOne(kMaxHitOption, "--max must be a number from 1 to 1000000"));
    opt.pFold = cmd.add_option("--fold", opt.fold, "folding levels: case, width, kana, accents (default case,width,kana)")
        ->type_name("LEVELS");
    cmd.add_flag("--no-fold", opt.bNoFold, "match as each dictionary format does alone")->disable_flag_override();
    cmd.add_flag("--deinflect,!--no-deinflect", opt.bDeinflect,
                 "find dictionary forms of inflected words (default on)");
}

// --color WHEN: the headers of a page in colour.
void AddColorOption(CLI::App& cmd, SEARCH_OPTIONS& opt)
{
    cmd.add_option("--color", opt.color, "colour the headers: auto (a terminal without NO_COLOR), always, never")
        ->type_name("WHEN")
        ->check(CLI::Validator(
            [](std::string& s) {
                return s == "auto" || s == "always" || s == "never" ? std::string()
                                                                   : std::string("--color must be auto, always or never");
            },
            ""));
}

}  // namespace

int SearchMethodNumber(const std::string& name)
{
    for (const METHOD_NAME& m : kMethods)
        if (name == m.szName)
            return m.nMethod;
    return -1;
}

const char* SearchMethodName(int nMethod)
{
    return MethodName(nMethod);
}

bool IsFoldList(const std::string& list)
{
    SEARCH_OPTIONS opt;
    opt.fold = list;
    return FoldLevels(opt) >= 0;
}

int LookUpWord(Quillex::Dictionary& d, const std::string& word, const LOOKUP_SETTINGS& s, std::FILE* out,
               std::FILE* err)
{
    SEARCH_OPTIONS opt;
    opt.words = {word};
    opt.nMethod = s.nMethod;
    opt.fold = s.fold;
    if (const std::string missing = MissingQuery(opt, "a word"); !missing.empty()) {
        std::fprintf(err, "%s\n", missing.c_str());
        return 0;
    }
    SEARCH_OPTIONS run;
    // One dictionary chosen: only it is searched, so that the suggestions
    // and the messages are its own.
    if (s.nDict >= 0)
        d.SelectDictionary(s.nDict);
    SEARCH_REQUEST req = Request(opt, s.nDict < 0, &run);
    req.bWithText = true;
    SEARCH_RESULT r = RunSearchRequest(d, req);
    if (r.bInvalid)
        return -1;
    for (const std::string& line : SearchMessages(r, req))
        std::fprintf(err, "%s\n", line.c_str());
    const std::vector<WORD_HEADWORD> words = GroupHits(r.hits, d.GetFoldLevels());
    PAGE_STYLE style;
    style.bColor = s.bColor;
    PrintPage(out, d, r.hits, words, DictionaryShortNames(d), style);
    PrintSuggestions(r.suggestions, err);
    if (r.hits.empty() && r.suggestions.empty() && r.nSearched > 0)
        std::fprintf(err, "nothing found for '%s'\n", word.c_str());
    return int(r.hits.size());
}

void AddSearchCommands(CCommandTable& table)
{
    AddSearchCommand(table);
    AddShowCommand(table);
}

void AddSearchCommand(CCommandTable& table)
{
    auto search = std::make_shared<SEARCH_OPTIONS>();
    CLI::App& cSearch = table.Add("search", "search the dictionaries: dictionary, address, heading, name of each hit",
                                  [search] { return RunSearch(*search); });
    AddQueryOptions(cSearch, *search,
                    "forward (default), backward, exact, keyword, cross, fulltext, combined, glob, regex or fuzzy");
    cSearch.add_flag("--json", search->bJson, "hits as one JSON object (with --with-text, the page as show --json gives it)")
        ->disable_flag_override();
    cSearch.add_flag("--with-text", search->bWithText,
                     "every article for the word, grouped by dictionary, as show prints it")
        ->disable_flag_override();
    AddColorOption(cSearch, *search);
    cSearch.add_option("QUERY", search->words, "words searched for");
}

void AddShowCommand(CCommandTable& table)
{
    auto show = std::make_shared<SEARCH_OPTIONS>();
    // The page of a word: the word itself unless asked otherwise (and the
    // deinflected and folded forms the matching layer adds).
    show->nMethod = 2;
    CLI::App& cShow = table.Add("show", "every article for the word, grouped by dictionary; or one hit, or the entry at an address",
                                [show] { return RunShow(*show); });
    AddQueryOptions(cShow, *show,
                    "exact (default), forward, backward, keyword, cross, fulltext, combined, glob, regex or fuzzy");
    cShow.add_flag("--html", show->bHtml, "the entries as HTML instead of text")->disable_flag_override();
    cShow.add_flag("--json", show->bJson, "the page as one JSON object")->disable_flag_override();
    AddColorOption(cShow, *show);
    show->pHit = cShow.add_option("--hit", show->nHit, "only hit N of the search, from 0")
        ->type_name("N")
        ->check(NumberUpTo(kMaxHitOption, "--hit must be a number up to 1000000"));
    cShow.add_option("--addr", show->addr, "the entry at DICT:PAGE[:OFFSET] instead of a search")
        ->type_name("DICT:PAGE[:OFFSET]")
        ->check(NotEmpty("--addr needs a value"));
    cShow.add_option("QUERY", show->words, "words searched for");
}
