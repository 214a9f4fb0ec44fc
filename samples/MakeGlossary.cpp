// MakeGlossary.cpp -- writes the glossary of this project (samples/glossary.tsv)
// as a sample dictionary of every format the engine reads, so that the demo
// and the web viewer have something of each kind to show on a fresh clone:
//   OUTPUT/QXGLOSS/    an EPWING book: word and kana indexes, a menu,
//                      links between entries ("See X"), two gaiji of its
//                      own font (one named in GLOSSARY.map beside the
//                      catalog, one drawn from the font), a picture and a
//                      sound
//   OUTPUT/QXGLOSEB/   the same as an EB-family book
//   OUTPUT/stardict/   glossary.ifo, .idx, .dict: HTML records, "See X" a
//                      bword:// link
//   OUTPUT/pdic/       glossary.dic (BOCU-1)
//   OUTPUT/mdict/      glossary.mdx ("See X" an entry:// link) and
//                      glossary.mdd with the picture and the sound that the
//                      entries "picture" and "sound" name
//   OUTPUT/dsl/        glossary.dsl (UTF-16 with its byte order mark), to be
//                      indexed with `quillex dsl index`, with the picture
//                      and the sound its cards name beside it; "link" has a
//                      <<X>> reference on a line of level 6
//   OUTPUT/userdict/   glossary.ebd, a user dictionary
// Usage: qx_make_glossary GLOSSARY_TSV OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/PDicBuilder.h"
#include "support/BookBuilder.h"
#include "support/IndexBuilder.h"
#include "support/MDictBuilder.h"
#include "reader/EBIndexKey.h"
#include "text/HtmlEscape.h"
#include "text/JCode.h"
#include "text/PathText.h"
#include "userdict/CSQLIO.h"

#include <zlib.h>

namespace fs = std::filesystem;
using qxtest::BOOK_ADDR;
using qxtest::CTextBytes;

namespace {

struct TERM
{
    std::string head;         // ASCII
    std::string reading;      // UTF-8 kana
    std::string definition;   // ASCII; "See X." names another term
};

std::vector<TERM> ReadGlossary(const fs::path& path)
{
    std::vector<TERM> terms;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t t1 = line.find('\t');
        const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos)
            continue;
        terms.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)});
    }
    return terms;
}

// The definition split around its "See X." reference: before, X, after
// (X empty when there is none).
struct SPLIT
{
    std::string before, target, after;
};
SPLIT SplitReference(const std::string& def)
{
    const size_t k = def.find("See ");
    if (k == std::string::npos)
        return {def, "", ""};
    size_t e = def.find('.', k);
    if (e == std::string::npos)
        e = def.size();
    return {def.substr(0, k + 4), def.substr(k + 4, e - k - 4), def.substr(e)};
}

// JIS X 0208 bytes of UTF-8 text; katakana become hiragana when bHiragana
// (the kana index keeps readings in hiragana).
std::vector<uint8_t> JisOf(const std::string& utf8, bool bHiragana)
{
    std::vector<uint8_t> out;
    for (char16_t c : Utf8ToUtf16(utf8)) {
        if (bHiragana && c >= 0x30A1 && c <= 0x30F6)
            c = char16_t(c - 0x60);
        uint8_t jis[2] = {0x21, 0x26};
        UnicodeToJis(jis, c, 2);
        out.push_back(jis[0]);
        out.push_back(jis[1]);
    }
    return out;
}

