// EBEmitters.cpp -- the emitters behind the decoder's two tables. Each one
// turns the event in the context into tagged text through the tagged-text
// writers, so that every piece is written whole or not at all. Characters,
// entities and tab tags add to the context's count of text bytes, which the
// stop rule uses to tell an entry that has started from one that has not.
#include "reader/EBEmitters.h"

#include "reader/TaggedText.h"
#include "text/jclib.h"

namespace {

// Shift_JIS codes from here on (hiragana and above) keep their full width;
// 0x815B, the prolonged sound mark, always does.
constexpr uint16_t kFirstWideOnly = 0x829F;
constexpr uint16_t kProlongedSound = 0x815B;

int CountText(DECODE_CONTEXT& c, int r)
{
    if (r > 0)
        c.nTextBytes += size_t(r);
    return r;
}

// Where the output stood before a piece made of two writes, so that the
// first write is taken back when the second does not fit.
struct MARK
{
    size_t nLen;
    size_t nTextBytes;
};

MARK Mark(const DECODE_CONTEXT& c) { return MARK{c.out.nLen, c.nTextBytes}; }

int TakeBack(DECODE_CONTEXT& c, const MARK& m, int r)
{
    if (r < 0 && c.out.pBuf != nullptr) {
        c.out.nLen = m.nLen;
        c.out.pBuf[m.nLen] = 0;
        c.nTextBytes = m.nTextBytes;
    }
    return r;
}

// arg: a single byte (below 0x100) or a JIS X 0208 code.
int EmitChar(DECODE_CONTEXT& c)
{
    if (c.arg < 0x100)
        return CountText(c, tagged::Byte(c.out, uint8_t(c.arg)));
    uint16_t sjis = jclib::JisToSjis(uint16_t(c.arg));
    if ((sjis & 0xFF) == 0)
        return 0;   // not a JIS X 0208 code: its NUL would cut the text short
    if ((c.bNarrow || c.bHalfWidth) && sjis < kFirstWideOnly && sjis != kProlongedSound) {
        uint16_t half = jclib::ToHalfWidth(sjis);
        if (half < 0x100)
            sjis = half;
    }
    return CountText(c, tagged::Char(c.out, sjis));
}

int EmitNarrowGaiji(DECODE_CONTEXT& c) { return CountText(c, tagged::NarrowGaiji(c.out, uint16_t(c.arg))); }
int EmitWideGaiji(DECODE_CONTEXT& c) { return CountText(c, tagged::WideGaiji(c.out, uint16_t(c.arg))); }
int EmitGb2312(DECODE_CONTEXT& c) { return CountText(c, tagged::Gb2312(c.out, uint16_t(c.arg))); }
int EmitExtChar(DECODE_CONTEXT& c) { return CountText(c, tagged::ExtChar(c.out, uint16_t(c.arg))); }
int EmitUnicode(DECODE_CONTEXT& c) { return CountText(c, tagged::Unicode(c.out, c.arg)); }
int EmitTab(DECODE_CONTEXT& c) { return CountText(c, tagged::Tab(c.out, int(c.arg))); }

int EmitBody(DECODE_CONTEXT& c) { return tagged::Body(c.out); }
int EmitBodyEnd(DECODE_CONTEXT& c) { return tagged::BodyEnd(c.out); }
int EmitHead(DECODE_CONTEXT& c) { return tagged::Head(c.out); }
int EmitHeadEnd(DECODE_CONTEXT& c) { return tagged::HeadEnd(c.out); }
int EmitLink(DECODE_CONTEXT& c) { return tagged::Link(c.out); }
int EmitLinkEnd(DECODE_CONTEXT& c) { return tagged::LinkEnd(c.out, c.targetPage, c.targetOffs); }
int EmitMenu(DECODE_CONTEXT& c) { return tagged::Menu(c.out); }
int EmitMenuEnd(DECODE_CONTEXT& c) { return tagged::MenuEnd(c.out, c.targetPage, c.targetOffs); }
int EmitPage(DECODE_CONTEXT& c) { return tagged::Page(c.out); }
int EmitSub(DECODE_CONTEXT& c) { return tagged::Sub(c.out); }
int EmitSubEnd(DECODE_CONTEXT& c) { return tagged::SubEnd(c.out); }
int EmitIndent(DECODE_CONTEXT& c) { return tagged::Indent(c.out, int(c.arg)); }
int EmitLineBreak(DECODE_CONTEXT& c) { return tagged::LineBreak(c.out); }
int EmitTable(DECODE_CONTEXT& c) { return tagged::Table(c.out); }
int EmitTableEnd(DECODE_CONTEXT& c) { return tagged::TableEnd(c.out); }
int EmitSup(DECODE_CONTEXT& c) { return tagged::Sup(c.out); }
int EmitSupEnd(DECODE_CONTEXT& c) { return tagged::SupEnd(c.out); }
int EmitItalic(DECODE_CONTEXT& c) { return tagged::Italic(c.out); }
int EmitItalicEnd(DECODE_CONTEXT& c) { return tagged::ItalicEnd(c.out); }
int EmitUnderline(DECODE_CONTEXT& c) { return tagged::Underline(c.out); }
int EmitUnderlineEnd(DECODE_CONTEXT& c) { return tagged::UnderlineEnd(c.out); }

// An open bold is not opened a second time.
int EmitBold(DECODE_CONTEXT& c)
{
    if (c.bBold)
        return 0;
    int r = tagged::Bold(c.out);
    if (r > 0)
        c.bBold = 1;
    return r;
}

int EmitBoldEnd(DECODE_CONTEXT& c)
{
    int r = tagged::BoldEnd(c.out);
    if (r > 0)
        c.bBold = 0;
    return r;
}

int EmitSound(DECODE_CONTEXT& c) { return tagged::Wav(c.out); }

int EmitSoundEnd(DECODE_CONTEXT& c)
{
    if (c.bFrames)
        return tagged::WavFrames(c.out, c.targetPage, c.page2);
    return tagged::WavEnd(c.out, c.targetPage, c.targetOffs, c.page2, c.offs2, c.digits);
}

int EmitMovie(DECODE_CONTEXT& c) { return tagged::Mov(c.out); }
int EmitMovieEnd(DECODE_CONTEXT& c) { return tagged::MovEnd(c.out, c.name, c.nName); }
int EmitPicture(DECODE_CONTEXT& c) { return tagged::Fig(c.out); }

// A picture without anchor text gets "→図" before its closing tag; the two
// are written together or not at all.
int EmitPictureEnd(DECODE_CONTEXT& c)
{
    const MARK m = Mark(c);
    if (c.bAnchor) {
        int r = CountText(c, tagged::ArrowFigure(c.out));
        if (r < 0)
            return r;
    }
    return TakeBack(c, m, tagged::FigEnd(c.out, c.targetPage, c.targetOffs, c.w, c.h, c.nKind));
}

int EmitInline(DECODE_CONTEXT& c) { return tagged::Inl(c.out); }
int EmitInlineEnd(DECODE_CONTEXT& c) { return tagged::InlEnd(c.out, c.targetPage, c.targetOffs); }
int EmitColChart(DECODE_CONTEXT& c) { return tagged::ColChart(c.out, int(c.arg)); }
int EmitMap(DECODE_CONTEXT& c) { return tagged::Map(c.out); }
int EmitMapEnd(DECODE_CONTEXT& c) { return tagged::MapEnd(c.out); }
int EmitAreaHref(DECODE_CONTEXT& c) { return tagged::AreaHref(c.out, c.x, c.y, c.w, c.h, c.targetPage, c.targetOffs); }
int EmitAreaSound(DECODE_CONTEXT& c) { return tagged::AreaSound(c.out, c.x, c.y, c.w, c.h, c.targetPage, c.page2); }

// " <SND>" and the arrow as its anchor, written together or not at all.
int EmitSebxaSound(DECODE_CONTEXT& c)
{
    const MARK m = Mark(c);
    int r = tagged::Snd(c.out);
    if (r < 0)
        return r;
    return TakeBack(c, m, CountText(c, tagged::Arrow(c.out)));
}

int EmitSebxaSoundEnd(DECODE_CONTEXT& c) { return tagged::SndEnd(c.out, c.name, c.nName); }
int EmitSebxaPicture(DECODE_CONTEXT& c) { return CountText(c, tagged::Arrow(c.out)); }
int EmitSebxaPictureEnd(DECODE_CONTEXT& c) { return tagged::Img(c.out, c.name, c.nName); }
int EmitSebxaColor(DECODE_CONTEXT& c) { return tagged::Col(c.out, c.red, c.green, c.blue); }
int EmitHrefBegin(DECODE_CONTEXT& c) { return tagged::HrefBegin(c.out); }
int EmitHrefMid(DECODE_CONTEXT& c) { return tagged::HrefMid(c.out); }
int EmitHrefEnd(DECODE_CONTEXT& c) { return tagged::HrefEnd(c.out); }

// A heading ends at its first line break or candidate end.
int EmitHeadingStop(DECODE_CONTEXT& c)
{
    c.bStop = 1;
    return 0;
}

// Slots shared by both tables: characters, entities and text formatting.
void FillCommon(EMITTER_TABLE& t)
{
    t.slots[kEmitChar] = EmitChar;
    t.slots[kEmitNarrowGaiji] = EmitNarrowGaiji;
    t.slots[kEmitWideGaiji] = EmitWideGaiji;
    t.slots[kEmitGb2312] = EmitGb2312;
    t.slots[kEmitBody] = EmitBody;
    t.slots[kEmitBodyEnd] = EmitBodyEnd;
    t.slots[kEmitHead] = EmitHead;
    t.slots[kEmitHeadEnd] = EmitHeadEnd;
    t.slots[kEmitExtChar] = EmitExtChar;
    t.slots[kEmitUnicode] = EmitUnicode;
    t.slots[kEmitSub] = EmitSub;
    t.slots[kEmitSubEnd] = EmitSubEnd;
    t.slots[kEmitIndent] = EmitIndent;
    t.slots[kEmitTable] = EmitTable;
    t.slots[kEmitTableEnd] = EmitTableEnd;
    t.slots[kEmitSup] = EmitSup;
    t.slots[kEmitSupEnd] = EmitSupEnd;
    t.slots[kEmitBold] = EmitBold;
    t.slots[kEmitBoldEnd] = EmitBoldEnd;
    t.slots[kEmitTab] = EmitTab;
    t.slots[kEmitItalic] = EmitItalic;
    t.slots[kEmitItalicEnd] = EmitItalicEnd;
    t.slots[kEmitUnderline] = EmitUnderline;
    t.slots[kEmitUnderlineEnd] = EmitUnderlineEnd;
}

EMITTER_TABLE MakeTextTable()
{
    EMITTER_TABLE t;
    FillCommon(t);
    t.slots[kEmitLink] = EmitLink;
    t.slots[kEmitLinkEnd] = EmitLinkEnd;
    t.slots[kEmitMenu] = EmitMenu;
    t.slots[kEmitMenuEnd] = EmitMenuEnd;
    t.slots[kEmitPage] = EmitPage;
    t.slots[kEmitLineBreak] = EmitLineBreak;
    t.slots[kEmitSound] = EmitSound;
    t.slots[kEmitSoundEnd] = EmitSoundEnd;
    t.slots[kEmitMovie] = EmitMovie;
    t.slots[kEmitMovieEnd] = EmitMovieEnd;
    t.slots[kEmitPicture] = EmitPicture;
    t.slots[kEmitPictureEnd] = EmitPictureEnd;
    t.slots[kEmitInline] = EmitInline;
    t.slots[kEmitInlineEnd] = EmitInlineEnd;
    t.slots[kEmitColChart] = EmitColChart;
    t.slots[kEmitMap] = EmitMap;
    t.slots[kEmitMapEnd] = EmitMapEnd;
    t.slots[kEmitAreaHref] = EmitAreaHref;
    t.slots[kEmitAreaSound] = EmitAreaSound;
    t.slots[kEmitSebxaSound] = EmitSebxaSound;
    t.slots[kEmitSebxaSoundEnd] = EmitSebxaSoundEnd;
    t.slots[kEmitSebxaPicture] = EmitSebxaPicture;
    t.slots[kEmitSebxaPictureEnd] = EmitSebxaPictureEnd;
    t.slots[kEmitSebxaColor] = EmitSebxaColor;
    t.slots[kEmitHrefBegin] = EmitHrefBegin;
    t.slots[kEmitHrefMid] = EmitHrefMid;
    t.slots[kEmitHrefEnd] = EmitHrefEnd;
    return t;
}

EMITTER_TABLE MakeHeadingTable()
{
    EMITTER_TABLE t;
    FillCommon(t);
    t.slots[kEmitLineBreak] = EmitHeadingStop;
    t.slots[kEmitMenuEnd] = EmitHeadingStop;
    return t;
}

}  // namespace

const EMITTER_TABLE& TextEmitters()
{
    static const EMITTER_TABLE table = MakeTextTable();
    return table;
}

const EMITTER_TABLE& HeadingEmitters()
{
    static const EMITTER_TABLE table = MakeHeadingTable();
    return table;
}
