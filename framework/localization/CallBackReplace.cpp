/*
 * Rewrites the shared main translation in place while a Localize is showing it. WireTo registers
 * OnModifyLocalization as a listener and then has the text shown again, which runs the replacement
 * at once. Unwire undoes the registration and serves both a change of target and the component's
 * cleanup.
 */
#include "framework/localization/CallBackReplace.h"

#include "platform/engine/Log.h"
#include "platform/localization/Localize.h"

namespace Kestrow::Framework::Localization {
namespace {

// Every occurrence, left to right; a value that contains the placeholder is not searched
// again.
void ReplaceAll(std::string& text, std::string_view parameter, std::string_view value) {
    // With "[X] of [X]" and the value "12", the first pass gives "12 of [X]" and the search goes
    // on at index 2, just behind the inserted value.
    for (std::size_t at = text.find(parameter); at != std::string::npos;
         at = text.find(parameter, at + value.size())) {
        text.replace(at, parameter.size(), value);
    }
}

}  // namespace

void CallBackReplace::OnModifyLocalization() {
    std::string& translation = localization::Localize::MainTranslation();
    if (translation.empty()) {
        return;
    }
    for (const ParameterReplace& entry : callbackList) {
        // An empty placeholder matches at every position, so ReplaceAll would never end.
        if (entry.parameter.empty()) {
            engine::Log::Warning("CallBackReplace on '{}': an entry has no placeholder",
                                 gameObject().name());
            continue;
        }
        LocalizationCallbackBase* replaceWith = entry.replaceWith.get();
        if (replaceWith == nullptr) {
            engine::Log::Warning("CallBackReplace on '{}': nothing to put in place of '{}'",
                                 gameObject().name(), entry.parameter);
            continue;
        }
        // Entries work on the same string, so a later one also replaces its placeholder inside
        // values put in by earlier ones.
        ReplaceAll(translation, entry.parameter, replaceWith->GetReplacedStat());
    }
}

void CallBackReplace::WireTo(localization::Localize& localize) {
    Unwire();
    wired_ = &localize;
    listener_ = localize.onModifyLocalization.AddListener([this] { OnModifyLocalization(); });
    // The cleanup is added once, however often the target changes, since Unwire reads whichever
    // target is current.
    if (!cleanupAdded_) {
        cleanupAdded_ = true;
        AddCleanup([this] { Unwire(); });
    }
    localize.OnLocalize();
}

void CallBackReplace::Awake() {
    // A target chosen through WireTo before waking is kept.
    if (!wired_) {
        if (localization::Localize* localize = GetComponent<localization::Localize>()) {
            WireTo(*localize);
        }
    }
}

void CallBackReplace::Unwire() {
    if (localization::Localize* localize = wired_.get()) {
        localize->onModifyLocalization.RemoveListener(listener_);
    }
    wired_.Reset();
    listener_ = 0;
}

}  // namespace Kestrow::Framework::Localization
