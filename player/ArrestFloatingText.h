#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

#include <string>

namespace engine {
class TextBase;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The arrest's floating text: faces the main camera, rises, pops and fades on real time, then
// destroys its object.
class ArrestFloatingText : public engine::Behaviour {
public:
    // The text drawn; the first one among the children when unset.
    engine::Ref<engine::TextBase> label;

    // Plays the text at `scale` times the template's scale in `color`.
    void Play(const std::string& text, float scale, const engine::Color& color);
    // Same in white.
    void Play(const std::string& text, float scale);

    void Awake() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Sequence _sequence;
    engine::Vector3 _initialScale{1, 1, 1};
};

} // namespace Karvex
