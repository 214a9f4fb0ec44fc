// DeinflectJa.cpp -- the Japanese rule table and its chains.
// A rule turns the end of a form into the end of the form it came from,
// when the form is of one of the rule's input kinds; the result is of the
// rule's output kind. A query starts as any kind; a rule with no input kind
// applies only to the query itself (it makes a final form, like ました).
// The godan rules are made from one row table, so every row gets every
// ending.
#include "match/Deinflect.h"

#include <cassert>
#include <deque>
#include <set>

namespace {

enum : unsigned
{
    kV1 = 1,      // ichidan verb (食べる)
    kV5 = 2,      // godan verb (書く)
    kVS = 4,      // する
    kVK = 8,      // 来る
    kAdj = 16,    // i-adjective, and the forms that conjugate like one (ない, たい)
    kTe = 32,     // te-form that takes いる, しまう, おく
    kAny = 0,     // applies only to the query itself
};

struct RULE
{
    std::u16string from;
    std::u16string to;
    unsigned nIn;
    unsigned nOut;
    const char* szName;
};

struct GODAN_ROW
{
    char16_t u, a, i, e, o;
    const char16_t* te;      // te-form ending
    const char16_t* ta;      // past ending
};

const GODAN_ROW kRows[] = {
    {u'く', u'か', u'き', u'け', u'こ', u"いて", u"いた"},
    {u'ぐ', u'が', u'ぎ', u'げ', u'ご', u"いで", u"いだ"},
    {u'す', u'さ', u'し', u'せ', u'そ', u"して", u"した"},
    {u'つ', u'た', u'ち', u'て', u'と', u"って", u"った"},
    {u'ぬ', u'な', u'に', u'ね', u'の', u"んで", u"んだ"},
    {u'ぶ', u'ば', u'び', u'べ', u'ぼ', u"んで", u"んだ"},
    {u'む', u'ま', u'み', u'め', u'も', u"んで", u"んだ"},
    {u'る', u'ら', u'り', u'れ', u'ろ', u"って", u"った"},
    {u'う', u'わ', u'い', u'え', u'お', u"って", u"った"},
};

// Endings after the stem that every verb class shares, by the stem they
// follow: the masu stem (連用形) for the polite forms and たい.
struct STEM_ENDING
{
    const char16_t* ending;
    unsigned nIn;
    unsigned nOut;    // 0: the verb's own kind
    const char* szName;
};

const STEM_ENDING kMasuEndings[] = {
    {u"ます", kAny, 0, "polite"},
    {u"ました", kAny, 0, "polite past"},
    {u"ません", kAny, 0, "polite negative"},
    {u"ませんでした", kAny, 0, "polite past negative"},
    {u"ましょう", kAny, 0, "polite volitional"},
    {u"まして", kAny, 0, "polite te-form"},
    {u"ましたら", kAny, 0, "polite conditional"},
    {u"たい", kAdj, 0, "desire (tai)"},
    {u"ながら", kAny, 0, "while (nagara)"},
    {u"なさい", kAny, 0, "imperative (nasai)"},
    {u"そう", kAny, 0, "seeming (sou)"},
};

// Hiragana and katakana (with their marks and the prolonged sound mark).
constexpr bool IsKana(char16_t c)
{
    return c >= u'\u3041' && c <= u'\u30FF';
}

std::vector<RULE> MakeRules()
{
    std::vector<RULE> r;
    auto add = [&](std::u16string from, std::u16string to, unsigned in, unsigned out, const char* name) {
        r.push_back({std::move(from), std::move(to), in, out, name});
    };
    const unsigned kFinal = kAny;
    // Godan, every row.
    for (const GODAN_ROW& g : kRows) {
        std::u16string u(1, g.u), a(1, g.a), i(1, g.i), e(1, g.e), o(1, g.o);
        add(a + u"ない", u, kAdj, kV5, "negative");
        add(a + u"ず", u, kFinal, kV5, "negative (zu)");
        add(a + u"ないで", u, kFinal, kV5, "negative te-form");
        for (const STEM_ENDING& s : kMasuEndings)
            add(i + s.ending, u, s.nIn, s.nOut ? s.nOut : kV5, s.szName);
        add(g.te, u, kFinal | kTe, kV5, "te-form");
        add(g.ta, u, kFinal, kV5, "past");
        add(std::u16string(g.ta) + u"ら", u, kFinal, kV5, "conditional (tara)");
        add(std::u16string(g.ta) + u"り", u, kFinal, kV5, "listing (tari)");
        add(e + u"ば", u, kFinal, kV5, "conditional (ba)");
        add(e + u"る", u, kV1, kV5, "potential");
        add(e, u, kFinal, kV5, "imperative");
        add(o + u"う", u, kFinal, kV5, "volitional");
        add(a + u"れる", u, kV1, kV5, "passive");
        add(a + u"せる", u, kV1, kV5, "causative");
        add(a + u"せられる", u, kV1, kV5, "causative passive");
        add(a + u"される", u, kV1, kV5, "causative passive");
    }
    // 行く makes its te and past forms like つ-row verbs.
    add(u"行って", u"行く", kFinal | kTe, kV5, "te-form");
    add(u"行った", u"行く", kFinal, kV5, "past");
    add(u"行ったら", u"行く", kFinal, kV5, "conditional (tara)");
    add(u"いって", u"いく", kFinal | kTe, kV5, "te-form");
    add(u"いった", u"いく", kFinal, kV5, "past");

    // Ichidan: the stem is the verb without る.
    add(u"ない", u"る", kAdj, kV1, "negative");
    add(u"ず", u"る", kFinal, kV1, "negative (zu)");
    add(u"ないで", u"る", kFinal, kV1, "negative te-form");
    for (const STEM_ENDING& s : kMasuEndings)
        add(s.ending, u"る", s.nIn, s.nOut ? s.nOut : kV1, s.szName);
    add(u"て", u"る", kFinal | kTe, kV1, "te-form");
    add(u"た", u"る", kFinal, kV1, "past");
    add(u"たら", u"る", kFinal, kV1, "conditional (tara)");
    add(u"たり", u"る", kFinal, kV1, "listing (tari)");
    add(u"れば", u"る", kFinal, kV1, "conditional (ba)");
    add(u"られる", u"る", kV1, kV1, "potential or passive");
    add(u"れる", u"る", kV1, kV1, "potential (colloquial)");
    add(u"させる", u"る", kV1, kV1, "causative");
    add(u"させられる", u"る", kV1, kV1, "causative passive");
    add(u"よう", u"る", kFinal, kV1, "volitional");
    add(u"ろ", u"る", kFinal, kV1, "imperative");

    // する, alone or after a noun (勉強する).
    struct { const char16_t* from; unsigned in; const char* name; } kSuru[] = {
        {u"しない", kAdj, "negative"}, {u"せず", kFinal, "negative (zu)"},
        {u"しないで", kFinal, "negative te-form"},
        {u"します", kFinal, "polite"}, {u"しました", kFinal, "polite past"},
        {u"しません", kFinal, "polite negative"}, {u"しませんでした", kFinal, "polite past negative"},
        {u"しましょう", kFinal, "polite volitional"}, {u"したい", kAdj, "desire (tai)"},
        {u"して", kFinal | kTe, "te-form"}, {u"した", kFinal, "past"},
        {u"したら", kFinal, "conditional (tara)"}, {u"すれば", kFinal, "conditional (ba)"},
        {u"できる", kV1, "potential"}, {u"される", kV1, "passive"},
        {u"させる", kV1, "causative"}, {u"させられる", kV1, "causative passive"},
        {u"しよう", kFinal, "volitional"}, {u"しろ", kFinal, "imperative"},
        {u"せよ", kFinal, "imperative"}, {u"しながら", kFinal, "while (nagara)"},
    };
    for (const auto& s : kSuru)
        add(s.from, u"する", s.in, kVS, s.name);

    // 来る, in kanji and in kana.
    struct { const char16_t* kanji; const char16_t* kana; unsigned in; const char* name; } kKuru[] = {
        {u"来ない", u"こない", kAdj, "negative"}, {u"来ず", u"こず", kFinal, "negative (zu)"},
        {u"来ます", u"きます", kFinal, "polite"}, {u"来ました", u"きました", kFinal, "polite past"},
        {u"来ません", u"きません", kFinal, "polite negative"},
        {u"来ませんでした", u"きませんでした", kFinal, "polite past negative"},
        {u"来ましょう", u"きましょう", kFinal, "polite volitional"},
        {u"来たい", u"きたい", kAdj, "desire (tai)"}, {u"来て", u"きて", kFinal | kTe, "te-form"},
        {u"来た", u"きた", kFinal, "past"}, {u"来たら", u"きたら", kFinal, "conditional (tara)"},
        {u"来れば", u"くれば", kFinal, "conditional (ba)"},
        {u"来られる", u"こられる", kV1, "potential or passive"},
        {u"来れる", u"これる", kV1, "potential (colloquial)"},
        {u"来させる", u"こさせる", kV1, "causative"}, {u"来よう", u"こよう", kFinal, "volitional"},
        {u"来い", u"こい", kFinal, "imperative"},
    };
    for (const auto& k : kKuru) {
        add(k.kanji, u"来る", k.in, kVK, k.name);
        add(k.kana, u"くる", k.in, kVK, k.name);
    }

    // I-adjectives, and ない and たい forms, which conjugate like them.
    add(u"くない", u"い", kAdj, kAdj, "negative");
    add(u"かった", u"い", kFinal, kAdj, "past");
    add(u"くて", u"い", kFinal, kAdj, "te-form");
    add(u"ければ", u"い", kFinal, kAdj, "conditional (ba)");
    add(u"かったら", u"い", kFinal, kAdj, "conditional (tara)");
    add(u"かろう", u"い", kFinal, kAdj, "volitional");
    add(u"く", u"い", kFinal, kAdj, "adverbial");
    add(u"さ", u"い", kFinal, kAdj, "noun (sa)");
    add(u"そう", u"い", kFinal, kAdj, "seeming (sou)");
    add(u"すぎる", u"い", kV1, kAdj, "excess (sugiru)");
    add(u"くありません", u"い", kFinal, kAdj, "polite negative");
    add(u"くありませんでした", u"い", kFinal, kAdj, "polite past negative");
    add(u"いです", u"い", kFinal, kAdj, "polite");
    add(u"かったです", u"い", kFinal, kAdj, "polite past");
    add(u"くなかった", u"い", kFinal, kAdj, "past negative");

    // Helpers after the te-form.
    add(u"ている", u"て", kV1, kTe, "progressive (te iru)");
    add(u"てる", u"て", kV1, kTe, "progressive (te ru)");
    add(u"でいる", u"で", kV1, kTe, "progressive (te iru)");
    add(u"でる", u"で", kV1, kTe, "progressive (te ru)");
    add(u"てしまう", u"て", kV5, kTe, "completion (te shimau)");
    add(u"でしまう", u"で", kV5, kTe, "completion (te shimau)");
    add(u"ておく", u"て", kV5, kTe, "preparation (te oku)");
    add(u"でおく", u"で", kV5, kTe, "preparation (te oku)");
    add(u"ちゃう", u"る", kV5, kV1, "completion (chau)");
    // DeinflectJapanese answers a query that does not end in kana without
    // the table: every ending the table knows ends in one.
    for ([[maybe_unused]] const RULE& rule : r)
        assert(!rule.from.empty() && IsKana(rule.from.back()));
    return r;
}

const std::vector<RULE>& Rules()
{
    static const std::vector<RULE> rules = MakeRules();
    return rules;
}

// Kinds that a dictionary form may have: a chain must end in one of them,
// not in a te-form.
constexpr unsigned kDictionaryKinds = kV1 | kV5 | kVS | kVK | kAdj;

struct STATE
{
    std::u16string word;
    unsigned nKinds;     // 0: the query itself
    std::string rule;
    int nDepth;
};

}  // namespace

