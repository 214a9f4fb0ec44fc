// CDictBackend.cpp -- DICT databases over the engine. Each database is one
// dictionary of the group; a search runs in that dictionary alone, so the
// hits of one database never mix with another's. Texts are the engine's
// HTML reduced to plain text as the show command prints it.
#include "CDictBackend.h"

#include "CEnginePool.h"

#include "DictNames.h"

#include <cstdlib>
#include <filesystem>

#include "text/PathText.h"
#include "DictProtocol.h"
#include "EntryText.h"
#include "quillex/Dictionary.h"

namespace {

constexpr int kSearchForward = 0;
constexpr int kSearchBackward = 1;
constexpr int kSearchExact = 2;
constexpr int kSearchKeyword = 3;
constexpr int kSearchFullText = 5;
// Headword matches of the dictionaries that offer them (dictd databases).
constexpr int kMatchSubstring = 16;
constexpr int kMatchRe = 17;
constexpr int kMatchRegexp = 18;
constexpr int kMatchSoundex = 19;
constexpr int kMatchLev = 20;
constexpr int kMatchFirst = 21;
constexpr int kMatchLast = 22;
constexpr int kMatchNprefix = 23;
// The type code of dictd databases, whose entries are served as stored.
constexpr int kTypeDictd = 8;

// Changes only the bytes A to Z. UTF-8 bytes of other letters pass unchanged, so "CAT" equals
// "cat" but "É" and "é" stay different.
std::string FoldAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

CDictBackend::CDictBackend(Quillex::Dictionary* pDict)
    : CDictBackend(pDict ? new CEnginePool({pDict}) : nullptr)
{
    m_pOwnPool.reset(m_pPool);
}

CDictBackend::CDictBackend(CEnginePool* pPool) : m_pPool(pPool)
{
    if (!m_pPool)
        return;
    CEngineLease lease(*m_pPool);
    Quillex::Dictionary* pDict = &*lease;
    const int n = pDict->GetDictionaryCount();
    const std::vector<std::string> names = DictionaryShortNames(*pDict);
    for (int i = 0; i < n; ++i) {
        DICT_DATABASE db;
        db.szName = names[size_t(i)];
        db.szDescription = Utf16ToUtf8(pDict->GetDictionaryName(i));
        if (db.szDescription.empty())
            db.szDescription = db.szName;
        db.nDict = i;
        if (pDict->GetEBType(i) == kTypeDictd) {
            // The reader's information gives the headword count.
            const std::string dump = Utf16ToUtf8(pDict->DumpInfo(i));
            const size_t k = dump.find("headwords: ");
            if (k != std::string::npos)
                db.nEntries = std::strtoull(dump.c_str() + k + 11, nullptr, 10);
        }
        m_dbs.push_back(db);
    }
}

CDictBackend::~CDictBackend() = default;

int CDictBackend::FindDatabase(const std::string& name) const
{
    const std::string folded = FoldAscii(name);
    for (size_t i = 0; i < m_dbs.size(); ++i)
        if (FoldAscii(m_dbs[i].szName) == folded)
            return int(i);
    return -1;
}

void CDictBackend::Configure(int nDb, const std::string& name, const std::string& description,
                             const std::string& info)
{
    if (nDb < 0 || size_t(nDb) >= m_dbs.size())
        return;
    DICT_DATABASE& db = m_dbs[size_t(nDb)];
    if (!name.empty())
        db.szName = name;
    if (!description.empty())
        db.szDescription = description;
    if (!info.empty())
        db.szInfo = info;
}

int CDictBackend::FindByPath(const std::string& path) const
{
    if (!m_pPool)
        return -1;
    CEngineLease lease(*m_pPool);
    Quillex::Dictionary* pDict = &*lease;
    std::error_code ec;
    const std::filesystem::path want = std::filesystem::weakly_canonical(path, ec);
    for (size_t i = 0; i < m_dbs.size(); ++i) {
        const std::filesystem::path have =
            std::filesystem::weakly_canonical(Utf16ToUtf8(pDict->GetCatalog(m_dbs[i].nDict)), ec);
        if (have == want)
            return int(i);
    }
    return -1;
}

const std::vector<DICT_STRATEGY>& CDictBackend::Strategies()
{
    // Debian's dictd's strategies, with their descriptions; the full-text
    // search under a name of its own.
    static const std::vector<DICT_STRATEGY> kStrategies = {
        {"exact", "Match headwords exactly", kSearchExact},
        {"prefix", "Match prefixes", kSearchForward},
        {"nprefix", "Match prefixes (skip, count)", kMatchNprefix},
        {"substring", "Match substring occurring anywhere in a headword", kMatchSubstring, kPatternInside},
        {"suffix", "Match suffixes", kSearchBackward, kPatternEnd},
        {"re", "POSIX 1003.2 (modern) regular expressions", kMatchRe, kPatternRegex},
        {"regexp", "Old (basic) regular expressions", kMatchRegexp},
        {"soundex", "Match using SOUNDEX algorithm", kMatchSoundex},
        {"lev", "Match headwords within Levenshtein distance one", kMatchLev, kPatternFuzzy},
        {"word", "Match separate words within headwords", kSearchKeyword},
        {"first", "Match the first word within headwords", kMatchFirst},
        {"last", "Match the last word within headwords", kMatchLast},
        {"fulltext", "Match text anywhere in an entry (full-text search)", kSearchFullText},
    };
    return kStrategies;
}

const DICT_STRATEGY* CDictBackend::FindStrategy(const std::string& name)
{
    // The default strategy is Levenshtein distance one, as dictd's, where
    // a dictionary has it; prefix where it has not.
    static const DICT_STRATEGY kDefault = {".", "Match headwords within Levenshtein distance one", kMatchLev,
                                           kPatternNone};
    if (name == ".")
        return &kDefault;
    const std::string folded = FoldAscii(name);
    for (const DICT_STRATEGY& s : Strategies())
        if (folded == s.szName)
            return &s;
    return nullptr;
}

// The glob that matches text as it stands: its *, ? and [ in brackets.
static std::string GlobLiteral(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '*' || c == '?' || c == '[')
            out += std::string("[") + c + "]";
        else
            out += c;
    }
    return out;
}

