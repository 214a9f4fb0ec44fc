// UserEntryText.cpp -- script removal of user-dictionary meanings. Script
// is removed by the StarDict record sanitizer, which works on UTF-8: the
// meaning goes there and back.
#include "reader/UserEntryText.h"

#include <string>
#include <vector>

#include "formats/CRecordSink.h"
#include "formats/StarDictHtml.h"
#include "text/PathText.h"

std::u16string SanitiseUserMarkup(std::u16string_view html)
{
    const std::string utf8 = Utf16ToUtf8(html);
    // The sanitizer never writes more than it reads, but for the one space
    // it puts before each kept attribute.
    std::vector<char> buffer(utf8.size() * 2 + 16);
    CRecordSink sink(buffer.data(), buffer.size());
    PutSafeHtml(utf8, sink);
    return Utf8ToUtf16(std::string_view(buffer.data(), sink.Length()));
}
