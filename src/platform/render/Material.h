#pragma once
#include "platform/math/Math.h"

#include <map>
#include <memory>
#include <string>

namespace sawfly {

struct Texture;
using TexturePtr = std::shared_ptr<Texture>;

// Shader inputs by name. The main colour is "_Color".
class Material {
  public:
    // Render queues from this one up draw as transparent, after the opaque, and cast no shadow.
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    // The shader's name is kept for saving and showing; the flags follow the usual names
    // ("Unlit/...", ".../Additive") and can be changed afterwards.
    explicit Material(std::string name, std::string shader = "Standard")
        : name(std::move(name)), shader(std::move(shader)) {
        lit = this->shader.find("Unlit") == std::string::npos;
        additive = this->shader.find("Additive") != std::string::npos;
    }

    std::string name;
    std::string shader = "Standard";
    int renderQueue = 2000;
    bool lit = true;       // false: colour and texture only, no lighting
    bool additive = false; // particles: adds to what is behind rather than covering it

    // Drawn after the opaque, blended: a transparent queue, or a cut-out hole.
    bool transparent() const { return renderQueue >= kTransparentQueue || GetFloat("_CutoutSize") > 0; }
    bool castsShadows() const { return renderQueue < kTransparentQueue; }

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // The main picture is "_MainTex".
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    bool HasProperty(const std::string& n) const {
        return colors.count(n) || floats.count(n) || vectors.count(n) || textures.count(n);
    }
    Color GetColor(const std::string& n) const {
        auto it = colors.find(n);
        return it == colors.end() ? Color(1, 1, 1, 1) : it->second;
    }
    void SetColor(const std::string& n, const Color& c) {
        colors[n] = c;
        ++version;
    }
    float GetFloat(const std::string& n) const {
        auto it = floats.find(n);
        return it == floats.end() ? 0.f : it->second;
    }
    void SetFloat(const std::string& n, float v) {
        floats[n] = v;
        ++version;
    }
    Vec4 GetVector(const std::string& n) const {
        auto it = vectors.find(n);
        return it == vectors.end() ? Vec4(0) : it->second;
    }
    void SetVector(const std::string& n, const Vec4& v) {
        vectors[n] = v;
        ++version;
    }
    TexturePtr GetTexture(const std::string& n) const {
        auto it = textures.find(n);
        return it == textures.end() ? nullptr : it->second;
    }
    void SetTexture(const std::string& n, TexturePtr t) {
        textures[n] = std::move(t);
        ++version;
    }

    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Vec4> vectors;
    std::map<std::string, TexturePtr> textures;
    std::uint64_t version = 0; // bumped on every change
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace sawfly
