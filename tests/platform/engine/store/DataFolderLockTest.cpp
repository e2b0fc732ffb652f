/*
 * Takes and drops the lock on a temporary data folder to pin down its three outcomes: held, in use
 * and failed. Acquire answers a Result in which a lock is present when the outcome is Held and
 * absent otherwise, with the reason in the error text. The lock can be moved, and the folder is
 * free again once its final owner is gone.
 */
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/store/DataFolderLock.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

using Outcome = DataFolderLock::Outcome;

// The kernel's lock belongs to an open file, so a second Acquire in this same process stands
// for a second copy of the game.
TEST(DataFolderLock, ASecondHolderIsToldTheFolderIsInUseAndByWhom) {
    testsupport::ScopedDataFolder folder;
    DataFolderLock::Result first = DataFolderLock::Acquire(folder.Path());
    ASSERT_EQ(first.outcome, Outcome::Held) << first.error;
    ASSERT_TRUE(first.lock);
    // The holder leaves its process id in the lock file, as decimal text and a newline.
    EXPECT_EQ(testsupport::ReadBytes(folder.Path() / DataFolderLock::kFileName),
              std::to_string(getpid()) + "\n");

    const DataFolderLock::Result second = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(second.outcome, Outcome::InUse);
    EXPECT_FALSE(second.lock);
    EXPECT_NE(second.error.find("'" + folder.Path().string() + "' is in use"), std::string::npos)
        << second.error;
    EXPECT_NE(second.error.find("(process " + std::to_string(getpid()) + ")"), std::string::npos)
        << second.error;
}

TEST(DataFolderLock, TheLockGoesWithItsLastOwner) {
    testsupport::ScopedDataFolder folder;
    // Declared outside the block so that the lock outlives the Result it came from.
    std::optional<DataFolderLock> moved;
    {
        DataFolderLock::Result first = DataFolderLock::Acquire(folder.Path());
        ASSERT_TRUE(first.lock) << first.error;
        moved = std::move(first.lock);
    }
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).outcome, Outcome::InUse)
        << "a moved-from lock lets go of nothing";
    moved.reset();
    const DataFolderLock::Result again = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(again.outcome, Outcome::Held) << again.error;
}

TEST(DataFolderLock, AFolderThatCannotHoldTheFileIsAFailureWithItsReason) {
    testsupport::ScopedDataFolder folder;
    // The subfolder was never created, so the lock file cannot be opened in it.
    const DataFolderLock::Result missing = DataFolderLock::Acquire(folder.Path() / "none");
    EXPECT_EQ(missing.outcome, Outcome::Failed);
    EXPECT_FALSE(missing.lock);
    EXPECT_NE(missing.error.find("cannot lock the data folder"), std::string::npos)
        << missing.error;
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace engine
