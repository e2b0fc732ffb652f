#pragma once

#include <cstddef>
#include <cstdint>

// The one entry point of a fuzz target: libFuzzer calls it with each input it makes, and the
// replay program (ReplayMain.cpp) with each file of the target's corpus. It returns 0; a
// fault is a crash, a sanitizer's report, a hang or an exception the code under test does
// not document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