int CDictBackend::Search(Quillex::Dictionary* pDict, int nDb, int nMethod, const std::string& word, int nPattern)
{
    if ( nDb < 0 || size_t(nDb) >= m_dbs.size() || word.empty())
        return 0;
    const int nDict = m_dbs[size_t(nDb)].nDict;
    // The engine answers for the index searches; a full-text search (a
    // scan of the text where there is no index) every dictionary has.
    // Where the dictionary lacks the method, the engine's pattern search
    // over its headwords stands in when the strategy names one.
    const bool bMethod = nMethod == kSearchFullText || pDict->HaveSearchMethod(nDict, nMethod);
    if (!bMethod && nPattern == kPatternNone)
        return 0;
    pDict->SelectDictionary(nDict);
    pDict->SetSearchAllDict(0);
    pDict->SelectSearchMethod(nMethod);
    pDict->SetMaxHit(kMaxHits);
    // Headwords match with Unicode case, width and kana folded; a dictd
    // database's by its own rules, as dictd compares them (the folded
    // index would find more, and is built at the first search).
    using D = Quillex::Dictionary;
    const bool bDictd = pDict->GetEBType(nDict) == kTypeDictd;
    pDict->SetFoldLevels(bDictd ? 0 : D::FoldCase | D::FoldWidth | D::FoldKana);
    int n = 0;
    if (bMethod) {
        n = pDict->SearchWord(Utf8ToUtf16(word));
    } else if (nPattern == kPatternRegex) {
        n = pDict->SearchRegex(Utf8ToUtf16(word));
    } else if (nPattern == kPatternFuzzy) {
        n = pDict->SearchFuzzy(Utf8ToUtf16(word));
    } else {
        const std::string glob = "*" + GlobLiteral(word) + (nPattern == kPatternInside ? "*" : "");
        n = pDict->SearchGlob(Utf8ToUtf16(glob));
    }
    return n > 0 ? n : 0;
}

std::string CDictBackend::Heading(Quillex::Dictionary* pDict)
{
    // A dictd database's headword is plain text, spaces and all.
    if (pDict->GetEBType() == kTypeDictd)
        return Utf16ToUtf8(pDict->GetTitle());
    return Trim(HtmlToText(Utf16ToUtf8(pDict->GetTitle()), false));
}

