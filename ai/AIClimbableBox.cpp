/*
 * Builds a navigation link on a child object when the box starts and removes it when the box goes.
 * Start needs the BoxCollider for the centre and size, picks a height for the link, then sets its
 * ends and width from the scaled collider. The child is held by reference so that OnDestroy can
 * find it.
 */
#include "ai/AIClimbableBox.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"

namespace Karvex {

using engine::Vector3;

engine::NavMeshLink* AIClimbableBox::link() const {
    return _link.Get();
}

void AIClimbableBox::Start() {
    auto* box = GetComponent<engine::BoxCollider>();
    if (!box) {
        engine::Log::Error(
            "AIClimbableBox on '" + gameObject().name() + "' needs a BoxCollider; no link is made", this);
        return;
    }
    engine::Transform& t = transform();
    engine::GameObject* go = engine::GameObject::Create(gameObject().name() + " NavMeshLink");
    // The child takes the box's frame with no offset or turn of its own, so the link's forward
    // axis follows the box's depth.
    go->transform().SetParent(&t, false);
    go->transform().SetLocalPosition(Vector3::Zero());
    go->transform().SetLocalRotation(engine::Quaternion::Identity());
    auto* link = go->AddComponent<engine::NavMeshLink>();
    link->SetBidirectional(true);
    _linkObject = go;
    _link = link;

    const Vector3 scale = t.localScale();
    const Vector3 centre = t.TransformPoint(box->center());
    if (_isGenerateManual) {
        go->transform().SetPosition(centre + Vector3::Up() * _manualHeight);
    } else {
        // Just under the top of the box, down at most the box's height.
        const auto* renderer = GetComponent<engine::Renderer>();
        // The renderer's bounds are in world units already, while the collider's size still needs
        // the scale.
        const float halfHeight = renderer ? renderer->bounds().extents.y : 0.5f * scale.y * box->size().y;
        // For a box 2 high and centred on its transform, the ray starts 0.98 above the centre and
        // ends 1.02 below it, just past the bottom face.
        const Vector3 origin = t.position() + Vector3::Up() * (halfHeight - 0.02f);
        engine::RaycastHit hit;
        const bool floor = engine::Physics::Raycast(origin, Vector3::Down(), hit, scale.y * box->size().y,
                                                    engine::LayerMask::GetMask({"Ground"}));
        go->transform().SetPosition(floor ? hit.point : centre);
    }

    // Depth scale 2, collider depth 1 and offset 0.5 give 1.5, so the ends lie at 1.5 and -1.5
    // along forward.
    const float d = scale.z * 0.5f * box->size().z + _linkLengthOffset;
    link->SetStartPoint(Vector3::Forward() * d);
    link->SetEndPoint(Vector3::Forward() * -d);
    link->SetWidth(scale.x * box->size().x + _linkSizeOffset);
}

void AIClimbableBox::OnDestroy() {
    // Needed when the component is removed while its object lives on; the child would otherwise
    // keep its link.
    if (engine::GameObject* go = _linkObject.Get())
        engine::Destroy(go);
}

void AIClimbableBox::Register(engine::TypeRegistry& r) {
    r.Component<AIClimbableBox>("AIClimbableBox")
        .Field("_isGenerateManual", &AIClimbableBox::_isGenerateManual,
               {{"header", "NAVMESH LINK GENERATION"}})
        .Field("_manualHeight", &AIClimbableBox::_manualHeight)
        .Field("_linkLengthOffset", &AIClimbableBox::_linkLengthOffset)
        .Field("_linkSizeOffset", &AIClimbableBox::_linkSizeOffset);
}

} // namespace Karvex
