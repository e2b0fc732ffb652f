/*
 * Answers the same fixed text, as a new string, at each call.
 */
#include "framework/localization/LocalizationCallbackBase.h"

namespace Kestrow::Framework::Localization {

std::string LocalizationCallbackBase::GetReplacedStat() {
    return std::string(kReplacedStat);
}

}  // namespace Kestrow::Framework::Localization
