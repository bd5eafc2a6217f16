#pragma once
// Materials: a named shader with float properties, a tint and a main
// texture offset.
//
// Shared materials come from assets/materials.json:
//   {"materials": {"ShockWave": {"shader": "shockwave", "color": "#ffffff",
//                                "floats": {"_WaveDistanceFromCenter": -0.1}}}}
// A scene names one by its name ("material": "ShockWave"); every renderer that
// names it draws with the one shared copy. A renderer's GetMaterial() makes
// its own copy on first use, so that changing it changes that renderer only.
// Shaders the placeholder art knows: "sprite" (plain), "additive" (glows),
// "shockwave" (a ring at "_WaveDistanceFromCenter" of the sprite's reach),
// "scroll" (stripes moved by the texture offset).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Fields.hpp"
#include "platform/Math.hpp"

namespace vb {

class Material {
  public:
    Material() = default;
    Material(std::string name, std::string shaderName)
        : shader(std::move(shaderName)), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    std::string shader = "sprite";
    Color color = Color::White();

    // 0 for a float the material does not have.
    float GetFloat(std::string_view property) const;
    float GetFloat(int propertyId) const;
    void SetFloat(std::string_view property, float value);
    void SetFloat(int propertyId, float value);
    bool HasFloat(std::string_view property) const;
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

    Vec2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vec2 offset) { mainTextureOffset_ = offset; }

    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Instance() const;
    bool IsInstance() const { return instance_; }

  private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    Vec2 mainTextureOffset_{};
    bool instance_ = false;
};

using MaterialRef = std::shared_ptr<Material>;

// Property names as small numbers, for code that sets a float every frame.
class Shader {
  public:
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);
};

// The shared materials of one engine, read from assets/materials.json on
// first use.
class MaterialLibrary {
  public:
    // The shared material, or null when the file has none of that name.
    MaterialRef Find(std::string_view name);
    // The running engine's library.
    static MaterialLibrary& Current();

  private:
    void Load();
    bool loaded_ = false;
    std::map<std::string, MaterialRef, std::less<>> materials_;
};

template <>
struct FieldTraits<MaterialRef> {
    static void Read(const Json& j, MaterialRef& v, FieldReader& r);
    static Json Write(const MaterialRef& v);
};

}  // namespace vb
