// DeinflectEn.cpp -- English base forms: the irregular forms of the book
// search's table (through StemWord), suffix rules that give real words
// (ponies -> pony, stopped -> stop, making -> make), and the Porter stem.
#include "match/Deinflect.h"

#include <set>

#include "text/StemWord.h"

namespace {

struct SUFFIX_RULE
{
    const char* szFrom;
    const char* szTo;
    const char* szName;
};

// Tried in this order; a rule leaves at least one letter of stem.
const SUFFIX_RULE kSuffixRules[] = {
    {"ies", "y", "plural (-ies)"},   {"ves", "f", "plural (-ves)"},  {"ves", "fe", "plural (-ves)"},
    {"ses", "s", "plural (-es)"},    {"xes", "x", "plural (-es)"},   {"zes", "z", "plural (-es)"},
    {"ches", "ch", "plural (-es)"},  {"shes", "sh", "plural (-es)"}, {"oes", "o", "plural (-es)"},
    {"men", "man", "plural (-men)"}, {"s", "", "plural (-s)"},
    {"ied", "y", "past (-ied)"},     {"ed", "", "past (-ed)"},       {"ed", "e", "past (-ed)"},
    {"ying", "ie", "-ing"},          {"ing", "", "-ing"},            {"ing", "e", "-ing"},
    {"ier", "y", "comparative"},     {"iest", "y", "superlative"},   {"er", "", "comparative"},
    {"est", "", "superlative"},      {"er", "e", "comparative"},     {"est", "e", "superlative"},
    {"'s", "", "possessive"},
};

bool IsVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

}  // namespace

std::vector<DEINFLECTION> DeinflectEnglish(std::u16string_view query)
{
    std::vector<DEINFLECTION> out;
    if (query.size() < 3 || query.size() > kMaxDeinflectInput)
        return out;
    std::string w;
    for (char16_t c : query) {
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (!((c >= u'a' && c <= u'z') || c == u'\''))
            return out;
        w += char(c);
    }
    std::set<std::string> seen{w};
    auto emit = [&](const std::string& s, const std::string& rule, int bStem) {
        if (s.size() >= 2 && seen.insert(s).second)
            out.push_back({std::u16string(s.begin(), s.end()), rule, bStem});
    };

    char base[256];
    StemWord(w.c_str(), base, sizeof(base));
    std::string stem(base);
    // An irregular form gives a word that is no cut of the query.
    if (!stem.empty() && w.compare(0, stem.size(), stem) != 0)
        emit(stem, "irregular", 0);

    for (const SUFFIX_RULE& r : kSuffixRules) {
        std::string from(r.szFrom);
        if (w.size() < from.size() + 1 || w.compare(w.size() - from.size(), from.size(), from) != 0)
            continue;
        std::string root = w.substr(0, w.size() - from.size());
        emit(root + r.szTo, r.szName, 0);
        // stopped -> stop, running -> run, bigger -> big.
        size_t n = root.size();
        if (*r.szTo == 0 && n >= 3 && root[n - 1] == root[n - 2] && !IsVowel(root[n - 1]) &&
            (from == "ed" || from == "ing" || from == "er" || from == "est"))
            emit(root.substr(0, n - 1), r.szName, 0);
    }
    // The Porter stem, matched against the stems of headwords.
    if (!stem.empty() && stem != w && w.compare(0, stem.size(), stem) == 0)
        emit(stem, "stem", 1);
    return out;
}

std::vector<DEINFLECTION> Deinflect(std::u16string_view word)
{
    std::vector<DEINFLECTION> out = DeinflectJapanese(word);
    std::vector<DEINFLECTION> en = DeinflectEnglish(word);
    out.insert(out.end(), en.begin(), en.end());
    return out;
}
