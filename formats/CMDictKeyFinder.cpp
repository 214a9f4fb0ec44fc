// CMDictKeyFinder.cpp -- the two walks over an MDict file's sorted keys.
// Order as written: keys compared unit by unit, ASCII letters folded, a
// shorter key before a longer one it begins. Every key matching the query
// q = q0 q1 ... (skipped characters removed) has the form
// r0 q0 r1 q1 ... rn [rest] with each r a run of space, '-' and '.', so the
// keys with a given such prefix form one range of the order; the walk goes
// down from the empty prefix, adding either the next unit of q or one of
// the three characters, and leaves a branch as soon as no key has its
// prefix. The three characters lie in the band of units 0x20-0x2E right
// after a prefix; a block known to hold no key with a band unit answers
// "no key there" without being read.
#include "formats/CMDictKeyFinder.h"

#include <algorithm>

#include "formats/CMDictHeader.h"
#include "formats/CMDictKeyIndex.h"
#include "formats/MDictKeyCompare.h"
#include "text/CharBytes.h"

namespace {

constexpr int kMaxDepth = 512;   // prefix units walked at most (keys longer are not followed)
constexpr char kSkipped[] = {' ', '-', '.'};

}  // namespace

CMDictKeyFinder::CMDictKeyFinder(CMDictKeyIndex* pIndex, int nEnc, uint32_t nInst)
    : pKeys(pIndex), nEncoding(nEnc), nInstance(nInst), nUnit(nEnc == kMDictEncUtf16 ? 2 : 1)
{
}

CMDictKeyFinder::~CMDictKeyFinder() = default;

size_t CMDictKeyFinder::Find(const std::string& q, bool bExactMode, size_t nMax, std::vector<MDictHit>* pHits,
                             bool* pbMore)
{
    *pbMore = false;
    if (q.empty() || pKeys->BlockCount() == 0)
        return 0;
    sQuery = q;
    bExact = bExactMode;
    nLimit = nMax ? nMax + 1 : 0;
    const bool bDouble = nEncoding == kMDictEncGbk || nEncoding == kMDictEncBig5;
    const bool bWritten = !bDouble && pKeys->MayBeWrittenOrder();
    const bool bStripped = bDouble || pKeys->MayBeStrippedOrder() || !bWritten;
    std::vector<MDictHit> found, other;
    if (bStripped)
        FindStripped(&found);
    if (bWritten)
        Visit(std::string(), 0, 0, bStripped ? &other : &found);
    found.insert(found.end(), other.begin(), other.end());
    if (found.size() > 1) {
        std::sort(found.begin(), found.end(), [](const MDictHit& a, const MDictHit& b) { return a.nKeyPos < b.nKeyPos; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const MDictHit& a, const MDictHit& b) { return a.nKeyPos == b.nKeyPos; }),
                    found.end());
    }
    if (nMax && found.size() > nMax) {
        found.resize(nMax);
        *pbMore = true;
    }
    pHits->insert(pHits->end(), found.begin(), found.end());
    return found.size();
}

bool CMDictKeyFinder::Step(Pos* pPos)
{
    ++pPos->nEntry;
    while (!pPos->pBlock || pPos->nEntry >= pPos->pBlock->KeyCount()) {
        if (++pPos->nBlock >= pKeys->BlockCount())
            return false;
        pPos->pBlock = pKeys->Load(pPos->nBlock);   // a damaged block is passed over
        pPos->nEntry = 0;
    }
    return true;
}

bool CMDictKeyFinder::Seek(const std::string& q, bool bStrip, Pos* pPos)
{
    const auto* pQ = reinterpret_cast<const uint8_t*>(q.data());
    const long nBlock = pKeys->FindBlockOrdered(pQ, q.size(), bStrip);
    if (nBlock < 0)
        return false;
    pPos->nBlock = size_t(nBlock);
    pPos->pBlock = pKeys->Load(pPos->nBlock);
    if (!pPos->pBlock) {
        pPos->nEntry = 0;
        return Step(pPos);
    }
    const MDictBlock& b = *pPos->pBlock;
    size_t nLow = 0, nHigh = b.KeyCount();
    while (nLow < nHigh) {   // the first key not before q
        const size_t nMid = nLow + (nHigh - nLow) / 2;
        if (MDictOrderKey(nEncoding, b.Key(nMid), b.KeyLen(nMid), pQ, q.size(), bStrip, nullptr) < 0)
            nLow = nMid + 1;
        else
            nHigh = nMid;
    }
    pPos->nEntry = nLow;
    if (pPos->nEntry < b.KeyCount())
        return true;
    --pPos->nEntry;
    return Step(pPos);
}

