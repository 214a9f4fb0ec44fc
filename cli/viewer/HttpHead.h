// HttpHead.h -- the check of an HTTP request head before the server parses
// it: the request line, the number of header lines and the bytes of the
// whole head are bounded, and a Range header whose numbers cannot be held
// in 64 bits is refused here.
#pragma once
#include <cstddef>

struct HTTP_HEAD_LIMITS
{
    size_t nMaxRequestLine = 8192;   // bytes of the request line, CR LF included
    size_t nMaxHeaders = 100;        // header lines
    size_t nMaxHeadBytes = 16384;    // the whole head, the blank line included
};

enum class HttpHeadState
{
    Incomplete,    // no blank line yet, and no limit passed
    Complete,      // a whole head within the limits
    UriTooLong,    // 414: the request line is longer than allowed
    HeadTooLarge,  // 431: too many header lines or too many bytes
    BadRange,      // 416: a Range header with a number of more than 18 digits
    Bad,           // 400: a NUL or a bare CR in the head
};

struct HTTP_HEAD_CHECK
{
    HttpHeadState state = HttpHeadState::Incomplete;
    size_t nHeadBytes = 0;   // Complete: the length of the head
};

// Checks the first n bytes a client sent on a request.
HTTP_HEAD_CHECK CheckHttpHead(const char* p, size_t n, const HTTP_HEAD_LIMITS& limits);

// The status line and body answering a refused head, or null.
const char* HttpHeadRefusal(HttpHeadState state);
