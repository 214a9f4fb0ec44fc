// CEBEscapes.cpp -- escape codes of EB-family, EPWING and S-EBXA text.
// An escape is 0x1F, a code byte and arguments: words (big-endian), packed
// decimal numbers of 1, 2 or 4 bytes (BCDn, -1 when a digit is above 9) and
// addresses (BCD4 page, BCD2 offset). Some codes exist only in one family:
//   EB only      0x1F16/17 and 0x1FA0/A1 bold, 0x1F1C..1D third-kind gaiji,
//                0x1F27..2C underline, 0x1F31/51 pictures with a kind word,
//                0x1F36 area to an index, 0x1F52/5F graphic menus,
//                0x1F53 CD-DA sound frames, 0x1FFE/FF no-newline region
//   EPWING only  0x1F0B Unicode digits, 0x1F14 colour chart, 0x1F1A tab,
//                0x1F3B .. 0x1F5B hyperlinks (not S-EBXA)
//   S-EBXA only  0x1FE2 .. 0x1FE3 picture and colour extensions
// Codes that differ by family: 0x1F12/13 underline (EB) or bold (EPWING),
// 0x1F1A/1B italic (EB) or tab (EPWING), 0x1F6A frames (EB) or sound data
// (EPWING). In a graphic-menu area (ids 0x0E, 0x0F, 0x10, 0x11, 0xEE, 0xEF)
// the begin codes of pictures, sounds and links carry the coordinates of an
// area and their end codes write area tags.
#include "reader/CEBEscapes.h"

#include <cstring>

#include "reader/CBookView.h"
#include "reader/CTextRun.h"
#include "reader/CTextSequences.h"
#include "reader/EBEmitters.h"

namespace {

// CD-DA frame of minutes, seconds and frames (75 frames a second).
int64_t Frame(int m, int s, int f)
{
    // A time of 2 minutes, 10 seconds and 15 frames gives (2 * 60 + 10) * 75 + 15 = 9765.
    return (int64_t(m) * 60 + s) * 75 + f;
}

}  // namespace

// The two helpers share the decoder's text run, so whatever they read moves the same position that
// Handle reads from.
CEBEscapes::CEBEscapes(CTextRun* pRun) : m_pRun(pRun), m_menu(pRun), m_sequences(pRun) {}

CEBEscapes::~CEBEscapes() = default;

// Assigns a freshly built object, so every field returns to its initialiser in the header and the
// helpers start anew on the same run. A field added later needs an initialiser there, or state
// from one decoding leaks into the next.
void CEBEscapes::Reset()
{
    CTextRun* pRun = m_pRun;
    *this = CEBEscapes(pRun);
}

void CEBEscapes::AreaHref(const ADDRPTR& addr)
{
    // Emit receives only the event number, so the values belonging to the event go into the shared
    // context first. Width and height are 0 because the begin codes that use this tag supply just
    // a point.
    DECODE_CONTEXT& ctx = m_pRun->Context();
    ctx.x = m_nAreaX;
    ctx.y = m_nAreaY;
    ctx.w = 0;
    ctx.h = 0;
    ctx.targetPage = addr.page;
    ctx.targetOffs = addr.offs;
    m_pRun->Emit(kEmitAreaHref);
}

void CEBEscapes::PictureEnd(const ADDRPTR& addr, int w, int h, int nKind, int bAnchor)
{
    DECODE_CONTEXT& ctx = m_pRun->Context();
    ctx.targetPage = addr.page;
    ctx.targetOffs = addr.offs;
    ctx.w = w;
    ctx.h = h;
    ctx.nKind = nKind;
    ctx.bAnchor = bAnchor;
    m_pRun->Emit(kEmitPictureEnd);
}

