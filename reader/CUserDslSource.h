// CUserDslSource.h -- the DSL side of a user dictionary behind the book
// reader: the source file of a DSL index (content type 4), found beside the
// store from the header's file name field and read card by card. The
// source reader is formats/DslText.h's, which also turns the cards' DSL
// markup (content types 3 and 4) into pieces of entry text.
// Owns the open source. One thread at a time.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class CUserDslSource
{
public:
    // Encodings of the field's ":" suffix.
    enum : int { kUtf16 = 0, kUtf8 = 1, kCp932 = 2 };

    CUserDslSource();
    virtual ~CUserDslSource();
    CUserDslSource(const CUserDslSource&) = delete;
    CUserDslSource& operator=(const CUserDslSource&) = delete;

    // Opens the source named by field (a file name with an optional
    // ":encoding" suffix: "utf-16", "utf-8", anything else code page 932)
    // in the folder of the store at indexPath: the name itself, else the
    // name + ".dz" (dictzip). A name that holds a folder is refused, so the
    // field cannot lead out of that folder. With pStamp (the stamp the
    // index keeps of its source), a source that is no longer the file the
    // index was made from is refused: its card ranges would show other
    // text. 1 open, 0 not (then nothing is held).
    int Open(const std::filesystem::path& indexPath, std::u16string_view field,
             const std::array<int64_t, 4>* pStamp = nullptr);
    void Close();
    int GetEncoding() const { return m_nEncoding; }

    // The card that a DSL index's meaning ("[offset:length]") names, in
    // UTF-16; 1, or 0 (out empty) when it cannot be read.
    int ReadMeaning(std::u16string_view meaning, std::u16string& out);

private:
    struct SOURCE;
    std::unique_ptr<SOURCE> m_pSource;
    int m_nEncoding = kUtf16;
};
