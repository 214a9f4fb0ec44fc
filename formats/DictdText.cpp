// DictdText.cpp -- dictd entry text as spans. A reference may run over a
// line end in WordNet and GCIDE ("{Ionornis\n   Martinica}"): its words
// are joined by one space for the link's target, and the text itself keeps
// its line end and indentation.
#include "formats/DictdText.h"

namespace {

// The word a reference looks up: its blanks and line ends as one space.
std::string Target(std::string_view ref)
{
    std::string word;
    bool bBlank = false;
    for (char c : ref) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            bBlank = !word.empty();
            continue;
        }
        if (bBlank)
            word += ' ';
        bBlank = false;
        word += c;
    }
    return word;
}

// Length of the reference at body[i] ('{'), or 0 when there is none.
size_t RefLength(std::string_view body, size_t i)
{
    size_t nLines = 0;
    for (size_t k = i + 1; k < body.size() && k - i <= kMaxDictdRef + 1; ++k) {
        const char c = body[k];
        if (c == '{')
            return 0;
        if (c == '\n' && ++nLines > 1)
            return 0;
        if (c == '}')
            return k - i > 1 && !Target(body.substr(i + 1, k - i - 1)).empty() ? k - i + 1 : 0;
    }
    return 0;
}

}  // namespace

std::vector<DICTD_SPAN> DictdSpans(std::string_view body)
{
    std::vector<DICTD_SPAN> spans;
    size_t nText = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '{')
            continue;
        const size_t n = RefLength(body, i);
        if (n == 0)
            continue;
        spans.push_back({body.substr(nText, i + 1 - nText), {}});
        const std::string_view ref = body.substr(i + 1, n - 2);
        spans.push_back({ref, Target(ref)});
        i += n - 1;
        nText = i;   // the closing brace starts the next text
    }
    if (nText < body.size())
        spans.push_back({body.substr(nText), {}});
    return spans;
}