// Begin codes store their arguments in members and the matching end codes fetch them from there.
// Each case has to consume exactly the arguments its family gives the code, even when it writes
// nothing; otherwise the leftover bytes would be decoded as text.
void CEBEscapes::Handle(uint16_t code, const ADDRPTR& codeStart)
{
    CTextRun& run = *m_pRun;
    DECODE_CONTEXT& ctx = run.Context();
    const int bEpwing = run.IsEpwing();
    const int bMenuArea = run.InMenuArea();
    ADDRPTR addr;

    switch (code) {
    case 0x1F02: run.Emit(kEmitBody); break;
    case 0x1F03:
        run.Emit(kEmitBodyEnd);
        run.End(2);
        break;
    case 0x1F04: ctx.bNarrow = 1; run.Emit(kEmitNarrow); break;
    case 0x1F05: ctx.bNarrow = 0; run.Emit(kEmitNarrowEnd); break;
    case 0x1F06: run.Emit(kEmitSub); break;
    case 0x1F07: run.Emit(kEmitSubEnd); break;
    case 0x1F0A:
        // The flag can be set only in EB text, because 0x1FFE tests the family before changing it.
        if (!m_bNoNewline)
            run.Emit(kEmitLineBreak);
        break;
    case 0x1F0B:
        if (bEpwing)
            m_sequences.Unicode();
        break;
    case 0x1F0C: run.Emit(kEmitTableEnd); break;
    case 0x1F0E: run.Emit(kEmitSup); break;
    case 0x1F0F: run.Emit(kEmitSupEnd); break;
    case 0x1F10: run.Emit(kEmitNoBreak); break;
    case 0x1F11: run.Emit(kEmitNoBreakEnd); break;
    case 0x1F12: run.Emit(bEpwing ? kEmitBold : kEmitUnderline); break;
    case 0x1F13: run.Emit(bEpwing ? kEmitBoldEnd : kEmitUnderlineEnd); break;
    case 0x1F14:
        if (bEpwing)
            m_sequences.ColorChart();
        break;
    case 0x1F16:
    case 0x1FA0:
        if (!bEpwing)
            run.Emit(kEmitBold);
        break;
    case 0x1F17:
    case 0x1FA1:
        if (!bEpwing)
            run.Emit(kEmitBoldEnd);
        break;
    case 0x1F1A:
        if (bEpwing) {
            // A valid argument lies in 0 to 9999; an invalid one, -1 from Bcd, arrives here as
            // 0xFFFFFFFF.
            ctx.arg = uint32_t(run.Bcd(2));
            run.Emit(kEmitTab);
        } else {
            run.Emit(kEmitItalic);
        }
        break;
    case 0x1F1B:
        // In EPWING text the argument is read just to step over it, while the EB code has none and
        // closes the italics.
        if (bEpwing)
            run.Bcd(2);
        else
            run.Emit(kEmitItalicEnd);
        break;
    case 0x1F1C:
        if (bEpwing)
            run.Bcd(2);
        else
            m_sequences.ExtChars();
        break;
    case 0x1F1D:
        if (bEpwing)
            run.Bcd(2);
        break;
    case 0x1F1E:
    case 0x1F1F:
        run.Bcd(2);
        break;
    case 0x1F27:
    case 0x1F29:
    case 0x1F2B:
        if (!bEpwing)
            run.Emit(kEmitUnderline);
        break;
    case 0x1F28:
    case 0x1F2A:
    case 0x1F2C:
        if (!bEpwing)
            run.Emit(kEmitUnderlineEnd);
        break;
    case 0x1F31:
        if (!bEpwing) {
            // The kind and size wait for 0x1F51, which brings only an address. EPWING text has no
            // arguments here, but the begin event is written for both families.
            m_nFigKind = run.ReadWord();
            m_nFigWidth = run.Bcd(2);
            m_nFigHeight = run.Bcd(2);
        }
        run.Emit(kEmitPicture);
        break;
    case 0x1F32:
    case 0x1F33:
    case 0x1F3F:
    case 0x1F42:
        // Inside a menu area no begin event is written: the coordinates are kept until the end
        // code supplies the target. EPWING has them only after 0x1F42, so for the other three
        // codes nothing is read. Outside such an area none of the four has arguments.
        if (bMenuArea) {
            if (!bEpwing || code == 0x1F42) {
                m_nAreaX = run.Bcd(2);
                m_nAreaY = run.Bcd(2);
            }
        } else {
            run.Emit(code == 0x1F33 ? kEmitSound : code == 0x1F42 ? kEmitLink : kEmitPicture);
        }
        break;
    case 0x1F36:
        if (!bEpwing) {
            m_nAreaX = run.Bcd(2);
            m_nAreaY = run.Bcd(2);
            // The word is read after both coordinates, whether or not an area is found for it. An
            // unknown area writes no tag, and a known one is addressed by its first page alone.
            const AREA_INFO* pTarget = run.FindTargetArea(run.ReadWord());
            if (pTarget != nullptr) {
                addr.page = pTarget->firstPage;
                AreaHref(addr);
            }
        }
        break;
    case 0x1F39: Movie(); break;
    case 0x1F3B:
        if (bEpwing && !run.IsSebxa())
            m_sequences.Hyperlink();
        break;
    case 0x1F3C: InlinePicture(); break;
    case 0x1F43: run.Emit(kEmitMenu); break;
    case 0x1F44:
        run.Bcd(2);
        // Height comes before width here, the reverse of 0x1F31 and 0x1F4D.
        m_nFig44Height = run.Bcd(4);
        m_nFig44Width = run.Bcd(4);
        run.Emit(kEmitPicture);
        // Taken after the arguments, this is where the next code would begin. 0x1F64 compares its
        // own start with it to learn whether anything stands between the two codes.
        m_fig44Start = run.Tell();
        m_bFig44 = 1;
        break;
    case 0x1F45:
        // EB text has one more word here, which must be stepped over before the text goes on.
        if (!bEpwing)
            run.ReadWord();
        run.Emit(kEmitMap);
        break;
    case 0x1F4A:
        // Nothing but the begin event is written now; 0x1F6A delivers the format, digits and both
        // addresses.
        m_nWavFormat = run.Bcd(2);
        m_nWavDigits = run.Bcd(2);
        m_wavStart = run.ReadAddress();
        m_wavEnd = run.ReadAddress();
        run.Emit(kEmitSound);
        break;
    case 0x1F4B:
        m_link = run.ReadAddress();
        run.Emit(kEmitLink);
        break;
    case 0x1F4C:
        run.Bcd(2);
        run.Emit(kEmitMap);
        break;
    case 0x1F4D: {
        // Six numbers are read in order, but only the fifth and sixth, width and height, are kept.
        int n[6];
        for (int& v : n)
            v = run.Bcd(2);
        m_nFig4DWidth = n[4];
        m_nFig4DHeight = n[5];
        m_fig4DAddr = run.ReadAddress();
        run.Emit(kEmitPicture);
        m_fig4DStart = run.Tell();
        m_bFig4D = 1;
        break;
    }
    // Writes nothing itself and leaves the area for 0x1F6F. The arguments take 32 bytes: three
    // skipped numbers (6), four coordinates (8), two skipped groups of BCD4 and BCD2 (12) and the
    // target address (6).
    case 0x1F4F: {
        run.Bcd(2);
        run.Bcd(2);
        run.Bcd(2);
        for (int& v : m_nArea4F)
            v = run.Bcd(2);
        for (int i = 0; i < 2; ++i) {
            run.Bcd(4);
            run.Bcd(2);
        }
        m_area4FAddr = run.ReadAddress();
        break;
    }
    case 0x1F51:
        if (!bEpwing)
            PictureEnd(run.ReadAddress(), m_nFigWidth, m_nFigHeight, m_nFigKind, 0);
        break;
    case 0x1F52:
    case 0x1F5F:
        if (!bEpwing)
            MenuPicture(run.ReadAddress(), code == 0x1F5F ? 1 : 0);
        break;
    case 0x1F53:
        if (!bEpwing)
            FrameRange();
        break;
    case 0x1F59:
        // The name is put back because the context's name buffer is shared and may hold another
        // name by now. The length is fixed at 8 bytes, with no search for a NUL.
        std::memcpy(ctx.name, m_movie, sizeof m_movie);
        ctx.nName = sizeof m_movie;
        run.Emit(kEmitMovieEnd);
        break;
    case 0x1F5B:
        if (bEpwing && !run.IsSebxa())
            run.Emit(kEmitHrefEnd);
        break;
    // InlinePicture writes this event itself when its skip finds the end code; this case serves a
    // 0x1F5C that reaches Handle, using the last address stored.
    case 0x1F5C:
        ctx.targetPage = m_inline.page;
        ctx.targetOffs = m_inline.offs;
        run.Emit(kEmitInlineEnd);
        break;
    case 0x1F61: run.Emit(kEmitHeadEnd); break;
    case 0x1F62:
        // The address is read before the area test, since it follows the code in either case.
        addr = run.ReadAddress();
        if (bMenuArea) {
            AreaHref(addr);
        } else {
            ctx.targetPage = addr.page;
            ctx.targetOffs = addr.offs;
            run.Emit(kEmitLinkEnd);
        }
        break;
    case 0x1F63:
        addr = run.ReadAddress();
        ctx.targetPage = addr.page;
        ctx.targetOffs = addr.offs;
        run.Emit(kEmitMenuEnd);
        break;
    case 0x1F64:
        addr = run.ReadAddress();
        // The last argument is 1 only when this code directly follows the arguments of 0x1F44. The
        // flag keeps a start address that was never set from matching.
        PictureEnd(addr, m_nFig44Width, m_nFig44Height, 0, m_bFig44 && codeStart == m_fig44Start);
        break;
    case 0x1F65:
        // In an EB menu area this code ends the run instead of closing a map; 0x1F6C does so for
        // both families.
        if (!bEpwing && bMenuArea)
            run.End(0);
        else
            run.Emit(kEmitMapEnd);
        break;
    case 0x1F6A:
        if (bEpwing) {
            ctx.bFrames = 0;
            ctx.targetPage = m_wavStart.page;
            ctx.targetOffs = m_wavStart.offs;
            ctx.page2 = m_wavEnd.page;
            ctx.offs2 = m_wavEnd.offs;
            // Only the last decimal digit of the format is passed on. The other number is split
            // into four digits with leading zeros kept: 305 gives 0, 3, 0, 5. An invalid number
            // gives -1 in each of its places.
            ctx.digits[0] = m_nWavFormat < 0 ? -1 : m_nWavFormat % 10;
            for (int i = 0, nDiv = 1000; i < 4; ++i, nDiv /= 10)
                ctx.digits[1 + i] = m_nWavDigits < 0 ? -1 : m_nWavDigits / nDiv % 10;
        } else {
            // For EB sound the page fields carry CD-DA frame numbers instead of book pages, and
            // bFrames tells the emitter which it has.
            ctx.bFrames = 1;
            ctx.targetPage = m_nFrameStart;
            ctx.page2 = m_nFrameEnd;
        }
        run.Emit(kEmitSoundEnd);
        break;
    case 0x1F6B:
        ctx.targetPage = m_link.page;
        ctx.targetOffs = m_link.offs;
        run.Emit(kEmitLinkEnd);
        break;
    case 0x1F6C:
        if (bMenuArea)
            run.End(0);
        else
            run.Emit(kEmitMapEnd);
        break;
    case 0x1F6D:
        PictureEnd(m_fig4DAddr, m_nFig4DWidth, m_nFig4DHeight, 1, m_bFig4D && codeStart == m_fig4DStart);
        break;
    case 0x1F6F:
        ctx.x = m_nArea4F[0];
        ctx.y = m_nArea4F[1];
        ctx.w = m_nArea4F[2];
        ctx.h = m_nArea4F[3];
        ctx.targetPage = m_area4FAddr.page;
        ctx.targetOffs = m_area4FAddr.offs;
        run.Emit(kEmitAreaHref);
        break;
    case 0x1FE0:
        // A word of 1 asks for italic, and other values ask for bold. If bold is already open,
        // nothing is written and state 3 is noted, so that 0x1FE1 does not close the outer bold.
        if (run.ReadWord() == 1) {
            m_nDecoration = 1;
            run.Emit(kEmitItalic);
        } else if (ctx.bBold) {
            m_nDecoration = 3;
        } else {
            m_nDecoration = 2;
            run.Emit(kEmitBold);
        }
        break;
    case 0x1FE1:
        if (m_nDecoration == 1)
            run.Emit(kEmitItalicEnd);
        else if (m_nDecoration == 2)
            run.Emit(kEmitBoldEnd);
        // Back to 0, so a second 0x1FE1 without a new 0x1FE0 writes nothing.
        m_nDecoration = 0;
        break;
    case 0x1FE2:
        if (run.IsSebxa())
            m_sequences.SebxaExtension();
        break;
    case 0x1FFE:
    case 0x1FFF:
        if (!bEpwing)
            m_bNoNewline = code == 0x1FFE;
        break;
    case 0x1FA2:
        if (!bEpwing)
            run.ReadWord();
        break;
    default:
        // No arguments are read for an unlisted code, so decoding resumes directly after it.
        run.Emit(kEmitUnknown);
        break;
    }
}

