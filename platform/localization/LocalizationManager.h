#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/CallbackList.h"
#include "platform/localization/LanguageSource.h"

namespace localization {

// The game's translations: the term tables loaded from assets/localization/, the language
// texts are shown in, and the lookups.
//
// The language is chosen once at start (Initialise): the one asked for on the command
// line, else the player's saved choice, else the system locale's, else English. English
// is always there: the term keys are English text, so an English lookup of a known term
// always answers. A language no table covers is refused with a log line.
//
// Lookups walk the sources in order and take the first text found, so a later table can
// add terms or fill in languages an earlier one lacks. A term shown without a text in the
// current language is written to the log once.
//
// Main thread only.
class LocalizationManager {
  public:
    LocalizationManager() = delete;

    static constexpr std::string_view kEnglish = "en";
    // Under the asset folder.
    static constexpr std::string_view kFolderName = "localization";
    // The preference that keeps the player's choice of language.
    static constexpr std::string_view kLanguagePreference = "Language";

    // The asset folder's localization/ folder.
    static std::filesystem::path DefaultFolder();
    // Replaces the sources by every "*.json" table in `folder`, in file name order (a table
    // that cannot be read is logged and left out). Answers how many were loaded.
    static std::size_t LoadSources(const std::filesystem::path& folder);
    static std::size_t LoadSources() { return LoadSources(DefaultFolder()); }
    // Loads the default tables when no source is loaded yet.
    static void UpdateSources();
    static void AddSource(std::shared_ptr<LanguageSource> source);
    static const std::vector<std::shared_ptr<LanguageSource>>& Sources();

    // Chooses the start language (see above), loading the default tables first when none are
    // loaded. An unknown code (asked for or the system's) falls back to English with one log
    // line. Answers the language chosen.
    static std::string Initialise(std::optional<std::string> requested);
    static const std::string& CurrentLanguage();
    // Accepts locale forms too ("de_DE", "pt-BR", "DE"). An unknown language: false, a log
    // line and the language unchanged. A change tells onLanguageChanged.
    static bool SetLanguage(std::string_view code);
    // SetLanguage, and remembered as the player's choice for the next start.
    static bool ChooseLanguage(std::string_view code);
    static std::optional<std::string> SavedLanguage();
    // The system locale's language (LC_ALL, LC_MESSAGES, LANG), known to the tables or not.
    static std::optional<std::string> SystemLanguage();

    // English first, then every language of the sources in the order they appear.
    static std::vector<std::string> Languages();
    static bool HasLanguage(std::string_view code);
    // How the language calls itself ("Deutsch"); the code when no table names it.
    static std::string LanguageName(std::string_view code);

    static bool HasTerm(std::string_view term);
    // The term's text in the current language (or in `language`); nothing when the term is
    // unknown or has no text there.
    static std::optional<std::string> GetTranslation(std::string_view term);
    static std::optional<std::string> GetTranslation(std::string_view term,
                                                     std::string_view language);
    // The text to show: the current language's, else the English one, else the term itself.
    static std::string Translate(std::string_view term);

    // Told after the current language changed (every live Localize listens).
    static inline engine::CallbackList<> onLanguageChanged;

    // No sources, English, nothing reported, no listeners (between tests).
    static void Reset();

  private:
    static bool Apply(const std::string& code);
    // True the first time a missing text is met (by term, or term and language).
    static bool FirstReport(std::string key);
};

}  // namespace localization
