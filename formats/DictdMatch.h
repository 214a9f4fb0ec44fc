// DictdMatch.h -- the tests of the DICT match strategies on one headword
// key (DictdKey.h): Soundex codes, Levenshtein distance one, words, and
// regular expressions. Free functions; CDictdRegex owns its compiled form.
#pragma once
#include <regex.h>

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

// The four-character American Soundex code of the letters of text (other
// characters skipped); empty when text has no ASCII letter.
std::string DictdSoundex(std::string_view text);
// The first and the last word of a key (words are split at every ASCII
// character that is not a letter or digit).
std::string_view DictdFirstWord(std::string_view key);
std::string_view DictdLastWord(std::string_view key);
// 1 when a word of key is word.
int DictdHasWord(std::string_view key, std::string_view word);
// The characters of text (UTF-8 ones when bUtf8, else bytes).
std::vector<std::string> DictdChars(std::string_view text, bool bUtf8);
// The words one edit from word (characters), in the order they are looked
// up: deletions, transpositions, insertions and substitutions of each
// character of alphabet, each from the first position on. bSameToo also
// substitutes a character by itself, which finds the word itself (dictd
// does so in UTF-8 databases, not in 8-bit ones).
std::vector<std::string> DictdLevVariants(const std::vector<std::string>& word,
                                          const std::vector<std::string>& alphabet, bool bSameToo);

// A POSIX regular expression matched without regard to case (unless
// bCase). A pattern with a back-reference, which could make the match take
// time exponential in the headword, or longer than kMaxPattern, is refused.
class CDictdRegex
{
public:
    static constexpr size_t kMaxPattern = 256;
    CDictdRegex(const std::string& pattern, bool bExtended, bool bCase);
    virtual ~CDictdRegex();
    CDictdRegex(const CDictdRegex&) = delete;
    CDictdRegex& operator=(const CDictdRegex&) = delete;
    bool IsValid() const { return m_bValid; }
    bool Matches(const std::string& text) const;

private:
    regex_t m_regex{};
    bool m_bValid = false;
};
