#include "platform/engine/Log.h"

int main() {
    engine::Log::Info("Pelloran");
    return 0;
}
