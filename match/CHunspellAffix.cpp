// CHunspellAffix.cpp -- the affix file's lines that decide stems.
// Text format (lines; '#' starts a comment line; fields split by blanks):
//   SET name                  character set of the file (UTF-8, ISO8859-1;
//                             none: ISO8859-1)
//   PFX|SFX flag Y|N count    a rule group's head, then count lines of
//   PFX|SFX flag strip add[/flags] condition [morphology...]
//                             strip and add "0" for none
//   ICONV count, then ICONV from to    input conversions
//   IGNORE chars              characters dropped from words
//   COMPLEXPREFIXES           two prefixes may be taken off (not followed)
//   AM ..., a rule's morphology fields (after its condition), any "st:"
//                             field: stems given or made by morphology
//                             (not followed)
// Everything else (flags, compounding, suggestions) adds no inflected
// form: a compound's stem is its last part's, which the same suffixes
// leave (the inner parts Hunspell also gives are not followed).
#include "match/CHunspellAffix.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "text/PathText.h"

namespace {

std::vector<std::u16string_view> Fields(std::u16string_view line)
{
    std::vector<std::u16string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != u' ' && line[j] != u'\t')
            ++j;
        if (j > i)
            out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::u16string Lower(std::u16string_view s)
{
    std::u16string out(s.size() * 2 + 8, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = u_strToLower(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                   reinterpret_cast<const UChar*>(s.data()), int32_t(s.size()), "", &err);
    if (U_FAILURE(err))
        return std::u16string(s);
    out.resize(size_t(n));
    return out;
}

// The lower-cased text with its first letter a capital.
std::u16string Capitalized(std::u16string_view s)
{
    std::u16string low = Lower(s);
    if (low.empty())
        return low;
    size_t i = 0;
    UChar32 c;
    U16_NEXT(low.data(), i, low.size(), c);
    const UChar32 t = u_totitle(c);
    std::u16string out;
    if (U_IS_BMP(t)) {
        out += char16_t(t);
    } else {
        out += char16_t(U16_LEAD(t));
        out += char16_t(U16_TRAIL(t));
    }
    out.append(low, i, std::u16string::npos);
    return out;
}

// A count field: its leading digits (0 for none), at most 100000.
size_t Count(std::u16string_view field)
{
    size_t n = 0;
    for (char16_t c : field) {
        if (c < u'0' || c > u'9' || n > 100000)
            break;
        n = n * 10 + size_t(c - u'0');
    }
    return n;
}

std::u16string Affix(std::u16string_view field)
{
    field = field.substr(0, field.find(u'/'));
    return field == u"0" ? std::u16string() : std::u16string(field);
}

}  // namespace

int CHunspellAffix::ParseFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return 0;
    std::string text;
    char buf[65536];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        text.append(buf, size_t(f.gcount()));
        if (text.size() > kMaxFileBytes)
            return 0;
    }
    return Parse(text);
}

int CHunspellAffix::Parse(std::string_view text)
{
    m_prefixes.clear();
    m_suffixes.clear();
    m_iconv.clear();
    m_ignore.clear();
    m_bUnderstood = 0;
    if (text.size() > kMaxFileBytes)
        return 0;
    // The character set first: it decides how every other line reads.
    bool bUtf8 = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() >= 4 && line.substr(0, 4) == "SET ") {
            std::string_view name = line.substr(4);
            while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
                name.remove_suffix(1);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
                name.remove_prefix(1);
            if (name == "UTF-8" || name == "utf-8")
                bUtf8 = true;
            else if (name != "ISO8859-1" && name != "ISO-8859-1")
                return 0;
            break;
        }
    }
    std::u16string all;
    if (bUtf8) {
        all = Utf8ToUtf16(text);
    } else {
        all.reserve(text.size());
        for (unsigned char c : text)
            all += char16_t(c);
    }
    // The rule lines a group's head announced: for "PFX" or "SFX" and a flag.
    size_t nPending = 0;
    std::u16string pendingKind, pendingFlag;
    size_t nIconvPending = 0;
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find(u'\n', at);
        if (end == std::u16string::npos)
            end = all.size();
        std::u16string_view line = std::u16string_view(all).substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        const std::vector<std::u16string_view> f = Fields(line);
        if (f.empty() || f[0][0] == u'#')
            continue;
        for (std::u16string_view field : f)
            if (field.size() >= 3 && field.substr(0, 3) == u"st:")
                return 0;
        if (f[0] == u"COMPLEXPREFIXES" || f[0] == u"AM")
            return 0;
        if (f[0] == u"IGNORE" && f.size() >= 2) {
            m_ignore = f[1];
        } else if (f[0] == u"ICONV") {
            if (f.size() == 2 && nIconvPending == 0) {
                nIconvPending = Count(f[1]);
            } else if (f.size() >= 3) {
                if (nIconvPending > 0)
                    --nIconvPending;
                if (!f[1].empty())
                    m_iconv.emplace_back(std::u16string(f[1]), std::u16string(f[2]));
            }
        } else if ((f[0] == u"PFX" || f[0] == u"SFX") && f.size() >= 4) {
            if (nPending > 0 && f[0] == pendingKind && f[1] == pendingFlag) {
                --nPending;
                for (size_t k = 5; k < f.size(); ++k)
                    if (f[k].find(u':') != std::u16string_view::npos)
                        return 0;
                RULE r{Affix(f[2]), Affix(f[3])};
                (f[0] == u"PFX" ? m_prefixes : m_suffixes).push_back(std::move(r));
            } else {
                // A group's head: the count of its rule lines.
                nPending = Count(f[3]);
                pendingKind = f[0];
                pendingFlag = f[1];
            }
        }
    }
    // IGNORE applies to the affixes as to words.
    if (!m_ignore.empty()) {
        for (auto* rules : {&m_prefixes, &m_suffixes})
            for (RULE& r : *rules)
                for (std::u16string* s : {&r.strip, &r.add})
                    s->erase(std::remove_if(s->begin(), s->end(),
                                            [&](char16_t c) { return m_ignore.find(c) != std::u16string::npos; }),
                             s->end());
    }
    // One rule of each spelling is enough: conditions are not read.
    for (auto* rules : {&m_prefixes, &m_suffixes}) {
        std::sort(rules->begin(), rules->end(),
                  [](const RULE& a, const RULE& b) { return a.add != b.add ? a.add < b.add : a.strip < b.strip; });
        rules->erase(std::unique(rules->begin(), rules->end(),
                                 [](const RULE& a, const RULE& b) { return a.add == b.add && a.strip == b.strip; }),
                     rules->end());
    }
    m_bUnderstood = 1;
    return 1;
}

