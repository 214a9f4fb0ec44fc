// DictdConf.cpp -- reading a dictd configuration file.
// Tokens: "{" and "}"; blanks (control characters and NUL count as
// blanks) between them; double-quoted strings (\" \\ \n and a backslash
// before a line end as dictd reads them); bare words up to a blank, a brace,
// a quote or "#"; "#" starts a comment to the line end. A section is a
// keyword, its argument where it takes one, and a braced body; the body of
// an unknown section is skipped up to its matching brace. An unclosed
// section or string ends the file with a message. "include FILE" anywhere
// stands for the tokens of FILE (read through the caller's reader, at most
// kMaxIncludeDepth deep and kMaxFiles files in all), as dictd reads it.
#include "DictdConf.h"

#include <arpa/inet.h>
#include <cstdint>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxIncludeDepth = 8;
constexpr size_t kMaxFiles = 32;   // a file that includes itself twice would double at each level

struct TOKEN
{
    std::string text;
    bool bQuoted = false;
    int nLine = 0;
    size_t nFile = 0;   // index of the file's name in the parse's list
};

struct SOURCE
{
    std::vector<std::string> files;   // names, by TOKEN::nFile
    std::vector<std::string>* pMessages;
    const DICTD_CONF_READER* pRead;
};

std::vector<TOKEN> FileTokens(const std::string& s, size_t nFile, SOURCE& src);

// The tokens of s with every "include FILE" replaced by the tokens of FILE.
std::vector<TOKEN> Tokens(const std::string& s, size_t nFile, SOURCE& src, int nDepth)
{
    std::vector<TOKEN> raw = FileTokens(s, nFile, src), out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].bQuoted || raw[i].text != "include" || i + 1 >= raw.size() ||
            (!raw[i + 1].bQuoted && (raw[i + 1].text == "{" || raw[i + 1].text == "}"))) {
            out.push_back(std::move(raw[i]));
            continue;
        }
        const std::string& path = raw[i + 1].text;
        const std::string at = src.files[nFile] + ":" + std::to_string(raw[i].nLine) + ": ";
        std::string text;
        if (nDepth >= kMaxIncludeDepth || src.files.size() >= kMaxFiles)
            src.pMessages->push_back(at + "include " + path + " nested too deep or too many; skipped");
        else if (!*src.pRead || !(*src.pRead)(path, &text))
            src.pMessages->push_back(at + "include " + path + " cannot be read; skipped");
        else {
            src.files.push_back(path);
            for (TOKEN& t : Tokens(text, src.files.size() - 1, src, nDepth + 1))
                out.push_back(std::move(t));
        }
        ++i;
    }
    return out;
}

std::vector<TOKEN> FileTokens(const std::string& s, size_t nFile, SOURCE& src)
{
    std::vector<std::string>& messages = *src.pMessages;
    const std::string& file = src.files[nFile];
    std::vector<TOKEN> out;
    int nLine = 1;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++nLine;
            ++i;
        } else if (uint8_t(c) <= ' ' || c == ';') {
            ++i;   // blanks, and control characters and NUL as blanks
        } else if (c == '#') {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == '{' || c == '}') {
            out.push_back(TOKEN{std::string(1, c), false, nLine, nFile});
            ++i;
        } else if (c == '"') {
            TOKEN t{std::string(), true, nLine, nFile};
            ++i;
            bool bClosed = false;
            while (i < s.size()) {
                char d = s[i++];
                if (d == '"') {
                    bClosed = true;
                    break;
                }
                if (d == '\n')
                    ++nLine;
                if (d == '\\' && i < s.size()) {
                    d = s[i++];
                    if (d == 'n') {
                        d = '\n';
                    } else if (d == '\n') {
                        ++nLine;
                        continue;
                    }
                }
                t.text += d;
            }
            if (!bClosed) {
                messages.push_back(file + ":" + std::to_string(t.nLine) + ": string not closed");
                return out;
            }
            out.push_back(std::move(t));
        } else {
            TOKEN t{std::string(), false, nLine, nFile};
            while (i < s.size() && uint8_t(s[i]) > ' ' && !std::strchr("{}\"#;", s[i]))
                t.text += s[i++];
            out.push_back(std::move(t));
        }
    }
    return out;
}

