#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::render {

// How a surface is drawn: a shader by name and its named properties. The shaders the
// renderer knows, and what they read:
//   "Standard"  lit by the light and the ambient, fogged: "_Color" plus "_ColorAdditive".
//   "Bar"       a platform: "_Color1" on its top face (drawn lighter), "_Color2" on the other
//               faces, a thin lighter stripe across it at u = "_UVOffset".x, "_ColorAdditive"
//               added (the flash of a perfect landing); lit and fogged.
//   "Unlit"     "_Color" and fog, no light.
//   "Sky"       a full-screen vertical gradient from "_TopColor" to "_BottomColor".
// An unknown shader draws as "Standard" (one log line when first drawn).
//
// Properties are a flat small vector looked up by name: setting a name that exists does not
// allocate. A property that was never set reads as transparent black (0, 0, 0, 0); the
// `version` changes on every write, for whoever mirrors the values.
//
// Copies are new materials (their own id), as a renderer's own copy must be.
class Material {
  public:
    static constexpr std::string_view kStandard = "Standard";
    static constexpr std::string_view kBar = "Bar";
    static constexpr std::string_view kUnlit = "Unlit";
    static constexpr std::string_view kSky = "Sky";

    explicit Material(std::string shader = std::string(kStandard));
    Material(const Material& other);
    Material& operator=(const Material& other);
    Material(Material&&) = delete;
    Material& operator=(Material&&) = delete;
    ~Material() = default;

    const std::string& shader() const noexcept { return shader_; }
    void SetShader(std::string shader);

    // Colours and vectors share storage; a float is kept in x.
    void SetColor(std::string_view name, glm::vec4 color) { Set(name, color); }
    glm::vec4 GetColor(std::string_view name) const { return Get(name); }
    void SetVector(std::string_view name, glm::vec4 value) { Set(name, value); }
    glm::vec4 GetVector(std::string_view name) const { return Get(name); }
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const { return Get(name).x; }
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t propertyCount() const noexcept { return properties_.size(); }

    std::uint64_t id() const noexcept { return id_; }
    std::uint64_t version() const noexcept { return version_; }

  private:
    struct Property {
        std::string name;
        glm::vec4 value{0.0f};
    };

    void Set(std::string_view name, glm::vec4 value);
    glm::vec4 Get(std::string_view name) const;
    const Property* Find(std::string_view name) const;

    std::string shader_;
    std::vector<Property> properties_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace engine::render
