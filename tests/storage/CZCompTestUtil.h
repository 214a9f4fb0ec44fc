// CZCompTestUtil.h -- helpers of the EBZip compressor tests: generated
// book-like content, file times, and the slice index and content of EBZip
// files as written.
#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace zcomptest {

inline constexpr time_t kSourceTime = 1234567890;

std::u16string U16(const std::filesystem::path& p);
void SetTime(const std::filesystem::path& p, time_t t);
time_t GetTime(const std::filesystem::path& p);
// Dictionary-like text: entries of JIS X 0208 words drawn from a small
// vocabulary, so that the repetition resembles a real book.
std::vector<uint8_t> MakeBookText(size_t nSize, unsigned nSeed);
std::vector<uint8_t> RandomBytes(size_t n, unsigned nSeed);
// The slice index of an EBZip file (as many entries as the file holds).
std::vector<uint64_t> SliceIndex(const std::vector<uint8_t>& file);
// The content as the block reader delivers it (opened with ver), cut at its size.
std::vector<uint8_t> ReadContent(const std::filesystem::path& p, int ver = 0);
// Pages 1..n as the block reader delivers them with ver.
std::vector<std::vector<uint8_t>> ReadPages(const std::filesystem::path& p, int ver);

}  // namespace zcomptest
