// main.cpp -- a host program built against the installed public headers only:
// it creates the engine, reads its buffer size and the library version, and
// finalizes it. Exit status 0 when the library answers as documented.
#include "quillex/Dictionary.h"
#include "quillex/Version.h"

#include <cstdio>
#include <cstring>

int main()
{
    Quillex::Dictionary d;
    d.InitializeDictionary();
    const int nBuf = d.GetMaxTextBufSize();
    const int nCount = d.GetDictionaryCount();
    d.FinalizeDictionary();
    const char* szVersion = Quillex::VersionString();
    std::printf("quillex %s, text buffer %d, %d dictionaries\n", szVersion, nBuf, nCount);
    return nBuf == 393216 && nCount == 0 && szVersion && std::strlen(szVersion) > 0 ? 0 : 1;
}
