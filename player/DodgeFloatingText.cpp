/*
 * Animates one short floating text that pops, rises, fades and then destroys its own object. Play
 * sets the starting state and builds the tween sequence; with a target, the tween moves only an
 * offset, which LateUpdate adds to the target's current position. Awake must have run before Play,
 * as it finds the label and stores the scale that the animation is relative to.
 */
#include "player/DodgeFloatingText.h"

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

void DodgeFloatingText::Awake() {
    if (!_label)
        _label = GetComponentInChildren<engine::TextBase>(true);
    _initialScale = transform().localScale();
}

void DodgeFloatingText::Play(const std::string& text, float scale, const engine::Color& color,
                             engine::Transform* target) {
    if (!_label)
        return;
    engine::Transform& t = transform();
    _followTarget = target;
    // Fixed once per Play: a text at (3, 1, 5) beside a player at (2, 0, 5) keeps (1, 1, 0)
    // however far the player runs.
    if (target != nullptr)
        _followOffset = t.position() - target->position();
    if (engine::Camera* main = engine::Camera::main()) {
        // The look-at point lies on the far side of the text, so its forward axis points away from
        // the camera. It is turned once and not again during the rise.
        const engine::Vector3 away = t.position() - main->transform().position();
        t.LookAt(t.position() + away);
    }
    // A repeated Play must not leave two sequences driving the same text.
    _sequence.Kill();
    _label->SetText(text);
    _label->SetColor({color.r, color.g, color.b, 1.f});
    // Scaling goes from 0.75 of the stored size to `scale` times it, so a scale of 0.4 shrinks the
    // text rather than growing it.
    t.SetLocalScale(_initialScale * 0.75f);
    _riseOffset = {};
    engine::Tween rise;
    if (target != nullptr) {
        // The offset is tweened and applied after the updates, so the text keeps its place
        // relative to the running player while it rises.
        engine::Ref<DodgeFloatingText> self = this;
        rise = engine::Tweens::To([self] { return self ? self->_riseOffset : engine::Vector3{}; },
                                  [self](engine::Vector3 v) {
                                      if (self)
                                          self->_riseOffset = v;
                                  },
                                  engine::Vector3{0, 0.75f, 0}, 0.42f)
                   .SetTarget(this);
    } else {
        rise = engine::TweenMoveY(t, t.position().y + 0.75f, 0.42f);
    }
    engine::Ref<engine::GameObject> go = &gameObject();
    _sequence = engine::Tweens::NewSequence();
    // The scaling runs from 0 to 0.12 s, the fade from 0.1 to 0.4 s and the rise until 0.42 s, so
    // the text is already invisible when the object is destroyed.
    _sequence.Append(rise.SetEase(engine::Ease::OutCubic))
        .Join(engine::TweenScale(t, _initialScale * scale, 0.12f).SetEase(engine::Ease::OutBack))
        .Insert(0.1f, engine::TweenFade(*_label, 0.f, 0.3f));
    _sequence.SetUpdate(true).OnComplete([go] {
        if (go)
            engine::Destroy(go.Get());
    });
}

void DodgeFloatingText::LateUpdate() {
    // If the target disappears, the text stays at its last place while the rest of the sequence
    // plays out.
    if (_followTarget)
        transform().SetPosition(_followTarget->position() + _followOffset + _riseOffset);
}

void DodgeFloatingText::OnDestroy() {
    // The tweens work on this object's transform and label, so they must not outlive it.
    _sequence.Kill();
}

void DodgeFloatingText::Register(engine::TypeRegistry& r) {
    r.Component<DodgeFloatingText>("DodgeFloatingText").Field("_label", &DodgeFloatingText::_label);
}

} // namespace Karvex
