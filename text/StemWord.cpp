// StemWord.cpp -- irregular verb table and the Porter stemmer.
// The stemmer follows its author's reference C implementation, including its
// two departures from the 1980 paper: in step 2 "bli" becomes "ble" (not
// "abli" -> "able") and "logi" becomes "log". The working state of one word
// lives in a local CPorter object, so calls do not share anything.
#include "text/StemWord.h"
#include "text/AsciiCase.h"

#include <cstring>
#include <string>

namespace {

struct IrregularForm
{
    const char* szForm;   // the irregular form, lowercase
    const char* szBase;   // its infinitive
};

// Looked up by the irregular form; no form occurs twice. "sewd" and "swang"
// are kept as the word lists write them.
const IrregularForm kIrregular[] = {
    {"ate", "eat"}, {"beaten", "beat"}, {"became", "become"}, {"been", "be"},
    {"began", "begin"}, {"begun", "begin"}, {"bent", "bend"}, {"bit", "bite"},
    {"bitten", "bite"}, {"blew", "blow"}, {"blown", "blow"}, {"bought", "buy"},
    {"broke", "break"}, {"broken", "break"}, {"brought", "bring"}, {"built", "build"},
    {"came", "come"}, {"caught", "catch"}, {"chose", "choose"}, {"chosen", "choose"},
    {"crept", "creep"}, {"dealt", "deal"}, {"did", "do"}, {"done", "do"},
    {"drank", "drink"}, {"drawn", "draw"}, {"drew", "draw"}, {"driven", "drive"},
    {"drove", "drive"}, {"drunk", "drink"}, {"dug", "dig"}, {"eaten", "eat"},
    {"fallen", "fall"}, {"fed", "feed"}, {"fell", "fall"}, {"felt", "feel"},
    {"fled", "flee"}, {"flew", "fly"}, {"flown", "fly"}, {"forbade", "forbid"},
    {"forbidden", "forbid"}, {"forgave", "forgive"}, {"forgiven", "forgive"}, {"forgot", "forget"},
    {"forgotten", "forget"}, {"fought", "fight"}, {"found", "find"}, {"froze", "freeze"},
    {"frozen", "freeze"}, {"gave", "give"}, {"given", "give"}, {"gone", "go"},
    {"got", "get"}, {"grew", "grow"}, {"grown", "grow"}, {"heard", "hear"},
    {"held", "hold"}, {"hid", "hide"}, {"hidden", "hide"}, {"hung", "hang"},
    {"kept", "keep"}, {"knelt", "kneel"}, {"knew", "know"}, {"known", "know"},
    {"laid", "lay"}, {"lain", "lie"}, {"lay", "lie"}, {"led", "lead"},
    {"left", "leave"}, {"lent", "lend"}, {"lit", "light"}, {"lost", "lose"},
    {"made", "make"}, {"met", "meet"}, {"paid", "pay"}, {"ran", "run"},
    {"rang", "ring"}, {"ridden", "ride"}, {"risen", "rise"}, {"rode", "ride"},
    {"rose", "rise"}, {"rung", "ring"}, {"said", "say"}, {"sang", "sing"},
    {"sank", "sink"}, {"sat", "sit"}, {"saw", "see"}, {"seen", "see"},
    {"sent", "send"}, {"sewd", "sew"}, {"sewn", "sew"}, {"shaken", "shake"},
    {"shone", "shine"}, {"shook", "shake"}, {"shot", "shoot"}, {"showed", "show"},
    {"shown", "show"}, {"shrank", "shrink"}, {"shrunk", "shrink"}, {"slept", "sleep"},
    {"slid", "slide"}, {"sold", "sell"}, {"sought", "seek"}, {"spat", "spit"},
    {"spent", "spend"}, {"spoke", "speak"}, {"spoken", "speak"}, {"sprang", "spring"},
    {"sprung", "spring"}, {"stank", "stink"}, {"stole", "steal"}, {"stolen", "steal"},
    {"stood", "stand"}, {"struck", "strike"}, {"stuck", "stick"}, {"stung", "sting"},
    {"stunk", "stink"}, {"sung", "sing"}, {"sunk", "sink"}, {"swam", "swim"},
    {"swang", "swing"}, {"swept", "sweep"}, {"swore", "swear"}, {"sworn", "swear"},
    {"swum", "swim"}, {"taken", "take"}, {"taught", "teach"}, {"thought", "think"},
    {"threw", "throw"}, {"thrown", "throw"}, {"told", "tell"}, {"took", "take"},
    {"tore", "tear"}, {"torn", "tear"}, {"understood", "understand"}, {"was", "be"},
    {"went", "go"}, {"wept", "weep"}, {"were", "be"}, {"woke", "wake"},
    {"woken", "wake"}, {"won", "win"}, {"wore", "wear"}, {"worn", "wear"},
    {"written", "write"}, {"wrote", "write"},
};

// One word being stemmed: b[0..k] is the current word, j marks the end of
// the stem left by the last successful Ends(). Indexes are signed because j
// may fall to -1 when a suffix spans the whole word.
class CPorter
{
public:
    CPorter(char* pWord, size_t nLength) : b(pWord), k(int(nLength) - 1) {}
    virtual ~CPorter() = default;

