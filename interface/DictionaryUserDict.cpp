// DictionaryUserDict.cpp -- the user-dictionary methods of the public class:
// the header record filled from and copied to host strings (each field cut
// to its width), and the reads through buffers of fixed capacities.
#include "quillex/Dictionary.h"

#include "interface/CDictionary.h"
#include "interface/HostStrings.h"
#include "common/SharedTypes.h"

namespace Quillex {
namespace {

// SQLRead / SQLReadNext output capacities in characters.
constexpr int kHeadwordCap = 255;
// The capacities bound reading alone. SQLInsert and SQLUpdate pass their strings to the engine
// uncut, so a change here does not alter what can be written.
constexpr int kMeaningCap = 64000;
constexpr int kPhoneticCap = 255;
constexpr int kKeywordCap = 255;
constexpr int kKanawordCap = 255;
// By far the smallest of the capacities; SearchByID does not apply it to the key it looks for.
constexpr int kIdkeyCap = 32;
constexpr int kNoCap = 255;

// Copies at most n characters of s into a zeroed field of n + 1 characters.
template <size_t N>
void CopyField(char16_t (&field)[N], const std::u16string& s, size_t n)
{
    // Keeps N - 1 below from wrapping round, as N is unsigned.
    static_assert(N > 0);
    // Leaves a place for the NUL even if a caller's width is larger than the field. With N = 5 and
    // n = 10, n becomes 4, and the terminator goes at most into field[4].
    if (n > N - 1)
        n = N - 1;
    // The width counts UTF-16 units, not characters as a reader sees them. A string of 6 units
    // with n = 4 gives len = 4; one of 2 units gives len = 2.
    size_t len = s.size() < n ? s.size() : n;
    // The string's copy adds no terminator, hence the next statement. What lies behind the NUL is
    // not touched.
    s.copy(field, len);
    field[len] = 0;
}

// The reverse of CopyField: takes the characters up to the first NUL. The scan also stops at N, so
// a field filled to its end without a NUL is returned whole and nothing past it is read.
template <size_t N>
std::u16string FieldString(const char16_t (&field)[N])
{
    size_t len = 0;
    while (len < N && field[len])
        ++len;
    return std::u16string(field, len);
}

// Fills the record for CreateUserDictionary and SQLUpdateHeader. The eleven strings have one type,
// so the compiler does not notice two that are swapped; both callers must keep to this order,
// which starts with booktitle although the ISBN is copied first.
void FillHeader(SQL_HEADER& h, const std::u16string& booktitle, const std::u16string& isbn,
                const std::u16string& ccode, const std::u16string& booksubtitle,
                const std::u16string& edition, const std::u16string& seriestitle,
                const std::u16string& bookauthor, const std::u16string& pubdate,
                const std::u16string& publisher, const std::u16string& bookcode,
                const std::u16string& filename, int indexmask, int contenttype)
{
    // Thirteen characters hold an ISBN without hyphens. One written with them, 17 characters long,
    // keeps its first 13 and so loses its last digits.
    CopyField(h.isbn, isbn, 13);
    // A value of five characters loses the last one.
    CopyField(h.ccode, ccode, 4);
    CopyField(h.booktitle, booktitle, 255);
    CopyField(h.booksubtitle, booksubtitle, 255);
    CopyField(h.edition, edition, 255);
    CopyField(h.seriestitle, seriestitle, 255);
    CopyField(h.bookauthor, bookauthor, 255);
    // Eight characters are enough for year, month and day as plain digits; a ten-character form
    // with separators loses its last two.
    CopyField(h.pubdate, pubdate, 8);
    CopyField(h.publisher, publisher, 255);
    CopyField(h.bookcode, bookcode, 255);
    CopyField(h.filename, filename, 255);
    // The two numbers go in as given, with no check of their range.
    h.indexmask = indexmask;
    h.contenttype = contenttype;
}

}  // namespace

int Dictionary::SearchByID(const std::u16string& idkey, int& row_id)
{
    // Returns before row_id is written, so the caller's variable keeps its old value in this case.
    if (!pDictionary)
        return -1;
    // Starts at -1, so that row_id does not look like a found row if the engine leaves it unset.
    int id = -1;
    int result = pDictionary->SearchByID(idkey.c_str(), &id);
    row_id = id;
    return result;
}

std::u16string Dictionary::GetTextByRowId(int row_id)
{
    // The length is required by the engine's method but not used, as in GetText.
    int len = 0;
    return pDictionary ? FromEngine(pDictionary->GetTextByRowId(row_id, &len)) : std::u16string();
}

int Dictionary::GetRowId(int itemNumber) { return pDictionary ? pDictionary->GetRowId(itemNumber) : -1; }

int Dictionary::CreateUserDictionary(const std::u16string& path, const std::u16string& booktitle,
                                     const std::u16string& isbn, const std::u16string& ccode,
                                     const std::u16string& booksubtitle,
                                     const std::u16string& edition,
                                     const std::u16string& seriestitle,
                                     const std::u16string& bookauthor,
                                     const std::u16string& pubdate,
                                     const std::u16string& publisher,
                                     const std::u16string& bookcode,
                                     const std::u16string& filename, int indexmask,
                                     int contenttype)
{
    // An empty path is refused here and does not reach the engine; SQLOpen, by contrast, passes
    // its path on as it is.
    if (path.empty() || !pDictionary)
        return -1;
    // The record lives on the stack, so the pointer handed to the engine is good for the length of
    // the call.
    SQL_HEADER header;
    FillHeader(header, booktitle, isbn, ccode, booksubtitle, edition, seriestitle, bookauthor,
               pubdate, publisher, bookcode, filename, indexmask, contenttype);
    return pDictionary->SQLCreateDB(path.c_str(), &header);
}

int Dictionary::SQLOpen(const std::u16string& path)
{
    return pDictionary ? pDictionary->SQLOpen(path.c_str()) : -1;
}

void Dictionary::SQLClose()
{
    if (pDictionary)
        pDictionary->SQLClose();
}

// Sends a complete header. To change one field, a host reads the present values with SQLGetHeader,
// whose parameters have the same order, and passes the others back unchanged; a field left empty
// is sent as empty.
int Dictionary::SQLUpdateHeader(const std::u16string& booktitle, const std::u16string& isbn,
                                const std::u16string& ccode, const std::u16string& booksubtitle,
                                const std::u16string& edition, const std::u16string& seriestitle,
                                const std::u16string& bookauthor, const std::u16string& pubdate,
                                const std::u16string& publisher, const std::u16string& bookcode,
                                const std::u16string& filename, int indexmask, int contenttype)
{
    if (!pDictionary)
        return -1;
    SQL_HEADER header;
    FillHeader(header, booktitle, isbn, ccode, booksubtitle, edition, seriestitle, bookauthor,
               pubdate, publisher, bookcode, filename, indexmask, contenttype);
    return pDictionary->SQLUpdateHeader(&header);
}

// Copies the engine's header record into the host's strings and numbers, the reverse of
// FillHeader.
int Dictionary::SQLGetHeader(std::u16string& booktitle, std::u16string& isbn,
                             std::u16string& ccode, std::u16string& booksubtitle,
                             std::u16string& edition, std::u16string& seriestitle,
                             std::u16string& bookauthor, std::u16string& pubdate,
                             std::u16string& publisher, std::u16string& bookcode,
                             std::u16string& filename, int& indexmask, int& contenttype)
{
    SQL_HEADER h;
    int result = pDictionary ? pDictionary->SQLGetHeader(&h) : -1;
    // From here on the outputs are written even if the result is -1, replacing what the caller had
    // in them. The result has to be checked before they are used.
    booktitle = FieldString(h.booktitle);
    isbn = FieldString(h.isbn);
    ccode = FieldString(h.ccode);
    booksubtitle = FieldString(h.booksubtitle);
    edition = FieldString(h.edition);
    seriestitle = FieldString(h.seriestitle);
    bookauthor = FieldString(h.bookauthor);
    pubdate = FieldString(h.pubdate);
    publisher = FieldString(h.publisher);
    bookcode = FieldString(h.bookcode);
    filename = FieldString(h.filename);
    indexmask = h.indexmask;
    contenttype = h.contenttype;
    return result;
}

// This class keeps no note of a begun transaction, so pairing SQLBegin with SQLCommit is up to the
// host.
int Dictionary::SQLBegin() { return pDictionary ? pDictionary->SQLBegin() : -1; }

int Dictionary::SQLCommit() { return pDictionary ? pDictionary->SQLCommit() : -1; }

int Dictionary::SQLInsert(const std::u16string& headword, const std::u16string& meaning,
                          const std::u16string& phonetic, const std::u16string& keyword,
                          const std::u16string& kanaword, const std::u16string& idkey,
                          const std::u16string& no, int level, int searchMask, int& row_id)
{
    // An entry without a headword is refused. In this case, as without an engine, row_id is not
    // written.
    if (headword.empty() || !pDictionary)
        return -1;
    // Starts at 0, not at -1 as in SearchByID. It is copied to row_id even if the engine reports a
    // failure, so the result and not the id tells whether the row exists.
    int id = 0;
    int result = pDictionary->SQLInsert(headword.c_str(), meaning.c_str(), phonetic.c_str(),
                                        keyword.c_str(), kanaword.c_str(), idkey.c_str(),
                                        no.c_str(), level, searchMask, &id);
    row_id = id;
    return result;
}

int Dictionary::SQLDelete(int row_id) { return pDictionary ? pDictionary->SQLDelete(row_id) : -1; }

// Sends all fields of the row, with no means of marking one as unchanged; an empty string goes to
// the engine as an empty string, not as null. Unlike SQLInsert it does not test the headword.
int Dictionary::SQLUpdate(int row_id, const std::u16string& headword,
                          const std::u16string& meaning, const std::u16string& phonetic,
                          const std::u16string& keyword, const std::u16string& kanaword,
                          const std::u16string& idkey, const std::u16string& no, int level,
                          int searchMask)
{
    if (!pDictionary)
        return -1;
    return pDictionary->SQLUpdate(row_id, headword.c_str(), meaning.c_str(), phonetic.c_str(),
                                  keyword.c_str(), kanaword.c_str(), idkey.c_str(), no.c_str(),
                                  level, searchMask);
}

namespace {

// The seven text outputs of a read, each with its capacity in characters;
// the store is given the buffer's whole size, the NUL's place included, so
// that a field of exactly the capacity comes back whole.
struct ReadBuffers
{
    // Holds 255 characters, and the reads announce it as nCap + 1 = 256.
    OutBuf headword{kHeadwordCap};
    OutBuf meaning{kMeaningCap};
    OutBuf phonetic{kPhoneticCap};
    OutBuf keyword{kKeywordCap};
    OutBuf kanaword{kKanawordCap};
    OutBuf idkey{kIdkeyCap};
    OutBuf no{kNoCap};

