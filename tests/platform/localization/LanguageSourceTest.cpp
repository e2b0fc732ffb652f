/*
 * Checks a table of translations and the reader that builds one from JSON text. A text is looked
 * up by term and language code, and a term without an English text answers with its own key. The
 * tests fill tables from text or by calls, and capture the log to see which problems are reported.
 * A fault in the input should cost no more than the entry it sits in, unless the table has no
 * usable language or cannot be parsed at all.
 */
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/localization/LanguageSource.h"
#include "platform/localization/LanguageSourceReader.h"

namespace localization {
namespace {

// A member without the outer braces, so that it can be joined with different "terms" members.
constexpr std::string_view kTwoLanguages = R"(
    "languages": [ { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" } ])";

// Builds a whole table around the members of its "terms" object, passed without their braces:
// "Back": {} becomes { "languages": [...], "terms": {"Back": {}} }.
std::string Table(std::string_view terms) {
    return std::string("{") + std::string(kTwoLanguages) + ", \"terms\": {" + std::string(terms) +
           "} }";
}

// Counts the lines at every level but Info, so that purely informative lines do not disturb the
// tests.
std::size_t Problems(const engine::LogCapture& capture) {
    std::size_t count = 0;
    for (const engine::LogLine& line : capture.Lines()) {
        count += line.level != engine::LogLevel::Info ? 1u : 0u;
    }
    return count;
}

TEST(LanguageSourceReader, ReadsLanguagesTermsNotesAndKeyFallback) {
    engine::LogCapture capture;
    const std::unique_ptr<LanguageSource> source =
        LanguageSourceReader::ReadText(Table(R"("Play": { "_note": "a button", "de": "Spielen" },
                 "Back": { "de": "Zurück" },
                 "ChallengeTitle": { "en": "Reach [value] points", "de": "Erreiche [value] Punkte" })"),
                                       "terms.json");
    ASSERT_NE(source, nullptr);
    // Also shows that "_note" is not reported as an undeclared language.
    EXPECT_EQ(Problems(capture), 0u);
    ASSERT_EQ(source->languages().size(), 2u);
    EXPECT_EQ(source->languages()[1].name, "Deutsch");
    EXPECT_EQ(source->sourceLanguage(), "en");
    EXPECT_EQ(source->GetTermsList(), (std::vector<std::string>{"Play", "Back", "ChallengeTitle"}))
        << "terms keep the order they are written in";
    EXPECT_EQ(source->GetTermData("Play")->note, "a button");
    EXPECT_EQ(source->GetTranslation("Play", "de"), "Spielen");
    EXPECT_EQ(source->GetTranslation("Play", "en"), "Play") << "the key is the English text";
    EXPECT_EQ(source->GetTranslation("ChallengeTitle", "en"), "Reach [value] points");
    // The key stands in for a missing English text only: an undeclared language has no answer, nor
    // has a term that is not in the table, even in English.
    EXPECT_EQ(source->GetTranslation("Play", "fr"), std::nullopt);
    EXPECT_EQ(source->GetTranslation("Missing", "en"), std::nullopt);
}

struct BrokenCase {
    const char* label;
    std::string text;
    bool kept;           // whether a source comes out at all
    const char* logged;  // the one problem line names the file and the field
    const char* term;    // a text that must survive the problem (when kept)
    // Code of the language in which the surviving text is looked up; null together with the term
    // when there is nothing to look up.
    const char* language;
    const char* expected;  // nullptr: the term has no text there
};

TEST(LanguageSourceReader, EachProblemIsOneLineNamingFileAndFieldAndTheRestStays) {
    // The first five tables yield no source: they do not parse, are not an object or name no
    // usable language. 1e400 is well-formed but beyond the range of a double, and is reported like
    // broken JSON. The others lose little: a language without a name still takes texts, and of a
    // term listed twice the later text wins, so "Play" answers "Los". Positions in field names
    // count from 0, so 'languages[1]' is the second entry.
    const std::vector<BrokenCase> cases = {
        {"not JSON", "{ \"languages\": [", false, "broken.json: not a JSON table", nullptr, nullptr,
         nullptr},
        {"a number no double holds", R"({ "languages": 1e400 })", false,
         "broken.json: not a JSON table", nullptr, nullptr, nullptr},
        {"not an object", "[1, 2]", false, "broken.json: expected an object", nullptr, nullptr,
         nullptr},
        {"no languages", R"({ "terms": {} })", false, "broken.json: field 'languages'", nullptr,
         nullptr, nullptr},
        {"an empty list of languages", R"({ "languages": [], "terms": {} })", false,
         "broken.json: field 'languages': no usable language", nullptr, nullptr, nullptr},
        {"a region in a language code",
         R"({ "languages": [ { "code": "en", "name": "English" }, { "code": "de-DE", "name": "x" },
              { "code": "fr", "name": "Français" } ],
              "terms": { "Play": { "fr": "Jouer" } } })",
         true, "broken.json: field 'languages[1].code'", "Play", "fr", "Jouer"},
        {"a language listed twice",
         R"({ "languages": [ { "code": "en", "name": "English" }, { "code": "en", "name": "E" } ],
              "terms": { "Play": {} } })",
         true, "broken.json: field 'languages[1].code'", "Play", "en", "Play"},
        {"a language without a name",
         R"({ "languages": [ { "code": "en", "name": "English" }, { "code": "de" } ],
              "terms": { "Play": { "de": "Spielen" } } })",
         true, "broken.json: field 'languages[1].name'", "Play", "de", "Spielen"},
        {"terms not an object", std::string("{") + std::string(kTwoLanguages) + ", \"terms\": []}",
         true, "broken.json: field 'terms'", nullptr, nullptr, nullptr},
        {"a term that is not an object", Table(R"("Play": "Spielen", "Back": { "de": "Zurück" })"),
         true, "broken.json: field 'terms.Play'", "Back", "de", "Zurück"},
        {"a text that is not a string", Table(R"("Play": { "de": 3 }, "Back": { "de": "Zurück" })"),
         true, "broken.json: field 'terms.Play.de'", "Play", "de", nullptr},
        {"a text in an undeclared language", Table(R"("Play": { "fr": "Jouer", "de": "Spielen" })"),
         true, "broken.json: field 'terms.Play.fr'", "Play", "de", "Spielen"},
        {"a term listed twice",
         Table(R"("Play": { "de": "Spielen" }, "Back": {}, "Play": { "de": "Los" })"), true,
         "broken.json: field 'terms.Play': listed twice", "Play", "de", "Los"},
        {"a term with an empty name", Table(R"("": { "de": "?" }, "Back": { "de": "Zurück" })"),
         true, "broken.json: field 'terms'", "Back", "de", "Zurück"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case, so that the count covers this table alone.
        engine::LogCapture capture;
        const std::unique_ptr<LanguageSource> source =
            LanguageSourceReader::ReadText(c.text, "broken.json");
        EXPECT_EQ(source != nullptr, c.kept);
        // Exactly one: the problem must not pass in silence, nor set off further lines about the
        // same entry.
        EXPECT_EQ(Problems(capture), 1u);
        EXPECT_TRUE(capture.Contains(c.logged));
        if (source != nullptr && c.term != nullptr) {
            const std::optional<std::string_view> text = source->GetTranslation(c.term, c.language);
            if (c.expected == nullptr) {
                // The lookup is in German, where the key does not stand in for the missing text.
                EXPECT_EQ(text, std::nullopt);
                EXPECT_TRUE(source->ContainsTerm(c.term)) << "the term stays without that text";
            } else {
                EXPECT_EQ(text, c.expected);
            }
        }
    }
}

