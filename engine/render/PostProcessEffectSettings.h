#pragma once

namespace engine {

// Base of a post-processing effect's settings kept in a profile.
class PostProcessEffectSettings {
public:
    virtual ~PostProcessEffectSettings() = default;
    // Whether the effect applies.
    bool enabled = true;

protected:
    PostProcessEffectSettings() = default;
    PostProcessEffectSettings(const PostProcessEffectSettings&) = default;
};

} // namespace engine
