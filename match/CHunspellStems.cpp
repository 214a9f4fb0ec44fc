// CHunspellStems.cpp -- Hunspell's stems through its C interface. The
// dictionaries are UTF-8 or ISO 8859-1 (the SET line of the .aff file);
// words are converted to and from that code here.
#include "match/CHunspellStems.h"

#include <algorithm>
#include <system_error>

#include <hunspell/hunspell.h>

#include "text/PathText.h"

CHunspellStems::CHunspellStems(std::string sLang, std::filesystem::path folder)
    : m_sLang(std::move(sLang)), m_folder(std::move(folder))
{
}

CHunspellStems::~CHunspellStems()
{
    if (m_pHandle)
        Hunspell_destroy(m_pHandle);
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
            m_pHandle = Hunspell_create(aff.c_str(), dic.c_str());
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
