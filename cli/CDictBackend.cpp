// CDictBackend.cpp -- DICT databases over the engine. Each database is one
// dictionary of the group; a search runs in that dictionary alone, so the
// hits of one database never mix with another's. Texts are the engine's
// HTML reduced to plain text as the show command prints it.
#include "CDictBackend.h"

#include "DictNames.h"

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

CDictBackend::CDictBackend(Quillex::Dictionary* pDict) : m_pDict(pDict)
{
    const int n = pDict ? pDict->GetDictionaryCount() : 0;
    const std::vector<std::string> names = pDict ? DictionaryShortNames(*pDict) : std::vector<std::string>();
    for (int i = 0; i < n; ++i) {
        DICT_DATABASE db;
        db.szName = names[size_t(i)];
        db.szDescription = Utf16ToUtf8(pDict->GetDictionaryName(i));
        if (db.szDescription.empty())
            db.szDescription = db.szName;
        db.nDict = i;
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

const std::vector<DICT_STRATEGY>& CDictBackend::Strategies()
{
    static const std::vector<DICT_STRATEGY> kStrategies = {
        {"exact", "Match headwords exactly", kSearchExact},
        {"prefix", "Match prefixes", kSearchForward},
        {"suffix", "Match suffixes", kSearchBackward},
        {"substring", "Match text anywhere in an entry (full-text search)", kSearchFullText},
        {"word", "Match keywords", kSearchKeyword},
    };
    return kStrategies;
}

const DICT_STRATEGY* CDictBackend::FindStrategy(const std::string& name)
{
    const std::string folded = name == "." ? std::string("prefix") : FoldAscii(name);
    for (const DICT_STRATEGY& s : Strategies())
        if (folded == s.szName)
            return &s;
    return nullptr;
}

int CDictBackend::Search(int nDb, int nMethod, const std::string& word)
{
    if (!m_pDict || nDb < 0 || size_t(nDb) >= m_dbs.size() || word.empty())
        return 0;
    const int nDict = m_dbs[size_t(nDb)].nDict;
    // The engine answers for the index searches; a full-text search (a
    // scan of the text where there is no index) every dictionary has.
    if (nMethod != kSearchFullText && !m_pDict->HaveSearchMethod(nDict, nMethod))
        return 0;
    m_pDict->SelectDictionary(nDict);
    m_pDict->SetSearchAllDict(0);
    m_pDict->SelectSearchMethod(nMethod);
    m_pDict->SetMaxHit(kMaxHits);
    // Headwords match with Unicode case, width and kana folded.
    using D = Quillex::Dictionary;
    m_pDict->SetFoldLevels(D::FoldCase | D::FoldWidth | D::FoldKana);
    const int n = m_pDict->SearchWord(Utf8ToUtf16(word));
    return n > 0 ? n : 0;
}

std::string CDictBackend::Heading()
{
    return Trim(HtmlToText(Utf16ToUtf8(m_pDict->GetTitle()), false));
}

std::vector<std::string> CDictBackend::Match(int nDb, const DICT_STRATEGY& strategy,
                                             const std::string& word)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> words;
    const int n = Search(nDb, strategy.nMethod, word);
    for (int i = 0; i < n; ++i) {
        if (m_pDict->SelectItem(i) < 0)
            break;
        std::string heading = Heading();
        if (heading.empty())
            continue;
        bool bSeen = false;
        for (const std::string& w : words)
            bSeen = bSeen || w == heading;
        if (!bSeen)
            words.push_back(heading);
    }
    return words;
}

std::vector<DICT_DEFINITION> CDictBackend::Define(int nDb, const std::string& word)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DICT_DEFINITION> defs;
    if (!m_pDict || nDb < 0 || size_t(nDb) >= m_dbs.size())
        return defs;
    const int nDict = m_dbs[size_t(nDb)].nDict;
    const bool bExact = m_pDict->HaveSearchMethod(nDict, kSearchExact);
    const int n = Search(nDb, bExact ? kSearchExact : kSearchForward, word);
    const std::string folded = FoldAscii(word);
    for (int i = 0; i < n; ++i) {
        if (m_pDict->SelectItem(i) < 0)
            break;
        DICT_DEFINITION def;
        def.szWord = Heading();
        if (!bExact && FoldAscii(def.szWord) != folded)
            continue;
        def.szText = HtmlToText(Utf16ToUtf8(m_pDict->GetText()));
        if (def.szWord.empty())
            def.szWord = word;
        defs.push_back(std::move(def));
    }
    return defs;
}

std::string CDictBackend::Info(int nDb)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pDict || nDb < 0 || size_t(nDb) >= m_dbs.size())
        return std::string();
    const DICT_DATABASE& db = m_dbs[size_t(nDb)];
    std::string info = db.szName + ": " + db.szDescription + "\n";
    std::string dump = Utf16ToUtf8(m_pDict->DumpInfo(db.nDict));
    if (!dump.empty())
        info += "\n" + dump + "\n";
    std::string copyright = Trim(HtmlToText(Utf16ToUtf8(m_pDict->GetCopyright(db.nDict))));
    if (!copyright.empty())
        info += "\n" + copyright + "\n";
    return info;
}
