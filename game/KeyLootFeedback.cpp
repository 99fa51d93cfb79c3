/*
 * Turns a key count into a timed slide of one UI strip. Play paints the keys, activates the object
 * and builds a single sequence that moves the rectangle in, waits, moves it out and deactivates
 * the object. The sequence handle is the shared state: Play, Hide, OnDisable and OnDestroy each
 * stop it through StopSequence before going on, so two slides do not pull at the rectangle
 * together.
 */
#include "game/KeyLootFeedback.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

namespace Karvex {

engine::RectTransform* KeyLootFeedback::Rect() {
    if (!_rectTransform)
        _rectTransform = gameObject().GetComponent<engine::RectTransform>();
    return _rectTransform.Get();
}

// Changes x alone; the current y is written back, so the strip keeps its height on screen.
void KeyLootFeedback::PutHidden() {
    if (engine::RectTransform* rect = Rect())
        rect->SetAnchoredPosition({_hiddenX, rect->anchoredPosition().y});
}

void KeyLootFeedback::StopSequence() {
    if (_sequence.IsActive())
        _sequence.Kill();
    _sequence = {};
}

// The count is clamped to the number of pictures before use. With 3 pictures, a count of 2 paints
// 0 and 1 white and 2 grey, and shine 1 is on; a count of 5 acts as 3; a count of 0 leaves every
// shine off. The shine list may be shorter than the picture list.
void KeyLootFeedback::ApplyKeyStates() {
    const int n = static_cast<int>(_keyImages.size());
    const int c = std::clamp(_activeKeyCount, 0, n);
    for (int i = 0; i < n; ++i) {
        if (engine::Image* image = _keyImages[static_cast<size_t>(i)].Get()) {
            image->gameObject().SetActive(true);
            image->SetColor(i < c ? ActiveKeyColor : InactiveKeyColor);
        }
        if (static_cast<size_t>(i) < _keyShiningFeedbacks.size())
            if (engine::GameObject* shine = _keyShiningFeedbacks[static_cast<size_t>(i)].Get())
                shine->SetActive(c > 0 && i == c - 1);
    }
}

// Only the lower bound is applied to the stored value, so activeKeyCount() can exceed the number
// of pictures.
void KeyLootFeedback::SetKeyCount(int count) {
    _activeKeyCount = std::max(count, 0);
    ApplyKeyStates();
}

void KeyLootFeedback::Play(int count) {
    SetKeyCount(count);
    gameObject().SetActive(true);
    StopSequence();
    PutHidden();
    engine::RectTransform* rect = Rect();
    if (!rect)
        return;
    // With the default durations the strip is gone after 1.5 + 3 + 1.5 = 6 seconds. The slides are
    // held to at least 0.01 seconds and the stay to at least 0, whatever the serialised values
    // are.
    _sequence = engine::Tweens::NewSequence();
    _sequence
        .Append(engine::TweenAnchorPosX(*rect, _visibleX, std::max(_enterDuration, 0.01f))
                    .SetEase(engine::Ease::OutCubic))
        .AppendInterval(std::max(_visibleDuration, 0.f))
        .Append(engine::TweenAnchorPosX(*rect, _hiddenX, std::max(_exitDuration, 0.01f))
                    .SetEase(engine::Ease::InCubic))
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([this] {
            // Emptied before the object is deactivated, so that StopSequence, called from
            // OnDisable, does not find the sequence whose callback is still running.
            _sequence = {};
            PutHidden();
            gameObject().SetActive(false);
        });
}

void KeyLootFeedback::Hide() {
    StopSequence();
    PutHidden();
    gameObject().SetActive(false);
}

void KeyLootFeedback::Awake() {
    PutHidden();
}

void KeyLootFeedback::OnDisable() {
    StopSequence();
}

void KeyLootFeedback::OnDestroy() {
    StopSequence();
}

void KeyLootFeedback::Register(engine::TypeRegistry& r) {
    r.Component<KeyLootFeedback>("KeyLootFeedback")
        .Field("_hiddenX", &KeyLootFeedback::_hiddenX)
        .Field("_visibleX", &KeyLootFeedback::_visibleX)
        .Field("_enterDuration", &KeyLootFeedback::_enterDuration)
        .Field("_visibleDuration", &KeyLootFeedback::_visibleDuration)
        .Field("_exitDuration", &KeyLootFeedback::_exitDuration)
        .Field("_keyImages", &KeyLootFeedback::_keyImages)
        .Field("_keyShiningFeedbacks", &KeyLootFeedback::_keyShiningFeedbacks);
}

} // namespace Karvex