// The key an index of style 0 0 0 stores for text: the query folding and
// normalisation the reader applies to a query, so that every query form
// the style allows (case, width, kana kind, voicing marks) finds it.
std::vector<uint8_t> IndexKey(const std::string& utf8)
{
    const std::u16string u = Utf8ToUtf16(utf8);
    std::string sjis(u.size() * 2 + 1, '\0');
    const int n = _wcstombs(sjis.data(), u.c_str(), int(u.size()));
    sjis.resize(n < 0 ? 0 : size_t(n));
    const uint32_t nStyle = StyleWord(0, 0, 0);
    EB_KEY folded, norm, key;
    FoldQuery(sjis.c_str(), nStyle, 1, 0, folded);
    NormalizeKey(folded, nStyle, norm);
    MakeIndexKey(norm, 0, 0, key);
    return std::vector<uint8_t>(key.bytes, key.bytes + key.n);
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// ---- media of the EPWING book ----

// A narrow gaiji glyph of 8 x 16 dots: rows given as strings of '#' and '.'.
std::vector<uint8_t> Glyph(const char* const rows[16])
{
    std::vector<uint8_t> g;
    for (int y = 0; y < 16; ++y) {
        uint8_t b = 0;
        for (int x = 0; x < 8; ++x)
            if (rows[y][x] == '#')
                b = uint8_t(b | (0x80 >> x));
        g.push_back(b);
    }
    return g;
}

// 0xA121: an e with an acute accent (the map names it U+00E9); 0xA122: a
// quill, which no map names, so the page shows its bitmap.
std::vector<uint8_t> GaijiFont()
{
    static const char* const kE[16] = {"........", "....##..", "...##...", "........", "........", "..####..",
                                       ".##..##.", ".##..##.", ".######.", ".##.....", ".##.....", ".##...#.",
                                       "..####..", "........", "........", "........"};
    static const char* const kQuill[16] = {".......#", "......##", ".....###", "....###.", "...####.", "...###..",
                                           "..####..", "..###...", ".###....", ".##.....", ".#......", "##......",
                                           "#.......", "#.......", "........", "........"};
    return qxtest::MakeFontData(8, 16, 0xA121, 2, {Glyph(kE), Glyph(kQuill)});
}

void Be32(std::vector<uint8_t>& v, uint32_t n)
{
    for (int sh = 24; sh >= 0; sh -= 8)
        v.push_back(uint8_t(n >> sh));
}

// A 48 x 48 PNG: a blue to green field with a white diagonal, stored with
// zlib (as PNG requires) and checked with CRC-32.
std::vector<uint8_t> Picture()
{
    constexpr uint32_t kSide = 48;
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < kSide; ++y) {
        raw.push_back(0);   // no filter
        for (uint32_t x = 0; x < kSide; ++x) {
            const bool bLine = x == y || x + 1 == y;
            raw.push_back(bLine ? 255 : uint8_t(40));
            raw.push_back(bLine ? 255 : uint8_t(80 + x * 3));
            raw.push_back(bLine ? 255 : uint8_t(200 - y * 3));
        }
    }
    uLongf nPacked = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(nPacked);
    compress(packed.data(), &nPacked, raw.data(), uLong(raw.size()));
    packed.resize(nPacked);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
        Be32(png, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        Be32(png, uint32_t(crc32(0, body.data(), uInt(body.size()))));
    };
    std::vector<uint8_t> ihdr;
    Be32(ihdr, kSide);
    Be32(ihdr, kSide);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB
    chunk("IHDR", ihdr);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

// HONMONG: an empty first page, then the picture as a data block ("data",
// its length as 32-bit little-endian, the bytes) at page 2.
std::vector<uint8_t> GraphicsFile(const std::vector<uint8_t>& png)
{
    std::vector<uint8_t> file(qxtest::kBookPageSize, 0);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    for (int sh = 0; sh < 32; sh += 8)
        file.push_back(uint8_t(png.size() >> sh));
    file.insert(file.end(), png.begin(), png.end());
    file.resize((file.size() + qxtest::kBookPageSize - 1) / qxtest::kBookPageSize * qxtest::kBookPageSize, 0);
    return file;
}

// HONMONS: an empty first page, then 0.4 s of a 660 Hz tone as 16-bit mono
// PCM at 22050 samples a second from page 2.
constexpr uint32_t kSoundSamples = 22050 * 4 / 10;
std::vector<uint8_t> SoundFile()
{
    std::vector<uint8_t> file(qxtest::kBookPageSize, 0);
    for (uint32_t i = 0; i < kSoundSamples; ++i) {
        const double fade = 1.0 - double(i) / kSoundSamples;
        const int16_t v = int16_t(9000.0 * fade * std::sin(2.0 * 3.14159265358979 * 660.0 * i / 22050.0));
        file.push_back(uint8_t(uint16_t(v) & 0xFF));
        file.push_back(uint8_t(uint16_t(v) >> 8));
    }
    file.resize((file.size() + qxtest::kBookPageSize - 1) / qxtest::kBookPageSize * qxtest::kBookPageSize, 0);
    return file;
}

// The tone of SoundFile as a WAV file of its own (RIFF, PCM).
std::vector<uint8_t> WavFile()
{
    const std::vector<uint8_t> book = SoundFile();
    const std::vector<uint8_t> pcm(book.begin() + qxtest::kBookPageSize,
                                   book.begin() + qxtest::kBookPageSize + kSoundSamples * 2);
    std::vector<uint8_t> out;
    auto le = [&out](uint32_t v, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&out](const char* sz) { out.insert(out.end(), sz, sz + 4); };
    tag("RIFF");
    le(uint32_t(36 + pcm.size()), 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);            // PCM
    le(1, 2);            // mono
    le(22050, 4);
    le(22050 * 2, 4);
    le(2, 2);
    le(16, 2);
    tag("data");
    le(uint32_t(pcm.size()), 4);
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// One book of the glossary. Entries are laid out twice: first to learn
// where each begins, then with the link addresses filled in.
bool WriteBook(const fs::path& root, const std::vector<TERM>& terms, bool bEpwing)
{
    auto entryBytes = [&](const TERM& t, const std::map<std::string, BOOK_ADDR>& at, CTextBytes& b) {
        // Latin text in narrow passages (1F04 .. 1F05), shown half width.
        auto latin = [&b](const std::string& s) { b.Esc(0x04).Ascii(s).Esc(0x05); };
        b.Esc(0x09, {0x00, 0x01}).Esc(0x41, {0x01, 0x00});
        latin(t.head);
        b.Esc(0x61).Esc(0x0A);
        b.Bytes(JisOf(t.reading, false)).Esc(0x0A);
        const SPLIT s = SplitReference(t.definition);
        latin(s.before);
        auto it = at.find(s.target);
        if (!s.target.empty() && it != at.end()) {
            b.Esc(0x42);
            latin(s.target);
            b.Esc(0x62).Address(it->second.page, it->second.offset);
        } else {
            latin(s.target);
        }
        latin(s.after);
        b.Esc(0x0A);
        if (bEpwing && t.head == "gaiji") {
            // "café" with the mapped gaiji, then the quill drawn from the font.
            latin("For example caf");
            b.Esc(0x04).Jis(0xA121).Esc(0x05);
            latin(", and a quill: ");
            b.Esc(0x04).Jis(0xA122).Esc(0x05).Esc(0x0A);
        }
        if (bEpwing && t.head == "picture") {
            // A colour picture of HONMONG: six BCD2 values (the last two its
            // size), its address, the caption, and the end code.
            b.Esc(0x4D).Bcd(0, 2).Bcd(0, 2).Bcd(0, 2).Bcd(0, 2).Bcd(48, 2).Bcd(48, 2).Address(2, 0);
            latin("a picture");
            b.Esc(0x6D).Esc(0x0A);
        }
        if (bEpwing && t.head == "sound") {
            // A sound of HONMONS from page 2 to its last byte: 16-bit mono
            // PCM without a header of its own.
            const BOOK_ADDR end = qxtest::AddressOf(2, kSoundSamples * 2 - 1);
            b.Esc(0x4A).Bcd(1, 2).Bcd(1001, 2).Address(2, 0).Address(end.page, end.offset);
            latin("listen");
            b.Esc(0x6A).Esc(0x0A);
        }
    };
    qxtest::CBookBuilder book(bEpwing ? qxtest::CBookBuilder::kEPWING : qxtest::CBookBuilder::kEB);
    qxtest::CSubbookBuilder& sb =
        book.AddSubbook(bEpwing ? "GLOSSARY" : "GLOSSEB", bEpwing ? "Quillex glossary" : "Glossary (EB)");
    const uint32_t nText = sb.Text().NextFreePage();
    std::map<std::string, BOOK_ADDR> at;
    std::vector<uint8_t> text;
    for (int pass = 0; pass < 2; ++pass) {
        CTextBytes b;
        b.Esc(0x02);
        for (const TERM& t : terms) {
            at[t.head] = qxtest::AddressOf(nText, b.Size());
            entryBytes(t, at, b);
        }
        b.Esc(0x03);
        text = b.Data();
    }
    if (sb.Text().AddArea(0x00, text) != nText)
        return false;
    qxtest::CIndexBuilder word(0x91), kana(0x90);
    for (const TERM& t : terms) {
        word.Add(IndexKey(t.head), at[t.head], at[t.head]);
        kana.Add(IndexKey(t.reading), at[t.head], at[t.head]);
    }
    qxtest::AddIndexArea(sb.Text(), word);
    qxtest::AddIndexArea(sb.Text(), kana);
    if (bEpwing) {
        sb.Font(0, "GAI16H", GaijiFont());
        sb.File("DATA/HONMONG", GraphicsFile(Picture()));
        sb.File("DATA/HONMONS", SoundFile());
        std::vector<qxtest::MENU_ITEM> menu;
        for (const TERM& t : terms)
            if (t.head.size() <= 3)
                menu.push_back({t.head, at[t.head]});
        sb.Text().AddArea(0x01, qxtest::MenuBytes(menu));
    }
    if (!book.Write(root))
        return false;
    if (!bEpwing)
        return true;
    // The book's own gaiji map beside the catalog, named for the subbook.
    const std::string map = "hA121\tu00E9\te\n";
    return WriteBytes(root / "GLOSSARY.map", std::vector<uint8_t>(map.begin(), map.end()));
}

// Plain text of an entry for the formats without links of their own.
std::string PlainText(const TERM& t)
{
    return t.reading + "\n" + t.definition;
}


// StarDict: the .ifo, the .idx (word, NUL, data offset and size as
// big-endian 32-bit numbers, in the order of ASCII letters without case,
// then bytes) and the .dict of HTML records.
bool WriteStarDict(const fs::path& folder, std::vector<TERM> terms)
{
    auto key = [](const std::string& s) {
        std::string k = s;
        for (char& c : k)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return k;
    };
    std::sort(terms.begin(), terms.end(), [&](const TERM& a, const TERM& b) {
        const std::string ka = key(a.head), kb = key(b.head);
        return ka != kb ? ka < kb : a.head < b.head;
    });
    std::vector<uint8_t> idx, dict;
    for (const TERM& t : terms) {
        const SPLIT sp = SplitReference(t.definition);
        std::string text = "<div>" + HtmlEscaped(t.reading) + "</div><div>" + HtmlEscaped(sp.before);
        if (!sp.target.empty())
            text += "<a href=\"bword://" + HtmlEscaped(sp.target) + "\">" + HtmlEscaped(sp.target) + "</a>";
        text += HtmlEscaped(sp.after) + "</div>";
        idx.insert(idx.end(), t.head.begin(), t.head.end());
        idx.push_back(0);
        for (uint32_t v : {uint32_t(dict.size()), uint32_t(text.size())})
            for (int sh = 24; sh >= 0; sh -= 8)
                idx.push_back(uint8_t(v >> sh));
        dict.insert(dict.end(), text.begin(), text.end());
    }
    const std::string ifo = "StarDict's dict ifo file\nversion=2.4.2\nwordcount=" + std::to_string(terms.size()) +
                            "\nidxfilesize=" + std::to_string(idx.size()) +
                            "\nbookname=Quillex glossary (StarDict)\nsametypesequence=h\n";
    return WriteBytes(folder / "glossary.ifo", std::vector<uint8_t>(ifo.begin(), ifo.end())) &&
           WriteBytes(folder / "glossary.idx", idx) && WriteBytes(folder / "glossary.dict", dict);
}

bool WritePdic(const fs::path& path, const std::vector<TERM>& terms)
{
    std::vector<qxtest::PDIC_BUILD_RECORD> records;
    for (const TERM& t : terms)
        records.push_back(qxtest::Rec(Utf8ToUtf16(t.head), Utf8ToUtf16(PlainText(t))));
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.head < b.head; });
    qxtest::PDIC_BUILD_OPTIONS opt;
    opt.nBlockSize = 1024;
    return WriteBytes(path, qxtest::BuildPDic(records, opt));
}

