/*
 * Routes saves, loads and deletes to one process-wide controller, one call at a time. The public
 * templates box their values and come through the small forwarding methods here, which hand a
 * lambda to WithController; it takes the lock, makes the default controller if needed and decides
 * whether the call runs. DeleteAndStopSaving leaves the state initialised but without a
 * controller, which is what turns later calls into no-ops. Controllers run with the lock held, so
 * they must not call back into SaveManager.
 */
#include "framework/saving/SaveManager.h"

#include <type_traits>

#include "framework/saving/FileSaveController.h"
#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"

namespace Kestrow::Framework::Saving {
namespace {

struct SaveManagerState {
    // Guards the three fields below.
    std::mutex mutex;
    std::unique_ptr<ISaveController> saveController;
    // Tells a controller not made yet from one dropped or set to null; the pointer is null in both
    // cases.
    bool initialised = false;
    // Blocks saves only; loads and deletes still run when a controller is present.
    bool stopSaving = false;
};

// Never destroyed: the stat worker may still be saving while the program exits.
SaveManagerState& State() {
    // The static is a reference, so nothing is torn down at exit, and its initialisation runs once
    // even if two threads arrive together.
    static SaveManagerState& state = *new SaveManagerState();
    return state;
}

// The controller of the current state (none once stopped), made on first use; the
// caller holds the state's lock.
ISaveController* Controller(SaveManagerState& state) {
    // Testing the flag and not the pointer keeps a dropped controller from being replaced by a
    // fresh default one.
    if (!state.initialised) {
        state.initialised = true;
        state.saveController = std::make_unique<FileSaveController>();
    }
    return state.saveController.get();
}

// Runs `call` on the controller under the lock. `saves` calls are skipped once
// saving is stopped; every call is skipped without a controller.
template <typename Result, typename Call>
Result WithController(bool saves, Call&& call) {
    SaveManagerState& state = State();
    std::scoped_lock lock(state.mutex);
    ISaveController* controller = Controller(state);
    if (controller == nullptr || (saves && state.stopSaving)) {
        // A skipped call answers an empty value: an empty optional for the loads, false for
        // Exists.
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        } else {
            return;
        }
    }
    // An exception from the controller passes on to the caller, and the lock is released on the
    // way.
    return call(*controller);
}

}  // namespace

void SaveManager::SetSaveController(std::unique_ptr<ISaveController> saveControllerImpl) {
    SaveManagerState& state = State();
    std::scoped_lock lock(state.mutex);
    // Set even for a null argument, which leaves the manager without a controller: saves do
    // nothing and loads answer none.
    state.initialised = true;
    state.saveController = std::move(saveControllerImpl);
}

void SaveManager::SaveBoxed(const SaveValue& param, SaveType type, std::string_view identifier) {
    WithController<void>(
        true, [&](ISaveController& controller) { controller.Save(param, type, identifier); });
}

void SaveManager::SaveArrayBoxed(const SaveArrayValue& param, std::string_view identifier) {
    // No separate type is passed, because the boxed variant already carries the element type.
    WithController<void>(
        true, [&](ISaveController& controller) { controller.SaveArray(param, identifier); });
}

void SaveManager::Save2DArrayBoxed(const SaveArray2DValue& param, std::string_view identifier) {
    WithController<void>(
        true, [&](ISaveController& controller) { controller.Save2DArray(param, identifier); });
}

void SaveManager::Save3DArrayBoxed(const SaveArray3DValue& param, std::string_view identifier) {
    WithController<void>(
        true, [&](ISaveController& controller) { controller.Save3DArray(param, identifier); });
}

std::optional<SaveValue> SaveManager::LoadBoxed(SaveType type, std::string_view identifier) {
    // The false means stopSaving does not hold a load back, so a controller set after a stop can
    // still be read.
    return WithController<std::optional<SaveValue>>(
        false, [&](ISaveController& controller) { return controller.Load(type, identifier); });
}

std::optional<SaveArrayValue> SaveManager::LoadArrayBoxed(SaveType elementType,
                                                          std::string_view identifier) {
    return WithController<std::optional<SaveArrayValue>>(false, [&](ISaveController& controller) {
        return controller.LoadArray(elementType, identifier);
    });
}

std::optional<SaveArray2DValue> SaveManager::Load2DArrayBoxed(SaveType elementType,
                                                              std::string_view identifier) {
    return WithController<std::optional<SaveArray2DValue>>(false, [&](ISaveController& controller) {
        return controller.Load2DArray(elementType, identifier);
    });
}

std::optional<SaveArray3DValue> SaveManager::Load3DArrayBoxed(SaveType elementType,
                                                              std::string_view identifier) {
    return WithController<std::optional<SaveArray3DValue>>(false, [&](ISaveController& controller) {
        return controller.Load3DArray(elementType, identifier);
    });
}

std::optional<SaveValue> SaveManager::LoadObject(std::string_view identifier) {
    return WithController<std::optional<SaveValue>>(
        false, [&](ISaveController& controller) { return controller.LoadObject(identifier); });
}

bool SaveManager::Exists(std::string_view identifier) {
    return WithController<bool>(
        false, [&](ISaveController& controller) { return controller.Exists(identifier); });
}

void SaveManager::Delete(std::string_view identifier) {
    WithController<void>(false,
                         [&](ISaveController& controller) { controller.Delete(identifier); });
}

void SaveManager::DeleteAll() {
    // Unlike DeleteAndStopSaving, this keeps the controller and does not touch stopSaving.
    WithController<void>(false, [](ISaveController& controller) { controller.DeleteAll(); });
}

void SaveManager::DeleteAndStopSaving() {
    // Takes the lock itself and calls the controller directly; going through DeleteAll would lock
    // the same non-recursive mutex twice.
    SaveManagerState& state = State();
    std::scoped_lock lock(state.mutex);
    // The stores stop before the wipe, so that no writer (a worker thread going to
    // the package directly) can slip a write in between and bring a file back.
    state.stopSaving = true;
    savefile::SaveFile::StopWrites();
    engine::Prefs::StopWrites();
    // If nothing was used yet, this makes the default controller, so entries from an earlier run
    // are wiped too.
    if (ISaveController* controller = Controller(state)) {
        controller->DeleteAll();
    }
    // The initialised flag stays true, so later calls find no controller and are skipped.
    state.saveController.reset();
}

void SaveManager::ResetForTests() {
    SaveManagerState& state = State();
    std::scoped_lock lock(state.mutex);
    state.saveController.reset();
    state.initialised = false;
    state.stopSaving = false;
}

}  // namespace Kestrow::Framework::Saving
