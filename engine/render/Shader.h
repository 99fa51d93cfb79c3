#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the renderer knows of a shader: its name and the properties it declares. Property ids are
// a stable hash of the name, so they need no shared table and match across runs.
class Shader {
public:
    // The id of property `name` ("_BaseColor").
    static int PropertyToID(std::string_view name);
    // True when `shaderName` is one the renderer draws.
    static bool IsKnown(std::string_view shaderName);
    // Properties the shader declares; unknown shaders get the standard set.
    static const std::vector<std::string>& PropertiesOf(std::string_view shaderName);
    // Names of the shaders the renderer draws.
    static std::vector<std::string> KnownShaders();
    // The shader every material falls back to.
    static constexpr const char* kDefault = "Standard";
};

} // namespace engine
