/*
 * Turns a hand-edited JSON term table into a LanguageSource, logging what it has to drop. ReadFile
 * loads the bytes and hands them to ReadText, which parses them while a DuplicateKeys collector
 * watches the parser's events. Languages are read before terms, because a text is kept only for a
 * language the source already has. The source object is made before the structure is checked, so
 * that the later log lines can take the table's name from it.
 */
#include "platform/localization/LanguageSourceReader.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/localization/LanguageSource.h"

namespace localization {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMinCodeLength = 2;
constexpr std::size_t kMaxCodeLength = 3;
constexpr std::string_view kNoteKey = "_note";

void Problem(const LanguageSource& source, std::string_view field, std::string_view problem) {
    engine::Log::Warning("Localization: {}: field '{}': {}", source.name(), field, problem);
}

// Keys listed twice in one object, as dotted paths ("terms.Play"). The parser keeps the last
// of them without a word, so they are found while it reads.
class DuplicateKeys {
  public:
    // Follows the parser with a stack holding one Level per open object or array. The result is
    // always true, because false would make the parser drop the value from the table.
    bool Observe(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                levels_.push_back(Level{true, {}, {}});
                break;
            case Json::parse_event_t::array_start:
                levels_.push_back(Level{false, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!levels_.empty()) {
                    levels_.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!levels_.empty() && parsed.is_string()) {
                    Level& level = levels_.back();
                    level.lastKey = parsed.get<std::string>();
                    // A failed insert means this object already had the key. lastKey is set before
                    // that, so Path() ends in the repeated key; a third listing is reported again.
                    if (!level.keys.insert(level.lastKey).second) {
                        found_.push_back(Path());
                    }
                }
                break;
            case Json::parse_event_t::value:
                break;
        }
        return true;
    }

    const std::vector<std::string>& found() const noexcept { return found_; }

  private:
    // One open container. lastKey is the key whose value is being read, which makes it this
    // level's part of the path; arrays leave keys and lastKey empty.
    struct Level {
        bool isObject;
        std::set<std::string> keys;
        std::string lastKey;
    };

    // Joins the open levels from the outside in. A second "de" inside "Play" gives
    // "terms.Play.de"; a second "code" in a language entry gives "languages[].code", without the
    // entry's index.
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (!level.isObject) {
                path += "[]";
                continue;
            }
            if (!path.empty()) {
                path += '.';
            }
            path += level.lastKey;
        }
        return path;
    }

    std::vector<Level> levels_;
    std::vector<std::string> found_;
};

}  // namespace

// Compares plain bytes, so the answer does not depend on the C locale: "de" passes, while "DE",
// "d" and "pt-BR" are refused.
bool LanguageSourceReader::IsLanguageCode(std::string_view code) noexcept {
    if (code.size() < kMinCodeLength || code.size() > kMaxCodeLength) {
        return false;
    }
    for (const char c : code) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}

std::unique_ptr<LanguageSource> LanguageSourceReader::ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        engine::Log::Error("Localization: cannot open the term table {}; its terms are left out",
                           file.string());
        return nullptr;
    }
    // An empty file leaves this text empty; ReadText then fails to parse it and returns nullptr as
    // well.
    std::ostringstream text;
    text << stream.rdbuf();
    return ReadText(text.str(), file.string());
}

