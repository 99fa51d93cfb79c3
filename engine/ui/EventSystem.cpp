/*
 * Finds the graphics under a pointer and turns pointer samples into handler calls. Process feeds
 * polled samples to HandleSample, which updates the state kept per pointer id, raycasts, and
 * chooses Press, Move or Release by comparing the sample's pressed flag with the stored one. Press
 * fixes the press and drag targets, and Move and Release then work on those, so a gesture stays
 * with the objects it began on.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Guarded.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {

// State of one canvas traversal, passed by reference so that depth keeps counting across the whole
// tree. The aggregate initialisation in RaycastAll depends on the field order.
struct Walk {
    Vector2 point;
    const UiCamera* camera;
    int sortingOrder;
    int depth = 0;
    std::vector<RaycastResult>* hits;
};

// Both mask kinds are tested by their rectangle alone; a mask on an object without a RectTransform
// clips nothing.
bool ClipsOut(const GameObject& go, const Walk& w) {
    for (RectMask2D* m : go.GetComponents<RectMask2D>())
        if (m->enabled())
            if (auto* rt = go.GetComponent<RectTransform>())
                if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, w.point, w.camera))
                    return true;
    for (Mask* m : go.GetComponents<Mask>())
        if (m->enabled())
            if (auto* rt = go.GetComponent<RectTransform>())
                if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, w.point, w.camera))
                    return true;
    return false;
}

// Depth-first in sibling order: what comes later is drawn later, so it is on top.
void Visit(Transform& t, Walk& w, bool raycastsAllowed) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf())
        return;
    // A group that blocks nothing hides its subtree; one that ignores its parents starts afresh.
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled())
            continue;
        raycastsAllowed = (g->ignoreParentGroups ? true : raycastsAllowed) && g->blocksRaycasts;
    }
    // A mask clips its own graphic and everything below it.
    if (ClipsOut(go, w))
        return;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        // Numbers are taken before the filters, so depth follows drawing order whether or not a
        // graphic can be hit.
        const int depth = w.depth++;
        if (!raycastsAllowed || !g->enabled() || !g->raycastTarget)
            continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, w.point, w.camera))
            continue;
        if (!g->Raycast(w.point, w.camera))
            continue;
        RaycastResult hit;
        hit.gameObject = &go;
        hit.graphic = g;
        hit.sortingOrder = w.sortingOrder;
        hit.depth = depth;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, w.point, w.camera, hit.worldPosition);
        // Walk holds the camera as const, while the result stores a mutable pointer.
        hit.camera = const_cast<UiCamera*>(w.camera);
        w.hits->push_back(std::move(hit));
    }
    // The flag is passed by value, so a group affects its own subtree but not its siblings. The
    // walk descends even when it is false, because a deeper group that ignores its parents can
    // allow raycasts again.
    for (Transform* child : t.children())
        Visit(*child, w, raycastsAllowed);
}

bool HasEnabled(const Component& c) {
    // Components that are not Behaviours have no enabled flag and count as enabled.
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->enabled();
}

// The nearest object from `go` upwards with an enabled I handler.
template <class I> GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        // An inactive object is passed over, but the climb continues with its parent.
        if (!o.activeInHierarchy())
            continue;
        for (size_t i = 0; i < o.componentCount(); ++i)
            if (dynamic_cast<I*>(o.componentAt(i)) && HasEnabled(*o.componentAt(i)))
                return &o;
    }
    return nullptr;
}

// Sends an event to every enabled I handler on `go`; a handler that throws is logged.
template <class I, class F> bool Execute(GameObject* go, const char* what, F&& call) {
    if (!go)
        return false;
    bool handled = false;
    // Targets are collected before any call, because a handler may add or destroy components while
    // the event is being sent. A reference that no longer resolves is skipped below.
    std::vector<Ref<Component>> targets;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (dynamic_cast<I*>(go->componentAt(i)) && HasEnabled(*go->componentAt(i)))
            targets.emplace_back(go->componentAt(i));
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c)
            continue;
        handled = true;
        RunGuarded(what, c, [&] { call(*dynamic_cast<I*>(c)); });
    }
    return handled;
}

} // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Canvas*> roots;
    if (UiSystem* ui = UiSystem::Current())
        for (Canvas* c : ui->canvases())
            if (c->isRootCanvas())
                roots.push_back(c);
    // Overlays draw over camera and world canvases; higher sorting orders draw on top.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        // Having no event camera is what counts as overlay here, so an overlay with order 0 still
        // comes before a camera canvas with order 5. Ties keep the order of canvases().
        const bool ao = a->eventCamera() == nullptr, bo = b->eventCamera() == nullptr;
        if (ao != bo)
            return ao;
        return a->sortingOrder > b->sortingOrder;
    });
    std::vector<RaycastResult> all;
    for (Canvas* c : roots) {
        std::vector<RaycastResult> hits;
        Walk w{screenPoint, c->eventCamera(), c->sortingOrder, 0, &hits};
        Visit(c->transform(), w, true);
        // Sorted per canvas because depth restarts at 0 in each one; depths from different
        // canvases are not comparable.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
        all.insert(all.end(), hits.begin(), hits.end());
    }
    return all;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // An unknown id gives false; a known one is raycast afresh at its last position.
    auto it = pointers_.find(id);
    return it != pointers_.end() && !RaycastAll(it->second.data.position).empty();
}

void EventSystem::Process() {
    if (!source_)
        return;
    for (const PointerSample& s : source_->Poll())
        HandleSample(s);
}

void EventSystem::HandleSample(const PointerSample& sample) {
    auto [it, fresh] = pointers_.try_emplace(sample.id);
    PointerState& state = it->second;
    PointerEventData& d = state.data;
    d.pointerId = sample.id;
    // A pointer seen for the first time has no earlier position to measure from.
    d.delta = fresh ? Vector2::Zero() : sample.position - d.position;
    d.position = sample.position;
    const std::vector<RaycastResult> hits = RaycastAll(sample.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Only the change from up to down starts a press. A sample that is up both before and now just
    // refreshes the position and raycast.
    if (sample.pressed && !state.pressed) {
        state.pressed = true;
        d.delta = Vector2::Zero();
        Press(state);
    } else if (sample.pressed) {
        Move(state);
    } else if (state.pressed) {
        // Movement that arrives together with the release is handled first, so it can still start
        // or continue a drag.
        Move(state);
        state.pressed = false;
        Release(state);
    }
}

void EventSystem::Press(PointerState& state) {
    PointerEventData& d = state.data;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.dragging = false;
    d.eligibleForClick = true;
    GameObject* hit = d.pointerCurrentRaycast.gameObject.Get();
    // The nearest down handler takes the press; only if there is none does the nearest click
    // handler, so an object that handles clicks alone can still be clicked.
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else
        press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    // Searched separately from the press target, so a button and the panel that scrolls it can
    // each get their part of one gesture.
    GameObject* drag = FindHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& state) {
    PointerEventData& d = state.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag)
        return;
    if (!d.dragging) {
        // Compares squares to avoid a root: at the default threshold of 10, a move of (6, 8) gives
        // 100 and starts the drag, while (6, 7) gives 85 and does not.
        if ((d.position - d.pressPosition).SqrMagnitude() < pixelDragThreshold * pixelDragThreshold)
            return;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // Dragging something else than what was pressed cancels the press.
        if (d.pointerPress.Get() != drag) {
            Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
        }
    }
    // Read again because OnBeginDrag may have destroyed or cleared the target. A sample without
    // movement sends no OnDrag.
    if (GameObject* still = d.pointerDrag.Get(); still && d.delta.SqrMagnitude() > 0.f)
        Execute<IDragHandler>(still, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& state) {
    PointerEventData& d = state.data;
    GameObject* press = d.pointerPress.Get();
    if (press)
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // A click requires the nearest click handler now under the pointer to be the pressed object,
    // so sliding off before letting go cancels it. The order is up, click, end-drag.
    GameObject* under = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.Get());
    if (press && d.eligibleForClick && under == press)
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.Get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared last, since the handlers above read these fields.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

} // namespace engine
