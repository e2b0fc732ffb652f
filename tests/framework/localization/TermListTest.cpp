/*
 * Checks numbered groups of terms that share a base name, and the helper that reads and writes
 * them in a language table. A TermList collects the matching terms from its source when it is
 * built; adding and removing then go through the list and change the source as well, so most tests
 * compare both sides. Terms put straight into the source later do not join the list, but their
 * numbers still count as taken. Log lines are part of the expected behaviour and are captured
 * around the calls under test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/localization/EditorLocalizationHelper.h"
#include "framework/localization/TermList.h"
#include "platform/engine/Log.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LocalizationManager.h"

namespace Kestrow::Framework::Localization {
namespace {

using localization::LanguageSource;

// Languages go in before terms, because a term is written in the table's first language and is
// refused while there is none. Here that is "en", so "tip1" gets the English text "tip1 text". The
// order of the names is kept and is what the lists are compared against.
std::shared_ptr<LanguageSource> Source(const std::vector<std::string>& terms) {
    auto source = std::make_shared<LanguageSource>("editor");
    source->AddLanguage("en", "English");
    source->AddLanguage("de", "Deutsch");
    for (const std::string& term : terms) {
        EditorLocalizationHelper::AddTerm(*source, term, term + " text");
    }
    return source;
}

// Keeps only the informational lines, in the order they were logged, so that a whole sequence of
// steps can be compared at once.
std::vector<std::string> InfoLines(const engine::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : capture.Lines()) {
        if (line.level == engine::LogLevel::Info) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

TEST(TermList, ListsTheTermsOfItsBaseNameInTheSourcesOrder) {
    const auto source = Source({"challenge2", "other", "challenge1", "challengenr"});
    const TermList list(source, "challenge");
    // Belonging to a base name is a matter of how the term begins, not of a number at the end:
    // "challengenr" is listed too, while "other" is not.
    EXPECT_EQ(list.listOfTerms,
              (std::vector<std::string>{"challenge2", "challenge1", "challengenr"}));
    // Building the list does not move the counter past existing numbers; the search for a free one
    // happens when a term is added.
    EXPECT_EQ(list.termNameCounter, 1);
    EXPECT_EQ(TermList::fillerText, "...filler text...");
}

TEST(TermList, AddAnotherTakesTheNextFreeNumberAndLogsEachStep) {
    const auto source = Source({"challenge1", "challenge2"});
    TermList list(source, "challenge");
    // Started after the list is built, so only the lines of AddAnother are compared.
    engine::LogCapture capture;
    EXPECT_EQ(list.AddAnother("Jump 10 times"), "challenge3");
    // The search tries 1 and 2, finds both taken and settles on 3. The closing lines print the
    // whole list with the new term already in it.
    EXPECT_EQ(InfoLines(capture), (std::vector<std::string>{
                                      "Term Data was found for 'challenge1'",
                                      "Term Data was found for 'challenge2'",
                                      "Adding another term 'challenge' , '3'",
                                      "Terms from 'challenge' : challenge1",
                                      "Terms from 'challenge' : challenge2",
                                      "Terms from 'challenge' : challenge3",
                                  }));
    EXPECT_EQ(source->GetTranslation("challenge3", "en"), "Jump 10 times");
    // The counter stays on the number just used, and the next call moves on to 4. Without an
    // argument that term gets the filler text.
    EXPECT_EQ(list.termNameCounter, 3);
    EXPECT_EQ(list.AddAnother(), "challenge4");
    EXPECT_EQ(source->GetTranslation("challenge4", "en"), "...filler text...");
}

TEST(TermList, AnEmptyListCountsFromOneAgainAndFillsGaps) {
    const auto source = Source({"tip1", "tip3"});
    TermList list(source, "tip");
    // A counter of 7 makes the restart visible: if it were kept, the next term would be "tip7"
    // instead of "tip1".
    list.termNameCounter = 7;
    ASSERT_TRUE(list.RemoveTerm("tip1"));
    ASSERT_TRUE(list.RemoveLast());
    ASSERT_TRUE(list.listOfTerms.empty());
    EXPECT_EQ(list.AddAnother("first"), "tip1") << "an empty list starts at 1 again";

    // Added behind the list's back. The next number after 1 would be 2, but the source already has
    // it, so the new term becomes "tip3" and "tip2" stays out of the list.
    source->AddTerm("tip2");
    EXPECT_EQ(list.AddAnother("third"), "tip3") << "numbers taken meanwhile are skipped";
    EXPECT_EQ(list.listOfTerms, (std::vector<std::string>{"tip1", "tip3"}));
}

struct RemoveCase {
    const char* label;
    int index;  // RemoveAt; -2 for RemoveLast, -3 for RemoveTerm("b2")
    bool removed;
    std::vector<std::string> left;
};

TEST(TermList, RemovingTakesTheTermOutOfTheListAndTheSource) {
    // The special numbers start at -2, so -1 still reaches RemoveAt as a real negative index. With
    // three terms, index 2 is the last valid one and 3 is the first past the end; a refused index
    // leaves everything as it was.
    const RemoveCase cases[] = {
        {"first by index", 0, true, {"b2", "b3"}},      {"last by index", 2, true, {"b1", "b2"}},
        {"past the end", 3, false, {"b1", "b2", "b3"}}, {"negative", -1, false, {"b1", "b2", "b3"}},
        {"the last one", -2, true, {"b1", "b2"}},       {"by name", -3, true, {"b1", "b3"}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a fresh table, because a removal changes the source too. "other" has a
        // different base name and must survive every case.
        const auto source = Source({"b1", "b2", "b3", "other"});
        TermList list(source, "b");
        engine::LogCapture capture;
        bool removed = false;
        if (c.index == -2) {
            removed = list.RemoveLast();
        } else if (c.index == -3) {
            removed = list.RemoveTerm("b2");
        } else {
            removed = list.RemoveAt(c.index);
        }
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(list.listOfTerms, c.left);
        EXPECT_EQ(EditorLocalizationHelper::GetTerms(*source, "b"), c.left);
        EXPECT_TRUE(source->ContainsTerm("other"));
        // A successful removal is logged exactly once, and a refused one not at all.
        EXPECT_EQ(capture.Count("Removing term '", engine::LogLevel::Info), c.removed ? 1u : 0u);
    }
}

TEST(TermList, WithoutASourceNothingHappens) {
    // A list without a source is allowed: adding returns an empty name and logs why, and removing
    // reports false.
    TermList list(nullptr, "x");
    engine::LogCapture capture;
    EXPECT_EQ(list.AddAnother("y"), "");
    EXPECT_TRUE(list.listOfTerms.empty());
    EXPECT_FALSE(list.RemoveLast());
    EXPECT_TRUE(capture.Contains("TermList 'x': no term table to add to"));
}

// The manager's tables are static, so they are cleared on both sides of a test; otherwise a table
// loaded by one test would hide the loading that another one checks.
class EditorLocalizationHelperTest : public ::testing::Test {
  protected:
    EditorLocalizationHelperTest() { localization::LocalizationManager::Reset(); }
    ~EditorLocalizationHelperTest() override { localization::LocalizationManager::Reset(); }
};

TEST_F(EditorLocalizationHelperTest, TheLanguageSourceIsTheFirstTableLoadedOnDemand) {
    ASSERT_TRUE(localization::LocalizationManager::Sources().empty());
    const std::shared_ptr<LanguageSource> source = EditorLocalizationHelper::GetLanguageSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source, localization::LocalizationManager::Sources().front());
    EXPECT_TRUE(source->ContainsTerm("Play"));
    EXPECT_EQ(EditorLocalizationHelper::GetLanguageSource(), source) << "not loaded twice";
}

TEST_F(EditorLocalizationHelperTest, TermsAreAddedInTheFirstLanguageLookedUpAndRemoved) {
    LanguageSource source("editor");
    engine::LogCapture capture;
    // With no language there is nowhere to store the text, so the call fails and names the table
    // and the term in the log.
    EXPECT_FALSE(EditorLocalizationHelper::AddTerm(source, "a1", "text"));
    EXPECT_TRUE(capture.Contains("editor has no language to write 'a1' in"));

    // "de" is added first on purpose: the text must land in the first language of the table, not
    // in English by habit.
    source.AddLanguage("de", "Deutsch");
    source.AddLanguage("en", "English");
    EXPECT_TRUE(EditorLocalizationHelper::AddTerm(source, "a1", "Erster"));
    // Adding a name that exists succeeds and overwrites its text, so "Erster" becomes "Eins" and
    // the term is still listed only once.
    EXPECT_TRUE(EditorLocalizationHelper::AddTerm(source, "a1", "Eins"));
    EXPECT_TRUE(EditorLocalizationHelper::AddTerm(source, "a2", "Zwei"));
    ASSERT_NE(EditorLocalizationHelper::GetTerm(source, "a1"), nullptr);
    EXPECT_EQ(EditorLocalizationHelper::GetTerm(source, "a1")->translations.at("de"), "Eins");
    EXPECT_EQ(EditorLocalizationHelper::GetTerm(source, "a3"), nullptr);
    EXPECT_EQ(EditorLocalizationHelper::GetTerms(source, "a"),
              (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(EditorLocalizationHelper::RemoveTerm(source, "a1"));
    // The second removal finds nothing and reports false, so a caller can tell the two apart.
    EXPECT_FALSE(EditorLocalizationHelper::RemoveTerm(source, "a1"));
    EXPECT_EQ(EditorLocalizationHelper::GetTerms(source, ""), (std::vector<std::string>{"a2"}));
}

}  // namespace
}  // namespace Kestrow::Framework::Localization
