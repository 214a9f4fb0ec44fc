// CTextSequences.cpp -- escape codes whose content runs on over several
// codes up to a closing code:
//   0x1F0B digits 0x1F0C    a Unicode code point in full-width hexadecimal
//                           digits (JIS 0x2330-0x2339, 0x2341-0x2346,
//                           0x2361-0x2366), or a table region when an escape
//                           code follows 0x1F0B directly
//   0x1F14 (0x1E BCD1)* w   a colour chart number in decimal pairs
//   0x1F1C words 0x1F1D     EB external characters of the third kind
//   0x1F3B codes 0x1F0A     the URL of an EPWING hyperlink
//   0xA427 name 0xA428      an S-EBXA sound file, eight JIS characters
//   0x1FE2 w codes 0x1FE3   S-EBXA extensions: w = 7 and "IMG:" with a file
//                           name of 12 JIS characters, or "COL:C" with six
//                           hexadecimal JIS digits of red, green and blue
// Every loop also ends past the last page of the decoding.
#include "reader/CTextSequences.h"

#include <cstring>

#include "reader/CTextRun.h"
#include "reader/EBEmitters.h"
#include "text/jclib.h"

namespace {

constexpr uint16_t kJisLowLine = 0x2132;

int IsEscape(uint16_t code) { return (code >> 8) == 0x1F; }

// A character code of the text (the range of JIS X 0208).
int IsCharCode(uint16_t code)
{
    return code >= 0x2121 && code <= 0x7EFE;
}

// A code as one half-width byte when it has one, else 0.
uint8_t HalfWidthByte(uint16_t code)
{
    if (code < 0x100)
        return uint8_t(code);
    if (!IsCharCode(code))
        return 0;
    uint16_t half = jclib::ToHalfWidth(jclib::JisToSjis(code));
    return half < 0x100 ? uint8_t(half) : 0;
}

// Value of a full-width hexadecimal digit (JIS 0-9, A-F, a-f), else -1.
int JisHexDigit(uint16_t code)
{
    if (code >= 0x2330 && code <= 0x2339)
        return code - 0x2330;
    if (code >= 0x2341 && code <= 0x2346)
        return code - 0x2341 + 10;
    if (code >= 0x2361 && code <= 0x2366)
        return code - 0x2361 + 10;
    return -1;
}

}  // namespace

CTextSequences::CTextSequences(CTextRun* pRun) : m_pRun(pRun) {}

CTextSequences::~CTextSequences() = default;

int CTextSequences::SkipTo(uint16_t nClose)
{
    while (!m_pRun->PastEnd())
        if (m_pRun->ReadCode() == nClose)
            return 1;
    return 0;
}

// 0x1F0B: full-width hexadecimal digits up to 0x1F0C give a code point; an
// escape code right after it marks a table region instead.
void CTextSequences::Unicode()
{
    CTextRun& run = *m_pRun;
    ADDRPTR pos = run.Tell();
    uint16_t code = run.ReadCode();
    if (IsEscape(code)) {
        run.Seek(pos);
        run.Emit(kEmitTable);
        return;
    }
    uint32_t value = 0;
    int nDigits = 0;
    while (code != 0x1F0C) {
        int d = JisHexDigit(code);
        if (d >= 0) {
            if (value <= 0x10FFFF)
                value = value * 16 + uint32_t(d);
            ++nDigits;
        }
        if (run.PastEnd())
            break;
        code = run.ReadCode();
    }
    if (nDigits > 0) {
        run.Context().arg = value;
        run.Emit(kEmitUnicode);
    }
}

// 0x1F14: pairs of 0x1E and a BCD1 joined as decimal pairs, then 2 bytes.
void CTextSequences::ColorChart()
{
    CTextRun& run = *m_pRun;
    int nNumber = 0;
    while (!run.PastEnd()) {
        ADDRPTR pos = run.Tell();
        if (run.ReadByte() != 0x1E) {
            run.Seek(pos);
            break;
        }
        int v = run.Bcd(1);
        nNumber = (v < 0 || nNumber >= 1000) ? 1000 : nNumber * 100 + v;
    }
    run.ReadByte();
    run.ReadByte();
    run.Context().arg = uint32_t(nNumber);
    run.Emit(kEmitColChart);
}

