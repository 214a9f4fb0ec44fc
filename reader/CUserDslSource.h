// CUserDslSource.h -- the DSL source file of a DSL index (a user dictionary
// of content type 4): found beside the store from the header's file name
// field, opened as a plain file or as a dictzip stream, and read card by
// card (byte offset and length) into UTF-16 by its encoding.
// Owns the name and encoding of the source. One thread at a time.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class CUserDslSource
{
public:
    // Encodings of the field's ":" suffix.
    enum : int { kUtf16 = 0, kUtf8 = 1, kCp932 = 2 };

    CUserDslSource() = default;
    virtual ~CUserDslSource() = default;
    CUserDslSource(const CUserDslSource&) = delete;
    CUserDslSource& operator=(const CUserDslSource&) = delete;

    // Finds the source named by field (a file name with an optional
    // ":encoding" suffix: "utf-16", "utf-8", anything else code page 932)
    // in folder: the name itself, else the name + ".dz". Only the last part
    // of the name is used, so the field cannot lead out of the folder.
    // 1 found, 0 not (then nothing is held).
    int Open(const std::filesystem::path& folder, std::u16string_view field);
    void Close();

    // The card of nLength bytes at nOffset in UTF-16; empty when it cannot
    // be read.
    std::u16string ReadCard(uint64_t nOffset, uint64_t nLength);

    int GetEncoding() const { return m_nEncoding; }
    const std::filesystem::path& GetPath() const { return m_path; }
    bool IsDictzip() const { return m_bDictzip; }

private:
    std::filesystem::path m_path;
    int m_nEncoding = kUtf16;
    bool m_bDictzip = false;
};