std::u16string CHunspellAffix::Convert(std::u16string_view word) const
{
    std::u16string w;
    for (char16_t c : word)
        if (m_ignore.find(c) == std::u16string::npos)
            w += c;
    if (m_iconv.empty())
        return w;
    // Left to right, the longest conversion that starts at each place.
    std::u16string out;
    for (size_t i = 0; i < w.size();) {
        size_t nBest = 0;
        const std::u16string* pTo = nullptr;
        for (const auto& [from, to] : m_iconv)
            if (from.size() > nBest && w.compare(i, from.size(), from) == 0) {
                nBest = from.size();
                pTo = &to;
            }
        if (pTo) {
            out += *pTo;
            i += nBest;
        } else {
            out += w[i++];
        }
    }
    return out;
}

int CHunspellAffix::Candidates(std::u16string_view word, int bCaseVariants, std::vector<std::u16string>& out) const
{
    out.clear();
    if (!m_bUnderstood || word.empty())
        return 0;
    const std::u16string w = Convert(word);
    // Hunspell reads a word with capitals also in lower case and
    // capitalised; the rules are written for those.
    std::set<std::u16string> starts{w};
    if (const std::u16string low = Lower(w); low != w) {
        starts.insert(low);
        starts.insert(Capitalized(w));
    }
    std::set<std::u16string> forms(starts);
    auto takeSuffixes = [&](const std::u16string& s, std::set<std::u16string>& into) {
        for (const RULE& r : m_suffixes)
            if (r.add.size() < s.size() && s.compare(s.size() - r.add.size(), r.add.size(), r.add) == 0)
                into.insert(s.substr(0, s.size() - r.add.size()) + r.strip);
    };
    std::set<std::u16string> once;
    for (const std::u16string& s : starts)
        takeSuffixes(s, once);
    if (once.size() > kMaxCandidates)
        return 0;
    std::set<std::u16string> twice;
    for (const std::u16string& s : once) {
        takeSuffixes(s, twice);
        if (twice.size() > kMaxCandidates)
            return 0;
    }
    forms.insert(once.begin(), once.end());
    forms.insert(twice.begin(), twice.end());
    std::set<std::u16string> prefixed;
    for (const std::u16string& s : forms) {
        for (const RULE& r : m_prefixes)
            if (r.add.size() < s.size() && s.compare(0, r.add.size(), r.add) == 0)
                prefixed.insert(r.strip + s.substr(r.add.size()));
        if (prefixed.size() > kMaxCandidates)
            return 0;
    }
    forms.insert(prefixed.begin(), prefixed.end());

    if (bCaseVariants) {
        std::set<std::u16string> cased;
        for (const std::u16string& s : forms) {
            cased.insert(Lower(s));
            cased.insert(Capitalized(s));
        }
        forms.insert(cased.begin(), cased.end());
    }
    forms.erase(std::u16string());
    if (forms.size() > kMaxCandidates)
        return 0;
    out.assign(forms.begin(), forms.end());
    return 1;
}
