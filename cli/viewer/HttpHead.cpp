// HttpHead.cpp -- the request head check.
//
// A head as a client sends it:
//   request line   METHOD SP TARGET SP VERSION CR LF
//   header lines   NAME ":" VALUE CR LF        (any number, here at most the limit)
//   blank line     CR LF
// Every line ends with CR LF; a bare LF, a CR inside a line or a NUL makes
// the head bad. Bytes after the blank line (a body, a next request) are
// not looked at.
#include "HttpHead.h"

#include <cstring>

namespace {

bool IsRangeHeader(const char* p, size_t n)
{
    static const char kName[] = "range:";
    if (n < sizeof kName - 1)
        return false;
    for (size_t i = 0; i < sizeof kName - 1; ++i) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kName[i])
            return false;
    }
    return true;
}

// A run of more than 18 digits cannot be a byte position the server holds.
bool HasHugeNumber(const char* p, size_t n)
{
    size_t nRun = 0;
    for (size_t i = 0; i < n; ++i) {
        nRun = (p[i] >= '0' && p[i] <= '9') ? nRun + 1 : 0;
        if (nRun > 18)
            return true;
    }
    return false;
}

}  // namespace

HTTP_HEAD_CHECK CheckHttpHead(const char* p, size_t n, const HTTP_HEAD_LIMITS& limits)
{
    HTTP_HEAD_CHECK check;
    size_t nLine = 0;   // lines seen, the request line included
    size_t nStart = 0;
    const size_t nScan = n < limits.nMaxHeadBytes ? n : limits.nMaxHeadBytes;
    while (nStart < nScan) {
        const void* pEnd = std::memchr(p + nStart, '\n', nScan - nStart);
        const size_t nLimit = nLine == 0 ? limits.nMaxRequestLine : limits.nMaxHeadBytes;
        if (!pEnd) {
            if (nScan - nStart > nLimit)
                check.state = nLine == 0 ? HttpHeadState::UriTooLong : HttpHeadState::HeadTooLarge;
            break;
        }
        const size_t nEnd = size_t(static_cast<const char*>(pEnd) - p);   // the LF
        const size_t nLen = nEnd + 1 - nStart;                             // CR LF included
        if (nLine == 0 && nLen > limits.nMaxRequestLine) {
            check.state = HttpHeadState::UriTooLong;
            return check;
        }
        if (nLen < 2 || p[nEnd - 1] != '\r' || std::memchr(p + nStart, '\0', nLen) ||
            std::memchr(p + nStart, '\r', nLen - 2)) {
            check.state = HttpHeadState::Bad;
            return check;
        }
        if (nLen == 2 && nLine > 0) {
            check.state = HttpHeadState::Complete;
            check.nHeadBytes = nEnd + 1;
            return check;
        }
        if (nLine > 0 && IsRangeHeader(p + nStart, nLen) && HasHugeNumber(p + nStart, nLen)) {
            check.state = HttpHeadState::BadRange;
            return check;
        }
        if (++nLine > limits.nMaxHeaders + 1) {
            check.state = HttpHeadState::HeadTooLarge;
            return check;
        }
        nStart = nEnd + 1;
    }
    if (check.state == HttpHeadState::Incomplete && n >= limits.nMaxHeadBytes)
        check.state = HttpHeadState::HeadTooLarge;
    return check;
}

const char* HttpHeadRefusal(HttpHeadState state)
{
    switch (state) {
    case HttpHeadState::UriTooLong:
        return "HTTP/1.1 414 URI Too Long\r\nContent-Type: text/plain\r\nContent-Length: 18\r\n"
               "Connection: close\r\n\r\nrequest too long.\n";
    case HttpHeadState::HeadTooLarge:
        return "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain\r\n"
               "Content-Length: 22\r\nConnection: close\r\n\r\nheaders are too large\n";
    case HttpHeadState::BadRange:
        return "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Type: text/plain\r\nContent-Length: 20\r\n"
               "Connection: close\r\n\r\nrange not possible.\n";
    case HttpHeadState::Bad:
        return "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n"
               "Connection: close\r\n\r\nbad request\n";
    default:
        return nullptr;
    }
}