// 0x1F39: BCD2 kind, BCD2 x 5, BCD4 x 2, the file name, BCD2, BCD4, BCD2.
void CEBEscapes::Movie()
{
    CTextRun& run = *m_pRun;
    for (int i = 0; i < 6; ++i)
        run.Bcd(2);
    run.Bcd(4);
    run.Bcd(4);
    m_sequences.ReadName(8, 0);
    // Saved for 0x1F59, which has no name of its own. The copy has to follow ReadName, which
    // leaves the name in the context.
    std::memcpy(m_movie, run.Context().name, sizeof m_movie);
    run.Bcd(2);
    run.Bcd(4);
    run.Bcd(2);
    run.Emit(kEmitMovie);
}

// 0x1F3C: BCD2, BCD2, four words, the address; the codes up to 0x1F5C are
// the picture's own and are skipped.
void CEBEscapes::InlinePicture()
{
    CTextRun& run = *m_pRun;
    run.Bcd(2);
    run.Bcd(2);
    for (int i = 0; i < 4; ++i)
        run.ReadWord();
    m_inline = run.ReadAddress();
    run.Emit(kEmitInline);
    // The skip is tried only if the begin event did not stop the run. When 0x1F5C is not found, no
    // end event is written here.
    if (!run.Stopped() && m_sequences.SkipTo(0x1F5C)) {
        run.Context().targetPage = m_inline.page;
        run.Context().targetOffs = m_inline.offs;
        run.Emit(kEmitInlineEnd);
    }
}

