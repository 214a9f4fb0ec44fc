// DictProtocol.cpp -- command words, quoting, text bodies and database
// names of the DICT protocol. RFC 2229 lets a client quote a word with
// double or single quotes and escape any character with a backslash; the
// server quotes words in status lines with double quotes. A text body is
// a run of lines ending in CR LF closed by a line holding one '.'; body
// lines that begin with '.' get a second one, which the client removes.
#include "DictProtocol.h"

#include <algorithm>
#include <set>

namespace {

constexpr size_t kMaxNameLength = 64;

bool IsNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

std::string FoldAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// name reduced to the name alphabet: other characters become '_', runs of
// '_' shrink to one, leading '-', '.' and '_' go, the length is cut.
std::string ReduceName(const std::string& name)
{
    std::string out;
    for (unsigned char c : name) {
        char d = IsNameChar(c) ? char(c) : '_';
        if (d == '_' && !out.empty() && out.back() == '_')
            continue;
        if (out.empty() && (d == '-' || d == '.' || d == '_'))
            continue;
        out += d;
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    if (out.size() > kMaxNameLength)
        out.resize(kMaxNameLength);
    return out.empty() ? std::string("db") : out;
}

}  // namespace

bool SplitDictCommand(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string word;
        char quote = 0;
        // A word runs to the next blank outside quotes; quoted parts and
        // plain parts next to each other make one word.
        while (i < n) {
            char c = line[i];
            if (!quote && (c == ' ' || c == '\t'))
                break;
            if (c == '\\') {
                if (i + 1 >= n)
                    return false;
                word += line[i + 1];
                i += 2;
                continue;
            }
            if (quote && c == quote) {
                quote = 0;
                ++i;
                continue;
            }
            if (!quote && (c == '"' || c == '\'')) {
                quote = c;
                ++i;
                continue;
            }
            word += c;
            ++i;
        }
        if (quote)
            return false;
        words.push_back(std::move(word));
    }
    return true;
}

std::string DictQuote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        // A line end inside a status line would end it early.
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    out += '"';
    return out;
}

std::string DictTextBody(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 8);
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        size_t e = i;
        while (e < n && text[e] != '\r' && text[e] != '\n')
            ++e;
        if (e > i && text[i] == '.')
            out += '.';
        out.append(text, i, e - i);
        out += "\r\n";
        if (e < n && text[e] == '\r' && e + 1 < n && text[e + 1] == '\n')
            ++e;
        i = e + 1;
    }
    out += ".\r\n";
    return out;
}

bool IsDictDatabaseName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '-' || name[0] == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar((unsigned char)c); });
}

std::vector<std::string> MakeDictDatabaseNames(const std::vector<std::string>& shortNames,
                                               const std::vector<std::string>& fallbackNames)
{
    std::vector<std::string> names;
    std::set<std::string> taken;
    const size_t n = std::max(shortNames.size(), fallbackNames.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string shortName = i < shortNames.size() ? shortNames[i] : std::string();
        const std::string fallback = i < fallbackNames.size() ? fallbackNames[i] : std::string();
        std::string base = IsDictDatabaseName(shortName) ? shortName : ReduceName(fallback);
        std::string name = base;
        for (int k = 2; taken.count(FoldAscii(name)); ++k)
            name = base + "-" + std::to_string(k);
        taken.insert(FoldAscii(name));
        names.push_back(name);
    }
    return names;
}
