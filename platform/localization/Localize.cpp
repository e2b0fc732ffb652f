/*
 * Turns a term into text on screen: OnLocalize translates it, lets the modify callbacks edit the
 * result in place, then stores it and hands it to a Text. Enabling subscribes to language changes
 * and disabling unsubscribes, so a live component reruns the same path. Two file-wide pointers
 * give the argumentless callbacks access to the string being edited.
 */
#include "platform/localization/Localize.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"

namespace localization {
namespace {

// The translation being applied and its component, innermost first when a modify callback
// makes another Localize apply.
std::string* applyingText = nullptr;
Localize* applyingLocalize = nullptr;

// Restores the outer translation however the callbacks end.
class ApplyingScope {
  public:
    ApplyingScope(std::string& text, Localize& localize)
        : outerText_(applyingText), outerLocalize_(applyingLocalize) {
        applyingText = &text;
        applyingLocalize = &localize;
    }
    ~ApplyingScope() {
        applyingText = outerText_;
        applyingLocalize = outerLocalize_;
    }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;

  private:
    std::string* outerText_;
    Localize* outerLocalize_;
};

}  // namespace

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    OnLocalize();
}

void Localize::OnLocalize() {
    if (term_.empty()) {
        return;
    }
    std::string translation = LocalizationManager::Translate(term_);
    {
        // The inner block ends this scope before the string is moved from, so MainTranslation no
        // longer refers to it while the Text is being set.
        const ApplyingScope scope(translation, *this);
        onModifyLocalization.Invoke();
    }
    shown_ = std::move(translation);
    if (engine::ui::Text* text = ResolveText()) {
        text->SetText(shown_);
    } else if (!reportedNoText_) {
        reportedNoText_ = true;
        engine::Log::Warning("Localize on '{}': no Text to show '{}' on", gameObject().name(),
                             term_);
    }
}

std::string& Localize::MainTranslation() {
    static std::string scratch;
    if (applyingText != nullptr) {
        return *applyingText;
    }
    scratch.clear();
    return scratch;
}

Localize* Localize::Current() {
    return applyingLocalize;
}

void Localize::OnEnable() {
    // Zero means not subscribed, and the test prevents a second listener. The OnLocalize call
    // below catches up with language changes missed while disabled.
    if (languageListener_ == 0) {
        languageListener_ =
            LocalizationManager::onLanguageChanged.AddListener([this] { OnLocalize(); });
    }
    OnLocalize();
}

void Localize::OnDisable() {
    if (languageListener_ != 0) {
        // The listener captured this component's pointer, so it must be removed before the
        // component goes away.
        LocalizationManager::onLanguageChanged.RemoveListener(languageListener_);
        languageListener_ = 0;
    }
}

engine::ui::Text* Localize::ResolveText() const {
    if (engine::ui::Text* text = target.get()) {
        return text;
    }
    return GetComponent<engine::ui::Text>();
}

}  // namespace localization
