#include "game/UIRescue.h"

#include "engine/assets/Reflection.h"

#include <utility>

namespace Karvex {

void UIRescue::Display(std::function<void(bool)> callback) {
    AMenu::Display();
    _action = std::move(callback);
}

void UIRescue::Hide(bool done) {
    AMenu::Hide();
    if (auto action = std::exchange(_action, nullptr))
        action(done);
}

void UIRescue::Register(engine::TypeRegistry& r) {
    r.Component<UIRescue>("UIRescue").Base<AMenu>();
}

} // namespace Karvex
