/*
 * Animates one piece of world text that faces the camera, pops up, rises, fades and then destroys
 * its own object. Play needs the label and the rest scale that Awake collects. The running
 * sequence is kept so that a new Play or destruction can stop it.
 */
#include "player/ArrestFloatingText.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UiTweens.h"

namespace Karvex {

void ArrestFloatingText::Awake() {
    if (!label)
        label = GetComponentInChildren<engine::TextBase>(true);
    // Taken once, so a repeated Play measures from the rest scale and not from a size in
    // mid-animation.
    _initialScale = transform().localScale();
}

void ArrestFloatingText::Play(const std::string& text, float scale, const engine::Color& color) {
    if (!label)
        return;
    engine::Transform& t = transform();
    if (engine::Camera* main = engine::Camera::main()) {
        // Look along the camera's line of sight so the glyphs read from the camera.
        const engine::Vector3 away = t.position() - main->transform().position();
        t.LookAt(t.position() + away);
    }
    _sequence.Kill();
    label->SetText(text);
    label->SetColor({color.r, color.g, color.b, 1.f});
    t.SetLocalScale(_initialScale * 0.75f);
    engine::Ref<engine::GameObject> self = &gameObject();
    _sequence = engine::Tweens::NewSequence();
    // The rise lasts 0.42 s, while the fade runs from 0.1 to 0.4 s, so the text is already
    // invisible when the object is destroyed.
    _sequence.Append(engine::TweenMoveY(t, t.position().y + 0.75f, 0.42f).SetEase(engine::Ease::OutCubic))
        .Join(engine::TweenScale(t, _initialScale * scale, 0.12f).SetEase(engine::Ease::OutBack))
        .Insert(0.1f, engine::TweenFade(*label, 0.f, 0.3f));
    _sequence.SetUpdate(true).OnComplete([self] {
        if (self)
            engine::Destroy(self.Get());
    });
}

void ArrestFloatingText::Play(const std::string& text, float scale) {
    Play(text, scale, engine::Color::White());
}

void ArrestFloatingText::OnDestroy() {
    // The tweens work on this transform and label, so they must not outlive them.
    _sequence.Kill();
}

void ArrestFloatingText::Register(engine::TypeRegistry& r) {
    r.Component<ArrestFloatingText>("ArrestFloatingText").Field("label", &ArrestFloatingText::label);
}

} // namespace Karvex
