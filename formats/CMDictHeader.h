// CMDictHeader.h -- the header of an MDict file: its attributes, the
// number width they imply, and the style sheet's numbered styles.
// Owns copies of every value; nothing points into the file afterwards.
// Invariant after a successful Read or Parse: nWidth is 4 or 8 and
// nEncoding one of the kMDictEnc values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMDictFile;

enum : int
{
    kMDictEncUtf8 = 0,    // also every unknown encoding name
    kMDictEncUtf16 = 1,   // UTF-16LE keys and records (always for .mdd)
    kMDictEncGbk = 2,
    kMDictEncBig5 = 3,
};

enum : int
{
    kMDictMaxStyle = 256,
    kMDictEncryptedRecords = 1,   // Encrypted bit 0: records need a registration key
    kMDictEncryptedKeyInfo = 2,   // Encrypted bit 1: key block information scrambled
};

struct MDictStyle
{
    int bSet = 0;
    std::string sBegin;   // written when the style begins
    std::string sEnd;     // written when it ends
};

class CMDictHeader
{
public:
    CMDictHeader();
    virtual ~CMDictHeader();

    // Reads and checks the header at the start of the file (length, UTF-16LE
    // text, Adler-32) and parses it. 1 on success; 0 for a short file, a
    // length past the end or a checksum mismatch.
    int Read(const CMDictFile& file, int bMdd);
    // Parses nBytes of UTF-16LE header text. Always 1: missing attributes
    // keep their defaults.
    int Parse(const uint8_t* pText, size_t nBytes, int bMdd);

    // The style numbered n (1-256), or null when there is none.
    const MDictStyle* Style(int n) const;

    double dGeneratedVersion = 0;
    double dRequiredVersion = 0;
    double dVersion = 0;            // the generating version, else the required one
    int nEncrypted = 0;
    std::string sEncoding;          // as written; empty when absent
    int nEncoding = kMDictEncUtf8;
    char cFormat = 0;               // first character of Format; 'T': text, shown preformatted
    int bCompact = 0;
    int bKeyCaseSensitive = 0;      // shown only: keys always match ignoring ASCII case
    std::string sDescription;       // UTF-8, entities decoded
    std::string sTitle;             // UTF-8
    std::string sStyleSheet;        // UTF-8, entities decoded
    int nWidth = 4;                 // width of the file's numbers: 4 below version 2.0, else 8
    uint64_t nKeySection = 0;       // file offset of the key section

private:
    void ParseStyles();

    std::vector<MDictStyle> aStyles;   // index = style number
};
