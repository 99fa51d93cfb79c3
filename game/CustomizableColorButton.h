#pragma once

#include "engine/math/Color.h"
#include "game/CustomizableButton.h"

#include <memory>

namespace engine {
class Material;
}

namespace Karvex {

// A colour item button: its background shows the colour.
class CustomizableColorButton : public CustomizableButton {
public:
    // The colour and material the button stands for.
    engine::Color Color = engine::Color::White();
    std::shared_ptr<engine::Material> Material;

    // Also finds the background image.
    void Init(const std::string& id) override;
    // Stores the colour and paints the background with it.
    void SetColor(const engine::Color& color);
    // The same, and stores the material.
    void SetColor(const engine::Color& color, std::shared_ptr<engine::Material> material);
    // The background image (found by Init).
    engine::Image* background() const;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::Image> _background;
};

} // namespace Karvex
