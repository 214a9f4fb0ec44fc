// CHunspellStems.cpp -- Hunspell's stems through its C interface. The
// dictionaries are UTF-8 or ISO 8859-1 (the SET line of the .aff file);
// words are converted to and from that code here.
#include "match/CHunspellStems.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include <hunspell/hunspell.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include "match/CHunspellAffix.h"
#include "text/PathText.h"

namespace {

// Hunspell keeps one table of its own for all its handles, made by the
// first handle created and freed by the last one destroyed through a plain
// counter: handles of several engines on several threads are created and
// destroyed one at a time, or the table is freed twice or never.
std::mutex g_handleLifetime;

}  // namespace

CHunspellStems::CHunspellStems(std::string sLang, std::filesystem::path folder)
    : m_sLang(std::move(sLang)), m_folder(std::move(folder))
{
}

namespace {

// The script a Hunspell language is written in, by the language part of its
// name; a language not listed is taken as written in Latin letters, and
// one written in more than one script (Serbian) takes any.
UScriptCode ScriptOf(const std::string& sLang)
{
    const std::string code = sLang.substr(0, sLang.find_first_of("_-"));
    static const struct { const char* szCode; UScriptCode script; } kScripts[] = {
        {"ru", USCRIPT_CYRILLIC}, {"uk", USCRIPT_CYRILLIC}, {"be", USCRIPT_CYRILLIC}, {"bg", USCRIPT_CYRILLIC},
        {"mk", USCRIPT_CYRILLIC}, {"kk", USCRIPT_CYRILLIC}, {"mn", USCRIPT_CYRILLIC}, {"el", USCRIPT_GREEK},
        {"he", USCRIPT_HEBREW},   {"yi", USCRIPT_HEBREW},   {"ar", USCRIPT_ARABIC},   {"fa", USCRIPT_ARABIC},
        {"hy", USCRIPT_ARMENIAN}, {"ka", USCRIPT_GEORGIAN}, {"th", USCRIPT_THAI},     {"lo", USCRIPT_LAO},
        {"ko", USCRIPT_HANGUL},   {"hi", USCRIPT_DEVANAGARI}, {"mr", USCRIPT_DEVANAGARI},
        {"ne", USCRIPT_DEVANAGARI}, {"bn", USCRIPT_BENGALI}, {"gu", USCRIPT_GUJARATI}, {"pa", USCRIPT_GURMUKHI},
        {"ta", USCRIPT_TAMIL},    {"te", USCRIPT_TELUGU},   {"kn", USCRIPT_KANNADA},  {"ml", USCRIPT_MALAYALAM},
        {"si", USCRIPT_SINHALA},  {"am", USCRIPT_ETHIOPIC}, {"bo", USCRIPT_TIBETAN},  {"sr", USCRIPT_INVALID_CODE},
    };
    for (const auto& s : kScripts)
        if (code == s.szCode)
            return s.script;
    return USCRIPT_LATIN;
}

}  // namespace

int CHunspellStems::MayBeWordOf(const std::string& sLang, std::u16string_view word)
{
    if (word.empty())
        return 0;
    const UScriptCode want = ScriptOf(sLang);
    int bLetter = 0;
    for (size_t i = 0; i < word.size();) {
        UChar32 c;
        U16_NEXT(word.data(), i, word.size(), c);
        // Apostrophes and hyphens join the letters of one word.
        if (c == u'\'' || c == u'-' || c == 0x2019)
            continue;
        UErrorCode err = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &err);
        // Combining marks belong to the letter before them.
        if (U_SUCCESS(err) && script == USCRIPT_INHERITED)
            continue;
        if (!u_isalpha(c))
            return 0;
        bLetter = 1;
        if (want != USCRIPT_INVALID_CODE && U_SUCCESS(err) && script != USCRIPT_COMMON && script != want)
            return 0;
    }
    return bLetter;
}

uintmax_t CHunspellStems::DictionaryBytes() const
{
    std::error_code ec;
    const uintmax_t n = std::filesystem::file_size(m_folder / (m_sLang + ".dic"), ec);
    return ec ? 0 : n;
}

namespace {

// 1 when a dictionary file holds a morphological field (two lower-case
// letters and a colon after a blank, as "st:" or "po:"), whose stems the
// affix rules alone do not tell; also when it cannot be read.
int HasMorphology(const std::filesystem::path& dic)
{
    std::ifstream f(dic, std::ios::binary);
    if (!f)
        return 1;
    // Blocks of the file after the last 3 bytes of the one before, so a
    // field that a block's end splits is seen; colons are rare, so the
    // scan goes from one to the next.
    // (Blocks of 64 KiB: a larger buffer costs more to clear and fault in
    // than the reads it saves.)
    std::vector<char> buf(3 + (size_t(1) << 16), ' ');
    while (f.read(buf.data() + 3, std::streamsize(buf.size() - 3)) || f.gcount() > 0) {
        const size_t n = 3 + size_t(f.gcount());
        const char* p = buf.data() + 3;
        const char* pEnd = buf.data() + n;
        while ((p = static_cast<const char*>(std::memchr(p, ':', size_t(pEnd - p)))) != nullptr) {
            if ((p[-3] == ' ' || p[-3] == '\t') && p[-2] >= 'a' && p[-2] <= 'z' && p[-1] >= 'a' && p[-1] <= 'z')
                return 1;
            ++p;
        }
        std::memmove(buf.data(), buf.data() + n - 3, 3);
    }
    return 0;
}

}  // namespace

