#pragma once

#include "framework/saving/ISaveController.h"

namespace Kestrow::Framework::Saving {

// The controller in use from program start: every identifier is one entry of the
// save-file package (savefile::SaveFile) in its default save folder.
class FileSaveController final : public ISaveController {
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
    std::optional<SaveValue> LoadObject(std::string_view identifier) override;
    // Removes the package's whole save folder, entries written to it directly too.
    void DeleteAll() override;
    void Delete(std::string_view identifier) override;
    bool Exists(std::string_view identifier) override;
};

}  // namespace Kestrow::Framework::Saving