TEST(LanguageSourceReader, ACodeIsTwoOrThreeLowerCaseLetters) {
    // The rejected codes fail in different ways: too short or too long, upper case, an underscore
    // with a region, or a digit.
    const std::pair<const char*, bool> cases[] = {
        {"en", true},  {"fil", true},    {"", false},     {"e", false},
        {"EN", false}, {"de_DE", false}, {"engl", false}, {"e1", false},
    };
    for (const auto& [code, valid] : cases) {
        EXPECT_EQ(LanguageSourceReader::IsLanguageCode(code), valid) << code;
    }
}

TEST(LanguageSource, TermsAreAddedTranslatedListedAndRemovedInOrder) {
    LanguageSource source("editor");
    ASSERT_TRUE(source.AddLanguage("en", "English"));
    ASSERT_TRUE(source.AddLanguage("de", "Deutsch"));
    EXPECT_FALSE(source.AddLanguage("de", "again"));

    TermData& first = source.AddTerm("challenge1");
    EXPECT_EQ(&source.AddTerm("challenge1"), &first) << "adding an existing term answers it";
    source.AddTerm("challengenr");
    // A missing term is created on the way, but a missing language is not: the call with 'fr'
    // below fails and is logged.
    EXPECT_TRUE(source.SetTranslation("challenge2", "de", "Zweite")) << "adds the missing term";
    EXPECT_TRUE(source.SetTranslation("other", "en", "Other"));
    {
        engine::LogCapture capture;
        EXPECT_FALSE(source.SetTranslation("challenge1", "fr", "Premier"));
        EXPECT_TRUE(capture.Contains("editor has no language 'fr'"));
    }
    // The prefix leaves out "other". The order is that of adding, not of the alphabet, which would
    // put "challenge2" before "challengenr".
    EXPECT_EQ(source.GetTermsList("challenge"),
              (std::vector<std::string>{"challenge1", "challengenr", "challenge2"}));

    EXPECT_TRUE(source.RemoveTerm("challengenr"));
    EXPECT_FALSE(source.RemoveTerm("challengenr"));
    // Compares addresses: the reference from AddTerm must stay valid while further terms are added
    // and another is removed, so storage that moves its elements would break this.
    EXPECT_EQ(source.GetTermData("challenge1"), &first) << "other terms stay where they were";
    // This term came after the removed one, so it must still be found by key once it has moved up
    // in the order.
    EXPECT_EQ(source.GetTranslation("challenge2", "de"), "Zweite");
    EXPECT_EQ(source.GetTermsList(),
              (std::vector<std::string>{"challenge1", "challenge2", "other"}));
}

