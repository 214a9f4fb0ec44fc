// CliText.h -- text helpers of the command line tool: UTF-8 arguments and
// output to and from the UTF-16 strings of the public class.
#pragma once
#include <string>

// UTF-8 -> UTF-16; a byte that does not start a valid sequence becomes U+FFFD.
std::u16string Utf8ToU16(const std::string& s);
// UTF-16 -> UTF-8; a lone surrogate becomes U+FFFD.
std::string U16ToUtf8(const std::u16string& s);
// Appends code point c (at most U+10FFFF) to out as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
