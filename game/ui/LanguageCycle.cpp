/*
 * Steps through the available languages and keeps a label naming the current one. Next only
 * chooses the language; the label follows through the onLanguageChanged listener, registered from
 * OnEnable to OnDisable.
 */
#include "game/ui/LanguageCycle.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"

namespace Kestrow::Pelloran::UI {

using localization::LocalizationManager;

void LanguageCycle::OnEnable() {
    listener_ = LocalizationManager::onLanguageChanged.AddListener([this] { Show(); });
    Show();
}

void LanguageCycle::OnDisable() {
    LocalizationManager::onLanguageChanged.RemoveListener(listener_);
    listener_ = 0;
}

void LanguageCycle::Next() {
    const std::vector<std::string> languages = LocalizationManager::Languages();
    if (languages.empty()) {
        return;
    }
    const auto at =
        std::find(languages.begin(), languages.end(), LocalizationManager::CurrentLanguage());
    // The last language, or a current one that is not in the list, leads to the first; the empty
    // check above keeps the dereference below valid.
    const auto next =
        at == languages.end() || at + 1 == languages.end() ? languages.begin() : at + 1;
    LocalizationManager::ChooseLanguage(*next);
}

void LanguageCycle::Show() {
    if (engine::ui::Text* text = label.get()) {
        text->SetText(LocalizationManager::LanguageName(LocalizationManager::CurrentLanguage()));
    }
}

}  // namespace Kestrow::Pelloran::UI
