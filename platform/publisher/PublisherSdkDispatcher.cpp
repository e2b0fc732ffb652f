/*
 * Ties the SDK's queued outcomes to an engine object: Update delivers those due, and destruction
 * drops those still waiting.
 */
#include "platform/publisher/PublisherSdkDispatcher.h"

#include "platform/publisher/PublisherSdk.h"

namespace publisher {

void PublisherSdkDispatcher::Update() {
    PublisherSdk::DispatchDue();
}

void PublisherSdkDispatcher::OnDestroy() {
    PublisherSdk::DispatcherGone(*this);
}

}  // namespace publisher
