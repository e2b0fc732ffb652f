#pragma once

#include "framework/saving/ISaveController.h"

namespace Kestrow::Framework::Saving {

// A controller over the engine's preference store (engine::Prefs); each identifier
// is the preference key unchanged. The store keeps int, float and text: any other
// value type logs an error and stores nothing (loads answer the type's default), and
// every array operation raises NotImplementedError without touching the store.
class PrefsSaveController final : public ISaveController {
  public:
    void Save(const SaveValue& param, SaveType type, std::string_view identifier) override;
    void SaveArray(const SaveArrayValue& param, std::string_view identifier) override;
    void Save2DArray(const SaveArray2DValue& param, std::string_view identifier) override;
    void Save3DArray(const SaveArray3DValue& param, std::string_view identifier) override;
    std::optional<SaveValue> Load(SaveType type, std::string_view identifier) override;
    std::optional<SaveArrayValue> LoadArray(SaveType elementType,
                                            std::string_view identifier) override;
    std::optional<SaveArray2DValue> Load2DArray(SaveType elementType,
                                                std::string_view identifier) override;
    std::optional<SaveArray3DValue> Load3DArray(SaveType elementType,
                                                std::string_view identifier) override;
    // A non-zero int entry as an int; otherwise the key's text read, which is the
    // empty text for a key holding no text (an int 0, a float, or nothing at all).
    std::optional<SaveValue> LoadObject(std::string_view identifier) override;
    // Deletes every key of the preference store.
    void DeleteAll() override;
    void Delete(std::string_view identifier) override;
    bool Exists(std::string_view identifier) override;
};

}  // namespace Kestrow::Framework::Saving