    size_t Stem()
    {
        if (k <= 1)
            return size_t(k + 1);
        Step1ab();
        if (k > 0) {
            Step1c();
            Step2();
            Step3();
            Step4();
            Step5();
        }
        return size_t(k + 1);
    }

private:
    char* b;
    int k;
    int j = 0;

    // A consonant: not a, e, i, o, u, and y only after a vowel or at the start.
    bool Cons(int i) const
    {
        switch (b[i]) {
        case 'a': case 'e': case 'i': case 'o': case 'u':
            return false;
        case 'y':
            return i == 0 ? true : !Cons(i - 1);
        default:
            return true;
        }
    }

    // The number of vowel-consonant sequences in b[0..j].
    int M() const
    {
        int n = 0;
        int i = 0;
        for (;;) {
            if (i > j)
                return n;
            if (!Cons(i))
                break;
            ++i;
        }
        ++i;
        for (;;) {
            for (;;) {
                if (i > j)
                    return n;
                if (Cons(i))
                    break;
                ++i;
            }
            ++i;
            ++n;
            for (;;) {
                if (i > j)
                    return n;
                if (!Cons(i))
                    break;
                ++i;
            }
            ++i;
        }
    }

    bool VowelInStem() const
    {
        for (int i = 0; i <= j; ++i)
            if (!Cons(i))
                return true;
        return false;
    }

    bool DoubleC(int i) const
    {
        return i >= 1 && b[i] == b[i - 1] && Cons(i);
    }

    // Consonant-vowel-consonant ending at i, the last not w, x or y.
    bool Cvc(int i) const
    {
        if (i < 2 || !Cons(i) || Cons(i - 1) || !Cons(i - 2))
            return false;
        return b[i] != 'w' && b[i] != 'x' && b[i] != 'y';
    }

    bool Ends(const char* s)
    {
        int n = int(std::strlen(s));
        if (s[n - 1] != b[k] || n > k + 1)
            return false;
        if (std::memcmp(b + k - n + 1, s, size_t(n)) != 0)
            return false;
        j = k - n;
        return true;
    }

    // Replaces b[j+1..k] by s. Every replacement is no longer than the
    // suffix matched before it, so the word never grows.
    void SetTo(const char* s)
    {
        int n = int(std::strlen(s));
        std::memmove(b + j + 1, s, size_t(n));
        k = j + n;
    }

    void R(const char* s)
    {
        if (M() > 0)
            SetTo(s);
    }

    // Plurals and -ed or -ing.
    void Step1ab()
    {
        if (b[k] == 's') {
            if (Ends("sses"))
                k -= 2;
            else if (Ends("ies"))
                SetTo("i");
            else if (b[k - 1] != 's')
                --k;
        }
        if (Ends("eed")) {
            if (M() > 0)
                --k;
        } else if ((Ends("ed") || Ends("ing")) && VowelInStem()) {
            k = j;
            if (Ends("at"))
                SetTo("ate");
            else if (Ends("bl"))
                SetTo("ble");
            else if (Ends("iz"))
                SetTo("ize");
            else if (DoubleC(k)) {
                --k;
                char ch = b[k];
                if (ch == 'l' || ch == 's' || ch == 'z')
                    ++k;
            } else if (M() == 1 && Cvc(k)) {
                SetTo("e");   // j == k here: the "e" is appended
            }
        }
    }

    // Terminal y becomes i when there is another vowel in the stem.
    void Step1c()
    {
        if (Ends("y") && VowelInStem())
            b[k] = 'i';
    }

