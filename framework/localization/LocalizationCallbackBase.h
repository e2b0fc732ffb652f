#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace Kestrow::Framework::Localization {

// A live value a translated text can show in place of a placeholder (see CallBackReplace).
// Subclasses answer one value each as text: a challenge's targets, the challenge number, a
// character's unlock value.
class LocalizationCallbackBase : public engine::Component {
  public:
    // What the base answers, and what a subclass answers when it has nothing to show.
    static constexpr std::string_view kReplacedStat = "REPLACED STAT";

    virtual std::string GetReplacedStat();
};

}  // namespace Kestrow::Framework::Localization
