// Checks of the shipped term tables (assets/localization/): whatever a translator adds must
// have a text in every shipped language, draw with the game's fonts and keep its placeholders.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "platform/engine/Log.h"
#include "platform/engine/ui/FontCache.h"
#include "platform/engine/ui/Utf8.h"
#include "platform/localization/LocalizationManager.h"

namespace localization {
namespace {

// Languages the game ships with besides English, at the least.
constexpr std::size_t kMinOtherLanguages = 4;
// Looked up exactly as written, so a translated or differently cased name counts as lost.
constexpr std::string_view kGameName = "Pelloran";

// One face opened for its character map.
class FontFace {
  public:
    // Leaves face_ null when the library or the font file cannot be opened, and open() then
    // returns false. The path is kept as a std::string because FT_New_Face needs a terminated
    // text.
    explicit FontFace(std::string_view path) : path_(path) {
        if (FT_Init_FreeType(&library_) == 0) {
            if (FT_New_Face(library_, path_.c_str(), 0, &face_) != 0) {
                face_ = nullptr;
            } else {
                // Has passes Unicode code points, so the face must look them up in its Unicode
                // map.
                FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
            }
        }
    }
    ~FontFace() {
        // The face goes first: FT_Done_FreeType also frees the faces still belonging to the
        // library, after which face_ could no longer be released.
        if (face_ != nullptr) {
            FT_Done_Face(face_);
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }
    // A copy would release the same FreeType handles twice.
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool open() const noexcept { return face_ != nullptr; }
    // FreeType returns index 0 for a character the face does not have. Call it only when open() is
    // true.
    bool Has(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint) != 0; }
    // For a path without '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // is returned.
    std::string name() const { return path_.substr(path_.find_last_of('/') + 1); }

  private:
    std::string path_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Every "[...]" and "{...}" in a text, sorted: the placeholders code fills in.
std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '\0' marks a character that opens nothing. Otherwise close is the bracket that has to
        // follow.
        const char close = text[i] == '[' ? ']' : (text[i] == '{' ? '}' : '\0');
        if (close == '\0') {
            continue;
        }
        const std::size_t end = text.find(close, i);
        if (end == std::string_view::npos) {
            break;
        }
        // In "Reach [value] points" the '[' is at 6 and the ']' at 12, so 7 characters are taken:
        // "[value]". Setting i to 12 lets the loop go on at 13, which means that brackets inside a
        // placeholder are not collected on their own.
        found.emplace_back(text.substr(i, end - i + 1));
        i = end;
    }
    // Languages order their words differently, so only the set of placeholders may matter, not
    // their positions. Repeated ones are kept, and a translation that uses one twice instead of
    // once is noticed.
    std::sort(found.begin(), found.end());
    return found;
}

class TermTablesTest : public ::testing::Test {
  protected:
    // Loads the shipped tables for each test and keeps what was logged meanwhile, so one test can
    // judge the load and print the messages. The capture has to exist before LoadSources is
    // called.
    TermTablesTest() {
        LocalizationManager::Reset();
        engine::LogCapture capture;
        LocalizationManager::LoadSources();
        for (const engine::LogLine& line : capture.Lines()) {
            loadProblems.push_back(line.text);
        }
    }
    ~TermTablesTest() override { LocalizationManager::Reset(); }

    // Every term of every shipped table, once.
    static std::vector<std::string> AllTerms() {
        std::vector<std::string> terms;
        for (const auto& source : LocalizationManager::Sources()) {
            for (std::string& term : source->GetTermsList()) {
                // A term found in several tables is kept once, in the order of first appearance.
                // Otherwise its faults would be listed once for each table.
                if (std::find(terms.begin(), terms.end(), term) == terms.end()) {
                    terms.push_back(std::move(term));
                }
            }
        }
        return terms;
    }

