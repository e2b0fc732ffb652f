#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/LocalizationCallbackBase.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace localization {
class Localize;
}

namespace Kestrow::Framework::Localization {

// Fills the placeholders of a translated text with live values at the moment its
// translation is shown: each entry of `callbackList`, in order, replaces every occurrence
// of its `parameter` ("[X]") with what its `replaceWith` answers.
//
// It works as the modify callback of a Localize: the one on its own object is wired when it
// wakes (WireTo wires another). The translation is shown again once wired, so a text that
// was shown before this component existed gets its values too.
class CallBackReplace : public engine::Component {
  public:
    struct ParameterReplace {
        std::string parameter;
        engine::Ref<LocalizationCallbackBase> replaceWith;
    };

    std::vector<ParameterReplace> callbackList;

    // Rewrites the translation being shown (localization::Localize::MainTranslation()). An
    // empty translation is left alone; an entry with no placeholder or no live value is
    // skipped with a log line.
    void OnModifyLocalization();

    // Becomes `localize`'s modify callback (leaving the one it was wired to before) and has
    // it shown again.
    void WireTo(localization::Localize& localize);

    void Awake() override;

  private:
    void Unwire();

    engine::Ref<localization::Localize> wired_;
    engine::CallbackList<>::Id listener_ = 0;
    bool cleanupAdded_ = false;
};

}  // namespace Kestrow::Framework::Localization
