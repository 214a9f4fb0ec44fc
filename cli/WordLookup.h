// WordLookup.h -- one word looked up as `quillex show WORD` prints it, for
// the interactive mode: the search with the given method and folding, the
// page of every article (only dictionary nDict's with nDict >= 0), the
// search's messages and the suggestions on no hits ("did you mean: ...?").
#pragma once
#include <cstdio>
#include <string>

namespace Quillex {
class Dictionary;
}

struct LOOKUP_SETTINGS
{
    int nMethod = 2;                       // a number of SearchMethodNumber: exact, as show
    std::string fold = "case,width,kana";  // as --fold takes it; "none" for no folding
    int nDict = -1;                        // one dictionary of the group, -1 all
    bool bColor = false;                   // headers in colour
};

// The method's number for its name (forward, exact, glob, ...), -1 for none.
int SearchMethodNumber(const std::string& name);
// The name of a method's number.
const char* SearchMethodName(int nMethod);
// Whether the list of folding levels is one --fold takes.
bool IsFoldList(const std::string& list);

// Prints the page to out and the messages to err; the number of hits shown,
// -1 when the method refused the query (after its message on err).
int LookUpWord(Quillex::Dictionary& d, const std::string& word, const LOOKUP_SETTINGS& s, std::FILE* out,
               std::FILE* err);
