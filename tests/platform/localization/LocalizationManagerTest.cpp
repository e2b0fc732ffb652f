/*
 * Drives the static LocalizationManager from tables built in memory or written to a scratch
 * folder, and checks which language it settles on and which text it then gives for a term. The
 * manager's state is shared by the whole process, so the fixture resets it around every test, and
 * tests that touch the locale variables hold a ScopedLocale to restore them. Most tests follow one
 * path: add tables, pick a language through SetLanguage, ChooseLanguage or Initialise, then
 * compare the result and the warnings. A LogCapture is created just before the calls under test,
 * after their tables are in place.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/localization/LanguageSourceReader.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/SystemLocale.h"
#include "tests/support/ScopedDataFolder.h"

namespace localization {
namespace {

// Sets the locale variables for one test and puts the old ones back.
class ScopedLocale {
  public:
    // Saves the variables in the order of kVariables, which the destructor relies on. An unset
    // variable is kept as nullopt and an empty one as an empty string, so each goes back to
    // exactly the state it had.
    ScopedLocale() {
        for (const std::string_view variable : SystemLocale::kVariables) {
            const char* value = std::getenv(std::string(variable).c_str());
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Walks kVariables in the same order as the constructor, so saved_[i] belongs to the i-th
    // variable.
    ~ScopedLocale() {
        std::size_t i = 0;
        for (const std::string_view variable : SystemLocale::kVariables) {
            Set(variable, saved_[i++]);
        }
    }
    // A copy would restore the same variables a second time when it is destroyed, possibly in the
    // middle of a test.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Static, so a test can change variables while one ScopedLocale object holds the old values.
    // nullopt removes the variable, whereas an empty string leaves it set but empty;
    // InitialiseTakesTheRequestThenTheSavedChoiceThenTheSystem uses both. The name is copied
    // because a string_view need not end in the null byte the C functions require.
    static void Set(std::string_view variable, const std::optional<std::string>& value) {
        const std::string name(variable);
        if (value) {
            // The final 1 lets setenv overwrite an existing value; with 0 a variable already set
            // on the machine would keep its own.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::optional<std::string>> saved_;
};

// Uses EXPECT_NE because the fatal ASSERT macros need a function that returns void. A table that
// fails to parse is therefore reported with its origin but still returned as null to the caller.
std::shared_ptr<LanguageSource> Read(const std::string& text, const std::string& origin) {
    std::unique_ptr<LanguageSource> source = LanguageSourceReader::ReadText(text, origin);
    EXPECT_NE(source, nullptr) << origin;
    return source;
}

class LocalizationManagerTest : public ::testing::Test {
  protected:
    // Resetting on both sides means a test neither sees what ran before it nor leaves tables or a
    // current language to tests that do not use this fixture.
    LocalizationManagerTest() { LocalizationManager::Reset(); }
    ~LocalizationManagerTest() override { LocalizationManager::Reset(); }

    // Two tables: the second fills a text the first leaves empty and adds a language.
    static void AddTwoSources() {
        // The empty French text of "Play" is deliberate: it has to count as missing, so that the
        // lookup goes on to the next table. This table must be added first, because "Back" has a
        // German text in both and the earlier one, "Zurück", is expected to win over "Hinten".
        LocalizationManager::AddSource(Read(R"({
            "languages": [ { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" },
                           { "code": "fr", "name": "Français" } ],
            "terms": { "Play": { "de": "Spielen", "fr": "" }, "Back": { "de": "Zurück" } } })",
                                            "first.json"));
        LocalizationManager::AddSource(Read(R"({
            "languages": [ { "code": "en", "name": "English" }, { "code": "fr", "name": "Français" },
                           { "code": "de", "name": "Deutsch" }, { "code": "it", "name": "Italiano" } ],
            "terms": { "Play": { "fr": "Jouer" }, "Back": { "fr": "Retour", "de": "Hinten" },
                       "Extra": { "it": "In più" } } })",
                                            "second.json"));
    }
};

// The two results differ just when a fallback happens: Translate still gives something to show,
// while GetTranslation gives nothing. For Italian "Play" the row therefore expects "Play" and
// nullptr.
struct ChainCase {
    const char* language;
    const char* term;
    const char* shown;        // Translate
    const char* translation;  // GetTranslation; nullptr for none
};

TEST_F(LocalizationManagerTest, TranslationsFallBackToEnglishThenToTheTerm) {
    AddTwoSources();
    const ChainCase cases[] = {
        {"de", "Play", "Spielen", "Spielen"},
        {"fr", "Play", "Jouer", "Jouer"},    // empty in the first table, filled by the second
        {"it", "Play", "Play", nullptr},     // no Italian: the English text
        {"de", "Back", "Zurück", "Zurück"},  // the first table that has a text wins
        {"fr", "Back", "Retour", "Retour"},
        {"it", "Extra", "In più", "In più"},
        {"de", "Extra", "Extra", nullptr},
        {"en", "Play", "Play", "Play"},
        {"de", "Unknown", "Unknown", nullptr},  // no such term: the term itself
        {"en", "Unknown", "Unknown", nullptr},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.term);
        // Fatal on purpose: if the switch failed, the checks below would run against the language
        // of the previous row.
        ASSERT_TRUE(LocalizationManager::SetLanguage(c.language));
        EXPECT_EQ(LocalizationManager::Translate(c.term), c.shown);
        const std::optional<std::string> translation = LocalizationManager::GetTranslation(c.term);
        // A null const char* needs its own branch. An empty optional never equals a const char*,
        // and comparing a held string with a null pointer is undefined.
        if (c.translation == nullptr) {
            EXPECT_EQ(translation, std::nullopt);
        } else {
            EXPECT_EQ(translation, c.translation);
        }
        // Naming the language explicitly has to give the same answer as having it current,
        // including no answer at all.
        EXPECT_EQ(LocalizationManager::GetTranslation(c.term, c.language), translation);
    }
}

TEST_F(LocalizationManagerTest, AMissingTextIsLoggedOncePerTermAndLanguage) {
    AddTwoSources();
    engine::LogCapture capture;
    LocalizationManager::SetLanguage("it");
    // Three rounds make six calls but may log just two warnings, one for each term. Without the
    // repeats, a warning logged on every call would pass as well.
    for (int i = 0; i < 3; ++i) {
        LocalizationManager::Translate("Play");
        LocalizationManager::Translate("Nowhere");
    }
    LocalizationManager::SetLanguage("de");
    LocalizationManager::Translate("Extra");
    EXPECT_EQ(
        capture.Count("'Play' has no text in it; shown in English", engine::LogLevel::Warning), 1u);
    // An unknown term is reported without a language, unlike a known term that lacks a text.
    EXPECT_EQ(capture.Count("no term 'Nowhere'", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count("'Extra' has no text in de", engine::LogLevel::Warning), 1u);
}

struct SetCase {
    const char* code;
    bool accepted;
    const char* current;  // afterwards
    int changes;          // how many times onLanguageChanged was told
};

TEST_F(LocalizationManagerTest, SetLanguageAcceptsKnownLanguagesInLocaleFormsOnly) {
    AddTwoSources();
    // The rows build on each other, since nothing resets the manager between them. "it_IT.UTF-8"
    // leaves "it" current, which is why the three refused codes after it expect "it", and "C" then
    // counts as one change to "en". Reordering rows means recalculating both the current language
    // and the number of changes.
    const SetCase cases[] = {
        {"de", true, "de", 1},     {"de", true, "de", 0},  // no change, no news
        {"FR", true, "fr", 1},     {"it_IT.UTF-8", true, "it", 1},
        {"pt-BR", false, "it", 0},  // no table has Portuguese
        {"xx", false, "it", 0},    {"", false, "it", 0},
        {"C", true, "en", 1},
    };
    int changes = 0;
    LocalizationManager::onLanguageChanged.AddListener([&changes] { ++changes; });
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Zeroed for each row, because the one listener stays registered for the whole loop and
        // would otherwise add up the changes of earlier rows.
        changes = 0;
        engine::LogCapture capture;
        EXPECT_EQ(LocalizationManager::SetLanguage(c.code), c.accepted);
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.current);
        EXPECT_EQ(changes, c.changes);
        if (!c.accepted) {
            EXPECT_EQ(capture.Count("no language '", engine::LogLevel::Warning), 1u);
        }
    }
}

// For the three locale fields nullopt means the variable is unset. The empty string is a separate
// case: with LC_ALL empty and LC_MESSAGES "fr_FR.UTF-8" the start must go on to French.
struct StartCase {
    const char* label;
    std::optional<std::string> requested;
    std::optional<std::string> saved;
    std::optional<std::string> lcAll;
    std::optional<std::string> lcMessages;
    std::optional<std::string> lang;
    const char* chosen;
    const char* logged;  // nullptr: no warning
};

TEST_F(LocalizationManagerTest, InitialiseTakesTheRequestThenTheSavedChoiceThenTheSystem) {
    const std::optional<std::string> none;
    // A requested language that is unknown ends the search at English: "xx" gives "en" although
    // "de" is saved and LANG is German. A saved language that is unknown does not end it, so the
    // same "xx" as a saved choice goes on to LANG and gives "de" without a warning.
    const StartCase cases[] = {
        {"asked for", "de", none, none, none, "fr_FR.UTF-8", "de", nullptr},
        {"asked for as a locale", "fr_CA", "de", none, none, none, "fr", nullptr},
        {"asked for but unknown", "xx", "de", none, none, "de_DE", "en", "no language 'xx'"},
        {"saved choice", none, "fr", none, none, "de_DE.UTF-8", "fr", nullptr},
        {"saved but unknown", none, "xx", none, none, "de_DE.UTF-8", "de", nullptr},
        {"LC_ALL first", none, none, "de_AT.UTF-8", "fr_FR", "fr_FR", "de", nullptr},
        {"empty LC_ALL is unset", none, none, "", "fr_FR.UTF-8", "de_DE", "fr", nullptr},
        {"LANG last", none, none, none, none, "de_CH.UTF-8", "de", nullptr},
        {"C locale", none, none, none, none, "C.UTF-8", "en", nullptr},
        {"POSIX locale", none, none, "POSIX", none, "de_DE", "en", nullptr},
        {"system unknown", none, none, none, none, "ja_JP.UTF-8", "en",
         "the system language 'ja' has no translation"},
        {"nothing set", none, none, none, none, none, "en", nullptr},
    };
    // Declared outside the loop, so the values from before the first row are saved once and come
    // back after the last.
    const ScopedLocale locale;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row gets its own data folder; otherwise a language saved by an earlier row would
        // decide the later rows that expect the system's language.
        const testsupport::ScopedDataFolder data;
        LocalizationManager::Reset();
        AddTwoSources();
        if (c.saved) {
            engine::Prefs::SetString(LocalizationManager::kLanguagePreference, *c.saved);
        }
        // All three are written in each row, even when nullopt, so that no value is left over from
        // the row before.
        ScopedLocale::Set("LC_ALL", c.lcAll);
        ScopedLocale::Set("LC_MESSAGES", c.lcMessages);
        ScopedLocale::Set("LANG", c.lang);
        engine::LogCapture capture;
        EXPECT_EQ(LocalizationManager::Initialise(c.requested), c.chosen);
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.chosen);
        if (c.logged != nullptr) {
            EXPECT_EQ(capture.Count(c.logged, engine::LogLevel::Warning), 1u);
        } else {
            EXPECT_EQ(capture.Count("", engine::LogLevel::Warning), 0u);
        }
    }
}

TEST_F(LocalizationManagerTest, AChosenLanguageIsTheNextStartsLanguage) {
    const testsupport::ScopedDataFolder data;
    const ScopedLocale locale;
    // German from the system is the decoy here: it is the answer if the saved choice gets lost.
    ScopedLocale::Set("LC_ALL", "de_DE.UTF-8");
    AddTwoSources();
    // A refused choice must not be saved, or the next start would begin with a language that no
    // table has.
    EXPECT_FALSE(LocalizationManager::ChooseLanguage("xx"));
    EXPECT_EQ(LocalizationManager::SavedLanguage(), std::nullopt);
    EXPECT_TRUE(LocalizationManager::ChooseLanguage("it"));
    EXPECT_TRUE(LocalizationManager::SetLanguage("fr")) << "a plain switch is not remembered";
    // Stands in for a restart: the manager forgets its tables and current language, while the
    // preference stays in the data folder. Of the possible answers, "it" proves the choice was
    // saved; "fr" would mean SetLanguage saves too, and "de" that nothing was saved.
    LocalizationManager::Reset();
    AddTwoSources();
    EXPECT_EQ(LocalizationManager::Initialise(std::nullopt), "it");
}

// "sr_RS@latin" is cut at the underscore and gives "sr"; "EN_us" also turns to lower case. "C" and
// "POSIX" name no language but count as English. nullopt means that no language could be read, as
// for "_DE" with nothing before the territory or "english", which is too long for a code.
TEST(SystemLocale, TheLanguageIsThePartBeforeTheTerritory) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"de_DE.UTF-8", "de"},  {"de_DE", "de"},
        {"de", "de"},           {"pt-BR", "pt"},
        {"sr_RS@latin", "sr"},  {"fr_FR.ISO-8859-1@euro", "fr"},
        {"EN_us", "en"},        {"C", "en"},
        {"C.UTF-8", "en"},      {"POSIX", "en"},
        {"", std::nullopt},     {"_DE", std::nullopt},
        {"1234", std::nullopt}, {"english", std::nullopt},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(SystemLocale::LanguageFromLocale(locale), language) << locale;
    }
}

TEST_F(LocalizationManagerTest, LoadSourcesReadsEveryTableOfAFolderAndSkipsBrokenOnes) {
    const testsupport::ScopedDataFolder data;
    // Written before a.json on purpose: the expected language order en, pl, nl comes out only if
    // files are taken by name and not by creation.
    testsupport::WriteBytes(data.Path() / "b.json", R"({
        "languages": [ { "code": "en", "name": "English" }, { "code": "nl", "name": "Nederlands" } ],
        "terms": { "Play": { "nl": "Spelen" } } })");
    testsupport::WriteBytes(data.Path() / "a.json", R"({
        "languages": [ { "code": "en", "name": "English" }, { "code": "pl", "name": "Polski" } ],
        "terms": { "Play": { "pl": "Graj" } } })");
    testsupport::WriteBytes(data.Path() / "c.json", "{ not json");
    testsupport::WriteBytes(data.Path() / "notes.txt", "not a table");
    LocalizationManager::SetLanguage("en");

    engine::LogCapture capture;
    // Two of the four files count. c.json is tried and logged as an error without stopping the
    // load, and notes.txt is not a table.
    EXPECT_EQ(LocalizationManager::LoadSources(data.Path()), 2u);
    EXPECT_EQ(capture.Count("c.json: not a JSON table", engine::LogLevel::Error), 1u);
    // Both tables list English, yet it appears once.
    EXPECT_EQ(LocalizationManager::Languages(), (std::vector<std::string>{"en", "pl", "nl"}))
        << "tables load in file name order";
    EXPECT_EQ(LocalizationManager::LanguageName("nl"), "Nederlands");
    EXPECT_EQ(LocalizationManager::LanguageName("en"), "English");
    EXPECT_EQ(LocalizationManager::LanguageName("xx"), "xx");
    // Dutch has to be current here, so that the load further down really takes the current
    // language away.
    ASSERT_TRUE(LocalizationManager::SetLanguage("nl"));
    EXPECT_EQ(LocalizationManager::Translate("Play"), "Spelen");

    // Loading other tables drops the old ones; a language they lack goes back to English.
    std::filesystem::create_directories(data.Path() / "only");
    // An empty file is no table either, so this load gives 0 and still drops the Dutch and Polish
    // tables.
    testsupport::WriteBytes(data.Path() / "only" / "x.json", "");
    EXPECT_EQ(LocalizationManager::LoadSources(data.Path() / "only"), 0u);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "en");
    // English stays available even with no table loaded.
    EXPECT_EQ(LocalizationManager::Languages(), (std::vector<std::string>{"en"}));
}

TEST_F(LocalizationManagerTest, AMissingFolderLeavesTheTermsShowingThemselves) {
    engine::LogCapture capture;
    // A folder that cannot be listed is an error in the log and a count of 0, not an exception, so
    // the caller can carry on without tables.
    EXPECT_EQ(LocalizationManager::LoadSources("/nonexistent/localization"), 0u);
    EXPECT_EQ(capture.Count("cannot list the term tables in /nonexistent/localization",
                            engine::LogLevel::Error),
              1u);
    EXPECT_EQ(LocalizationManager::Translate("Play"), "Play");
}

}  // namespace
}  // namespace localization
