/*
 * Tests the Localize component, which writes the translation of its term into a Text. A write is
 * triggered by setting the term, by enabling the component, by a language change or by calling
 * OnLocalize directly. Before the text is shown, the onModifyLocalization listeners may edit it
 * through the static MainTranslation, while Current names the component at work. The fixture
 * supplies the engine world and one table with English, German and French, and resets the shared
 * LocalizationManager around each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LanguageSourceReader.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "tests/support/EngineFixture.h"

namespace localization {
namespace {

using engine::ui::Text;

class LocalizeTest : public testsupport::EngineFixture {
  protected:
    // "Play" and "Back" have no English entry, so English shows the term itself. "Reach" has one
    // that differs from its term, which lets a test tell the English text from the fallback.
    LocalizeTest() {
        LocalizationManager::Reset();
        LocalizationManager::AddSource(LanguageSourceReader::ReadText(R"({
            "languages": [ { "code": "en", "name": "English" }, { "code": "de", "name": "Deutsch" },
                           { "code": "fr", "name": "Français" } ],
            "terms": { "Play": { "de": "Spielen", "fr": "Jouer" },
                       "Back": { "de": "Zurück", "fr": "Retour" },
                       "Reach": { "en": "Reach [value] points", "de": "Erreiche [value] Punkte" } } })",
                                                                      "test.json"));
    }
    ~LocalizeTest() override { LocalizationManager::Reset(); }

    // Plain pointers into objects that belong to the engine's world. They must not be used once
    // the object has been destroyed.
    struct Label {
        engine::GameObject* object;
        Text* text;
        Localize* localize;
    };

    // Adds the Text before the Localize, so that SetTerm already finds somewhere to write and the
    // label shows its translation on return.
    static Label MakeLabel(const std::string& name, const std::string& term,
                           engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine::CreateGameObject(name, parent);
        Text& text = object.AddComponent<Text>();
        Localize& localize = object.AddComponent<Localize>();
        localize.SetTerm(term);
        return Label{&object, &text, &localize};
    }
};

TEST_F(LocalizeTest, ShowsTheTranslationOnSetTermAndOnEnable) {
    Label label = MakeLabel("Title", "Play");
    EXPECT_EQ(label.text->text(), "Play");
    ASSERT_TRUE(LocalizationManager::SetLanguage("de"));
    label.localize->SetTerm("Back");
    EXPECT_EQ(label.text->text(), "Zurück");
    EXPECT_EQ(label.localize->term(), "Back");

    // Enabled later: the Localize was added before its term and its Text.
    engine::GameObject& late = engine::CreateGameObject("Late");
    late.SetActive(false);
    Localize& localize = late.AddComponent<Localize>();
    Text& text = late.AddComponent<Text>();
    localize.SetTerm("Play");
    // Overwrites whatever SetTerm may have written, so that only the activation below can bring
    // "Spielen".
    text.SetText("stale");
    late.SetActive(true);
    EXPECT_EQ(text.text(), "Spielen");
}

TEST_F(LocalizeTest, ALanguageChangeShowsEveryLiveTextAgainAndTheOthersCatchUpOnEnable) {
    Label first = MakeLabel("First", "Play");
    Label second = MakeLabel("Second", "Back");
    Label hidden = MakeLabel("Hidden", "Play");
    Label disabled = MakeLabel("Disabled", "Back");
    Label destroyed = MakeLabel("Destroyed", "Play");
    hidden.object->SetActive(false);
    disabled.localize->SetEnabled(false);
    engine::Destroy(*destroyed.object);
    // Lets a frame pass after Destroy, so the object is gone before the language changes. The
    // pointers in destroyed are not touched from here on.
    Frame();

    // Goes back through English and ends on German, so the texts that waited have to catch up with
    // the last language, not with the first one they missed.
    const char* const languages[] = {"de", "fr", "en", "de"};
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LocalizationManager::SetLanguage(language));
        EXPECT_EQ(first.text->text(), LocalizationManager::Translate("Play"));
        EXPECT_EQ(second.text->text(), LocalizationManager::Translate("Back"));
    }
    EXPECT_EQ(hidden.text->text(), "Play") << "an inactive text waits";
    EXPECT_EQ(disabled.text->text(), "Back");

    hidden.object->SetActive(true);
    disabled.localize->SetEnabled(true);
    EXPECT_EQ(hidden.text->text(), "Spielen");
    EXPECT_EQ(disabled.text->text(), "Zurück");
    // The four are first, second, hidden and disabled. The last two are counted because they have
    // just been enabled again.
    EXPECT_EQ(LocalizationManager::onLanguageChanged.listenerCount(), 4u)
        << "the destroyed text stopped listening";
}

TEST_F(LocalizeTest, TheModifyCallbackReadsAndReplacesTheTranslationAboutToBeShown) {
    ASSERT_TRUE(LocalizationManager::SetLanguage("de"));
    engine::GameObject& object = engine::CreateGameObject("Goal");
    Text& text = object.AddComponent<Text>();
    Localize& localize = object.AddComponent<Localize>();
    std::vector<std::string> seen;
    localize.onModifyLocalization.AddListener([&] {
        EXPECT_EQ(Localize::Current(), &localize);
        seen.push_back(Localize::MainTranslation());
        // MainTranslation returns a reference, and changing it changes what will be shown. The 7
        // is the length of "[value]", so "Erreiche [value] Punkte" becomes "Erreiche 25 Punkte".
        // The placeholder must be present, because replace throws when find returned npos.
        std::string& translation = Localize::MainTranslation();
        translation.replace(translation.find("[value]"), 7, "25");
    });
    // Added second, so it runs after the replacement and records the edited text.
    localize.onModifyLocalization.AddListener([&] { seen.push_back(Localize::MainTranslation()); });

    localize.SetTerm("Reach");
    EXPECT_EQ(text.text(), "Erreiche 25 Punkte");
    EXPECT_EQ(localize.shownText(), "Erreiche 25 Punkte");
    EXPECT_EQ(seen, (std::vector<std::string>{"Erreiche [value] Punkte", "Erreiche 25 Punkte"}))
        << "each listener sees what the one before it left";

    seen.clear();
    // The switch starts again from the table's English text, "Reach [value] points". Had the
    // edited German text been kept, there would be no placeholder left to replace.
    ASSERT_TRUE(LocalizationManager::SetLanguage("en"));
    EXPECT_EQ(text.text(), "Reach 25 points") << "the callback runs again on a language change";
    EXPECT_EQ(Localize::Current(), nullptr);
    EXPECT_EQ(Localize::MainTranslation(), "") << "outside a callback there is nothing to modify";
}

TEST_F(LocalizeTest, ACallbackThatShowsAnotherTextGetsItsOwnTranslationBack) {
    Label inner = MakeLabel("Inner", "Back");
    Label outer = MakeLabel("Outer", "Back");
    std::string innerSaw;
    inner.localize->onModifyLocalization.AddListener(
        [&] { innerSaw = Localize::MainTranslation(); });
    // Shows another label in the middle of its own callback. That nested run uses the same static
    // Current and MainTranslation, which have to be put back afterwards. The "!" must then land on
    // the outer text, giving "Play!" there and plain "Play" on the inner label.
    outer.localize->onModifyLocalization.AddListener([&] {
        inner.localize->SetTerm("Play");
        EXPECT_EQ(Localize::Current(), outer.localize);
        Localize::MainTranslation() += "!";
    });
    outer.localize->SetTerm("Play");
    EXPECT_EQ(innerSaw, "Play");
    EXPECT_EQ(inner.text->text(), "Play");
    EXPECT_EQ(outer.text->text(), "Play!");
}

TEST_F(LocalizeTest, TheTextGoesToTheTargetOrIsReportedMissingOnce) {
    engine::GameObject& holder = engine::CreateGameObject("Holder");
    Localize& localize = holder.AddComponent<Localize>();
    {
        engine::LogCapture capture;
        localize.SetTerm("Play");
        // A second term with nowhere to go must add no second warning. The count for 'Play' pins
        // the first message, and the wider count for "no Text" shows that none followed for
        // 'Back'.
        localize.SetTerm("Back");
        EXPECT_EQ(capture.Count("Localize on 'Holder': no Text to show 'Play' on",
                                engine::LogLevel::Warning),
                  1u);
        EXPECT_EQ(capture.Count("no Text", engine::LogLevel::Warning), 1u);
        // The text is worked out and kept even though no Text can show it.
        EXPECT_EQ(localize.shownText(), "Back");
    }
    engine::GameObject& elsewhere = engine::CreateGameObject("Elsewhere");
    Text& text = elsewhere.AddComponent<Text>();
    // Setting target writes nothing by itself here, so OnLocalize is called to bring the current
    // term to the Text on the other object.
    localize.target = &text;
    localize.OnLocalize();
    EXPECT_EQ(text.text(), "Back");
}

TEST_F(LocalizeTest, AnEmptyTermLeavesTheTextAlone) {
    engine::GameObject& object = engine::CreateGameObject("Plain");
    Text& text = object.AddComponent<Text>();
    // Stands for a text that code fills in, such as a number. Neither the empty term nor the later
    // language change may replace it.
    text.SetText("1234");
    Localize& localize = object.AddComponent<Localize>();
    localize.SetTerm("");
    ASSERT_TRUE(LocalizationManager::SetLanguage("fr"));
    EXPECT_EQ(text.text(), "1234");
}

}  // namespace
}  // namespace localization
