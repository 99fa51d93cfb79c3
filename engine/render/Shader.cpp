/*
 * Answers questions about the known shaders from one fixed table, and turns property names into
 * integer ids by hashing alone. The lookups scan the table in order and compare whole names, case
 * included. An id needs no table entry, so a property that no shader declares still gets one.
 */
#include "engine/render/Shader.h"

#include <cstdint>
#include <utility>

namespace engine {

namespace {

struct ShaderEntry {
    const char* name;
    std::vector<std::string> properties;
};

// Built on the first call and kept until exit, so references into it stay valid.
const std::vector<ShaderEntry>& Table() {
    // The pipeline's lit shader keeps the older "_Color"/"_MainTex" names for old materials.
    static const std::vector<ShaderEntry> table = {
        {"Standard", {"_Color", "_MainTex", "_Glossiness", "_Metallic"}},
        {"Legacy Shaders/Diffuse", {"_Color", "_MainTex"}},
        {"Mobile/Diffuse", {"_MainTex"}},
        {"Unlit/Color", {"_Color"}},
        {"Unlit/Texture", {"_MainTex"}},
        {"Sprites/Default", {"_Color", "_MainTex"}},
        {"Universal Render Pipeline/Lit", {"_BaseColor", "_BaseMap", "_Color", "_MainTex", "_Smoothness"}},
        {"Universal Render Pipeline/Simple Lit", {"_BaseColor", "_BaseMap", "_Color", "_MainTex"}},
        {"Universal Render Pipeline/Unlit", {"_BaseColor", "_BaseMap"}},
        {"Universal Render Pipeline/Particles/Unlit", {"_BaseColor", "_BaseMap", "_Color", "_MainTex"}},
        {"Particles/Standard Unlit", {"_Color", "_MainTex"}},
        {"Reveal", {"_BaseColor", "_BaseMap", "_RevealTexture"}},
    };
    return table;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    // FNV-1a: stable, and distinct for every property name the content uses.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops bytes above 127 from sign-extending where char is signed, which would
        // change the id.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // Clearing the top bit keeps ids non-negative: "a" hashes to 0xE40C292C and becomes
    // 0x640C292C.
    return static_cast<int>(h & 0x7fffffffu);
}

bool Shader::IsKnown(std::string_view shaderName) {
    for (const auto& e : Table())
        if (shaderName == e.name)
            return true;
    return false;
}

const std::vector<std::string>& Shader::PropertiesOf(std::string_view shaderName) {
    for (const auto& e : Table())
        if (shaderName == e.name)
            return e.properties;
    // The fallback is whichever row comes first, so "Standard" must stay at the top.
    return Table().front().properties;
}

std::vector<std::string> Shader::KnownShaders() {
    std::vector<std::string> out;
    for (const auto& e : Table())
        out.emplace_back(e.name);
    return out;
}

} // namespace engine
