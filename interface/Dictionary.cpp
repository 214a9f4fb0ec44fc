// Dictionary.cpp -- the public class (user dictionaries in
// DictionaryUserDict.cpp, compression in DictionaryCompress.cpp, the
// full-text index in DictionaryFullText.cpp): converts host strings to
// NUL-terminated UTF-16 for the engine, calls one engine method, and copies
// the result back
// into host types before returning (the engine's buffers are overwritten by
// its next call). Output references are written only after the engine call.
// Every method that needs the engine returns its failure value while there
// is none (before InitializeDictionary or after FinalizeDictionary).
#include "quillex/Dictionary.h"

#include <array>
#include <vector>

#include "ftsbuild/CEBFTS.h"
#include "interface/CDictionary.h"
#include "interface/HostStrings.h"
#include "reader/FormatTable.h"
#include "text/PathText.h"
#include "common/SharedTypes.h"
#include "text/JCode.h"
#include "text/CharBytes.h"

namespace Quillex {
namespace {

// Buffer sizes in characters (each buffer has one more for the NUL).
constexpr int kNameBuf = 260;
// Passed to the engine as the capacity in DumpInfo, through nCap; the NUL's extra place is not
// part of the number.
constexpr int kDumpInfoCap = 8192;
constexpr int kHexDumpCap = 32768;
// Counts bytes, not characters: a keyword may hold 255 single-byte characters but no more than 127
// double-byte ones.
constexpr int kKeywordBytes = 255;

// A keyword of a complex search as Shift_JIS in a zeroed buffer of 255 bytes
// plus NUL. A longer conversion is cut after its last whole character.
std::array<char, kKeywordBytes + 1> KeywordBuffer(const std::u16string& s)
{
    // The zero fill supplies the terminator. The loop below writes at most 255 of the 256 bytes,
    // so the last one stays 0 even for a keyword that fills the rest.
    std::array<char, kKeywordBytes + 1> buf{};
    if (s.empty())
        return buf;
    // Room for two bytes per UTF-16 unit, the widest a Shift_JIS character gets, plus one spare
    // byte.
    std::vector<char> tmp(2 * s.size() + 1);
    // n is taken as the number of converted bytes. If it is zero or negative the loop does not
    // run, and the engine gets an empty keyword.
    int n = _wcstombs(tmp.data(), s.c_str(), int(s.size()));
    int i = 0;
    while (i < n) {
        uint8_t c = uint8_t(tmp[i]);
        // The copy goes by whole characters, because a trail byte can have the same value as an
        // ordinary ASCII character and a lead byte without its trail would swallow the terminator.
        int w = IsSjisLead(c) ? 2 : 1;
        // With 127 double-byte characters copied, i is 254. Another of them needs 254 + 2 = 256
        // bytes and ends the loop, while a single-byte character gives 255 and still fits.
        if (i + w > kKeywordBytes)
            break;
        buf[i] = tmp[i];
        if (w == 2)
            buf[i + 1] = tmp[i + 1];
        i += w;
    }
    return buf;
}

}  // namespace

// Creates no engine; that is left to InitializeDictionary, and until then the methods give their
// failure values.
Dictionary::Dictionary() = default;

// A host that drops the object without FinalizeDictionary still gets its
// group saved and the engine's memory back.
Dictionary::~Dictionary() { FinalizeDictionary(); }

// Creates the engine on the first call and initializes it on each one. A repeated call keeps the
// same CDictionary object, so the pointer stays valid, but its InitializeDictionary runs again.
void Dictionary::InitializeDictionary()
{
    // This object owns the engine through a raw pointer. FinalizeDictionary deletes it, and
    // FinalizeForExit may give it up without a delete.
    if (!pDictionary)
        pDictionary = new CDictionary();
    pDictionary->InitializeDictionary();
    // A full-text object left from before is released, not dropped.
    pFTS.reset();
}

// Lets the engine finish its own work before the memory goes. The full-text object in pFTS is left
// alone, so it can outlive the engine.
void Dictionary::FinalizeDictionary()
{
    if (!pDictionary)
        return;
    pDictionary->FinalizeDictionary();
    delete pDictionary;
    // Null is what the other methods test for. It also makes a second call, including the one from
    // the destructor, return at once instead of deleting twice.
    pDictionary = nullptr;
}

// Ends the engine when the process is about to exit. An ordinary build saves through SaveForExit
// and leaves the memory to the system; a build with the address sanitizer frees everything, since
// its leak check would otherwise report the engine. Either way pDictionary ends up null, so the
// destructor has nothing left to do.
void Dictionary::FinalizeForExit(bool bKeepGroup)
{
    if (!pDictionary)
        return;
#if defined(__SANITIZE_ADDRESS__)
    // GCC announces the address sanitizer with this macro.
    constexpr bool bFree = true;
#elif defined(__has_feature)
    // Clang's way of asking. The test expands to 0 or 1, and it sits in its own branch because a
    // compiler without __has_feature could not parse it.
    constexpr bool bFree = __has_feature(address_sanitizer);
#else
    constexpr bool bFree = false;
#endif
    // An ordinary if on a constant, so both ways of ending are compiled in each build and neither
    // can go stale unnoticed.
    if (bFree) {
        // Has to come before FinalizeDictionary, which saves the group: a group that is not to be
        // kept must be emptied by then.
        if (!bKeepGroup)
            pDictionary->ClearGroup();
        FinalizeDictionary();
        return;
    }
    // SaveForExit is told about bKeepGroup itself, so this path needs no ClearGroup here.
    pDictionary->SaveForExit(bKeepGroup);
    pDictionary = nullptr;   // the process's exit takes it back
}

int Dictionary::GetMaxTextBufSize() { return pDictionary ? pDictionary->GetMaxTextBufSize() : 0; }

void Dictionary::Dispose() { Dispose(true); }

// Does nothing, whatever the argument. The engine stays usable after Dispose and is released by
// FinalizeDictionary or the destructor.
void Dictionary::Dispose(bool) {}

// ---- paths and profiles ----

int Dictionary::SetDictionaryPath(const std::u16string& path)
{
    // The four path setters give -1 without an engine, whereas the group methods below give 0, so
    // a host cannot test both kinds the same way.
    return pDictionary ? pDictionary->SetDictionaryPath(path.c_str()) : -1;
}

int Dictionary::SetDictionaryPath2(const std::u16string& path)
{
    return pDictionary ? pDictionary->SetDictionaryPath2(path.c_str()) : -1;
}

void Dictionary::ReloadProfile()
{
    if (pDictionary)
        pDictionary->ReloadProfile();
}

int Dictionary::SetCacheFolder(const std::u16string& path)
{
    // The full-text methods depend on this folder too: fts_makeIndex and fts_findIndex ask the
    // engine for it at each call and work with an empty path when there is no engine.
    return pDictionary ? pDictionary->SetCacheFolder(path.c_str()) : -1;
}

int Dictionary::SetDataPath(const std::u16string& path)
{
    return pDictionary ? pDictionary->SetDataPath(path.c_str()) : -1;
}

// ---- group and dictionary list ----

int Dictionary::SelectGroup(const std::u16string& grpName, bool bFindGroup)
{
    return pDictionary ? pDictionary->SelectGroup(grpName.c_str(), bFindGroup) : 0;
}

void Dictionary::ClearGroup()
{
    if (pDictionary)
        pDictionary->ClearGroup();
}

void Dictionary::PreOpen()
{
    if (pDictionary)
        pDictionary->PreOpen();
}

void Dictionary::SaveGroup(const std::u16string& grpName)
{
    if (pDictionary)
        pDictionary->SaveGroup(grpName.c_str());
}

int Dictionary::ReloadGroup(const std::u16string& grpName)
{
    return pDictionary ? pDictionary->ReloadGroup(grpName.c_str()) : 0;
}

std::u16string Dictionary::GetCatalog(int dictno)
{
    return pDictionary ? FromEngine(pDictionary->GetCatalog(dictno)) : std::u16string();
}

// Fails with -1, while GetDictionaryCount next to it fails with 0, so that a loop over the
// dictionaries simply makes no rounds.
int Dictionary::GetDocID(int dictno) { return pDictionary ? pDictionary->GetDocID(dictno) : -1; }

int Dictionary::GetDictionaryCount() { return pDictionary ? pDictionary->GetDictionaryCount() : 0; }

int Dictionary::SelectDictionary(int dictno)
{
    return pDictionary ? pDictionary->SelectDictionary(dictno) : 0;
}

int Dictionary::GetCurrentDictionaryNumber()
{
    return pDictionary ? pDictionary->GetCurrentDictionaryNumber() : 0;
}

std::u16string Dictionary::GetDictionaryName(int dictno)
{
    // The engine is not told the capacity here, so kNameBuf must stay large enough for the longest
    // name it writes. The same holds for GetDirName and GetShortName.
    OutBuf buf(kNameBuf);
    if (pDictionary)
        pDictionary->GetDictionaryName(dictno, buf.data());
    return buf.str();
}

std::u16string Dictionary::GetDirName(int dictno)
{
    OutBuf buf(kNameBuf);
    if (pDictionary)
        pDictionary->GetDirName(dictno, buf.data());
    return buf.str();
}

std::u16string Dictionary::GetShortName(int dictno)
{
    OutBuf buf(kNameBuf);
    // What the host calls the short name is the engine's AbbrName; SetShortName writes the same
    // one.
    if (pDictionary)
        pDictionary->GetAbbrName(dictno, buf.data());
    return buf.str();
}

void Dictionary::SetShortName(int dictno, const std::u16string& shortname)
{
    if (pDictionary)
        pDictionary->SetAbbrName(dictno, shortname.c_str());
}

std::u16string Dictionary::GetDictionaryPath(int dictno)
{
    return pDictionary ? FromEngine(pDictionary->GetDictPath(dictno)) : std::u16string();
}

int Dictionary::GetScannedFiles(std::vector<std::u16string>& files)
{
    // The caller's list is emptied so that entries from an earlier call are not taken for a
    // result.
    if (!pDictionary) {
        files.clear();
        return -1;
    }
    // The engine fills the caller's vector directly, with no buffer or conversion in between.
    return pDictionary->GetScannedFiles(files);
}

int Dictionary::NeedsDSLIndex(int dictno)
{
    return pDictionary ? pDictionary->NeedsDSLIndex(dictno) : 0;
}

int Dictionary::AddCatalog(const std::u16string& catalogname)
{
    return pDictionary ? pDictionary->AddCatalog(catalogname.c_str()) : 0;
}

int Dictionary::IsDictionaryFile(const std::u16string& path)
{
    // Asks the format table and not the engine, so it also works before InitializeDictionary. The
    // UTF-16 check comes first: a path with a lone surrogate gives 0 and is never converted.
    return IsValidUtf16(path) && FindFormatOfFile(ToFsPath(path)) ? 1 : 0;
}

int Dictionary::AddDictionary(const std::u16string& catalogname, int docId)
{
    return pDictionary ? pDictionary->AddDictionary(catalogname.c_str(), docId) : 0;
}

int Dictionary::DelDictionary(int dictno)
{
    return pDictionary ? pDictionary->DelDictionary(dictno) : 0;
}

void Dictionary::MoveDictionary(int fromDictno, int toDictno)
{
    if (pDictionary)
        pDictionary->MoveDictionary(fromDictno, toDictno);
}

int Dictionary::GetVertical(int dictno) { return pDictionary ? pDictionary->GetVertical(dictno) : 0; }

int Dictionary::GetEBType() { return pDictionary ? pDictionary->GetEBType() : 0; }

int Dictionary::GetEBType(int dictno) { return pDictionary ? pDictionary->GetEBType(dictno) : 0; }

bool Dictionary::isEBG(int dictno) { return pDictionary && pDictionary->isEBG(dictno); }

bool Dictionary::isEBXAC(int dictno) { return pDictionary && pDictionary->isEBXAC(dictno); }

// ---- search and hits ----

int Dictionary::SearchWord(const std::u16string& query)
{
    return pDictionary ? pDictionary->SearchWord(query.c_str()) : 0;
}

void Dictionary::Stop()
{
    if (pDictionary)
        pDictionary->Stop();
}

int Dictionary::GetCount() { return pDictionary ? pDictionary->GetCount() : 0; }

int Dictionary::SelectItem(int itemNumber)
{
    // A missing engine gives -1 here, but 0 from SearchWord, GetCount and getPercent.
    return pDictionary ? pDictionary->SelectItem(itemNumber) : -1;
}

int Dictionary::getPercent() { return pDictionary ? pDictionary->getPercent() : 0; }

bool Dictionary::HaveSearchMethod(int dictno, int searchType)
{
    // Exactly 1 counts as yes; another value from the engine, such as 2 or -1, becomes false.
    return pDictionary && pDictionary->HaveSearchMethod(dictno, searchType) == 1;
}

// ---- entry text ----

std::u16string Dictionary::GetTitle()
{
    return pDictionary ? FromEngine(pDictionary->GetTitle()) : std::u16string();
}

std::u16string Dictionary::GetText()
{
    // The engine wants a place for the length, but the value is not used: FromEngine gets the
    // pointer alone. The other text methods do the same.
    int len = 0;
    return pDictionary ? FromEngine(pDictionary->GetText(&len)) : std::u16string();
}

std::u16string Dictionary::GetNextText()
{
    int len = 0;
    return pDictionary ? FromEngine(pDictionary->GetNextText(&len)) : std::u16string();
}

std::u16string Dictionary::GetPrevText()
{
    int len = 0;
    return pDictionary ? FromEngine(pDictionary->GetPrevText(&len)) : std::u16string();
}

std::u16string Dictionary::GetTextByAddr(int dictno, unsigned page, int offs)
{
    int len = 0;
    return pDictionary ? FromEngine(pDictionary->GetTextByAddr(dictno, page, offs, &len))
                       : std::u16string();
}

std::u16string Dictionary::GetRawTextByAddr(int dictno, int page, int offs)
{
    int len = 0;
    return pDictionary ? FromEngine(pDictionary->GetRawTextByAddr(dictno, page, offs, &len))
                       : std::u16string();
}

int Dictionary::GetDictionaryNumber() { return pDictionary ? pDictionary->GetDictionaryNumber() : 0; }

// Unsigned like the page argument of GetTextByAddr. GetRawTextByAddr and the history methods take
// the page as an int.
unsigned Dictionary::GetPage() { return pDictionary ? pDictionary->GetPage() : 0; }

int Dictionary::GetOffs() { return pDictionary ? pDictionary->GetOffs() : 0; }

// ---- menus and complex search ----

std::u16string Dictionary::GetMenu(int dictno)
{
    return pDictionary ? FromEngine(pDictionary->GetMenu(dictno)) : std::u16string();
}

std::u16string Dictionary::GetGraphicMenu(int dictno)
{
    return pDictionary ? FromEngine(pDictionary->GetGraphicMenu(dictno)) : std::u16string();
}

std::u16string Dictionary::GetCopyright(int dictno)
{
    return pDictionary ? FromEngine(pDictionary->GetCopyright(dictno)) : std::u16string();
}

int Dictionary::ParseMenu(int dictno) { return pDictionary ? pDictionary->ParseMenu(dictno) : 0; }

int Dictionary::ComplexCount(int dictno) { return pDictionary ? pDictionary->ComplexCount(dictno) : 0; }

std::u16string Dictionary::ComplexTitle(int dictno, int cplxGrpNo)
{
    return pDictionary ? FromEngine(pDictionary->ComplexTitle(dictno, cplxGrpNo))
                       : std::u16string();
}

int Dictionary::ComplexItemCount(int dictno, int cplxGrpNo)
{
    return pDictionary ? pDictionary->ComplexItemCount(dictno, cplxGrpNo) : 0;
}

std::u16string Dictionary::ComplexItemTitle(int dictno, int cplxGrpNo, int itemNo)
{
    return pDictionary ? FromEngine(pDictionary->ComplexItemTitle(dictno, cplxGrpNo, itemNo))
                       : std::u16string();
}

std::u16string Dictionary::ComplexCandidate(int dictno, int cplxGrpNo, int itemNo)
{
    return pDictionary ? FromEngine(pDictionary->ComplexCandidate(dictno, cplxGrpNo, itemNo))
                       : std::u16string();
}

int Dictionary::ComplexSearch(int dictno, int cplxGrpNo, const std::u16string& keyword1,
                              const std::u16string& keyword2, const std::u16string& keyword3,
                              const std::u16string& keyword4, const std::u16string& keyword5)
{
    // Tested before the keywords are converted, so that no work is done for a missing engine.
    if (!pDictionary)
        return 0;
    // The engine takes these keywords as bytes, unlike the query of SearchWord. An unused keyword
    // arrives as an empty string and not as a null pointer. The five arrays live until this method
    // returns, so the pointers are good for the length of the call.
    auto k1 = KeywordBuffer(keyword1);
    auto k2 = KeywordBuffer(keyword2);
    auto k3 = KeywordBuffer(keyword3);
    auto k4 = KeywordBuffer(keyword4);
    auto k5 = KeywordBuffer(keyword5);
    return pDictionary->ComplexSearch(dictno, cplxGrpNo, k1.data(), k2.data(), k3.data(),
                                      k4.data(), k5.data());
}

// ---- options ----

int Dictionary::SetMaxHit(int maxHit) { return pDictionary ? pDictionary->SetMaxHit(maxHit) : maxHit; }

int Dictionary::SetContinuousMode(int mode)
{
    // Without an engine the option setters hand back their argument and store nothing. An option
    // set before InitializeDictionary is therefore lost and must be set again, and the return
    // value does not show it.
    return pDictionary ? pDictionary->SetContinuousMode(mode) : mode;
}

int Dictionary::SetPDicPhonetic(int mode)
{
    return pDictionary ? pDictionary->SetPDicPhonetic(mode) : mode;
}

int Dictionary::SetSearchAllDict(int mode)
{
    return pDictionary ? pDictionary->SetSearchAllDict(mode) : mode;
}

int Dictionary::SelectSearchMethod(int searchType)
{
    return pDictionary ? pDictionary->SelectSearchMethod(searchType) : searchType;
}

int Dictionary::SetIncrementalSearch(int mode)
{
    return pDictionary ? pDictionary->SetIncrementalSearch(mode) : mode;
}

void Dictionary::SetBMPColor(int fgR, int fgG, int fgB, int bgR, int bgG, int bgB)
{
    if (pDictionary)
        pDictionary->SetBMPColor(fgR, fgG, fgB, bgR, bgG, bgB);
}

void Dictionary::ClearGaijiCache()
{
    if (pDictionary)
        pDictionary->ClearGaijiCache();
}

int Dictionary::SetRomakana(int mode) { return pDictionary ? pDictionary->SetRomakana(mode) : mode; }

int Dictionary::SetUseUnicode(int mode) { return pDictionary ? pDictionary->SetUseUnicode(mode) : mode; }

int Dictionary::SetWordInflect(int mode) { return pDictionary ? pDictionary->SetWordInflect(mode) : mode; }

int Dictionary::SetUnaccentedString(int mode)
{
    return pDictionary ? pDictionary->SetUnaccentedString(mode) : mode;
}

int Dictionary::SetHighlight(int highlight)
{
    return pDictionary ? pDictionary->SetHighlight(highlight) : highlight;
}

int Dictionary::SetWikipedia(int wikipedia)
{
    return pDictionary ? pDictionary->SetWikipedia(wikipedia) : wikipedia;
}

int Dictionary::SetFontSize(int fontsize)
{
    return pDictionary ? pDictionary->SetFontSize(fontsize) : fontsize;
}

// ---- history ----

void Dictionary::initHistory()
{
    if (pDictionary)
        pDictionary->initHistory();
}

void Dictionary::addHistory(int dicNo, int page, short offs, int x, int y)
{
    if (!pDictionary)
        return;
    ADDRPTR addr;
    // The host has the page as a signed int and the record as unsigned. A page of -1 is stored as
    // 4294967295, and the cast back in getHistory makes it -1 again.
    addr.page = uint32_t(page);
    addr.offs = offs;
    CPoint pt;
    pt.x = x;
    pt.y = y;
    pDictionary->addHistory(dicNo, addr, pt);
}

// Fetches an entry through local records and unpacks it into the caller's variables, the reverse
// of addHistory.
int Dictionary::getHistory(int direction, int& dicNo, int& page, short& offs, int& x, int& y)
{
    ADDRPTR addr;
    CPoint pt;
    // dicNo goes in as well as out. Starting from the caller's value means it comes back unchanged
    // if the engine does not set it or is missing.
    int nDic = dicNo;
    int result = pDictionary ? pDictionary->getHistory(direction, &nDic, &addr, &pt) : 0;
    // The outputs are written whatever the result says, so a caller has to look at the result
    // before using them.
    dicNo = nDic;
    page = int(addr.page);
    offs = addr.offs;
    x = pt.x;
    y = pt.y;
    return result;
}

int Dictionary::getHistPos() { return pDictionary ? pDictionary->getHistPos() : 0; }

int Dictionary::getHistCount() { return pDictionary ? pDictionary->getHistCount() : 0; }

bool Dictionary::canGoBack() { return pDictionary && pDictionary->canGoBack(); }

bool Dictionary::canGoForward() { return pDictionary && pDictionary->canGoForward(); }

// ---- diagnostics ----

std::u16string Dictionary::DumpInfo(int dictno)
{
    OutBuf buf(kDumpInfoCap);
    // The engine is given the capacity without the NUL's place, unlike the reads in SQLRead, which
    // pass nCap + 1.
    if (pDictionary)
        pDictionary->DumpInfo(dictno, buf.data(), buf.nCap);
    return buf.str();
}

std::u16string Dictionary::HexDump(int dictno, int topblk)
{
    // The engine may fill all 32768 characters; the extra one keeps the NUL.
    OutBuf buf(kHexDumpCap);
    if (pDictionary)
        pDictionary->HexDump(dictno, topblk, buf.data(), buf.nCap);
    return buf.str();
}

}  // namespace Quillex