// * matches any run of characters, ? one. Linear in both lengths times the
// stars' retries: the last star alone is ever retried.
bool Glob(const char* p, const char* s)
{
    const char* pStar = nullptr;
    const char* sStar = nullptr;
    while (*s) {
        if (*p == '*') {
            pStar = ++p;
            sStar = s;
        } else if (*p == '?' || *p == *s) {
            ++p;
            ++s;
        } else if (pStar) {
            p = pStar;
            s = ++sStar;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return !*p;
}

bool Ipv4(const std::string& text, uint32_t* pValue)
{
    in_addr a{};
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    *pValue = ntohl(a.s_addr);
    return true;
}

bool Matches(const std::string& pattern, const std::string& address)
{
    uint32_t nAddr = 0;
    const bool bV4 = Ipv4(address, &nAddr);
    const size_t colon = pattern.find(':');
    const size_t slash = pattern.find('/');
    if (bV4 && colon != std::string::npos && pattern.find(':', colon + 1) == std::string::npos) {
        uint32_t lo = 0, hi = 0;
        return Ipv4(pattern.substr(0, colon), &lo) && Ipv4(pattern.substr(colon + 1), &hi) && nAddr >= lo &&
               nAddr <= hi;
    }
    if (bV4 && slash != std::string::npos) {
        uint32_t net = 0;
        const std::string bits = pattern.substr(slash + 1);
        if (!Ipv4(pattern.substr(0, slash), &net) || bits.empty() || bits.size() > 2 ||
            bits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int n = std::stoi(bits);
        if (n > 32)
            return false;
        const uint32_t mask = n == 0 ? 0 : ~uint32_t(0) << (32 - n);
        return (nAddr & mask) == (net & mask);
    }
    return Glob(pattern.c_str(), address.c_str());
}

// Index of the token after the body that opens at tokens[i] ("{").
size_t SkipBody(const std::vector<TOKEN>& t, size_t i)
{
    int nDepth = 0;
    for (; i < t.size(); ++i) {
        if (!t[i].bQuoted && t[i].text == "{")
            ++nDepth;
        else if (!t[i].bQuoted && t[i].text == "}" && --nDepth == 0)
            return i + 1;
    }
    return t.size();
}

bool IsBrace(const TOKEN& t, char c)
{
    return !t.bQuoted && t.text.size() == 1 && t.text[0] == c;
}

}  // namespace

DICTD_CONF ParseDictdConf(const std::string& text, const std::string& file, const DICTD_CONF_READER& read)
{
    DICTD_CONF conf;
    SOURCE src{{file}, &conf.messages, &read};
    const std::vector<TOKEN> t = Tokens(text, 0, src, 0);
    // The place of token k ("FILE:LINE: ").
    auto at = [&](size_t k) {
        const TOKEN& tk = t[std::min(k, t.size() - 1)];
        return src.files[tk.nFile] + ":" + std::to_string(tk.nLine) + ": ";
    };
    size_t i = 0;
    while (i < t.size()) {
        const TOKEN& key = t[i];
        const bool bAccess = key.text == "access" && !key.bQuoted;
        const bool bDatabase = key.text == "database" && !key.bQuoted;
        // "keyword {" or "keyword argument {".
        const bool bArgument = i + 2 < t.size() && !IsBrace(t[i + 1], '{') && IsBrace(t[i + 2], '{');
        const size_t nOpen = bArgument ? i + 2 : i + 1;
        if (nOpen >= t.size() || !IsBrace(t[nOpen], '{') || (bDatabase && !bArgument) || (bAccess && bArgument)) {
            conf.messages.push_back(at(i) + "\"" + key.text + "\" is not a section; skipped");
            ++i;
            continue;
        }
        const size_t nEnd = SkipBody(t, nOpen);
        if (nEnd == t.size() && (nEnd == 0 || !IsBrace(t[nEnd - 1], '}')))
            conf.messages.push_back(at(i) + "section \"" + key.text + "\" not closed");
        const size_t nLast = nEnd > 0 && IsBrace(t[nEnd - 1], '}') ? nEnd - 1 : nEnd;
        if (!bAccess && !bDatabase) {
            conf.messages.push_back(at(i) + "section \"" + key.text + "\" not used; skipped");
            i = nEnd;
            continue;
        }
        DICTD_CONF_DATABASE db;
        db.szName = bDatabase ? t[i + 1].text : std::string();
        db.nLine = key.nLine;
        const size_t nKey = i;
        db.szWhere = at(nKey).substr(0, at(nKey).size() - 2);
        bool bUsable = true;
        for (size_t k = nOpen + 1; k < nLast;) {
            const TOKEN& w = t[k];
            const bool bValue = k + 1 < nLast && !IsBrace(t[k + 1], '{') && !IsBrace(t[k + 1], '}');
            if ((w.text == "allow" || w.text == "deny") && bValue) {
                if (bAccess)
                    conf.access.push_back(DICTD_ACCESS_RULE{w.text == "allow", t[k + 1].text, w.nLine});
                else
                    conf.messages.push_back(at(k) + "access of one database not supported; skipped");
                k += 2;
            } else if (bDatabase && bValue &&
                       (w.text == "data" || w.text == "index" || w.text == "name" || w.text == "info")) {
                std::string& field = w.text == "data" ? db.szData : w.text == "index" ? db.szIndex
                                   : w.text == "name"                  ? db.szShort
                                                                       : db.szInfo;
                field = t[k + 1].text;
                k += 2;
            } else if (bDatabase && bValue && (w.text == "filter" || w.text == "prefilter" || w.text == "postfilter")) {
                conf.messages.push_back(at(k) + "\"" + w.text + "\" not supported; database \"" + db.szName +
                                        "\" skipped");
                bUsable = false;
                k += 2;
            } else if (k + 1 < nLast && IsBrace(t[k + 1], '{')) {
                conf.messages.push_back(at(k) + "\"" + w.text + "\" not used; skipped");
                k = SkipBody(t, k + 1);
            } else {
                conf.messages.push_back(at(k) + "\"" + w.text + "\" not used; skipped");
                k += bValue ? 2 : 1;
            }
        }
        if (bDatabase && bUsable) {
            if (db.szIndex.empty() || db.szData.empty())
                conf.messages.push_back(at(nKey) + "database \"" + db.szName +
                                        "\" needs data and index; skipped");
            else
                conf.databases.push_back(db);
        }
        i = nEnd;
    }
    return conf;
}

bool DictdAccessAllows(const std::vector<DICTD_ACCESS_RULE>& rules, const std::string& address)
{
    if (rules.empty())
        return true;
    for (const DICTD_ACCESS_RULE& r : rules)
        if (Matches(r.szPattern, address))
            return r.bAllow;
    return false;
}