    // Double suffixes map to single ones; the stem must have m() > 0.
    void Step2()
    {
        switch (b[k - 1]) {
        case 'a':
            if (Ends("ational")) { R("ate"); break; }
            if (Ends("tional")) { R("tion"); break; }
            break;
        case 'c':
            if (Ends("enci")) { R("ence"); break; }
            if (Ends("anci")) { R("ance"); break; }
            break;
        case 'e':
            if (Ends("izer")) { R("ize"); break; }
            break;
        case 'l':
            if (Ends("bli")) { R("ble"); break; }
            if (Ends("alli")) { R("al"); break; }
            if (Ends("entli")) { R("ent"); break; }
            if (Ends("eli")) { R("e"); break; }
            if (Ends("ousli")) { R("ous"); break; }
            break;
        case 'o':
            if (Ends("ization")) { R("ize"); break; }
            if (Ends("ation")) { R("ate"); break; }
            if (Ends("ator")) { R("ate"); break; }
            break;
        case 's':
            if (Ends("alism")) { R("al"); break; }
            if (Ends("iveness")) { R("ive"); break; }
            if (Ends("fulness")) { R("ful"); break; }
            if (Ends("ousness")) { R("ous"); break; }
            break;
        case 't':
            if (Ends("aliti")) { R("al"); break; }
            if (Ends("iviti")) { R("ive"); break; }
            if (Ends("biliti")) { R("ble"); break; }
            break;
        case 'g':
            if (Ends("logi")) { R("log"); break; }
            break;
        default:
            break;
        }
    }

    // -ic-, -full, -ness and the like.
    void Step3()
    {
        switch (b[k]) {
        case 'e':
            if (Ends("icate")) { R("ic"); break; }
            if (Ends("ative")) { R(""); break; }
            if (Ends("alize")) { R("al"); break; }
            break;
        case 'i':
            if (Ends("iciti")) { R("ic"); break; }
            break;
        case 'l':
            if (Ends("ical")) { R("ic"); break; }
            if (Ends("ful")) { R(""); break; }
            break;
        case 's':
            if (Ends("ness")) { R(""); break; }
            break;
        default:
            break;
        }
    }

    // Takes off -ant, -ence and the like when m() > 1.
    void Step4()
    {
        bool bFound = false;
        switch (b[k - 1]) {
        case 'a': bFound = Ends("al"); break;
        case 'c': bFound = Ends("ance") || Ends("ence"); break;
        case 'e': bFound = Ends("er"); break;
        case 'i': bFound = Ends("ic"); break;
        case 'l': bFound = Ends("able") || Ends("ible"); break;
        case 'n': bFound = Ends("ant") || Ends("ement") || Ends("ment") || Ends("ent"); break;
        case 'o':
            bFound = (Ends("ion") && j >= 0 && (b[j] == 's' || b[j] == 't')) || Ends("ou");
            break;
        case 's': bFound = Ends("ism"); break;
        case 't': bFound = Ends("ate") || Ends("iti"); break;
        case 'u': bFound = Ends("ous"); break;
        case 'v': bFound = Ends("ive"); break;
        case 'z': bFound = Ends("ize"); break;
        default: break;
        }
        if (bFound && M() > 1)
            k = j;
    }

    // Final -e, and -ll to -l, when m() > 1.
    void Step5()
    {
        j = k;
        if (b[k] == 'e') {
            int a = M();
            if (a > 1 || (a == 1 && !Cvc(k - 1)))
                --k;
        }
        if (b[k] == 'l' && DoubleC(k) && M() > 1)
            --k;
    }
};

}  // namespace

size_t PorterStem(char* pWord, size_t nLength)
{
    if (pWord == nullptr || nLength == 0)
        return 0;
    CPorter porter(pWord, nLength);
    return porter.Stem();
}

size_t StemWord(const char* szInput, char* szOutput, size_t nCapacity)
{
    if (szOutput == nullptr || nCapacity == 0)
        return 0;
    szOutput[0] = '\0';
    if (szInput == nullptr || *szInput == '\0')
        return 0;

    for (const IrregularForm& form : kIrregular) {
        if (EqualsNoCaseAscii(szInput, form.szForm)) {
            size_t n = std::strlen(form.szBase);
            if (n >= nCapacity)
                return 0;
            std::memcpy(szOutput, form.szBase, n + 1);
            return n;
        }
    }

    // The NUL always needs its byte, so a piece is added only while the
    // output stays below the capacity.
    size_t nOut = 0;
    std::string word;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(szInput);
    while (*p != 0 && nOut + 1 < nCapacity) {
        if (!IsAsciiLetter(*p)) {
            szOutput[nOut++] = char(*p++);
            continue;
        }
        word.clear();
        while (IsAsciiLetter(*p))
            word.push_back(ToLowerAscii(*p++));
        size_t nStem = PorterStem(word.data(), word.size());
        if (nOut + nStem >= nCapacity)
            break;
        std::memcpy(szOutput + nOut, word.data(), nStem);
        nOut += nStem;
    }
    szOutput[nOut] = '\0';
    return nOut;
}
