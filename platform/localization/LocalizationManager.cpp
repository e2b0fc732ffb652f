/*
 * Holds the term tables and the current language in one shared state, and looks texts up across
 * the tables in list order, where the first one with a text wins. LoadSources fills the list and
 * Initialise then picks the starting language; SetLanguage and ChooseLanguage change it later.
 * These changes all go through Apply, which tells the listeners only when the language really
 * differs. English counts as available even with no table loaded, so it is the fallback
 * throughout.
 */
#include "platform/localization/LocalizationManager.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/localization/SystemLocale.h"

namespace localization {
namespace {

// The order of sources is their priority in lookups. Callers check a code with HasLanguage before
// it becomes current.
struct State {
    std::vector<std::shared_ptr<LanguageSource>> sources;
    std::string current{LocalizationManager::kEnglish};
    // Lines about missing texts already written ("term" or "term|language").
    std::set<std::string, std::less<>> reported;
};

// Built on first use, so it does not depend on the order in which other static objects are
// initialised.
State& TheState() {
    static State state;
    return state;
}

std::optional<std::string> Normalised(std::string_view code) {
    return SystemLocale::LanguageFromLocale(code);
}

}  // namespace

std::filesystem::path LocalizationManager::DefaultFolder() {
    return engine::DesignerAsset::Folder() / kFolderName;
}

std::size_t LocalizationManager::LoadSources(const std::filesystem::path& folder) {
    State& state = TheState();
    state.sources.clear();
    // New tables may lack different texts, so warnings already given have to be able to appear
    // again.
    state.reported.clear();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error_code, a missing folder ends the loop instead of throwing. Files collected
    // before an error are still loaded below.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json" && it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        engine::Log::Error(
            "Localization: cannot list the term tables in {} ({}); texts show "
            "their terms",
            folder.string(), error.message());
    }
    // Directory order is unspecified. Sorting fixes which table wins when two of them hold the
    // same term.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (std::unique_ptr<LanguageSource> source = LanguageSource::Load(file)) {
            state.sources.push_back(std::move(source));
        }
    }
    // The current language survives a reload if it is still covered; otherwise Apply switches to
    // English and notifies the listeners.
    if (!HasLanguage(state.current)) {
        Apply(std::string(kEnglish));
    }
    return state.sources.size();
}

// Loads only while the list is empty, so a table added earlier through AddSource keeps the default
// folder from being read.
void LocalizationManager::UpdateSources() {
    if (TheState().sources.empty()) {
        LoadSources();
    }
}

void LocalizationManager::AddSource(std::shared_ptr<LanguageSource> source) {
    if (source) {
        TheState().sources.push_back(std::move(source));
    }
}

const std::vector<std::shared_ptr<LanguageSource>>& LocalizationManager::Sources() {
    return TheState().sources;
}

// Tries the requested language, then the saved one, then the system's. A request that cannot be
// met goes straight to English without trying the other two, while a saved language that no table
// covers falls through to the system's.
std::string LocalizationManager::Initialise(std::optional<std::string> requested) {
    UpdateSources();
    std::string chosen(kEnglish);
    if (requested) {
        const std::optional<std::string> code = Normalised(*requested);
        if (code && HasLanguage(*code)) {
            chosen = *code;
        } else {
            engine::Log::Warning("Localization: no language '{}'; using English", *requested);
        }
    } else if (const std::optional<std::string> saved = SavedLanguage();
               saved && HasLanguage(*saved)) {
        chosen = *saved;
    } else if (const std::optional<std::string> system = SystemLanguage()) {
        if (HasLanguage(*system)) {
            chosen = *system;
        } else {
            engine::Log::Warning(
                "Localization: the system language '{}' has no translation; using English",
                *system);
        }
    }
    Apply(chosen);
    engine::Log::Info("Localization: language {}", chosen);
    return chosen;
}

const std::string& LocalizationManager::CurrentLanguage() {
    return TheState().current;
}

// Returns true as well when the language is already the current one; in that case nothing is
// logged and no listener runs.
bool LocalizationManager::SetLanguage(std::string_view code) {
    const std::optional<std::string> normalised = Normalised(code);
    if (!normalised || !HasLanguage(*normalised)) {
        engine::Log::Warning("Localization: no language '{}'; staying with {}", code,
                             TheState().current);
        return false;
    }
    if (Apply(*normalised)) {
        engine::Log::Info("Localization: language {}", *normalised);
    }
    return true;
}