TEST(LanguageSource, AnEmptyTextCountsAsUntranslated) {
    LanguageSource source("table");
    source.AddLanguage("en", "English");
    source.AddLanguage("de", "Deutsch");
    // Setting a text adds the term, even when the text is empty, so both lookups below are of
    // terms that exist.
    source.SetTranslation("Play", "de", "");
    source.SetTranslation("Back", "en", "");
    EXPECT_EQ(source.GetTranslation("Play", "de"), std::nullopt);
    EXPECT_EQ(source.GetTranslation("Back", "en"), "Back") << "English falls back to the key";
}

TEST(LanguageSource, WritesBackTheLayoutItReads) {
    const std::string text = Table(R"("Play": { "_note": "a button", "de": "Spielen" },
                                      "Title": { "en": "Reach [value]", "de": "Erreiche [value]" },
                                      "Back": {})");
    const std::unique_ptr<LanguageSource> source = LanguageSourceReader::ReadText(text, "a.json");
    ASSERT_NE(source, nullptr);
    const nlohmann::ordered_json json = source->ToJson();
    // Ordered JSON compares members in sequence, so languages, terms and texts must come out in
    // the order they were read. "Play" must not gain an "en" text from the key fallback, and
    // "Back" must stay as an empty object.
    EXPECT_EQ(json, nlohmann::ordered_json::parse(text));
    // Reads the written text once more, which shows that the output is valid input as well.
    const std::unique_ptr<LanguageSource> again =
        LanguageSourceReader::ReadText(json.dump(), "b.json");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTermsList(), source->GetTermsList());
    EXPECT_EQ(again->GetTranslation("Title", "en"), "Reach [value]");
}

}  // namespace
}  // namespace localization
