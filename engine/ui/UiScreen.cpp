/*
 * Forwards screen size reads and writes to the current UiSystem; without an engine, reads return a
 * fixed size and SetSize does nothing.
 */
#include "engine/ui/UiScreen.h"

#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr Vector2 kHeadlessSize{1248.f, 2688.f};
}

Vector2 UiScreen::size() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->screenSize() : kHeadlessSize;
}

float UiScreen::width() {
    return size().x;
}

float UiScreen::height() {
    return size().y;
}

void UiScreen::SetSize(float width, float height) {
    if (UiSystem* ui = UiSystem::Current())
        ui->SetScreenSize({width, height});
}

} // namespace engine