// EB 0x1F1C: every word up to 0x1F1D is an external character of the third kind.
void CTextSequences::ExtChars()
{
    CTextRun& run = *m_pRun;
    while (!run.Stopped() && !run.PastEnd()) {
        uint16_t code = run.ReadWord();
        if (code == 0x1F1D)
            break;
        run.Context().arg = code;
        run.Emit(kEmitExtChar);
    }
}

// EPWING 0x1F3B: the URL up to 0x1F0A, written half-width.
void CTextSequences::Hyperlink()
{
    CTextRun& run = *m_pRun;
    const int bWrite = run.HasSlot(kEmitHrefBegin);
    run.Emit(kEmitHrefBegin);
    while (!run.Stopped() && !run.PastEnd()) {
        uint16_t code = run.ReadCode();
        if (code == 0x1F0A)
            break;
        if (!bWrite || IsEscape(code) || code == 0)
            continue;
        uint8_t half = HalfWidthByte(code);
        if (half == 0 && !IsCharCode(code))
            continue;
        run.Context().arg = half != 0 ? half : code;
        run.Emit(kEmitChar);
    }
    if (!run.Stopped())
        run.Emit(kEmitHrefMid);
}

// nChars JIS characters as single bytes into the context's name: the low
// byte of each code (the full-width low line as "_"), or with bHalfWidth the
// half-width form of its Shift_JIS code.
void CTextSequences::ReadName(int nChars, int bHalfWidth)
{
    DECODE_CONTEXT& ctx = m_pRun->Context();
    for (int i = 0; i < nChars; ++i) {
        uint16_t code = m_pRun->ReadWord();
        char c;
        if (bHalfWidth)
            c = char(jclib::ToHalfWidth(jclib::JisToSjis(code)) & 0xFF);
        else
            c = code == kJisLowLine ? '_' : char(code & 0xFF);
        if (size_t(i) < sizeof ctx.name)
            ctx.name[i] = c;
    }
    ctx.nName = size_t(nChars) < sizeof ctx.name ? size_t(nChars) : sizeof ctx.name;
}

// A wide gaiji 0xA427 of an S-EBXA book names a sound file: eight JIS
// characters, then 0xA428. Without that end code the reference is dropped
// and the code read in its place is left to be decoded as text.
void CTextSequences::SebxaSound()
{
    ReadName(8, 0);
    const ADDRPTR pos = m_pRun->Tell();
    if (m_pRun->ReadCode() != 0xA428) {
        m_pRun->Seek(pos);
        return;
    }
    m_pRun->Emit(kEmitSebxaSound);
    m_pRun->Emit(kEmitSebxaSoundEnd);
}

// S-EBXA 0x1FE2: a word; when it is 7, "IMG:" and a 12-character file name,
// or "COL:C" and six hexadecimal digits of red, green and blue. The codes
// up to 0x1FE3 are skipped in every case.
void CTextSequences::SebxaExtension()
{
    CTextRun& run = *m_pRun;
    if (run.ReadWord() == 7) {
        char tag[5];
        int n = 0;
        while (n < 5 && !run.PastEnd()) {
            uint16_t code = run.ReadCode();
            if (code == 0x1FE3)
                return;
            tag[n++] = char(HalfWidthByte(code));
            if (n == 4 && std::memcmp(tag, "IMG:", 4) == 0)
                break;
        }
        if (n == 4 && std::memcmp(tag, "IMG:", 4) == 0) {
            ReadName(12, 1);
            run.Emit(kEmitSebxaPicture);
            run.Emit(kEmitSebxaPictureEnd);
        } else if (n == 5 && std::memcmp(tag, "COL:C", 5) == 0) {
            int rgb[6];
            for (int& d : rgb) {
                d = JisHexDigit(run.ReadWord());
                if (d < 0)
                    d = 0;
            }
            DECODE_CONTEXT& ctx = run.Context();
            ctx.red = rgb[0] * 16 + rgb[1];
            ctx.green = rgb[2] * 16 + rgb[3];
            ctx.blue = rgb[4] * 16 + rgb[5];
            run.Emit(kEmitSebxaColor);
        }
    }
    SkipTo(0x1FE3);
}
