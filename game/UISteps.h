#pragma once

#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Prefab;
}

namespace Karvex {

class UIStep;

// A row of step dots filled one by one (an in-game widget without a caller in the flow).
class UISteps : public KXBehaviour {
public:
    // One UIStep, instanced per step.
    std::shared_ptr<engine::Prefab> uiStep;
    // Steps EditorGenerate makes.
    int nbSteps = 3;

    // Steps turned on so far.
    int activeSteps() const { return _activeSteps; }
    // Rebuilds the row with `n` steps, all off.
    void SetNbSteps(int n);
    // SetNbSteps(nbSteps).
    void EditorGenerate();
    // Turns the next step on, while any is left.
    void StepDone();
    // Steps 0..s on, the others off.
    void SetStep(int s);
    // Every step is on.
    bool IsFull() const;
    // Shows and hides the row.
    void Show();
    void Hide();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::vector<UIStep*> Steps() const;
    int _activeSteps = 0;
};

} // namespace Karvex
