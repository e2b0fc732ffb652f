#include "framework/splittest/SplitTestManager.h"