// 0xA427 is not a 0x1F escape and so does not pass through Handle; this gives the decoder its own
// way to the sequence reader.
void CEBEscapes::SebxaSound()
{
    m_sequences.SebxaSound();
}

void CEBEscapes::MenuPicture(const ADDRPTR& addr, int nKind)
{
    // In a menu area the picture becomes an area tag at the stored coordinates, and nKind plays no
    // part. Elsewhere the menu at the address is read first, because Write is given only the kind.
    if (m_pRun->InMenuArea()) {
        AreaHref(addr);
        return;
    }
    m_menu.Read(addr);
    m_menu.Write(nKind);
}

// EB 0x1F53: a word, then minutes, seconds and frames of the start and end.
void CEBEscapes::FrameRange()
{
    CTextRun& run = *m_pRun;
    run.ReadWord();
    // Separate variables fix the reading order. As arguments of one Frame call, the three reads
    // could run in any order and mix up minutes, seconds and frames.
    int m1 = run.Bcd(1), s1 = run.Bcd(1), f1 = run.Bcd(1);
    int m2 = run.Bcd(1), s2 = run.Bcd(1), f2 = run.Bcd(1);
    // The start is set one frame early and the end is taken as it is: 00:02:00 to 00:03:00 gives
    // 149 and 225. Both stay in members for a later 0x1F6A.
    m_nFrameStart = uint32_t(Frame(m1, s1, f1) - 1);
    m_nFrameEnd = uint32_t(Frame(m2, s2, f2));
    DECODE_CONTEXT& ctx = run.Context();
    ctx.targetPage = m_nFrameStart;
    ctx.page2 = m_nFrameEnd;
    // In a menu area the sound is tied to the point left by the last begin code; elsewhere it is
    // written as an ordinary sound end with frame numbers.
    if (run.InMenuArea()) {
        ctx.x = m_nAreaX;
        ctx.y = m_nAreaY;
        ctx.w = 0;
        ctx.h = 0;
        run.Emit(kEmitAreaSound);
    } else {
        ctx.bFrames = 1;
        run.Emit(kEmitSoundEnd);
    }
}
