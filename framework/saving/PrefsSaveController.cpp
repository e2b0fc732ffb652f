/*
 * Maps the boxed save interface onto a key-value store of ints, floats and text. Save and Load
 * pick the store call by type and log the types it cannot hold through one helper, while the array
 * operations share a helper that throws. An unsupported single value therefore lets the caller
 * carry on, but an array call ends in an exception. No state is kept here, so each supported call
 * goes straight to the store.
 */
#include "framework/saving/PrefsSaveController.h"

#include <fmt/format.h>

#include "framework/saving/NotImplementedError.h"
#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"

namespace Kestrow::Framework::Saving {
namespace {

using engine::Prefs;

void ReportUnsupported(SaveType type) {
    engine::Log::Error("PrefsSaveController: type {} is not supported by the preference store",
                       SaveTypeName(type));
}

// Being noreturn lets the array loads below end without a return value.
[[noreturn]] void ThrowArrays(std::string_view operation) {
    throw NotImplementedError(fmt::format(
        "PrefsSaveController: {} is not implemented for the preference store", operation));
}

}  // namespace

void PrefsSaveController::Save(const SaveValue& param, SaveType type, std::string_view identifier) {
    // At most one of these pointers is non-null, since the variant holds one alternative at a
    // time.
    const int* number = std::get_if<int>(&param);
    const float* real = std::get_if<float>(&param);
    const std::string* text = std::get_if<std::string>(&param);
    // Tag and held value must agree: SaveType::Int with a float inside is reported as unsupported
    // and not stored.
    if (type == SaveType::Int && number != nullptr) {
        Prefs::SetInt(identifier, *number);
    } else if (type == SaveType::Float && real != nullptr) {
        Prefs::SetFloat(identifier, *real);
    } else if (type == SaveType::Text && text != nullptr) {
        Prefs::SetString(identifier, *text);
    } else {
        ReportUnsupported(type);
    }
}

void PrefsSaveController::SaveArray(const SaveArrayValue&, std::string_view) {
    ThrowArrays("SaveArray");
}

void PrefsSaveController::Save2DArray(const SaveArray2DValue&, std::string_view) {
    ThrowArrays("Save2DArray");
}

void PrefsSaveController::Save3DArray(const SaveArray3DValue&, std::string_view) {
    ThrowArrays("Save3DArray");
}

std::optional<SaveValue> PrefsSaveController::Load(SaveType type, std::string_view identifier) {
    switch (type) {
        // A missing key gives a filled result holding 0, not none, so it looks the same as a
        // stored 0; Exists tells them apart.
        case SaveType::Int:
            return SaveValue{Prefs::GetInt(identifier, 0)};
        case SaveType::Float:
            return SaveValue{Prefs::GetFloat(identifier, 0.0f)};
        case SaveType::Text:
            return SaveValue{Prefs::GetString(identifier)};
        // With no default label, a compiler can warn here about a type added later.
        case SaveType::Bool:
        case SaveType::Double:
        case SaveType::Timestamp:
        case SaveType::Object:
            break;
    }
    ReportUnsupported(type);
    return std::nullopt;
}

std::optional<SaveArrayValue> PrefsSaveController::LoadArray(SaveType, std::string_view) {
    ThrowArrays("LoadArray");
}

std::optional<SaveArray2DValue> PrefsSaveController::Load2DArray(SaveType, std::string_view) {
    ThrowArrays("Load2DArray");
}

std::optional<SaveArray3DValue> PrefsSaveController::Load3DArray(SaveType, std::string_view) {
    ThrowArrays("Load3DArray");
}

std::optional<SaveValue> PrefsSaveController::LoadObject(std::string_view identifier) {
    // Here 0 doubles as the sign for no int: a stored 7 comes back as the int 7, while a stored 0
    // goes on to the text read.
    const int number = Prefs::GetInt(identifier, 0);
    if (number != 0) {
        return SaveValue{number};
    }
    // The store's text read answers empty text, never none, so the search ends here
    // and a float entry is never reached.
    return SaveValue{Prefs::GetString(identifier)};
}

void PrefsSaveController::DeleteAll() {
    Prefs::DeleteAll();
}

void PrefsSaveController::Delete(std::string_view identifier) {
    Prefs::DeleteKey(identifier);
}

bool PrefsSaveController::Exists(std::string_view identifier) {
    return Prefs::HasKey(identifier);
}

}  // namespace Kestrow::Framework::Saving
