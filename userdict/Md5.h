// Md5.h -- the MD5 message digest (RFC 1321), used to derive the book number
// of a new user dictionary. Pure functions of their input; thread-safe.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The 16-byte digest of nSize bytes at p (p may be null when nSize is 0).
std::array<uint8_t, 16> Md5Digest(const void* p, size_t nSize);