    // The fields as read, into the caller's strings.
    void CopyOut(std::u16string& sHeadword, std::u16string& sMeaning, std::u16string& sPhonetic,
                 std::u16string& sKeyword, std::u16string& sKanaword, std::u16string& sIdkey,
                 std::u16string& sNo) const
    {
        // The order of the seven outputs must match the calls in SQLRead and SQLReadNext. They
        // share one type, so a swap would compile and mix up the fields.
        sHeadword = headword.str();
        sMeaning = meaning.str();
        sPhonetic = phonetic.str();
        sKeyword = keyword.str();
        sKanaword = kanaword.str();
        sIdkey = idkey.str();
        sNo = no.str();
    }
};

}  // namespace

int Dictionary::SQLRead(int row_id, std::u16string& headword, std::u16string& meaning,
                        std::u16string& phonetic, std::u16string& keyword,
                        std::u16string& kanaword, std::u16string& idkey, std::u16string& no,
                        int& level)
{
    // New buffers for each call, so text from an entry read earlier cannot show up in a field that
    // the engine leaves unfilled.
    ReadBuffers b;
    int nLevel = 0;
    // Stays -1 when there is no engine; the outputs below are written in that case too, with the
    // level as 0.
    int result = -1;
    if (pDictionary)
        result = pDictionary->SQLRead(row_id, b.headword.data(), b.headword.nCap + 1,
                                      b.meaning.data(), b.meaning.nCap + 1, b.phonetic.data(),
                                      b.phonetic.nCap + 1, b.keyword.data(), b.keyword.nCap + 1,
                                      b.kanaword.data(), b.kanaword.nCap + 1, b.idkey.data(),
                                      b.idkey.nCap + 1, b.no.data(), b.no.nCap + 1, &nLevel);
    b.CopyOut(headword, meaning, phonetic, keyword, kanaword, idkey, no);
    level = nLevel;
    return result;
}

int Dictionary::SQLInsertIndex(int row_id, int attribute, const std::u16string& tag,
                               const std::u16string& keyword)
{
    return pDictionary ? pDictionary->SQLInsertIndex(row_id, attribute, tag.c_str(), keyword.c_str())
                       : -1;
}

int Dictionary::SQLDeleteIndex(int row_id)
{
    return pDictionary ? pDictionary->SQLDeleteIndex(row_id) : -1;
}

// Comes before the SQLReadNext calls of a walk through the entries. No position is kept in this
// class.
int Dictionary::SQLFindFirst() { return pDictionary ? pDictionary->SQLFindFirst() : -1; }

// Reads like SQLRead, but the row number comes back from the engine instead of being chosen by the
// caller.
int Dictionary::SQLReadNext(int& row_id, std::u16string& headword, std::u16string& meaning,
                            std::u16string& phonetic, std::u16string& keyword,
                            std::u16string& kanaword, std::u16string& idkey,
                            std::u16string& no, int& level)
{
    ReadBuffers b;
    // Starts from the caller's value instead of 0: the engine can see it, and it comes back
    // unchanged if the engine does not set it. A loop should hand the same variable to each call.
    int id = row_id;
    int nLevel = 0;
    int result = -1;
    if (pDictionary)
        result = pDictionary->SQLReadNext(&id, b.headword.data(), b.headword.nCap + 1,
                                          b.meaning.data(), b.meaning.nCap + 1, b.phonetic.data(),
                                          b.phonetic.nCap + 1, b.keyword.data(), b.keyword.nCap + 1,
                                          b.kanaword.data(), b.kanaword.nCap + 1, b.idkey.data(),
                                          b.idkey.nCap + 1, b.no.data(), b.no.nCap + 1, &nLevel);
    // Written on failure as well, like the texts and the level, so a loop must end on the result
    // and not on the row number.
    row_id = id;
    b.CopyOut(headword, meaning, phonetic, keyword, kanaword, idkey, no);
    level = nLevel;
    return result;
}

int Dictionary::CreateDSLIndex(const std::u16string& pszFileName, int indexmask, int contenttype)
{
    return pDictionary ? pDictionary->CreateDSLIndex(pszFileName.c_str(), indexmask, contenttype)
                       : -1;
}

int Dictionary::IsDSLIndexCurrent(const std::u16string& indexPath)
{
    // A static method of the engine class, so this works before InitializeDictionary and after
    // FinalizeDictionary.
    return CDictionary::IsDSLIndexCurrent(indexPath.c_str());
}

int Dictionary::DSLIndexCounts(int& cards, int& headwords)
{
    // Both counts start at 0, which is what the host receives along with -1 when there is no
    // engine.
    int nCards = 0, nHeadwords = 0;
    const int result = pDictionary ? pDictionary->DSLIndexCounts(&nCards, &nHeadwords) : -1;
    cards = nCards;
    headwords = nHeadwords;
    return result;
}

}  // namespace Quillex
