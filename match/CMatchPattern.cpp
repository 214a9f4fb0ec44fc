// CMatchPattern.cpp -- globs turned into RE2 expressions, and RE2 over the
// folded headwords.
// A glob becomes an anchored expression: its literal runs are folded and
// quoted, `*` is `.*`, `?` is `.`, a set is an RE2 class of folded members.
// A regular expression is compiled as written, case-insensitive when case
// folding is on, and matched against the folded headword.
#include "match/CMatchPattern.h"

#include <re2/re2.h>

#include "match/MatchFold.h"
#include "text/PathText.h"
#include "text/CharBytes.h"

namespace {

// One member of a class, quoted for RE2.
std::string ClassMember(const std::string& folded)
{
    std::string out;
    for (char c : folded) {
        // Bytes of a multi-byte UTF-8 character are all above 0x7F, so checking byte by byte
        // cannot split one or put a backslash inside it.
        if (c == '\\' || c == ']' || c == '[' || c == '^' || c == '-')
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

CMatchPattern::CMatchPattern() = default;
CMatchPattern::~CMatchPattern() = default;

// Compile must set m_nFold, clear m_sPrefix and check the UTF-16 first: folding reads the levels,
// flush appends to the prefix, and a high surrogate is taken with the next unit unchecked. For
// example `ab*c` flushes "ab" into both prefix and expression, adds `.*`, then flushes "c" into
// the expression alone, giving `ab.*c`.
int CMatchPattern::GlobToRegex(std::u16string_view pattern)
{
    std::string expr;
    std::string literal;        // the folded literal run being gathered
    bool bPrefixOpen = true;    // no metacharacter seen yet
    auto flush = [&]() {
        if (literal.empty())
            return;
        if (bPrefixOpen)
            m_sPrefix += literal;
        expr += RE2::QuoteMeta(literal);
        literal.clear();
    };
    auto fold = [&](std::u16string_view s) { return Utf16ToUtf8(FoldText(s, m_nFold)); };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        // A backslash that ends the pattern fails this test and becomes a literal backslash below.
        if (c == u'\\' && i + 1 < pattern.size()) {
            size_t n = (pattern[i + 1] >= 0xD800 && pattern[i + 1] <= 0xDBFF) ? 2 : 1;
            literal += fold(pattern.substr(i + 1, n));
            // Skips the escaped character's n units; the loop's own ++i accounts for the
            // backslash.
            i += n;
            continue;
        }
        if (c == u'*' || c == u'?') {
            flush();
            bPrefixOpen = false;
            expr += c == u'*' ? ".*" : ".";
            continue;
        }
        if (c == u'[') {
            size_t j = i + 1;
            bool bNegate = j < pattern.size() && (pattern[j] == u'!' || pattern[j] == u'^');
            if (bNegate)
                ++j;
            size_t first = j;
            // A `]` right after the opening (or after the negation) is a member, not the end:
            // `[]a]` holds `]` and `a`, while `[]` alone is unbalanced.
            while (j < pattern.size() && (pattern[j] != u']' || j == first))
                ++j;
            if (j >= pattern.size()) {
                m_sError = "unbalanced [ in pattern";
                return 0;
            }
            flush();
            bPrefixOpen = false;
            std::string cls = bNegate ? "[^" : "[";
            for (size_t k = first; k < j; ++k) {
                size_t n = (pattern[k] >= 0xD800 && pattern[k] <= 0xDBFF) ? 2 : 1;
                // Only a hyphen between two members stays a range operator, as in `[a-z]`; a first
                // or last one goes through ClassMember and is escaped, so `[-a]` becomes `[\-a]`.
                if (pattern[k] == u'-' && k != first && k + 1 < j) {
                    cls += '-';
                    continue;
                }
                cls += ClassMember(fold(pattern.substr(k, n)));
                k += n - 1;
            }
            expr += cls + "]";
            i = j;
            continue;
        }
        size_t n = (c >= 0xD800 && c <= 0xDBFF && i + 1 < pattern.size()) ? 2 : 1;
        literal += fold(pattern.substr(i, n));
        i += n - 1;
    }
    flush();
    m_sExpr = expr;
    // Comparing with the quoted prefix tells a final `*` from an escaped one: `ab*` qualifies,
    // `ab\*` does not, nor does `ab**`, whose expression is `ab.*.*`. A lone `*` has no prefix and
    // stays 0.
    m_bPrefixOnly = !m_sPrefix.empty() && expr == RE2::QuoteMeta(m_sPrefix) + ".*" ? 1 : 0;
    return 1;
}

int CMatchPattern::Compile(int nKind, std::u16string_view pattern, int nFoldLevels)
{
    // Dropped first and set again only at the end, so after any failure IsValid() is 0 and nothing
    // matches.
    m_pRegex.reset();
    m_sError.clear();
    m_sPrefix.clear();
    m_sExpr.clear();
    m_nFold = nFoldLevels;
    m_nKind = nKind;
    m_bPrefixOnly = 0;
    if (pattern.size() > kMaxPattern) {
        m_sError = "pattern too long";
        return 0;
    }
    if (!IsValidUtf16(pattern)) {
        m_sError = "pattern is not valid text";
        return 0;
    }
    if (pattern.empty()) {
        m_sError = "empty pattern";
        return 0;
    }
    RE2::Options options;
    options.set_log_errors(false);
    options.set_max_mem(8 << 20);
    if (nKind == kGlob) {
        if (!GlobToRegex(pattern))
            return 0;
    } else if (nKind == kRegex) {
        m_sExpr = Utf16ToUtf8(pattern);
        // Case is handled by an option because folding the expression's text could change its
        // syntax, such as `\W` into `\w`.
        options.set_case_sensitive((nFoldLevels & kFoldCase) == 0);
    } else {
        m_sError = "unknown pattern kind";
        return 0;
    }
    auto pRegex = std::make_unique<RE2>(m_sExpr, options);
    // RE2 reports a bad expression, or one over the memory budget, through ok() and not by an
    // exception.
    if (!pRegex->ok()) {
        m_sError = "invalid pattern: " + pRegex->error();
        return 0;
    }
    if (nKind == kRegex) {
        // A literal start of an anchored expression narrows the search.
        std::string lo, hi;
        // Text between two bounds shares their common leading bytes: "abc0" and "abc9" give "abc".
        // Without bounds the prefix stays empty and narrows nothing.
        if (m_sExpr.size() > 0 && m_sExpr[0] == '^' && pRegex->PossibleMatchRange(&lo, &hi, 32)) {
            size_t n = 0;
            while (n < lo.size() && n < hi.size() && lo[n] == hi[n])
                ++n;
            // Stay on a character boundary.
            n = Utf8Head(lo, n);
            m_sPrefix = FoldUtf8(lo.substr(0, n), nFoldLevels);
        }
    }
    m_pRegex = std::move(pRegex);
    return 1;
}

// Folds nothing itself: the caller passes UTF-8 already folded at FoldLevels().
int CMatchPattern::MatchesUtf8(std::string_view folded) const
{
    if (!m_pRegex)
        return 0;
    if (m_nKind == kRegex)
        return RE2::PartialMatch(folded, *m_pRegex) ? 1 : 0;
    return RE2::FullMatch(folded, *m_pRegex) ? 1 : 0;
}

int CMatchPattern::Matches(std::u16string_view headword, int bFolded) const
{
    if (!m_pRegex)
        return 0;
    std::u16string s = bFolded ? std::u16string(headword) : FoldText(headword, m_nFold);
    return MatchesUtf8(Utf16ToUtf8(s));
}