std::vector<std::string> CDictBackend::Match(int nDb, const DICT_STRATEGY& strategy,
                                             const std::string& word)
{
    std::vector<std::string> words;
    if (!m_pPool)
        return words;
    CEngineLease lease(*m_pPool);
    Quillex::Dictionary* pDict = &*lease;
    int nMethod = strategy.nMethod;
    if (std::string(strategy.szName) == "." && nDb >= 0 && size_t(nDb) < m_dbs.size() &&
        !pDict->HaveSearchMethod(m_dbs[size_t(nDb)].nDict, nMethod))
        nMethod = kSearchForward;
    const int n = Search(pDict, nDb, nMethod, word, strategy.nPattern);
    // A dictd database lists a headword again when it comes again later in
    // its index, as dictd does; other dictionaries list each once.
    const bool bAdjacentOnly = n > 0 && pDict->GetEBType(m_dbs[size_t(nDb)].nDict) == kTypeDictd;
    for (int i = 0; i < n; ++i) {
        if (pDict->SelectItem(i) < 0)
            break;
        std::string heading = Heading(pDict);
        if (heading.empty())
            continue;
        bool bSeen = bAdjacentOnly && !words.empty() && words.back() == heading;
        for (size_t k = 0; !bAdjacentOnly && k < words.size(); ++k)
            bSeen = bSeen || words[k] == heading;
        if (!bSeen)
            words.push_back(heading);
    }
    return words;
}

std::vector<DICT_DEFINITION> CDictBackend::Define(int nDb, const std::string& word)
{
    std::vector<DICT_DEFINITION> defs;
    if (!m_pPool || nDb < 0 || size_t(nDb) >= m_dbs.size())
        return defs;
    CEngineLease lease(*m_pPool);
    Quillex::Dictionary* pDict = &*lease;
    const int nDict = m_dbs[size_t(nDb)].nDict;
    const bool bExact = pDict->HaveSearchMethod(nDict, kSearchExact);
    const int n = Search(pDict, nDb, bExact ? kSearchExact : kSearchForward, word);
    const std::string folded = FoldAscii(word);
    for (int i = 0; i < n; ++i) {
        if (pDict->SelectItem(i) < 0)
            break;
        DICT_DEFINITION def;
        def.szWord = Heading(pDict);
        if (!bExact && FoldAscii(def.szWord) != folded)
            continue;
        if (pDict->GetEBType(nDict) == kTypeDictd)
            def.szText = Utf16ToUtf8(pDict->GetRawTextByAddr(nDict, int(pDict->GetPage()), pDict->GetOffs()));
        else
            def.szText = HtmlToText(Utf16ToUtf8(pDict->GetText()));
        if (def.szWord.empty())
            def.szWord = word;
        defs.push_back(std::move(def));
    }
    return defs;
}

std::string CDictBackend::Info(int nDb)
{
    if (!m_pPool || nDb < 0 || size_t(nDb) >= m_dbs.size())
        return std::string();
    CEngineLease lease(*m_pPool);
    Quillex::Dictionary* pDict = &*lease;
    const DICT_DATABASE& db = m_dbs[size_t(nDb)];
    if (!db.szInfo.empty())
        return db.szInfo + "\n";
    if (pDict->GetEBType(db.nDict) == kTypeDictd) {
        // As dictd gives it: a title line, then the database's own
        // 00-database-info entry as stored.
        std::string text = "============ " + db.szName + " ============\n";
        const int n = Search(pDict, nDb, kSearchExact, "00-database-info");
        for (int i = 0; i < n; ++i) {
            if (pDict->SelectItem(i) < 0 || Heading(pDict).find("info") == std::string::npos)
                continue;
            text += Utf16ToUtf8(pDict->GetRawTextByAddr(db.nDict, int(pDict->GetPage()), pDict->GetOffs()));
            break;
        }
        return text;
    }
    std::string info = db.szName + ": " + db.szDescription + "\n";
    std::string dump = Utf16ToUtf8(pDict->DumpInfo(db.nDict));
    if (!dump.empty())
        info += "\n" + dump + "\n";
    std::string copyright = Trim(HtmlToText(Utf16ToUtf8(pDict->GetCopyright(db.nDict))));
    if (!copyright.empty())
        info += "\n" + copyright + "\n";
    return info;
}
