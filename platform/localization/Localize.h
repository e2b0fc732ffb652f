#pragma once

#include <string>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace localization {

// A translated text: shows the translation of its term on the Text of its object (or on
// `target` when one is set), and shows it again whenever it may have changed: when it is
// enabled, when its term is set, and when the language changes while it is live.
//
// Before the text is shown, `onModifyLocalization` runs with the translation about to be
// shown in MainTranslation(), which a listener may read and rewrite (placeholders filled in
// with live numbers); what it holds afterwards is what is shown.
//
//     auto& label = object.AddComponent<localization::Localize>();
//     label.onModifyLocalization.AddListener([] {
//         localization::Localize::MainTranslation() += "!";
//     });
//     label.SetTerm("Play");
//
// An empty term leaves the text as it is. Main thread only.
class Localize final : public engine::Component {
  public:
    const std::string& term() const noexcept { return term_; }
    // Shows the new term's translation at once, active or not.
    void SetTerm(std::string term);

    // Shows the translation of the term now.
    void OnLocalize();
    // The last text this component showed (after the modify callback).
    const std::string& shownText() const noexcept { return shown_; }

    // While onModifyLocalization runs: the translation about to be shown. Otherwise a
    // scratch string of no consequence.
    static std::string& MainTranslation();
    // The component whose modify callback is running, or nullptr.
    static Localize* Current();

    engine::CallbackList<> onModifyLocalization;
    // Where the text goes; empty means the Text on this object.
    engine::Ref<engine::ui::Text> target;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::ui::Text* ResolveText() const;

    std::string term_;
    std::string shown_;
    engine::CallbackList<>::Id languageListener_ = 0;
    bool reportedNoText_ = false;
};

}  // namespace localization