bool WriteMdict(const fs::path& path, const std::vector<TERM>& terms)
{
    std::vector<qxtest::MDictBuildEntry> entries;
    for (const TERM& t : terms) {
        const SPLIT s = SplitReference(t.definition);
        std::string html = "<div class=\"reading\">" + HtmlEscaped(t.reading) + "</div><div>" + HtmlEscaped(s.before);
        if (!s.target.empty())
            html += "<a href=\"entry://" + HtmlEscaped(s.target) + "\">" + HtmlEscaped(s.target) + "</a>";
        html += HtmlEscaped(s.after) + "</div>";
        if (t.head == "picture")
            html += "<div><img src=\"glossary.png\" alt=\"a picture\"/></div>";
        if (t.head == "sound")
            html += "<div><a href=\"sound://sound.wav\">listen</a></div>";
        entries.push_back({t.head, html});
    }
    qxtest::MDictBuildOptions opt;
    opt.sTitle = "Quillex glossary (MDict)";
    qxtest::MDictBuildOptions mdd;
    mdd.bMdd = true;
    const std::vector<uint8_t> png = Picture(), wav = WavFile();
    const std::vector<qxtest::MDictBuildEntry> resources = {
        {"\\glossary.png", std::string(png.begin(), png.end())},
        {"\\sound.wav", std::string(wav.begin(), wav.end())},
    };
    fs::path mddPath = path;
    mddPath.replace_extension(".mdd");
    return WriteBytes(path, qxtest::BuildMDict(entries, opt)) && WriteBytes(mddPath, qxtest::BuildMDict(resources, mdd));
}

