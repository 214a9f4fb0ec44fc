// jclib.cpp -- Shift_JIS code arithmetic, width tables, StrChr and StrTok.
// The width tables are the fixed correspondences of JIS X 0201 and the
// full-width forms in rows 1-5 of JIS X 0208 (Shift_JIS lead bytes 0x81-0x83).
#include "text/jclib.h"
#include "text/CharBytes.h"

namespace {

// Full-width Shift_JIS codes of the bytes 0x20-0x7E, in byte order.
constexpr uint16_t kFullAscii[0x5F] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // 20-27
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // 28-2F
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 30-37
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 38-3F
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // 40-47
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // 48-4F
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // 50-57
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // 58-5F
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // 60-67
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // 68-6F
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // 70-77
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // 78-7E
};

// Full-width Shift_JIS codes of the half-width katakana bytes 0xA1-0xDF.
constexpr uint16_t kFullKana[0x3F] = {
            0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,  // A1-A7
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // A8-AF
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,  // B0-B7
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // B8-BF
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,  // C0-C7
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,  // C8-CF
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,  // D0-D7
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,  // D8-DF
};

struct CWidthTables
{
    uint16_t full[256];   // byte -> full-width code (itself when none)
    uint8_t half[256];    // trail byte of a 0x81 code -> byte; 0 = none

    constexpr CWidthTables() : full(), half()
    {
        for (int i = 0; i < 256; ++i)
            full[i] = uint16_t(i);
        for (int i = 0x20; i <= 0x7E; ++i)
            full[i] = kFullAscii[i - 0x20];
        full[0xA0] = 0x8150;
        for (int i = 0xA1; i <= 0xDF; ++i)
            full[i] = kFullKana[i - 0xA1];
        // Row 1 symbols back to ASCII: the inverse of the ASCII symbol part.
        for (int i = 0x20; i <= 0x7E; ++i) {
            uint16_t f = kFullAscii[i - 0x20];
            if ((f >> 8) == 0x81)
                half[f & 0xFF] = uint8_t(i);
        }
    }
};

constexpr CWidthTables kWidth;

// Length of the character at p: 2 for a lead byte with a non-zero byte after
// it, 1 for any other non-zero byte, 0 at the end of the string.
int CharLen(const char* p)
{
    if (*p == 0)
        return 0;
    if (IsSjisLead(uint8_t(*p)))
        return p[1] != 0 ? 2 : 0;
    return 1;
}

// Code of the character at p of length nLen (1 or 2).
uint16_t CharCode(const char* p, int nLen)
{
    if (nLen == 2)
        return uint16_t((uint8_t(p[0]) << 8) | uint8_t(p[1]));
    return uint8_t(p[0]);
}

// True when the character at p of length nLen occurs in szDelim as a whole
// character of the same length.
bool IsDelim(const char* p, int nLen, const char* szDelim)
{
    uint16_t c = CharCode(p, nLen);
    for (const char* d = szDelim; ; ) {
        int nDelim = CharLen(d);
        if (nDelim == 0)
            return false;
        if (nDelim == nLen && CharCode(d, nDelim) == c)
            return true;
        d += nDelim;
    }
}

}  // namespace

jclib::~jclib() = default;

uint16_t jclib::SjisToJis(uint16_t nCode)
{
    unsigned c = nCode;
    if (c >= 0xE000)
        c -= 0x4000;
    unsigned v = (((c >> 8) - 0x81) << 9) | (c & 0xFF);
    if ((c & 0xFF) >= 0x80)
        v -= 1;
    if ((v & 0xFF) < 0x9E)
        v -= 0x40;
    else
        v += 0x62;
    return uint16_t(v + 0x2121);
}

uint16_t jclib::JisToSjis(uint16_t nCode)
{
    unsigned v;
    if ((unsigned(nCode) - 0x2121) & 0x100)
        v = nCode - 0x2083u;
    else
        v = nCode - 0x20E1u;
    if ((v & 0xFF) >= 0x7F)
        v += 1;
    unsigned r = (((v >> 9) + 0x81) << 8) | (v & 0xFF);
    if (r >= 0xA000)
        r += 0x4000;
    return uint16_t(r);
}

uint16_t jclib::ToFullWidth(uint16_t nCode)
{
    if (nCode > 0xFF)
        return nCode;
    return kWidth.full[nCode];
}

uint16_t jclib::ToHalfWidth(uint16_t nCode)
{
    uint8_t hi = uint8_t(nCode >> 8), lo = uint8_t(nCode);
    if (!IsSjisLead(hi) || !IsSjisTrail(lo))
        return nCode;
    if (hi == 0x81)
        return kWidth.half[lo] ? kWidth.half[lo] : nCode;
    if (hi == 0x82) {
        if (lo >= 0x4F && lo <= 0x58)
            return uint16_t(lo - 0x1F);
        if (lo >= 0x60 && lo <= 0x79)
            return uint16_t(lo - 0x1F);
        if (lo >= 0x81 && lo <= 0x9A)
            return uint16_t(lo - 0x20);
    }
    return nCode;
}

const char* jclib::StrChr(const char* sz, uint16_t nCode)
{
    if (sz == nullptr)
        return nullptr;
    int nWant = nCode > 0xFF ? 2 : 1;
    for (const char* p = sz; ; ) {
        int nLen = CharLen(p);
        if (nLen == 0)
            return nullptr;
        if (nLen == nWant && CharCode(p, nLen) == nCode)
            return p;
        p += nLen;
    }
}

char* jclib::StrChr(char* sz, uint16_t nCode)
{
    return const_cast<char*>(StrChr(static_cast<const char*>(sz), nCode));
}

char* jclib::StrTok(char* sz, const char* szDelim)
{
    if (sz != nullptr)
        pTokNext = sz;
    if (pTokNext == nullptr || szDelim == nullptr)
        return nullptr;
    char* p = pTokNext;
    int nLen;
    while ((nLen = CharLen(p)) != 0 && IsDelim(p, nLen, szDelim))
        p += nLen;
    if (nLen == 0) {
        pTokNext = nullptr;
        return nullptr;
    }
    char* pToken = p;
    while ((nLen = CharLen(p)) != 0) {
        if (IsDelim(p, nLen, szDelim)) {
            for (int i = 0; i < nLen; ++i)
                p[i] = 0;
            pTokNext = p + nLen;
            return pToken;
        }
        p += nLen;
    }
    pTokNext = nullptr;
    return pToken;
}
