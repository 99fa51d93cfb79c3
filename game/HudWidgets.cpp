/*
 * Drives two HUD gauges: a row of steps that light up one by one, and a fill bar. UISteps looks
 * its UIStep children up afresh on each call and keeps only the number lit in _activeSteps, which
 * StepDone, SetStep and IsFull rely on.
 */
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/FeverUI.h"
#include "game/UIStep.h"
#include "game/UISteps.h"

#include <algorithm>

namespace Karvex {

void UIStep::On() {
    if (iStepOn)
        iStepOn->gameObject().SetActive(true);
}

// Only the lit image is toggled; iStepOff is left as it is.
void UIStep::Off() {
    if (iStepOn)
        iStepOn->gameObject().SetActive(false);
}

void UIStep::Register(engine::TypeRegistry& r) {
    r.Component<UIStep>("UIStep").Field("iStepOff", &UIStep::iStepOff).Field("iStepOn", &UIStep::iStepOn);
}

std::vector<UIStep*> UISteps::Steps() const {
    std::vector<UIStep*> steps = gameObject().GetComponentsInChildren<UIStep>(true);
    return steps;
}

// Old steps are destroyed immediately, so the next Steps() call does not count them beside the new
// ones. Without a prefab the row stays empty.
void UISteps::SetNbSteps(int n) {
    _activeSteps = 0;
    for (UIStep* step : Steps())
        engine::DestroyImmediate(&step->gameObject());
    if (!uiStep || !uiStep->root())
        return;
    for (int i = 0; i < n; ++i)
        engine::Instantiate(*uiStep->root(), &transform(), false);
}

void UISteps::EditorGenerate() {
    SetNbSteps(nbSteps);
}

// With one step lit, this lights index 1 and the count becomes 2; a full row ignores the call.
void UISteps::StepDone() {
    std::vector<UIStep*> steps = Steps();
    if (_activeSteps < static_cast<int>(steps.size()))
        steps[static_cast<size_t>(_activeSteps++)]->On();
}

// `s` is the index of the last lit step: 2 lights three steps, and -1 clears the row.
void UISteps::SetStep(int s) {
    std::vector<UIStep*> steps = Steps();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        if (i <= s)
            steps[static_cast<size_t>(i)]->On();
        else
            steps[static_cast<size_t>(i)]->Off();
    _activeSteps = s + 1;
}

bool UISteps::IsFull() const {
    return _activeSteps == static_cast<int>(Steps().size());
}

void UISteps::Show() {
    gameObject().SetActive(true);
}

void UISteps::Hide() {
    gameObject().SetActive(false);
}

void UISteps::Register(engine::TypeRegistry& r) {
    r.Component<UISteps>("UISteps").Field("uiStep", &UISteps::uiStep).Field("nbSteps", &UISteps::nbSteps);
}

void FeverUI::UpdateUI(float current, float max) {
    // A zero maximum shows an empty bar instead of dividing by zero.
    if (iFill)
        iFill->SetFillAmount(max != 0.f ? current / max : 0.f);
}

void FeverUI::Register(engine::TypeRegistry& r) {
    r.Component<FeverUI>("FeverUI").Field("iFill", &FeverUI::iFill);
}

} // namespace Karvex
