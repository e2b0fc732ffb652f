#pragma once

#include <optional>
#include <string_view>

#include "framework/saving/SaveTypes.h"

namespace Kestrow::Framework::Saving {

// A store behind SaveManager. The generic operations of the save layer reach it
// with their value type as a SaveType and their values boxed; a load answers none
// where SaveManager then answers the type's default.
class ISaveController {
  public:
    virtual ~ISaveController() = default;

    virtual void Save(const SaveValue& param, SaveType type, std::string_view identifier) = 0;
    virtual void SaveArray(const SaveArrayValue& param, std::string_view identifier) = 0;
    virtual void Save2DArray(const SaveArray2DValue& param, std::string_view identifier) = 0;
    virtual void Save3DArray(const SaveArray3DValue& param, std::string_view identifier) = 0;
    virtual std::optional<SaveValue> Load(SaveType type, std::string_view identifier) = 0;
    virtual std::optional<SaveArrayValue> LoadArray(SaveType elementType,
                                                    std::string_view identifier) = 0;
    virtual std::optional<SaveArray2DValue> Load2DArray(SaveType elementType,
                                                        std::string_view identifier) = 0;
    virtual std::optional<SaveArray3DValue> Load3DArray(SaveType elementType,
                                                        std::string_view identifier) = 0;
    virtual std::optional<SaveValue> LoadObject(std::string_view identifier) = 0;
    virtual void DeleteAll() = 0;
    virtual void Delete(std::string_view identifier) = 0;
    virtual bool Exists(std::string_view identifier) = 0;
};

}  // namespace Kestrow::Framework::Saving
