// CFtsNgramTable.cpp -- n-gram keys and their position lists.
//
// A key packs up to four bytes into bits 63-32, first byte highest, and its
// length into the low byte. Key bytes are never 0 (Shift_JIS characters and
// the half-width forms of full-width ASCII), so comparing the packed values
// orders keys as their byte strings: a shorter key sorts before a longer one
// it begins, because its missing bytes are 0.
#include "fts/CFtsNgramTable.h"

#include <algorithm>

namespace {

void Append(uint16_t s, uint8_t* bytes, int& n)
{
    if (s > 0xFF)
        bytes[n++] = uint8_t(s >> 8);
    bytes[n++] = uint8_t(s);
}

}  // namespace

CFtsNgramTable::CFtsNgramTable() = default;

CFtsNgramTable::~CFtsNgramTable() = default;

uint64_t CFtsNgramTable::MakeKey(uint16_t s1, uint16_t s2)
{
    uint8_t bytes[4] = {};
    int n = 0;
    Append(s1, bytes, n);
    if (s2 != 0)
        Append(s2, bytes, n);
    uint64_t key = 0;
    for (int i = 0; i < 4; ++i)
        key = key << 8 | bytes[i];
    return key << 32 | uint64_t(n);
}

std::string CFtsNgramTable::KeyBytes(uint64_t nKey)
{
    const int n = int(nKey & 0xFF);
    std::string s;
    for (int i = 0; i < n && i < 4; ++i)
        s += char(uint8_t(nKey >> (56 - 8 * i)));
    return s;
}

void CFtsNgramTable::Add(uint64_t nKey, uint32_t nPos)
{
    m_lists[nKey].push_back(nPos);
}

std::vector<uint64_t> CFtsNgramTable::SortedKeys() const
{
    std::vector<uint64_t> keys;
    keys.reserve(m_lists.size());
    for (const auto& kv : m_lists)
        keys.push_back(kv.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

const std::vector<uint32_t>* CFtsNgramTable::Positions(uint64_t nKey) const
{
    auto it = m_lists.find(nKey);
    return it == m_lists.end() ? nullptr : &it->second;
}