    std::vector<std::string> loadProblems;
};

TEST_F(TermTablesTest, TheTablesLoadCleanlyWithEnoughLanguages) {
    EXPECT_FALSE(LocalizationManager::Sources().empty());
    EXPECT_TRUE(loadProblems.empty()) << fmt::format("{}", fmt::join(loadProblems, "\n"));
    // The 1 is English, so at least five languages are required.
    EXPECT_GE(LocalizationManager::Languages().size(), 1 + kMinOtherLanguages);
    for (const std::string& code : LocalizationManager::Languages()) {
        // LanguageName gives the code back when it knows no name, so an equal result means the
        // name is missing.
        EXPECT_NE(LocalizationManager::LanguageName(code), code) << code << " has no name";
    }
}

TEST_F(TermTablesTest, EveryTermHasATextInEveryLanguage) {
    // Gaps are collected and reported together, so that one run shows a translator the full list.
    std::vector<std::string> missing;
    for (const std::string& term : AllTerms()) {
        for (const std::string& language : LocalizationManager::Languages()) {
            // GetTranslation is used because Translate would hide a gap by falling back to
            // English.
            if (!LocalizationManager::GetTranslation(term, language)) {
                missing.push_back(fmt::format("'{}' has no text in {}", term, language));
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << fmt::format("{}", fmt::join(missing, "\n"));
}

TEST_F(TermTablesTest, EveryCharacterDrawsInBothGameFonts) {
    const FontFace regular(engine::ui::FontCache::kSansPath);
    const FontFace bold(engine::ui::FontCache::kSansBoldPath);
    ASSERT_TRUE(regular.open() && bold.open()) << "the DejaVu fonts are not installed";
    ASSERT_FALSE(regular.Has(U'\u4E2D')) << "the check must be able to fail: no CJK in DejaVu";
    const FontFace* const faces[] = {&regular, &bold};
    std::vector<std::string> undrawable;
    for (const std::string& term : AllTerms()) {
        for (const std::string& language : LocalizationManager::Languages()) {
            const std::optional<std::string> text =
                LocalizationManager::GetTranslation(term, language);
            // A missing text is reported by EveryTermHasATextInEveryLanguage and would only be
            // repeated here.
            if (!text) {
                continue;
            }
            // The header has no step because DecodeUtf8 moves offset past the bytes it has read.
            for (std::size_t offset = 0; offset < text->size();) {
                const char32_t codePoint = engine::ui::DecodeUtf8(*text, offset);
                for (const FontFace* face : faces) {
                    // The replacement character is a fault even when the face can draw it, since a
                    // player would see it in place of the intended letter.
                    if (codePoint == engine::ui::kReplacementCharacter || !face->Has(codePoint)) {
                        undrawable.push_back(
                            fmt::format("'{}' ({}, term '{}'): U+{:04X} in {}", *text, language,
                                        term, static_cast<unsigned>(codePoint), face->name()));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(undrawable.empty()) << fmt::format("{}", fmt::join(undrawable, "\n"));
}

TEST_F(TermTablesTest, TranslationsKeepPlaceholdersAndTheGameNameAndHaveNoStraySpace) {
    std::vector<std::string> faults;
    for (const std::string& term : AllTerms()) {
        // The English text is the measure for the other languages. A term without one is its own
        // English text, as it is when shown in the game.
        const std::string english = LocalizationManager::GetTranslation(term, "en").value_or(term);
        const std::vector<std::string> placeholders = Placeholders(english);
        const bool namesTheGame = english.find(kGameName) != std::string::npos;
        for (const std::string& language : LocalizationManager::Languages()) {
            const std::optional<std::string> text =
                LocalizationManager::GetTranslation(term, language);
            if (!text) {
                continue;
            }
            if (Placeholders(*text) != placeholders) {
                faults.push_back(fmt::format("'{}' ({}): other placeholders than '{}'", *text,
                                             language, english));
            }
            if (namesTheGame && text->find(kGameName) == std::string::npos) {
                faults.push_back(
                    fmt::format("'{}' ({}): the game's name is lost", *text, language));
            }
            // front() and back() need a text that is not empty. GetTranslation treats an empty
            // entry as no text, so such entries were skipped above.
            if (text->front() == ' ' || text->back() == ' ') {
                faults.push_back(fmt::format("'{}' ({}): a space at an end", *text, language));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

}  // namespace
}  // namespace localization
