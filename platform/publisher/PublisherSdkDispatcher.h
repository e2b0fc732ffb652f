#pragma once

#include "platform/engine/Component.h"

namespace publisher {

// Delivers the publisher SDK's deferred outcomes from inside the engine's frame. The SDK
// creates one hidden object carrying it per engine, kept across scene loads; when the engine
// goes, the outcomes still waiting are dropped with it, since their callers are gone too.
class PublisherSdkDispatcher : public engine::Component {
  public:
    static constexpr const char* kObjectName = "PublisherSdkDispatcher";

    void Update() override;
    void OnDestroy() override;
};

}  // namespace publisher
