/*
 * Stores a shader name and its properties in a flat list searched by name. Writes go through Set
 * or SetShader and raise the version, while reads go through Find and never add an entry.
 */
#include "platform/engine/render/Material.h"

#include <utility>

namespace engine::render {

namespace {

// Ids count up from 1, so 0 is never handed out.
std::uint64_t NextMaterialId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)), id_(NextMaterialId()) {}

// The copy gets a new id, and its version starts again at 0.
Material::Material(const Material& other)
    : shader_(other.shader_), properties_(other.properties_), id_(NextMaterialId()) {}

// Assignment keeps this material's id, so the raised version is what tells a mirror that the
// contents changed.
Material& Material::operator=(const Material& other) {
    if (this != &other) {
        shader_ = other.shader_;
        properties_ = other.properties_;
        ++version_;
    }
    return *this;
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

void Material::SetFloat(std::string_view name, float value) {
    Set(name, glm::vec4(value, 0.0f, 0.0f, 0.0f));
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& property : properties_) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

void Material::Set(std::string_view name, glm::vec4 value) {
    // Raised even when the value written equals the old one.
    ++version_;
    for (Property& property : properties_) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    // May reallocate the list, so a pointer from Find must not be held across a Set.
    properties_.push_back(Property{std::string(name), value});
}

glm::vec4 Material::Get(std::string_view name) const {
    const Property* property = Find(name);
    return property != nullptr ? property->value : glm::vec4(0.0f);
}

}  // namespace engine::render