bool LocalizationManager::ChooseLanguage(std::string_view code) {
    if (!SetLanguage(code)) {
        return false;
    }
    // Stores the normalised code rather than the caller's spelling. A refused code returns earlier
    // and leaves the saved choice as it was.
    engine::Prefs::SetString(kLanguagePreference, TheState().current);
    return true;
}

std::optional<std::string> LocalizationManager::SavedLanguage() {
    if (!engine::Prefs::HasKey(kLanguagePreference)) {
        return std::nullopt;
    }
    return Normalised(engine::Prefs::GetString(kLanguagePreference));
}

std::optional<std::string> LocalizationManager::SystemLanguage() {
    return SystemLocale::Language();
}

// English comes first and each code appears once: tables covering en, de and en, fr give en, de,
// fr.
std::vector<std::string> LocalizationManager::Languages() {
    std::vector<std::string> codes{std::string(kEnglish)};
    for (const std::shared_ptr<LanguageSource>& source : TheState().sources) {
        for (const LanguageData& language : source->languages()) {
            if (std::find(codes.begin(), codes.end(), language.code) == codes.end()) {
                codes.push_back(language.code);
            }
        }
    }
    return codes;
}

bool LocalizationManager::HasLanguage(std::string_view code) {
    if (code == kEnglish) {
        return true;
    }
    const auto& sources = TheState().sources;
    return std::any_of(sources.begin(), sources.end(),
                       [code](const auto& source) { return source->HasLanguage(code); });
}

std::string LocalizationManager::LanguageName(std::string_view code) {
    for (const std::shared_ptr<LanguageSource>& source : TheState().sources) {
        for (const LanguageData& language : source->languages()) {
            if (language.code == code) {
                return language.name;
            }
        }
    }
    return code == kEnglish ? std::string("English") : std::string(code);
}

bool LocalizationManager::HasTerm(std::string_view term) {
    const auto& sources = TheState().sources;
    return std::any_of(sources.begin(), sources.end(),
                       [term](const auto& source) { return source->ContainsTerm(term); });
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term) {
    return GetTranslation(term, TheState().current);
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term,
                                                               std::string_view language) {
    for (const std::shared_ptr<LanguageSource>& source : TheState().sources) {
        if (std::optional<std::string_view> text = source->GetTranslation(term, language)) {
            // Copied, because the view may point into a table that a later LoadSources or Reset
            // releases.
            return std::string(*text);
        }
    }
    return std::nullopt;
}

// Tries the current language, then English, then returns the term itself. With "de" current and
// only an English text for "Play", the English text is returned and "Play|de" is recorded, so that
// warning appears once.
std::string LocalizationManager::Translate(std::string_view term) {
    const std::string& current = TheState().current;
    if (std::optional<std::string> text = GetTranslation(term, current)) {
        return std::move(*text);
    }
    if (current != kEnglish) {
        if (std::optional<std::string> english = GetTranslation(term, kEnglish)) {
            if (FirstReport(std::string(term) + "|" + current)) {
                engine::Log::Warning("Localization: '{}' has no text in {}; shown in English", term,
                                     current);
            }
            return std::move(*english);
        }
    }
    // The key has no language part, so an unknown term is reported once in total, not once per
    // language.
    if (FirstReport(std::string(term))) {
        engine::Log::Warning("Localization: no term '{}'; shown as it is written", term);
    }
    return std::string(term);
}

void LocalizationManager::Reset() {
    State& state = TheState();
    state.sources.clear();
    // Set directly rather than through Apply, so a reset does not call the listeners it is about
    // to remove.
    state.current = std::string(kEnglish);
    state.reported.clear();
    onLanguageChanged.RemoveAllListeners();
}

// Does not check the code; that is up to the caller. current is updated before Invoke, so
// listeners that call Translate already get the new language.
bool LocalizationManager::Apply(const std::string& code) {
    State& state = TheState();
    if (state.current == code) {
        return false;
    }
    state.current = code;
    onLanguageChanged.Invoke();
    return true;
}

// True only the first time a key is seen since the last LoadSources or Reset, both of which empty
// the set.
bool LocalizationManager::FirstReport(std::string key) {
    return TheState().reported.insert(std::move(key)).second;
}

}  // namespace localization
