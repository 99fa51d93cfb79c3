/*
 * Flattens the layout inputs of a subtree into a list of 64-bit words and compares two such lists
 * word by word. Take fills the held list and Changed a scratch one, both through Walk, so equal
 * trees give equal lists. The two share a cache of component casts, matched by visiting order.
 */
#include "engine/ui/LayoutFingerprint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool LayoutFingerprint::Changed(RectTransform& root) {
    scratch_.clear();
    // Each walk restarts at the first cached place; otherwise no node would line up with its
    // object.
    next_ = 0;
    Walk(root.transform(), scratch_);
    // The held list stays as it was, so this keeps returning true until Take is called or the old
    // state returns.
    return scratch_ != held_;
}

void LayoutFingerprint::Take(RectTransform& root) {
    held_.clear();
    next_ = 0;
    Walk(root.transform(), held_);
}

LayoutFingerprint::Node& LayoutFingerprint::NodeFor(Transform& t) {
    GameObject& go = t.gameObject();
    if (next_ == nodes_.size())
        nodes_.emplace_back();
    Node& node = nodes_[next_++];
    // Ids are checked along with pointers, because a new component can occupy the address of a
    // destroyed one. An object that appears or vanishes shifts later places, whose parts are then
    // rebuilt.
    bool same = node.objectId == go.GetInstanceID() && node.parts.size() == go.componentCount();
    for (size_t i = 0; same && i < node.parts.size(); ++i)
        same = node.parts[i].component == go.componentAt(i) &&
               node.parts[i].id == go.componentAt(i)->GetInstanceID();
    if (same)
        return node;
    node.objectId = go.GetInstanceID();
    node.parts.clear();
    for (size_t i = 0; i < go.componentCount(); ++i) {
        Component* c = go.componentAt(i);
        node.parts.push_back({.id = c->GetInstanceID(),
                              .component = c,
                              .element = dynamic_cast<ILayoutElement*>(c),
                              .fitter = dynamic_cast<ContentSizeFitter*>(c),
                              .rect = dynamic_cast<RectTransform*>(c)});
    }
    return node;
}

void LayoutFingerprint::Walk(Transform& t, std::vector<uint64_t>& out) {
    GameObject& go = t.gameObject();
    out.push_back(static_cast<uint32_t>(go.GetInstanceID()));
    // An inactive object adds just its id and this flag, so changes below it go unnoticed until it
    // is activated.
    out.push_back(go.activeSelf());
    if (!go.activeSelf())
        return;
    // Use this reference only before the recursion below: NodeFor may grow `nodes_` and move its
    // elements.
    const Node& node = NodeFor(t);
    const RectTransform* rect = nullptr;
    for (const Part& p : node.parts)
        rect = rect ? rect : p.rect;
    out.push_back(rect != nullptr);
    // Layout stops at an object without a RectTransform, and so does what it depends on.
    if (!rect)
        return;
    out.insert(out.end(), {t.version(), LayoutWord(rect->anchorMin().x), LayoutWord(rect->anchorMin().y),
                           LayoutWord(rect->anchorMax().x), LayoutWord(rect->anchorMax().y),
                           LayoutWord(rect->pivot().x), LayoutWord(rect->pivot().y),
                           LayoutWord(rect->sizeDelta().x), LayoutWord(rect->sizeDelta().y)});
    for (const Part& p : node.parts) {
        out.push_back(static_cast<uint32_t>(p.id));
        out.push_back(p.component->isEnabledSelf());
        if (p.element)
            p.element->AppendLayoutState(out);
        if (p.fitter)
            out.insert(out.end(), {static_cast<uint64_t>(p.fitter->horizontalFit),
                                   static_cast<uint64_t>(p.fitter->verticalFit)});
    }
    // The child count marks where this object's words end and its children's begin.
    out.push_back(t.children().size());
    for (Transform* child : t.children())
        Walk(*child, out);
}

} // namespace engine