// DSL source: UTF-16LE with its byte order mark, CR LF line ends.
bool WriteDsl(const fs::path& path, const std::vector<TERM>& terms)
{
    std::string utf8 = "#NAME \"Quillex glossary (DSL)\"\r\n#INDEX_LANGUAGE \"English\"\r\n"
                       "#CONTENTS_LANGUAGE \"English\"\r\n\r\n";
    for (const TERM& t : terms) {
        const SPLIT s = SplitReference(t.definition);
        utf8 += t.head + "\r\n\t[m1][c gray]" + t.reading + "[/c][/m]\r\n\t[m1][trn]" + s.before;
        if (!s.target.empty())
            utf8 += "[ref]" + s.target + "[/ref]";
        utf8 += s.after + "[/trn][/m]\r\n";
        if (t.head == "picture")
            utf8 += "\t[m1][s]glossary.png[/s][/m]\r\n";
        if (t.head == "sound")
            utf8 += "\t[m1][s]sound.wav[/s][/m]\r\n";
        if (t.head == "link")
            utf8 += "\t[m6]a ~ of its own: <<entry>>[/m]\r\n";
        utf8 += "\r\n";
    }
    std::u16string text = Utf8ToUtf16(utf8);
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    const std::vector<uint8_t> png = Picture(), wav = WavFile();
    return WriteBytes(path, bytes) && WriteBytes(path.parent_path() / "glossary.png", png) &&
           WriteBytes(path.parent_path() / "sound.wav", wav);
}