std::unique_ptr<LanguageSource> LanguageSourceReader::ReadText(std::string_view text,
                                                               std::string origin) {
    DuplicateKeys duplicates;
    Json table;
    try {
        table = Json::parse(text,
                            [&duplicates](int /*depth*/, Json::parse_event_t event, Json& parsed) {
                                return duplicates.Observe(event, parsed);
                            });
    } catch (const Json::exception& error) {
        // A syntax error, but also a number no double holds ("1e400"), which the parser
        // reports as out of range.
        engine::Log::Error("Localization: {}: not a JSON table ({}); its terms are left out",
                           origin, error.what());
        return nullptr;
    }
    // origin is moved away here, so everything below has to use source->name() instead.
    auto source = std::make_unique<LanguageSource>(std::move(origin));
    // The parser has already settled on one value for each repeated key; these lines only tell the
    // table's editor about it.
    for (const std::string& path : duplicates.found()) {
        Problem(*source, path, "listed twice; the last one counts");
    }
    if (!table.is_object()) {
        engine::Log::Error(
            "Localization: {}: expected an object with 'languages' and 'terms'; its terms are "
            "left out",
            source->name());
        return nullptr;
    }
    const auto languages = table.find("languages");
    if (languages == table.end() || !languages->is_array()) {
        engine::Log::Error(
            "Localization: {}: field 'languages': expected a list of {{ code, name }}; its terms "
            "are left out",
            source->name());
        return nullptr;
    }
    ReadLanguages(*languages, *source);
    // Checked after reading, because a list with entries in it can still have had all of them
    // refused.
    if (source->languages().empty()) {
        engine::Log::Error(
            "Localization: {}: field 'languages': no usable language; its terms are left out",
            source->name());
        return nullptr;
    }
    const auto terms = table.find("terms");
    if (terms == table.end() || !terms->is_object()) {
        engine::Log::Error(
            "Localization: {}: field 'terms': expected an object of terms; the table has none",
            source->name());
        // Unlike the failures above, this one keeps the source: its languages are usable even
        // without terms.
        return source;
    }
    ReadTerms(*terms, *source);
    return source;
}

// The order of the entries matters, since the source's first language is the one its keys are
// written in. If the first entry is left out, the next accepted one takes that role.
void LanguageSourceReader::ReadLanguages(const Json& list, LanguageSource& source) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string field = "languages[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Problem(source, field, "expected an object with a code and a name; left out");
            continue;
        }
        const auto code = entry.find("code");
        // The type test has to come before get_ref, which throws on a value that is not a string,
        // and no handler surrounds this code.
        if (code == entry.end() || !code->is_string() ||
            !IsLanguageCode(code->get_ref<const std::string&>())) {
            Problem(source, field + ".code",
                    "expected a language code of two or three lower-case letters; left out");
            continue;
        }
        // The code stands in until a proper name is found, so a missing or empty name costs a log
        // line but not the language.
        std::string name = code->get<std::string>();
        const auto shownName = entry.find("name");
        if (shownName != entry.end() && shownName->is_string() &&
            !shownName->get_ref<const std::string&>().empty()) {
            name = shownName->get<std::string>();
        } else {
            Problem(source, field + ".name", "expected the language's own name; shown as its code");
        }
        // The code has passed IsLanguageCode and cannot be empty, so a refusal means a repeat. The
        // first entry wins here, whereas for repeated keys the last one does.
        if (!source.AddLanguage(code->get<std::string>(), std::move(name))) {
            Problem(source, field + ".code", "this language is listed already; left out");
        }
    }
}

void LanguageSourceReader::ReadTerms(const Json& terms, LanguageSource& source) {
    for (const auto& [term, entry] : terms.items()) {
        if (term.empty()) {
            Problem(source, "terms", "a term with an empty name; left out");
            continue;
        }
        if (!entry.is_object()) {
            Problem(source, "terms." + term,
                    "expected an object of texts by language code; the term is left out");
            continue;
        }
        ReadTerm(term, entry, source);
    }
}

// The term is added before its texts are looked at, so it exists even when its object is empty or
// every text in it is refused.
void LanguageSourceReader::ReadTerm(const std::string& term, const Json& entry,
                                    LanguageSource& source) {
    TermData& data = source.AddTerm(term);
    const std::string termField = "terms." + term + ".";
    for (const auto& [key, value] : entry.items()) {
        // Has to come before the language check, which would report a note as an unknown language.
        // "_note" is stored if it is a string; other keys with a leading underscore are skipped
        // silently.
        if (key.starts_with('_')) {
            if (key == kNoteKey && value.is_string()) {
                data.note = value.get<std::string>();
            }
            continue;
        }
        const std::string field = termField + key;
        if (!source.HasLanguage(key)) {
            Problem(source, field, "not a language of this table; the text is left out");
            continue;
        }
        if (!value.is_string()) {
            Problem(source, field, "expected a text; the text is left out");
            continue;
        }
        data.translations.insert_or_assign(key, value.get<std::string>());
    }
}

}  // namespace localization
