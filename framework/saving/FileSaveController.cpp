/*
 * Maps save types known only at run time onto the typed calls of SaveFile. Saving takes the type
 * from the value itself, unwrapping array variants first. Loading goes the other way: it switches
 * on SaveType to choose the template argument, then wraps the result in the value or variant the
 * caller expects. An empty optional from SaveFile is passed on as an empty one, and an array
 * element type that is not supported is logged and gives an empty result too.
 */
#include "framework/saving/FileSaveController.h"

#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/savefile/SaveFile.h"

namespace Kestrow::Framework::Saving {
namespace {

using savefile::SaveFile;

// Loads under the concrete type T and boxes the result. The empty case has to return first,
// because dereferencing an empty optional is undefined.
template <typename T>
std::optional<SaveValue> LoadBoxed(std::string_view identifier) {
    std::optional<T> value = SaveFile::Load<T>(identifier);
    if (!value) {
        return std::nullopt;
    }
    return SaveValue{std::move(*value)};
}

// Result is the variant the caller receives and Stored the container asked of the file. The type
// of Stored selects the variant's alternative, so Result must be constructible from it.
template <typename Result, typename Stored>
std::optional<Result> LoadAs(std::string_view identifier) {
    std::optional<Stored> value = SaveFile::Load<Stored>(identifier);
    if (!value) {
        return std::nullopt;
    }
    return Result{std::move(*value)};
}

// Grids exist for text and untyped values only.
template <typename Result, template <typename> typename Shape>
std::optional<Result> LoadGrid(SaveType elementType, std::string_view identifier) {
    // Shape is Array2D or Array3D, so one body serves both ranks: Text with Array2D loads an
    // Array2D of strings.
    if (elementType == SaveType::Text) {
        return LoadAs<Result, Shape<std::string>>(identifier);
    }
    if (elementType == SaveType::Object) {
        return LoadAs<Result, Shape<SaveValue>>(identifier);
    }
    engine::Log::Error("FileSaveController: no arrays of {} in more than one dimension",
                       SaveTypeName(elementType));
    return std::nullopt;
}

}  // namespace

// The package stores each value with its own type, boxed or not.
void FileSaveController::Save(const SaveValue& param, SaveType, std::string_view identifier) {
    SaveFile::Save(identifier, param);
}

void FileSaveController::SaveArray(const SaveArrayValue& param, std::string_view identifier) {
    // The visitor receives the container held by the variant, so SaveFile stores, for example, a
    // vector of int and not the variant around it. LoadArray relies on this when it asks for the
    // bare vector type.
    std::visit([&](const auto& values) { SaveFile::Save(identifier, values); }, param);
}

void FileSaveController::Save2DArray(const SaveArray2DValue& param, std::string_view identifier) {
    // Unwrapped for the same reason as in SaveArray: Load2DArray asks for the plain Array2D type.
    std::visit([&](const auto& values) { SaveFile::Save(identifier, values); }, param);
}

void FileSaveController::Save3DArray(const SaveArray3DValue& param, std::string_view identifier) {
    std::visit([&](const auto& values) { SaveFile::Save(identifier, values); }, param);
}

std::optional<SaveValue> FileSaveController::Load(SaveType type, std::string_view identifier) {
    // Object names no concrete type, so it breaks out to the untyped load after the switch. A new
    // enumerator without its own case would end there too.
    switch (type) {
        case SaveType::Bool:
            return LoadBoxed<bool>(identifier);
        case SaveType::Int:
            return LoadBoxed<int>(identifier);
        case SaveType::Float:
            return LoadBoxed<float>(identifier);
        case SaveType::Double:
            return LoadBoxed<double>(identifier);
        case SaveType::Timestamp:
            return LoadBoxed<DateTime>(identifier);
        case SaveType::Text:
            return LoadBoxed<std::string>(identifier);
        case SaveType::Object:
            break;
    }
    return SaveFile::LoadValue(identifier);
}

std::optional<SaveArrayValue> FileSaveController::LoadArray(SaveType elementType,
                                                            std::string_view identifier) {
    // One-dimensional arrays exist for more element types than grids do: Int loads here, while
    // LoadGrid refuses it. Timestamp breaks out to the error below.
    switch (elementType) {
        case SaveType::Bool:
            return LoadAs<SaveArrayValue, std::vector<bool>>(identifier);
        case SaveType::Int:
            return LoadAs<SaveArrayValue, std::vector<int>>(identifier);
        case SaveType::Float:
            return LoadAs<SaveArrayValue, std::vector<float>>(identifier);
        case SaveType::Double:
            return LoadAs<SaveArrayValue, std::vector<double>>(identifier);
        case SaveType::Text:
            return LoadAs<SaveArrayValue, std::vector<std::string>>(identifier);
        case SaveType::Object:
            return LoadAs<SaveArrayValue, std::vector<SaveValue>>(identifier);
        case SaveType::Timestamp:
            break;
    }
    engine::Log::Error("FileSaveController: no arrays of {}", SaveTypeName(elementType));
    return std::nullopt;
}

std::optional<SaveArray2DValue> FileSaveController::Load2DArray(SaveType elementType,
                                                                std::string_view identifier) {
    // The template Array2D itself is passed, not a finished type, since LoadGrid fills in the
    // element type.
    return LoadGrid<SaveArray2DValue, Array2D>(elementType, identifier);
}

std::optional<SaveArray3DValue> FileSaveController::Load3DArray(SaveType elementType,
                                                                std::string_view identifier) {
    return LoadGrid<SaveArray3DValue, Array3D>(elementType, identifier);
}

std::optional<SaveValue> FileSaveController::LoadObject(std::string_view identifier) {
    // The same untyped load that Load uses for SaveType::Object.
    return SaveFile::LoadValue(identifier);
}

void FileSaveController::DeleteAll() {
    SaveFile::DeleteAll();
}

void FileSaveController::Delete(std::string_view identifier) {
    SaveFile::Delete(identifier);
}

bool FileSaveController::Exists(std::string_view identifier) {
    return SaveFile::Exists(identifier);
}

}  // namespace Kestrow::Framework::Saving
