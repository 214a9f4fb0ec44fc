// CMatchPattern.h -- a glob or regular-expression pattern over headwords.
// Globs know `*` (any run), `?` (one character), `[abc]`, `[a-z]`, `[!abc]`
// or `[^abc]` (one character of a set or outside it) and `\` (the next
// character as written). Regular expressions are RE2's syntax, which runs in
// time linear in the headword, so no pattern can hang a search. A glob matches
// the whole headword, a regular expression anywhere in it (`^` and `$`
// anchor it); both after the headword and the literal text of the pattern
// are folded at the pattern's levels.
// Owns its compiled expression. Matches() may be called from several
// threads at once; Compile() not.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace re2 { class RE2; }

class CMatchPattern
{
public:
    enum : int { kGlob = 1, kRegex = 2 };
    // The longest pattern compiled, in UTF-16 units.
    static constexpr size_t kMaxPattern = 1000;

    CMatchPattern();
    virtual ~CMatchPattern();
    CMatchPattern(const CMatchPattern&) = delete;
    CMatchPattern& operator=(const CMatchPattern&) = delete;

    // 1 when the pattern compiled; 0 with Error() saying why (an unbalanced
    // `[`, a bad regular expression, a pattern too long, invalid UTF-16).
    int Compile(int nKind, std::u16string_view pattern, int nFoldLevels);
    const std::string& Error() const { return m_sError; }
    int IsValid() const { return m_pRegex != nullptr; }

    // 1 when the whole headword matches (folded at the pattern's levels
    // first, unless bFolded says it already is).
    int Matches(std::u16string_view headword, int bFolded = 0) const;
    int MatchesUtf8(std::string_view folded) const;
    // The folded text every match starts with ("" when the pattern may
    // start with anything): a search narrows its candidates to it.
    const std::string& LiteralPrefix() const { return m_sPrefix; }
    // 1 for a glob that is its literal prefix and one final `*`: every
    // headword with the prefix matches, no expression needs to run.
    int IsPrefixOnly() const { return m_bPrefixOnly; }
    int FoldLevels() const { return m_nFold; }
    // The RE2 form of the pattern (for tests and diagnostics).
    const std::string& Expression() const { return m_sExpr; }

private:
    int GlobToRegex(std::u16string_view pattern);

    std::unique_ptr<re2::RE2> m_pRegex;
    std::string m_sError;
    std::string m_sPrefix;
    std::string m_sExpr;
    int m_nFold = 0;
    int m_nKind = 0;
    int m_bPrefixOnly = 0;
};
