// fuzz_BookPlacesFile.cpp -- a book's places file over arbitrary bytes. The
// stamp is fixed; a file that loads is asked for the places of a few
// headwords, so a record whose headword points outside the pool would be
// read past.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/CBookPlaces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CBookPlaces places;
    if (!places.LoadBytes(bytes, "1:2"))
        return 0;
    size_t n = 0;
    for (const char16_t* h : {u"apple", u"pear", u"", u"pie", u"zzzz"})
        n += places.Find(h).size();
    if (n > places.Count() * 5)
        std::abort();
    return 0;
}
