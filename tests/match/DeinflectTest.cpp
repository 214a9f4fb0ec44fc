// DeinflectTest.cpp -- conjugated Japanese verbs and adjectives and
// inflected English words back to their dictionary forms.
#include "match/Deinflect.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text/PathText.h"

namespace {

// A conjugated form and the dictionary form it must lead back to.
struct FormCase
{
    const char16_t* form;
    const char16_t* base;
};

// Test messages are byte streams, so UTF-16 text is converted before it is printed.
std::string Show(const std::u16string& s) { return Utf16ToUtf8(s); }

// The base is among the candidates, with a rule named.
void ExpectReaches(const std::vector<FormCase>& cases, bool bEnglish = false)
{
    for (const FormCase& c : cases) {
        auto all = bEnglish ? DeinflectEnglish(c.form) : DeinflectJapanese(c.form);
        bool bFound = false;
        // The loop does not stop at the first hit: if several chains lead to the base, each of
        // them must name its rule.
        for (const DEINFLECTION& d : all)
            if (d.word == c.base) {
                bFound = true;
                EXPECT_FALSE(d.rule.empty());
            }
        // A form that misses its base is reported and the loop goes on, so one run lists all
        // failing forms of a table.
        EXPECT_TRUE(bFound) << Show(c.form) << " does not reach " << Show(c.base) << " ("
                            << all.size() << " candidates)";
    }
}

// These verbs keep their stem and only exchange what follows it, 食べ for 食べる. Long endings are
// undone a step at a time: 食べさせられなかった loses the past, the negative, the passive and the causative.
// The one-character stem of 見る must survive too.
TEST(DeinflectJapanese, Ichidan)
{
    ExpectReaches({
        {u"食べます", u"食べる"}, {u"食べました", u"食べる"}, {u"食べません", u"食べる"},
        {u"食べませんでした", u"食べる"}, {u"食べましょう", u"食べる"}, {u"食べない", u"食べる"},
        {u"食べなかった", u"食べる"}, {u"食べた", u"食べる"}, {u"食べて", u"食べる"},
        {u"食べている", u"食べる"}, {u"食べていた", u"食べる"}, {u"食べています", u"食べる"},
        {u"食べたい", u"食べる"}, {u"食べたくない", u"食べる"}, {u"食べたかった", u"食べる"},
        {u"食べられる", u"食べる"}, {u"食べられない", u"食べる"}, {u"食べられた", u"食べる"},
        {u"食べさせる", u"食べる"}, {u"食べさせられる", u"食べる"}, {u"食べさせられなかった", u"食べる"},
        {u"食べよう", u"食べる"}, {u"食べれば", u"食べる"}, {u"食べたら", u"食べる"},
        {u"食べろ", u"食べる"}, {u"食べず", u"食べる"}, {u"食べないで", u"食べる"},
        {u"食べなくて", u"食べる"}, {u"食べてしまった", u"食べる"}, {u"見ました", u"見る"},
        {u"見ない", u"見る"}, {u"見られる", u"見る"}, {u"起きてる", u"起きる"},
    });
}

// The last kana of the stem moves along its row, as in 書か, 書き, 書け and 書こ for 書く. The te and past
// forms are ambiguous: って may come from つ, る or う, and んで from ぬ, ぶ or む, so several candidates
// are normal and the base need only be among them. 行って is the exception that leads to く, where 書いて
// shows the regular form.
TEST(DeinflectJapanese, GodanEveryRow)
{
    ExpectReaches({
        {u"書きます", u"書く"}, {u"書いて", u"書く"}, {u"書いた", u"書く"}, {u"書かない", u"書く"},
        {u"書かなかった", u"書く"}, {u"書ける", u"書く"}, {u"書かれる", u"書く"}, {u"書かせる", u"書く"},
        {u"書こう", u"書く"}, {u"書けば", u"書く"}, {u"書きたい", u"書く"}, {u"書いている", u"書く"},
        {u"泳いで", u"泳ぐ"}, {u"泳いだ", u"泳ぐ"}, {u"泳がない", u"泳ぐ"},
        {u"話して", u"話す"}, {u"話しました", u"話す"}, {u"話せる", u"話す"},
        {u"待って", u"待つ"}, {u"待った", u"待つ"}, {u"待たない", u"待つ"},
        {u"死んで", u"死ぬ"}, {u"死んだ", u"死ぬ"}, {u"死なない", u"死ぬ"},
        {u"遊んで", u"遊ぶ"}, {u"遊ばない", u"遊ぶ"}, {u"遊びます", u"遊ぶ"},
        {u"読んで", u"読む"}, {u"読まなかった", u"読む"}, {u"読みませんでした", u"読む"},
        {u"帰って", u"帰る"}, {u"帰らない", u"帰る"}, {u"帰れば", u"帰る"},
        {u"買って", u"買う"}, {u"買わない", u"買う"}, {u"買わせられる", u"買う"}, {u"買おう", u"買う"},
        {u"行って", u"行く"}, {u"行った", u"行く"}, {u"行かない", u"行く"},
    });
}

// Both verbs are irregular and change their stem. In 勉強しました only the verb is rewritten and the
// noun before it is kept, while a bare した must work with nothing in front. できる leads to する
// although they share no stem, and in kana きました and こない both lead to くる.
TEST(DeinflectJapanese, SuruAndKuru)
{
    ExpectReaches({
        {u"します", u"する"}, {u"しました", u"する"}, {u"しない", u"する"}, {u"しなかった", u"する"},
        {u"して", u"する"}, {u"した", u"する"}, {u"したい", u"する"}, {u"すれば", u"する"},
        {u"される", u"する"}, {u"させる", u"する"}, {u"しよう", u"する"}, {u"しろ", u"する"},
        {u"勉強しました", u"勉強する"}, {u"勉強している", u"勉強する"}, {u"勉強しません", u"勉強する"},
        {u"勉強させられた", u"勉強する"}, {u"勉強したくない", u"勉強する"}, {u"できる", u"する"},
        {u"来ます", u"来る"}, {u"来ました", u"来る"}, {u"来ない", u"来る"}, {u"来なかった", u"来る"},
        {u"来て", u"来る"}, {u"来た", u"来る"}, {u"来たい", u"来る"}, {u"来れば", u"来る"},
        {u"来られる", u"来る"}, {u"来させる", u"来る"}, {u"来よう", u"来る"}, {u"来い", u"来る"},
        {u"きました", u"くる"}, {u"こない", u"くる"}, {u"来ている", u"来る"},
    });
}

// The final い gives way to the ending. A negative inflects as an adjective itself, so 高くなかった goes
// through 高くない to 高い; すぎる inflects as a verb, so 高すぎた first becomes 高すぎる. The し of 美しい belongs to
// the stem and has to stay.
TEST(DeinflectJapanese, IAdjectives)
{
    ExpectReaches({
        {u"高くない", u"高い"}, {u"高かった", u"高い"}, {u"高くなかった", u"高い"}, {u"高くて", u"高い"},
        {u"高ければ", u"高い"}, {u"高かったら", u"高い"}, {u"高く", u"高い"}, {u"高さ", u"高い"},
        {u"高そう", u"高い"}, {u"高すぎる", u"高い"}, {u"高すぎた", u"高い"}, {u"高いです", u"高い"},
        {u"高かったです", u"高い"}, {u"高くありません", u"高い"}, {u"高くありませんでした", u"高い"},
        {u"高かろう", u"高い"}, {u"安くない", u"安い"}, {u"安かった", u"安い"}, {u"安くて", u"安い"},
        {u"安ければ", u"安い"}, {u"美しくない", u"美しい"}, {u"美しかった", u"美しい"},
        {u"美しくて", u"美しい"}, {u"面白くなかった", u"面白い"}, {u"面白そう", u"面白い"},
        {u"寒かった", u"寒い"}, {u"寒くて", u"寒い"}, {u"寒ければ", u"寒い"}, {u"寒くなくて", u"寒い"},
        {u"強すぎない", u"強い"},
    });
}

TEST(DeinflectJapanese, ChainsNameEveryStep)
{
    // Only the first candidate that equals 食べる is examined; the return then ends the test, so FAIL
    // is reached only when no chain gets there.
    for (const DEINFLECTION& d : DeinflectJapanese(u"食べさせられなかった"))
        if (d.word == u"食べる") {
            EXPECT_NE(d.rule.find("causative"), std::string::npos) << d.rule;
            EXPECT_NE(d.rule.find("past"), std::string::npos) << d.rule;
            return;
        }
    FAIL() << "no chain to 食べる";
}

// A dictionary form may give other candidates, but never itself.
TEST(DeinflectJapanese, NothingForTheWordItselfOrForTooLongInput)
{
    for (const DEINFLECTION& d : DeinflectJapanese(u"食べる"))
        EXPECT_NE(d.word, u"食べる");
    // An input of 200 characters is refused outright. One of 60 may give candidates or none, but
    // their number stays within kMaxDeinflections.
    EXPECT_TRUE(DeinflectJapanese(std::u16string(200, u'た')).empty());
    EXPECT_TRUE(DeinflectJapanese(u"").empty());
    EXPECT_LE(DeinflectJapanese(std::u16string(60, u'た')).size(), kMaxDeinflections);
}

// Spelling changes are undone as well: stopped loses its doubled p, baked gets its e back, and ves
// may stand for f or fe, as in wolf and knife. Went shows that capitals do not hide an irregular
// form, and children's must offer children, with just the possessive removed.
TEST(DeinflectEnglish, PluralsPastIngIrregular)
{
    ExpectReaches({
        {u"apples", u"apple"}, {u"ponies", u"pony"}, {u"boxes", u"box"}, {u"churches", u"church"},
        {u"wolves", u"wolf"}, {u"knives", u"knife"}, {u"women", u"woman"}, {u"heroes", u"hero"},
        {u"walked", u"walk"}, {u"baked", u"bake"}, {u"stopped", u"stop"}, {u"carried", u"carry"},
        {u"running", u"run"}, {u"making", u"make"}, {u"walking", u"walk"}, {u"lying", u"lie"},
        {u"bigger", u"big"}, {u"happiest", u"happy"}, {u"went", u"go"}, {u"Went", u"go"},
        {u"bought", u"buy"}, {u"written", u"write"}, {u"was", u"be"}, {u"children's", u"children"},
    }, true);
}

// A marked candidate is a Porter stem and need not be a word: generalizations shrinks through
// generalize and general to gener. Words with letters outside ASCII get no English candidates at
// all.
TEST(DeinflectEnglish, PorterStemIsMarked)
{
    bool bStem = false;
    for (const DEINFLECTION& d : DeinflectEnglish(u"generalizations"))
        if (d.bStem)
            bStem = d.word == u"gener";
    EXPECT_TRUE(bStem);
    EXPECT_TRUE(DeinflectEnglish(u"Übung").empty());
    EXPECT_TRUE(DeinflectEnglish(u"食べた").empty());
}

}  // namespace
