#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class PanGesture;
}

namespace Karvex {

class Movable;

// Owns the one screen-wide pan gesture and forwards its phases to the movables under GAME.
//
// Rules:
// - Reset re-collects the active movables and rebuilds the gesture; units spawned after it get
//   no pan input until the next level build.
// - Began: Down(), Down(g). Executing: Distance, Delta, Delta(g), DeltaX, DeltaX(g), DeltaY,
//   DeltaY(g), all in pixels over ScreenScaleH. Ended: Up(), Up(g). Each for every movable in
//   collection order.
// - The gesture lives in the engine's gesture library while registered (engine/input/PanRecognizer.h):
//   removing it from inside its own callback is allowed.
class PanController : public KXBehaviour {
public:
    // Re-collects the movables under GAME and rebuilds the gesture (each level build).
    void Reset();
    // Replaces the registered gesture with a new one of threshold 0.
    void InitPan();
    // The movables collected at the last reset.
    const std::vector<engine::Ref<Movable>>& movables() const { return _movables; }
    // The current gesture (none before the first reset).
    engine::PanGesture* pan() const { return _pan.get(); }

    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void OnPan(engine::PanGesture& gesture);
    void RemovePan();

    std::vector<engine::Ref<Movable>> _movables;
    std::shared_ptr<engine::PanGesture> _pan;
};

} // namespace Karvex
