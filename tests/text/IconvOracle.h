// IconvOracle.h -- glibc iconv as an independent reference for the text
// tests: one character or string converted by the system's own tables.
#pragma once
#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>

namespace qxtest {

// One iconv conversion descriptor between an 8-bit encoding and UTF-16.
class CIconvOracle
{
public:
    // bToUtf16: encoding -> UTF-16; otherwise UTF-16 -> encoding.
    CIconvOracle(const char* szEncoding, bool bToUtf16);
    virtual ~CIconvOracle();
    CIconvOracle(const CIconvOracle&) = delete;
    CIconvOracle& operator=(const CIconvOracle&) = delete;

    bool IsOpen() const { return cd != reinterpret_cast<iconv_t>(-1); }
    // The whole input converted, or nullopt when iconv rejects any of it.
    std::optional<std::u16string> Decode(std::string_view bytes);
    std::optional<std::string> Encode(std::u16string_view text);

private:
    std::optional<std::string> Run(const char* pIn, size_t nIn);
    iconv_t cd;
};

}  // namespace qxtest