const CHunspellAffix* CHunspellStems::Affixes()
{
    if (!m_bAffixRead) {
        m_bAffixRead = 1;
        std::error_code ec;
        const std::filesystem::path aff = m_folder / (m_sLang + ".aff");
        const std::filesystem::path dic = m_folder / (m_sLang + ".dic");
        auto p = std::make_unique<CHunspellAffix>();
        if (m_sLang.find('/') == std::string::npos && std::filesystem::is_regular_file(dic, ec) &&
            p->ParseFile(aff.string()))
            m_pAffix = std::move(p);
    }
    return m_pAffix.get();
}

int CHunspellStems::MayHaveStemIn(const std::u16string& word, int bFoldsCase,
                                  const std::function<int(const std::u16string&)>& isHeadword)
{
    if (word.empty() || word.size() > 64)
        return 0;   // Stems gives none
    // Asked for every dictionary a search goes through: the files are
    // looked at once.
    if (m_nFiles < 0) {
        std::error_code ec;
        m_nFiles = m_sLang.find('/') == std::string::npos &&
                           std::filesystem::is_regular_file(m_folder / (m_sLang + ".dic"), ec) &&
                           std::filesystem::is_regular_file(m_folder / (m_sLang + ".aff"), ec)
                       ? 1
                       : 0;
    }
    if (!m_nFiles)
        return 0;   // no dictionary: no stems
    const CHunspellAffix* pAffix = Affixes();
    if (!pAffix)
        return 1;
    // A search asks for the same word in every dictionary it goes through:
    // the last word's forms are kept.
    if (!m_bFormsMade || m_formsWord != word || m_nFormsFold != bFoldsCase) {
        m_formsWord = word;
        m_nFormsFold = bFoldsCase;
        m_forms.clear();
        m_bFormsUsable = pAffix->Candidates(word, bFoldsCase ? 0 : 1, m_forms) ? 1 : 0;
        m_bFormsMade = 1;
    }
    if (!m_bFormsUsable)
        return 1;
    for (const std::u16string& s : m_forms)
        if (s != word && isHeadword(s))
            return 1;
    // Only now the dictionary is looked through (once), for stems its
    // morphology would give.
    if (m_nDicMorphology < 0)
        m_nDicMorphology = HasMorphology(m_folder / (m_sLang + ".dic"));
    return m_nDicMorphology;
}

CHunspellStems::~CHunspellStems()
{
    if (m_pHandle) {
        std::lock_guard<std::mutex> lock(g_handleLifetime);
        Hunspell_destroy(m_pHandle);
    }
}

int CHunspellStems::IsAvailable()
{
    if (!m_bTried) {
        m_bTried = 1;
        std::error_code ec;
        std::filesystem::path aff = m_folder / (m_sLang + ".aff");
        std::filesystem::path dic = m_folder / (m_sLang + ".dic");
        if (m_sLang.find('/') == std::string::npos && std::filesystem::is_regular_file(aff, ec) &&
            std::filesystem::is_regular_file(dic, ec)) {
            {
                std::lock_guard<std::mutex> lock(g_handleLifetime);
                m_pHandle = Hunspell_create(aff.c_str(), dic.c_str());
            }
            if (m_pHandle) {
                const char* enc = Hunspell_get_dic_encoding(m_pHandle);
                std::string e = enc ? enc : "";
                m_bLatin1 = e == "ISO8859-1" || e == "ISO-8859-1" || e == "ISO8859-15";
            }
        }
    }
    return m_pHandle != nullptr;
}

std::vector<std::u16string> CHunspellStems::Stems(const std::u16string& word)
{
    std::vector<std::u16string> out;
    if (word.empty() || word.size() > 64 || !IsAvailable())
        return out;
    std::string w;
    if (m_bLatin1) {
        for (char16_t c : word) {
            if (c > 0xFF)
                return out;
            w += char(c);
        }
    } else {
        w = Utf16ToUtf8(word);
    }
    char** list = nullptr;
    int n = Hunspell_stem(m_pHandle, &list, w.c_str());
    for (int i = 0; i < n; ++i) {
        std::string s = list[i] ? list[i] : "";
        std::u16string u;
        if (m_bLatin1)
            for (unsigned char c : s)
                u += char16_t(c);
        else
            u = Utf8ToUtf16(s);
        if (!u.empty() && u != word && std::find(out.begin(), out.end(), u) == out.end())
            out.push_back(u);
    }
    if (list)
        Hunspell_free_list(m_pHandle, &list, n);
    return out;
}

std::vector<std::string> CHunspellStems::Installed(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().extension() != ".aff")
            continue;
        std::filesystem::path dic = e.path();
        dic.replace_extension(".dic");
        if (std::filesystem::is_regular_file(dic, ec) && !std::filesystem::is_symlink(e.path(), ec))
            out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
