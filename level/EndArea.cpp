/*
 * Gives an end tile its label and colour in a single Init call, where a missing text or renderer
 * skips just its own half and the other is still applied.
 */
#include "level/EndArea.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"

namespace Karvex {

void EndArea::Init(const std::string& label, const engine::Color& color) {
    if (text)
        text->SetText(label);
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        if (auto material = renderer->material())
            material->SetColor(color);
}

void EndArea::Register(engine::TypeRegistry& r) {
    r.Component<EndArea>("EndArea").Field("text", &EndArea::text);
}

} // namespace Karvex
