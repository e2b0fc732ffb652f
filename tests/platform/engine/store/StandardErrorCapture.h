#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "tests/support/ScopedDataFolder.h"

namespace testsupport {

// Sends standard error to a file for as long as it lives, so a test can count the
// lines the player would see, whatever the game's log does with its own.
class StandardErrorCapture {
  public:
    StandardErrorCapture() {
        std::string pattern = "/tmp/pelloran-stderr-XXXXXX";
        file = mkstemp(pattern.data());
        path = pattern;
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        if (file < 0 || saved < 0 || dup2(file, STDERR_FILENO) < 0) {
            ADD_FAILURE() << "cannot capture standard error";
        }
    }
    ~StandardErrorCapture() {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(file);
        unlink(path.c_str());
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string Text() const {
        std::fflush(stderr);
        return ReadBytes(path);
    }
    std::size_t LineCount() const {
        const std::string text = Text();
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

  private:
    int file = -1;
    int saved = -1;
    std::string path;
};

}  // namespace testsupport
