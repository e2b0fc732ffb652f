#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What happened to one of the player's stores this session, as a menu would tell it.
enum class StoreProblem {
    RestoredFromBackup,  // the file was damaged or behind; its last backup took its place
    Recovered,           // the file was damaged; what could be read was kept, the rest lost
    StartedAfresh,       // the file was damaged and nothing could be saved from it
    NotSaving,           // writes fail (full disk, read-only folder): this session is not kept
};

struct StoreNotice {
    std::string store;  // the store's label ("Save file")
    StoreProblem problem;
    std::string line;  // the line the player was told
};

// The health of the player's stores for this session: every store problem is told to
// the player once, on the player-data channel of the log (which no build silences),
// and kept here for the menus to show. A store that cannot save says so once per
// session however many writes fail, and the notice stays until the session ends, since
// what failed to save is gone even if later writes work. Safe from any thread.
class StoreHealth {
  public:
    // Tells the player `text` in one line and keeps the notice; a repeated NotSaving for
    // the same store is neither told nor kept. True when the line was told.
    static bool Report(std::string_view store, StoreProblem problem, std::string_view text);

    // Every notice of the session, in the order they happened.
    static std::vector<StoreNotice> Notices();
    static bool Has(StoreProblem problem);

    // Forgets the notices of one store, so that tests start each run afresh.
    static void ForgetForTests(std::string_view store);
};

}  // namespace engine
