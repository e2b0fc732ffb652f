/*
 * Holds a term table in memory: terms are stored in listed order, and a map from term to position
 * finds them by key. Loading is left to the reader, while ToJson() turns the table back into its
 * file layout. Adding a term extends the map by one entry, but removing one shifts positions and
 * rebuilds it. Each TermData has its own allocation, so it stays in place when the list grows or
 * shrinks.
 */
#include "platform/localization/LanguageSource.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/localization/LanguageSourceReader.h"

namespace localization {

std::unique_ptr<LanguageSource> LanguageSource::Load(const std::filesystem::path& file) {
    return LanguageSourceReader::ReadFile(file);
}

bool LanguageSource::HasLanguage(std::string_view code) const {
    return std::any_of(languages_.begin(), languages_.end(),
                       [code](const LanguageData& language) { return language.code == code; });
}

std::string_view LanguageSource::sourceLanguage() const noexcept {
    // The view points into `languages_`, so do not keep it across AddLanguage(), which may
    // reallocate that vector.
    return languages_.empty() ? std::string_view() : std::string_view(languages_.front().code);
}

bool LanguageSource::AddLanguage(std::string code, std::string name) {
    if (code.empty() || HasLanguage(code)) {
        return false;
    }
    languages_.push_back(LanguageData{std::move(code), std::move(name)});
    return true;
}

std::vector<std::string> LanguageSource::GetTermsList(std::string_view startOfName) const {
    std::vector<std::string> names;
    names.reserve(terms_.size());
    for (const std::unique_ptr<TermData>& data : terms_) {
        // Every name starts with the empty string, so the default argument lists all terms.
        if (data->term.starts_with(startOfName)) {
            names.push_back(data->term);
        }
    }
    return names;
}

const TermData* LanguageSource::GetTermData(std::string_view term) const {
    const auto found = index_.find(term);
    return found == index_.end() ? nullptr : terms_[found->second].get();
}

TermData* LanguageSource::GetTermData(std::string_view term) {
    const auto found = index_.find(term);
    return found == index_.end() ? nullptr : terms_[found->second].get();
}

TermData& LanguageSource::AddTerm(std::string_view term) {
    if (TermData* existing = GetTermData(term)) {
        return *existing;
    }
    auto data = std::make_unique<TermData>();
    data->term = std::string(term);
    // Refers to the heap object itself, so it stays valid after the owning pointer is moved into
    // the list.
    TermData& added = *data;
    // The size before the push is the place the new term takes: with three terms stored, it is 3.
    index_.emplace(added.term, terms_.size());
    terms_.push_back(std::move(data));
    return added;
}

bool LanguageSource::RemoveTerm(std::string_view term) {
    const auto found = index_.find(term);
    if (found == index_.end()) {
        return false;
    }
    // Terms behind the gap move down one place: removing place 1 of four turns 2 and 3 into 1 and
    // 2, so the index is wrong until Reindex() has run.
    terms_.erase(terms_.begin() + static_cast<std::ptrdiff_t>(found->second));
    Reindex();
    return true;
}

bool LanguageSource::SetTranslation(std::string_view term, std::string_view language,
                                    std::string text) {
    // Checked before AddTerm(), so a refused language does not leave an empty new term behind.
    if (!HasLanguage(language)) {
        engine::Log::Warning("Localization: {} has no language '{}'; the text of '{}' is not set",
                             name_, language, term);
        return false;
    }
    TermData& data = AddTerm(term);
    data.translations.insert_or_assign(std::string(language), std::move(text));
    return true;
}

std::optional<std::string_view> LanguageSource::GetTranslation(std::string_view term,
                                                               std::string_view language) const {
    const TermData* data = GetTermData(term);
    if (data == nullptr) {
        return std::nullopt;
    }
    if (std::optional<std::string_view> text = data->GetTranslation(language)) {
        return text;
    }
    // Without the test for empty, an empty `language` would match the empty source language of a
    // source that has no languages, and the key would be returned.
    if (!language.empty() && language == sourceLanguage()) {
        return std::string_view(data->term);
    }
    return std::nullopt;
}

nlohmann::ordered_json LanguageSource::ToJson() const {
    nlohmann::ordered_json languages = nlohmann::ordered_json::array();
    for (const LanguageData& language : languages_) {
        languages.push_back({{"code", language.code}, {"name", language.name}});
    }
    // An ordered object keeps insertion order, so the terms are written in the order of `terms_`.
    nlohmann::ordered_json terms = nlohmann::ordered_json::object();
    for (const std::unique_ptr<TermData>& data : terms_) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (!data->note.empty()) {
            entry["_note"] = data->note;
        }
        // In the order of the languages, so a table written back reads like the original.
        for (const LanguageData& language : languages_) {
            const auto text = data->translations.find(language.code);
            if (text == data->translations.end()) {
                continue;
            }
            // Nothing is lost by leaving this out, since GetTranslation() falls back to the key
            // for the source language.
            if (language.code == sourceLanguage() && text->second == data->term) {
                continue;
            }
            entry[language.code] = text->second;
        }
        terms[data->term] = std::move(entry);
    }
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    table["languages"] = std::move(languages);
    table["terms"] = std::move(terms);
    return table;
}

void LanguageSource::Reindex() {
    index_.clear();
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        index_.emplace(terms_[i]->term, i);
    }
}

}  // namespace localization
