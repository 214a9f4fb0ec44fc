// CHunspellAffix.h -- what a Hunspell affix file (LANG.aff) says about the
// stems a word may have, read without its dictionary (LANG.dic, which takes
// tens of milliseconds and megabytes to load): the prefix and suffix rules,
// the input conversions (ICONV) and the characters ignored (IGNORE).
// Candidates gives every form that taking off up to two suffixes and one
// prefix by those rules can leave, in the word's case and in the cases
// Hunspell tries (conditions are not checked: more forms than Hunspell
// accepts, never fewer), so a caller can tell that no stem Hunspell could
// give for a word is a headword it has, and leave the dictionary unloaded.
// Not among them: the inner parts of a compound that Hunspell also gives
// as stems of the compound ("Flug" of "Eisflugschneise"), which are no
// inflection of the word: every part of a word would be a form, and a typo
// of letters would always have a headword among them.
// Owns the rules; after Parse, const and callable from several threads.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CHunspellAffix
{
public:
    // The most forms Candidates gives; a word with more is not followed.
    static constexpr size_t kMaxCandidates = 4096;
    // The longest affix file read.
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;

    CHunspellAffix() = default;
    virtual ~CHunspellAffix() = default;

    // Reads the text of an affix file: 1; 0 when it holds what the forms
    // cannot follow (a character set other than UTF-8 and ISO 8859-1, two
    // prefixes on one word (COMPLEXPREFIXES), morphology (AM lines, a
    // rule's morphological fields, "st:" fields), text longer than
    // kMaxFileBytes), and Candidates then gives nothing.
    int Parse(std::string_view text);
    // The same from a file: 0 when it cannot be read.
    int ParseFile(const std::string& path);
    int IsUnderstood() const { return m_bUnderstood; }

    // Every form of word that its rules may make a stem of, the word itself
    // included (lower-cased and with a capital first where bCaseVariants):
    // 1; 0 and nothing when the file was not understood or the forms would
    // pass kMaxCandidates.
    int Candidates(std::u16string_view word, int bCaseVariants, std::vector<std::u16string>& out) const;

    size_t PrefixCount() const { return m_prefixes.size(); }
    size_t SuffixCount() const { return m_suffixes.size(); }

private:
    struct RULE
    {
        std::u16string strip;   // put back on the stem
        std::u16string add;     // taken off the word
    };
    // word after IGNORE and ICONV.
    std::u16string Convert(std::u16string_view word) const;

    std::vector<RULE> m_prefixes;
    std::vector<RULE> m_suffixes;
    std::vector<std::pair<std::u16string, std::u16string>> m_iconv;
    std::u16string m_ignore;
    int m_bUnderstood = 0;
};