bool WriteUserDict(const fs::path& path, const std::vector<TERM>& terms)
{
    fs::create_directories(path.parent_path());
    SQL_HEADER header;
    const std::u16string title = u"Quillex glossary";
    std::copy(title.begin(), title.end(), header.booktitle);
    CSQLIO db;
    if (db.CreateDB(path.u16string().c_str(), &header) != 0 || db.Open(path.u16string().c_str()) != 0)
        return false;
    constexpr int kWordAndEnd = 1 | 4;   // forward/exact and backward index rows
    db.Begin();
    for (const TERM& t : terms) {
        int nId = 0;
        const std::u16string head = Utf8ToUtf16(t.head), meaning = Utf8ToUtf16(PlainText(t)),
                             kana = Utf8ToUtf16(t.reading);
        if (db.Insert(head.c_str(), meaning.c_str(), u"", u"", kana.c_str(), u"", u"", 0, kWordAndEnd, &nId) != 0)
            return false;
    }
    return db.Commit() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qx_make_glossary GLOSSARY_TSV OUTPUT_FOLDER\n");
        return 2;
    }
    const std::vector<TERM> terms = ReadGlossary(argv[1]);
    if (terms.empty()) {
        std::fprintf(stderr, "qx_make_glossary: no entries in %s\n", argv[1]);
        return 1;
    }
    const fs::path out(argv[2]);
    struct STEP
    {
        const char* szWhat;
        bool bOk;
    };
    const STEP steps[] = {
        {"EPWING book", WriteBook(out / "QXGLOSS", terms, true)},
        {"EB book", WriteBook(out / "QXGLOSEB", terms, false)},
        {"StarDict", WriteStarDict(out / "stardict", terms)},
        {"PDIC", WritePdic(out / "pdic" / "glossary.dic", terms)},
        {"MDict", WriteMdict(out / "mdict" / "glossary.mdx", terms)},
        {"DSL source", WriteDsl(out / "dsl" / "glossary.dsl", terms)},
        {"user dictionary", WriteUserDict(out / "userdict" / "glossary.ebd", terms)},
    };
    int nFailed = 0;
    for (const STEP& s : steps) {
        if (!s.bOk) {
            std::fprintf(stderr, "qx_make_glossary: the %s could not be written\n", s.szWhat);
            ++nFailed;
        }
    }
    return nFailed ? 1 : 0;
}
