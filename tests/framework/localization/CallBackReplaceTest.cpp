/*
 * Checks how placeholders in a translated text are filled with live values. Setting a term on a
 * Localize makes it look up the translation and call its onModifyLocalization listeners; the
 * CallBackReplace wired there swaps each placeholder for the value its entry supplies, and the
 * result lands in the Text. The same path runs again on a language change, so a value that changed
 * meanwhile shows up then. The language table is static state shared by the whole process, which
 * is why the fixture resets it before and after each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/localization/CallBackReplace.h"
#include "framework/localization/LocalizationCallbackBase.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LanguageSourceReader.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Localization {
namespace {

using localization::LocalizationManager;
using localization::Localize;

// A live value that counts how often it is asked.
class FixedValue : public LocalizationCallbackBase {
  public:
    // Counting here lets a test tell one request per entry from one request per occurrence, and
    // prove that a value was not asked for at all.
    std::string GetReplacedStat() override {
        ++asked;
        return value;
    }
    std::string value;
    int asked = 0;
};

// Loads a small table with English first and German second. "Plain" has no English text, so in
// English the label falls back to the term's own name.
class CallBackReplaceTest : public testsupport::EngineFixture {
  protected:
    CallBackReplaceTest() {
        LocalizationManager::Reset();
        LocalizationManager::AddSource(localization::LanguageSourceReader::ReadText(R"({
            "languages": [ { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" } ],
            "terms": {
              "Twice": { "en": "Reach [X] points, then [X] again", "de": "Erreiche [X], dann [X]" },
              "Both": { "en": "[X] of [Y]", "de": "[X] von [Y]" },
              "Plain": { "de": "Schlicht" } } })",
                                                                                    "test.json"));
    }
    ~CallBackReplaceTest() override { LocalizationManager::Reset(); }

    // The component belongs to the game object created here, so the returned reference is good
    // only while that object exists. The object's name is just for telling values apart.
    FixedValue& Value(const std::string& value) {
        engine::GameObject& object = engine::CreateGameObject("Value " + value);
        FixedValue& fixed = object.AddComponent<FixedValue>();
        fixed.value = value;
        return fixed;
    }

    // A translated text with a CallBackReplace; the term is set once everything is wired.
    struct Label {
        engine::ui::Text* text;
        Localize* localize;
        CallBackReplace* replace;
    };
    // Builds the object in the order the replacement depends on: the entries are in place before
    // SetTerm, because SetTerm triggers the lookup and its listeners at once. With the term set
    // first, the text would be produced while the list was still empty.
    static Label MakeLabel(std::vector<CallBackReplace::ParameterReplace> entries,
                           const std::string& term) {
        engine::GameObject& object = engine::CreateGameObject("Label");
        auto& text = object.AddComponent<engine::ui::Text>();
        auto& localize = object.AddComponent<Localize>();
        auto& replace = object.AddComponent<CallBackReplace>();
        replace.callbackList = std::move(entries);
        localize.SetTerm(term);
        return Label{&text, &localize, &replace};
    }
};

TEST_F(CallBackReplaceTest, APlaceholderTwiceShowsTheValueInBothPlaces) {
    FixedValue& x = Value("25");
    const Label label = MakeLabel({{"[X]", &x}}, "Twice");
    EXPECT_EQ(label.text->text(), "Reach 25 points, then 25 again");
    EXPECT_EQ(x.asked, 1) << "one value per entry, however often it appears";

    // Changing the value alone does not touch the text. The language switch localizes the label
    // again, and that pass picks up "30".
    x.value = "30";
    ASSERT_TRUE(LocalizationManager::SetLanguage("de"));
    EXPECT_EQ(label.text->text(), "Erreiche 30, dann 30") << "filled again on a language change";
}

struct ReplaceCase {
    const char* label;
    const char* term;
    std::vector<std::pair<std::string, int>> entries;  // placeholder, value index (-1: none)
    const char* shown;
    const char* logged;  // nullptr: no warning
};

TEST_F(CallBackReplaceTest, EntriesApplyInOrderAndBadOnesAreSkipped) {
    // The cases refer to these by index: 0 gives "7", 1 gives the text "[Y]", which is itself a
    // placeholder, and 2 gives "8".
    FixedValue* values[] = {&Value("7"), &Value("[Y]"), &Value("8")};
    // Entries work on the result of the ones before them. In the "in order" case "[X] of [Y]"
    // first becomes "[Y] of [Y]", and the second entry then turns both into "8 of 8". Within one
    // entry the inserted text is not scanned again, so replacing "[Y]" by "[Y]" ends instead of
    // looping. An entry lacking a value or a placeholder is passed over with a warning, and the
    // entries after it still apply.
    const ReplaceCase cases[] = {
        {"two entries", "Both", {{"[X]", 0}, {"[Y]", 2}}, "7 of 8", nullptr},
        {"in order: an earlier value can carry a later placeholder",
         "Both",
         {{"[X]", 1}, {"[Y]", 2}},
         "8 of 8",
         nullptr},
        {"a value holding its own placeholder is not searched again",
         "Both",
         {{"[Y]", 1}},
         "[X] of [Y]",
         nullptr},
        {"no placeholder in the text", "Plain", {{"[X]", 0}}, "Plain", nullptr},
        {"a missing value",
         "Both",
         {{"[X]", -1}, {"[Y]", 2}},
         "[X] of 8",
         "nothing to put in place of '[X]'"},
        {"an empty placeholder",
         "Both",
         {{"", 0}, {"[Y]", 0}},
         "[X] of 7",
         "an entry has no placeholder"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<CallBackReplace::ParameterReplace> entries;
        for (const auto& [parameter, index] : c.entries) {
            entries.push_back({parameter, index < 0 ? nullptr : values[index]});
        }
        // The capture has to exist before MakeLabel, since the replacement and its warnings happen
        // inside that call.
        engine::LogCapture capture;
        const Label label = MakeLabel(std::move(entries), c.term);
        EXPECT_EQ(label.text->text(), c.shown);
        // The empty search text matches a warning of whatever wording, so a case without an
        // expected message also fails on an unexpected one.
        EXPECT_EQ(capture.Count("", engine::LogLevel::Warning) > 0, c.logged != nullptr);
        if (c.logged != nullptr) {
            EXPECT_TRUE(capture.Contains(c.logged));
        }
    }
}

TEST_F(CallBackReplaceTest, AnEmptyTranslationIsLeftAlone) {
    FixedValue& x = Value("25");
    engine::GameObject& object = engine::CreateGameObject("Label");
    auto& text = object.AddComponent<engine::ui::Text>();
    auto& localize = object.AddComponent<Localize>();
    // This listener is registered before the CallBackReplace is added, so the translation is
    // already empty when the replacement gets its turn. It then returns without asking for a
    // value, which the count of 0 confirms.
    localize.onModifyLocalization.AddListener([] { Localize::MainTranslation().clear(); });
    auto& replace = object.AddComponent<CallBackReplace>();
    replace.callbackList = {{"[X]", &x}};
    localize.SetTerm("Twice");
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(x.asked, 0);

    replace.OnModifyLocalization();  // outside any callback: nothing to rewrite
    EXPECT_EQ(x.asked, 0);
}

TEST_F(CallBackReplaceTest, WiresItselfAndFillsATextShownBeforeIt) {
    FixedValue& x = Value("3");
    engine::GameObject& object = engine::CreateGameObject("Label");
    auto& text = object.AddComponent<engine::ui::Text>();
    auto& localize = object.AddComponent<Localize>();
    localize.SetTerm("Twice");
    ASSERT_EQ(text.text(), "Reach [X] points, then [X] again");

    // The replacement lives on a separate, inactive object with no Localize beside it, so the link
    // to the label comes from the explicit WireTo call.
    engine::GameObject& holder = engine::CreateGameObject("Holder");
    holder.SetActive(false);
    auto& replace = holder.AddComponent<CallBackReplace>();
    replace.callbackList = {{"[X]", &x}};
    // The term was set earlier and nothing else will trigger a lookup here, so WireTo must also
    // localize again for the visible text to change.
    replace.WireTo(localize);
    EXPECT_EQ(text.text(), "Reach 3 points, then 3 again");
    EXPECT_EQ(localize.onModifyLocalization.listenerCount(), 1u);

    engine::Destroy(holder);
    // Destruction goes through with the frame, so the listener count is read only after it.
    Frame();
    EXPECT_EQ(localize.onModifyLocalization.listenerCount(), 0u) << "unwired when it goes";
    // Localizing once more shows that the listener is really gone: the placeholders come back,
    // because the filled text was never stored as the translation.
    localize.OnLocalize();
    EXPECT_EQ(text.text(), "Reach [X] points, then [X] again");
}

TEST_F(CallBackReplaceTest, TheBaseValueAnswersReplacedStat) {
    engine::GameObject& object = engine::CreateGameObject("Base");
    // The base class can be used directly as a value. Its fixed answer makes an entry whose value
    // was never specialised easy to spot in the text.
    LocalizationCallbackBase& base = object.AddComponent<LocalizationCallbackBase>();
    EXPECT_EQ(base.GetReplacedStat(), "REPLACED STAT");
    const Label label = MakeLabel({{"[X]", &base}, {"[Y]", &base}}, "Both");
    EXPECT_EQ(label.text->text(), "REPLACED STAT of REPLACED STAT");
}

}  // namespace
}  // namespace Kestrow::Framework::Localization
