#pragma once

#include <concepts>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/saving/ISaveController.h"
#include "framework/saving/SaveTypes.h"

namespace Kestrow::Framework::Saving {

// The game's one place to persist typed values under string keys. Every call goes
// to the current save controller (a FileSaveController from first use) under one
// lock, so the delayed stat save may call it from its worker thread. Nothing is
// cached: every save reaches the store at once and every load reads it.
//
// DeleteAndStopSaving() wipes the controller's store, drops the controller and
// ignores every later save for the rest of the run; it also stops the writes of the
// save-file package and of the preference store themselves, so that callers that
// use those directly write nothing back either.
class SaveManager {
  public:
    // Replaces the controller; does not lift a stop.
    static void SetSaveController(std::unique_ptr<ISaveController> saveControllerImpl);
    template <std::derived_from<ISaveController> T>
    static void SetSaveController(T saveControllerImpl) {
        SetSaveController(std::make_unique<T>(std::move(saveControllerImpl)));
    }

    template <SaveValueType T>
    static void Save(const T& param, std::string_view identifier) {
        SaveBoxed(SaveValue{param}, SaveTypeOf<T>(), identifier);
    }
    static void Save(std::string_view param, std::string_view identifier) {
        Save(std::string(param), identifier);
    }
    template <ArrayElementType T>
    static void SaveArray(const std::vector<T>& param, std::string_view identifier) {
        SaveArrayBoxed(SaveArrayValue{param}, identifier);
    }
    template <GridElementType T>
    static void Save2DArray(const Array2D<T>& param, std::string_view identifier) {
        Save2DArrayBoxed(SaveArray2DValue{param}, identifier);
    }
    template <GridElementType T>
    static void Save3DArray(const Array3D<T>& param, std::string_view identifier) {
        Save3DArrayBoxed(SaveArray3DValue{param}, identifier);
    }

    // A missing key answers the type's default: false, 0, 0.0; none for text.
    template <LoadValueType T>
    static LoadResult<T> Load(std::string_view identifier) {
        std::optional<SaveValue> value = LoadBoxed(SaveTypeOf<T>(), identifier);
        T* held = value ? std::get_if<T>(&*value) : nullptr;
        if (held == nullptr) {
            return LoadResult<T>{};
        }
        return LoadResult<T>{std::move(*held)};
    }
    // None when the key is missing.
    template <ArrayElementType T>
    static std::optional<std::vector<T>> LoadArray(std::string_view identifier) {
        return Unpack<std::vector<T>>(LoadArrayBoxed(SaveTypeOf<T>(), identifier));
    }
    template <GridElementType T>
    static std::optional<Array2D<T>> Load2DArray(std::string_view identifier) {
        return Unpack<Array2D<T>>(Load2DArrayBoxed(SaveTypeOf<T>(), identifier));
    }
    template <GridElementType T>
    static std::optional<Array3D<T>> Load3DArray(std::string_view identifier) {
        return Unpack<Array3D<T>>(Load3DArrayBoxed(SaveTypeOf<T>(), identifier));
    }
    static std::optional<SaveValue> LoadObject(std::string_view identifier);

    // False when there is no controller.
    static bool Exists(std::string_view identifier);
    static void Delete(std::string_view identifier);
    static void DeleteAll();
    // One-way for the rest of the run.
    static void DeleteAndStopSaving();

    // Back to the state of program start (a FileSaveController on next use, saving
    // on); for tests, which get a fresh run each. The stores' own stops are theirs
    // to reset.
    static void ResetForTests();

  private:
    static void SaveBoxed(const SaveValue& param, SaveType type, std::string_view identifier);
    static void SaveArrayBoxed(const SaveArrayValue& param, std::string_view identifier);
    static void Save2DArrayBoxed(const SaveArray2DValue& param, std::string_view identifier);
    static void Save3DArrayBoxed(const SaveArray3DValue& param, std::string_view identifier);
    static std::optional<SaveValue> LoadBoxed(SaveType type, std::string_view identifier);
    static std::optional<SaveArrayValue> LoadArrayBoxed(SaveType elementType,
                                                        std::string_view identifier);
    static std::optional<SaveArray2DValue> Load2DArrayBoxed(SaveType elementType,
                                                            std::string_view identifier);
    static std::optional<SaveArray3DValue> Load3DArrayBoxed(SaveType elementType,
                                                            std::string_view identifier);

    template <typename T, typename Boxed>
    static std::optional<T> Unpack(std::optional<Boxed> boxed) {
        T* held = boxed ? std::get_if<T>(&*boxed) : nullptr;
        if (held == nullptr) {
            return std::nullopt;
        }
        return std::move(*held);
    }
};

}  // namespace Kestrow::Framework::Saving
