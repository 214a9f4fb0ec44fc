// CEBXOpt.h -- the options and paths that the host sets through the engine
// and that the search, the text retrieval and the page builder read.
// A plain record with its defaults; the engine owns one for its whole life
// and shares it by pointer. bSearching is touched by Stop from another
// thread while a search runs, so it is atomic.
#pragma once
#include <atomic>
#include <string>

class CEBXOpt
{
public:
    CEBXOpt() = default;
    virtual ~CEBXOpt() = default;

    int nTextPages = 128;       // 2048-byte pages read for one book entry
    int nContTextPages = 4;     // pages read in continuous mode
    int nSearchMethod = 0;      // default search method
    int bSearchAllDict = 0;     // search every dictionary of the group
    int bWordMode = 1;          // handed to each book reader before a search
    int bInflect = 0;           // English inflection in searches
    int bUnaccented = 0;        // fold accented letters in the query
    std::atomic<int> bSearching{0};  // a search is running; cleared by Stop
    int bIncremental = 0;       // readers stop at 50 hits
    int nMaxHit = 1000;         // hit limit per dictionary
    int bRomakana = 0;          // retry failed searches with romaji turned into kana
    int bContinuous = 0;        // continuous display over nContTextPages pages
    int bHighlight = 1;         // mark query words in entry text
    int bWikipedia = 0;         // read by the page builder
    int nFontSize = 16;         // read by the page builder
    int bPDicPhonetic = 0;      // handed to the PDIC, user-dictionary and StarDict text functions
    int bUseUnicode = 1;        // read by the page builder
    std::u16string szDataPath;            // data folder
    std::u16string szGroupName = u"TAVOLET.GRP";  // name of the current group file
    std::u16string szDictPath;            // first folder of books
    std::u16string szDictPath2;           // second folder of books
    int nCurDict = 0;           // current dictionary
};
