// CHunspellStems.h -- word stems from the Hunspell dictionaries installed
// on the system (/usr/share/hunspell/LANG.aff and .dic), one language per
// object, loaded on first use. A missing dictionary gives no stems.
// Owns the Hunspell handle. Not for use from two threads at once.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Hunhandle;
class CHunspellAffix;

class CHunspellStems
{
public:
    // sLang: a dictionary name such as "en_US" or "de_DE"; folder: where the
    // .aff and .dic files lie.
    explicit CHunspellStems(std::string sLang,
                            std::filesystem::path folder = "/usr/share/hunspell");
    virtual ~CHunspellStems();
    CHunspellStems(const CHunspellStems&) = delete;
    CHunspellStems& operator=(const CHunspellStems&) = delete;

    // 1 when the dictionary files exist (loads them).
    int IsAvailable();
    // The stems Hunspell gives for the word (UTF-16), without the word itself.
    std::vector<std::u16string> Stems(const std::u16string& word);
    // 0 when no stem Hunspell could give for word is one that isHeadword
    // takes, decided from the affix file alone (the dictionary stays
    // unloaded): isHeadword is asked for each form the affix rules may
    // leave (CHunspellAffix::Candidates; its case variants too unless the
    // caller's headwords fold case, bFoldsCase). 1 when one may be, or when
    // the files cannot tell (an affix file it cannot follow, a dictionary
    // with morphology): only loading can. 0 for a missing dictionary.
    int MayHaveStemIn(const std::u16string& word, int bFoldsCase,
                      const std::function<int(const std::u16string&)>& isHeadword);
    // 1 once the dictionary has been loaded (for tests and benchmarks).
    int IsLoaded() const { return m_pHandle != nullptr; }

    const std::string& Language() const { return m_sLang; }
    // The size of the dictionary's .dic file (0 when missing), without
    // loading it: what a load costs, roughly.
    uintmax_t DictionaryBytes() const;
    // 0 when word cannot be a word of language sLang, so its dictionary
    // need not be loaded: a character that is no letter (apostrophes and
    // hyphens aside), or a letter of another script than the language's
    // (known for the languages of other scripts than Latin; the rest are
    // taken as written in Latin letters).
    static int MayBeWordOf(const std::string& sLang, std::u16string_view word);

    // The languages whose dictionaries lie in folder ("de_DE", "en_US", ...).
    static std::vector<std::string> Installed(const std::filesystem::path& folder = "/usr/share/hunspell");

private:
    // The affix file read on first use; null when it was not understood.
    const CHunspellAffix* Affixes();

    std::string m_sLang;
    std::filesystem::path m_folder;
    std::unique_ptr<CHunspellAffix> m_pAffix;
    int m_bAffixRead = 0;
    // MayHaveStemIn's last word, its case flag and the forms the affix
    // rules leave of it (usable: Candidates could tell).
    std::u16string m_formsWord;
    int m_nFormsFold = 0;
    int m_bFormsMade = 0;
    int m_bFormsUsable = 0;
    std::vector<std::u16string> m_forms;
    int m_nFiles = -1;           // the .dic and .aff are there (-1: not looked)
    int m_nDicMorphology = -1;   // the .dic has morphological fields (-1: not looked)
    Hunhandle* m_pHandle = nullptr;
    int m_bTried = 0;
    int m_bLatin1 = 0;       // the dictionary's text is ISO 8859-1, not UTF-8
};
