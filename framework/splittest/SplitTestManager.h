#pragma once

#include "framework/utility/Singleton.h"

namespace Kestrow::Framework::SplitTest {

// The scene's anchor for split-test services; it has no behaviour of its own.
class SplitTestManager : public Utility::Singleton<SplitTestManager> {};

}  // namespace Kestrow::Framework::SplitTest