std::vector<DEINFLECTION> DeinflectJapanese(std::u16string_view query)
{
    std::vector<DEINFLECTION> out;
    // No rule's ending matches a word whose last character is no kana (an
    // English word), so neither the table nor the walk is needed.
    if (query.empty() || query.size() > kMaxDeinflectInput || !IsKana(query.back()))
        return out;
    std::set<std::pair<std::u16string, unsigned>> seen;
    std::set<std::u16string> emitted{std::u16string(query)};
    std::deque<STATE> queue;
    queue.push_back({std::u16string(query), 0, std::string(), 0});
    while (!queue.empty() && out.size() < kMaxDeinflections) {
        STATE s = std::move(queue.front());
        queue.pop_front();
        if (s.nDepth >= 8)
            continue;
        for (const RULE& r : Rules()) {
            if (s.nKinds != 0 && (s.nKinds & r.nIn) == 0)
                continue;
            if (s.word.size() < r.from.size() || s.word.compare(s.word.size() - r.from.size(), r.from.size(), r.from) != 0)
                continue;
            std::u16string w = s.word.substr(0, s.word.size() - r.from.size()) + r.to;
            if (w.empty())
                continue;
            if (!seen.insert({w, r.nOut}).second)
                continue;
            std::string rule = s.rule.empty() ? std::string(r.szName) : std::string(r.szName) + " < " + s.rule;
            if ((r.nOut & kDictionaryKinds) && emitted.insert(w).second)
                out.push_back({w, rule, 0});
            queue.push_back({std::move(w), r.nOut, std::move(rule), s.nDepth + 1});
            if (out.size() >= kMaxDeinflections)
                break;
        }
    }
    return out;
}