long CMDictKeyFinder::Order(const Pos& pos, const std::string& q, bool bStrip, long* pnNext) const
{
    return MDictOrderKey(nEncoding, pos.pBlock->Key(pos.nEntry), pos.pBlock->KeyLen(pos.nEntry),
                         reinterpret_cast<const uint8_t*>(q.data()), q.size(), bStrip, pnNext);
}

void CMDictKeyFinder::Emit(const Pos& pos, std::vector<MDictHit>* pOut)
{
    MDictHit hit;
    hit.nInstance = nInstance;
    hit.nKeyBlock = uint32_t(pos.nBlock);
    hit.nKeyPos = pKeys->Block(pos.nBlock).nDecompOffset + pos.pBlock->aKeys[pos.nEntry];
    hit.nRecord = pos.pBlock->Record(pos.nEntry);
    if (!pOut->empty() && pOut->back().nKeyPos == hit.nKeyPos)
        return;
    pOut->push_back(hit);
}

// Sorted with the skipped characters removed, the matches are one run.
void CMDictKeyFinder::FindStripped(std::vector<MDictHit>* pOut)
{
    Pos pos;
    if (!Seek(sQuery, true, &pos))
        return;
    do {
        long nNext = 0;
        const long n = Order(pos, sQuery, true, &nNext);
        if (bExact ? n != 0 : nNext == -2)
            return;
        Emit(pos, pOut);
    } while (!Full(*pOut) && Step(&pos));
}

bool CMDictKeyFinder::HasPrefix(const std::string& prefix)
{
    Pos pos;
    long nNext = -2;
    return Seek(prefix, false, &pos) && (Order(pos, prefix, false, &nNext), nNext != -2);
}

bool CMDictKeyFinder::BandEmpty(const std::string& prefix)
{
    std::string low = prefix;
    low += char(kMDictBandLow);
    if (nUnit == 2)
        low += '\0';
    const long nBlock = pKeys->FindBlockOrdered(reinterpret_cast<const uint8_t*>(low.data()), low.size(), false);
    if (nBlock < 0 || pKeys->Band(size_t(nBlock)) == 1)
        return true;
    Pos pos;
    if (!Seek(low, false, &pos))
        return true;
    long nNext = -2;
    Order(pos, prefix, false, &nNext);
    return !(nNext >= long(kMDictBandLow) && nNext < long(kMDictBandEnd));
}

void CMDictKeyFinder::Visit(const std::string& prefix, size_t nUsed, int nDepth, std::vector<MDictHit>* pOut)
{
    if (nDepth > kMaxDepth || Full(*pOut))
        return;
    if (nUsed >= sQuery.size()) {
        Pos pos;
        if (!Seek(prefix, false, &pos))
            return;
        long nNext = -2;
        const long n = Order(pos, prefix, false, &nNext);
        if (!bExact) {   // every key under the prefix matches
            while (nNext != -2) {
                Emit(pos, pOut);
                if (Full(*pOut) || !Step(&pos))
                    return;
                Order(pos, prefix, false, &nNext);
            }
            return;
        }
        if (n == 0)
            Emit(pos, pOut);
        if (nNext == -2)
            return;   // no key under this prefix
    }
    // No key has a skipped character inside a UTF-8 sequence.
    const bool bInside = nEncoding == kMDictEncUtf8 && nUsed < sQuery.size() && IsUtf8Continuation(uint8_t(sQuery[nUsed]));
    if (!bInside && !BandEmpty(prefix)) {
        for (char c : kSkipped) {
            std::string child = prefix;
            child += c;
            if (nUnit == 2)
                child += '\0';
            if (HasPrefix(child))
                Visit(child, nUsed, nDepth + 1, pOut);
            if (Full(*pOut))
                return;
        }
    }
    if (nUsed < sQuery.size())
        Visit(prefix + sQuery.substr(nUsed, nUnit), nUsed + nUnit, nDepth + 1, pOut);
}
