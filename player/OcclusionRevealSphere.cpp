/*
 * Shows the player through obstacles by rendering the scene a second time without them and giving
 * that image to a sphere's renderer. LateUpdate casts rays from the source camera to the player at
 * intervals, and IsPlayerOccluded keeps the objects in the way in _frontOccluders. The reveal
 * camera copies the source camera, and the begin and end handlers hide those objects for its pass
 * alone. Texture and camera are set up by TryInitialize when a reveal is first wanted and given up
 * in OnDisable. Death, the end of the level and the map's own setting each keep the reveal off.
 */
#include "player/OcclusionRevealSphere.h"

#include "ai/AIController.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/Map.h"
#include "player/Character.h"

#include <algorithm>
#include <limits>

namespace Karvex {

namespace {
// Floor for occlusionCheckInterval: a setting of 0 becomes 0.02, so there are at most 50 checks a
// second.
constexpr float kMinimumCheckInterval = 0.02f;

// An enabled renderer under an inactive parent draws nothing, so both conditions are needed to
// call it visible.
bool ActiveEnabled(const engine::Renderer* r) {
    return r != nullptr && r->enabled() && r->gameObject().activeInHierarchy();
}
} // namespace

int OcclusionRevealSphere::RevealTextureProperty() {
    // The static local looks the id up once, on first use.
    static const int id = engine::Shader::PropertyToID("_RevealTexture");
    return id;
}

void OcclusionRevealSphere::Awake() {
    KXBehaviour::Awake();
    _sphereRenderer = GetComponent<engine::Renderer>();
    _character = GetComponentInParent<Character>(true);
    _playerCollider = _character ? _character->GetComponent<engine::Collider>() : nullptr;
    _propertyBlock = engine::MaterialPropertyBlock{};
    // Remembers how the sphere was set up, so SetRevealRenderingEnabled never shows one that was
    // disabled from the start.
    _initialSphereRendererEnabled = _sphereRenderer && _sphereRenderer->enabled();
    // An assigned camera wins over one found among the children. With neither, TryInitialize
    // creates one.
    _revealCamera = revealCamera ? revealCamera.Get() : GetComponentInChildren<engine::Camera>(true);
}

void OcclusionRevealSphere::Start() {
    // Zero lets the first LateUpdate check at once; until then the reveal stays hidden.
    _nextOcclusionCheckTime = 0.f;
    SetRevealRenderingEnabled(false);
}

void OcclusionRevealSphere::OnEnable() {
    // Each subscription is made only if its source exists, and the source is remembered, because
    // OnDisable has to detach from that same object even if GAME or _character has changed.
    if (engine::Engine* e = engine::Engine::Current()) {
        _renderSystem = &engine::RenderSystem::Of(*e);
        _beginHandler =
            _renderSystem->beginCameraRendering.Add(this, &OcclusionRevealSphere::HandleBeginCamera);
        _endHandler = _renderSystem->endCameraRendering.Add(this, &OcclusionRevealSphere::HandleEndCamera);
    }
    if (GAME) {
        _subscribedGame = GAME;
        _stateHandler = GAME->onStateChanged.Add(this, &OcclusionRevealSphere::HandleStateChanged);
    }
    if (_character) {
        _subscribedCharacter = _character;
        _deathHandler = _character->OnDeath.Add([this] { DisableForDeath(); });
    }
}

void OcclusionRevealSphere::OnDisable() {
    // Without a current engine the stored render system may already be gone, so it is not touched
    // then.
    if (_renderSystem != nullptr && engine::Engine::Current() != nullptr) {
        _renderSystem->beginCameraRendering.Remove(_beginHandler);
        _renderSystem->endCameraRendering.Remove(_endHandler);
    }
    _renderSystem = nullptr;
    if (_subscribedGame)
        _subscribedGame->onStateChanged.Remove(_stateHandler);
    if (_subscribedCharacter)
        _subscribedCharacter->OnDeath.Remove(_deathHandler);
    _subscribedGame = nullptr;
    _subscribedCharacter = nullptr;
    // Needed when the component is disabled in the middle of the reveal pass: the end handler is
    // already unsubscribed and could no longer bring the renderers back.
    RestoreObstacleRenderers();
    ReleaseResources();
}

void OcclusionRevealSphere::HandleStateChanged(Game::States state) {
    // Other states change nothing here. A death arrives through OnDeath or through the isAlive
    // test in LateUpdate.
    if (state == Game::States::Playing) {
        ResetForRun();
    } else if (state == Game::States::Win) {
        _disabledForLevelEnd = true;
        SetRevealRenderingEnabled(false);
        RestoreObstacleRenderers();
    }
}

void OcclusionRevealSphere::ResetForRun() {
    // These flags are latches, and this is where they are cleared; until then neither a death nor
    // a level end wears off.
    _disabledForDeath = _disabledForLevelEnd = false;
    _nextOcclusionCheckTime = 0.f;
    SetRevealRenderingEnabled(false);
}

void OcclusionRevealSphere::DisableForLevelEnd() {
    _disabledForLevelEnd = true;
    SetRevealRenderingEnabled(false);
    // Takes effect at once even if the call falls inside the reveal pass, instead of waiting for
    // its end.
    RestoreObstacleRenderers();
}

void OcclusionRevealSphere::DisableForDeath() {
    _disabledForDeath = true;
    SetRevealRenderingEnabled(false);
    RestoreObstacleRenderers();
}

bool OcclusionRevealSphere::IsRevealDisabledForCurrentMap() const {
    Map* map = GAME ? GAME->map() : nullptr;
    // With no game or no map the reveal is allowed.
    return map != nullptr && !map->occlusionRevealEnabled;
}

void OcclusionRevealSphere::SetRevealRenderingEnabled(bool on) {
    // When the reveal depends on occlusion, nothing is shown before TryInitialize has succeeded.
    // Camera and sphere are switched together, so the sphere is not drawn without the pass that
    // fills its texture.
    const bool f = on && (!revealOnlyWhenOccluded || _initialized);
    if (_revealCamera)
        _revealCamera->SetEnabled(f);
    if (_sphereRenderer)
        _sphereRenderer->SetEnabled(f && _initialSphereRendererEnabled);
}

void OcclusionRevealSphere::LateUpdate() {
    if (_disabledForLevelEnd) {
        SetRevealRenderingEnabled(false);
        return;
    }
    // Also catches a death that OnDeath did not report to this component. Setting the flag keeps
    // the reveal off until ResetForRun, even if the character is alive again before that.
    if (_disabledForDeath || (_character && !_character->isAlive())) {
        _disabledForDeath = true;
        SetRevealRenderingEnabled(false);
        RestoreObstacleRenderers();
        return;
    }
    if (IsRevealDisabledForCurrentMap()) {
        SetRevealRenderingEnabled(false);
        return;
    }
    // Unscaled time keeps the checks running in slow motion and while the time scale is 0.
    const float now = engine::Time::UnscaledTime();
    // Between checks the last decision stands; HandleBeginCamera still keeps the reveal camera in
    // step with the view.
    if (now < _nextOcclusionCheckTime)
        return;
    _nextOcclusionCheckTime = now + std::max(occlusionCheckInterval, kMinimumCheckInterval);
    const bool occluded = IsPlayerOccluded();
    // TryInitialize comes last in the condition, so with revealOnlyWhenOccluded set a run in which
    // nothing hides the player creates no texture or camera.
    if ((occluded || !revealOnlyWhenOccluded) && (_initialized || TryInitialize())) {
        // The texture goes first: a changed size replaces it, and the two calls after it hand the
        // current one to the camera and the sphere.
        EnsureRenderTexture();
        SyncRevealCamera();
        ApplyRevealTexture();
        SetRevealRenderingEnabled(true);
    } else {
        SetRevealRenderingEnabled(false);
    }
}

engine::Camera* OcclusionRevealSphere::SourceCamera() {
    // Looks for the main camera only while none is known, and tries again on the next call if
    // there is none yet.
    if (!sourceCamera)
        sourceCamera = engine::Camera::main();
    return sourceCamera.Get();
}

engine::Bounds OcclusionRevealSphere::GetPlayerOcclusionBounds() const {
    if (_playerCollider && _playerCollider->enabled())
        return _playerCollider->bounds();
    const float height = 2.f * std::max(0.5f, 0.25f * transform().lossyScale().y);
    return engine::Bounds(transform().position(), {0.5f, height, 0.5f});
}

bool OcclusionRevealSphere::IsPlayerOccluded() {
    engine::Camera* camera = SourceCamera();
    if (camera == nullptr)
        return false;
    const engine::Bounds bounds = GetPlayerOcclusionBounds();
    _frontOccluders.clear();
    _frontOccluder = nullptr;
    // Shared by the three rays, so _frontOccluder ends up as the closest object over all of them.
    float nearest = std::numeric_limits<float>::max();
    const engine::Vector3 origin = camera->transform().position();
    int blocked = 0;
    // Samples at a fifth, half and four fifths of the height, so something covering only the feet
    // does not block every ray. For bounds from y 0 to 2 the targets lie at 0.4, 1.0 and 1.6.
    for (float fraction : {0.2f, 0.5f, 0.8f}) {
        const engine::Vector3 target{bounds.center.x, bounds.min().y + bounds.size().y * fraction,
                                     bounds.center.z};
        if (CollectOccludersForRay(origin, target, nearest))
            ++blocked;
    }
    // The clamp keeps the setting reachable: 0 still asks for one blocked ray, and 5 asks for
    // three.
    if (blocked >= std::clamp(minimumOccludedSampleCount, 1, 3) && _frontOccluder)
        return true;
    // Too few rays were blocked, so the objects collected on the way are dropped and no pass will
    // hide them.
    _frontOccluders.clear();
    _frontOccluder = nullptr;
    return false;
}

bool OcclusionRevealSphere::CollectOccludersForRay(const engine::Vector3& origin,
                                                   const engine::Vector3& target, float& nearest) {
    const engine::Vector3 delta = target - origin;
    const float d = delta.Magnitude();
    // Camera and target coincide, so there is no direction and the division by d below has to be
    // avoided.
    if (d <= std::numeric_limits<float>::epsilon())
        return false;
    // The length d ends the ray at the target, so objects behind the player are not hit. The mask
    // -1 has every layer bit set; the layer tests follow below.
    const int count = engine::Physics::RaycastNonAlloc(origin, delta / d, _occlusionHits, d, -1,
                                                       engine::QueryTriggerInteraction::Ignore);
    float best = std::numeric_limits<float>::max();
    engine::Transform* bestRoot = nullptr;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = _occlusionHits[static_cast<size_t>(i)];
        const engine::Collider* collider = hit.collider.Get();
        if (collider == nullptr || IsPlayerCollider(*collider) || IsDynamicActorCollider(*collider) ||
            collider->gameObject().CompareTag("Ground"))
            continue;
        const engine::Transform* ct = &collider->transform();
        // The tags are searched up the parents, so a collider on a child part is passed over
        // together with its tagged parent.
        if (HasTagInHierarchy(ct, "FinishLine") || HasTagInHierarchy(ct, "ComboCollider") ||
            HasTagInHierarchy(ct, "Boost"))
            continue;
        const bool tagged = hideTaggedObstacles && HasTagInHierarchy(ct, "Obstacle");
        // The & 31 keeps the shift within 32 bits. Layer 8 gives 1 << 8 = 256, which is then
        // looked for in the mask.
        const bool excluded = (excludedOccluderLayers & (1 << (collider->gameObject().layer() & 31))) != 0;
        // Two things are required: a reason to consider the collider, and something to hide. With
        // detectAnyOccluder alone, a collider with no renderer in its hierarchy is skipped,
        // because an invisible wall does not cover the player. The Obstacle tag or an excluded
        // layer is enough for both.
        if (!((detectAnyOccluder || tagged || excluded) &&
              (excluded || tagged || HasRendererInHierarchy(ct))))
            continue;
        engine::Transform* root = FindOccluderRoot(&collider->transform(), hit.point);
        if (root == nullptr)
            continue;
        // Several colliders, or several of the three rays, can lead to the same root, which is
        // listed once.
        if (std::find(_frontOccluders.begin(), _frontOccluders.end(), engine::Ref<engine::Transform>(root)) ==
            _frontOccluders.end())
            _frontOccluders.emplace_back(root);
        // Hits come nearest first (Physics::RaycastNonAlloc), but the minimum is kept explicitly.
        if (hit.distance < best) {
            best = hit.distance;
            bestRoot = root;
        }
    }
    if (bestRoot == nullptr)
        return false;
    if (best < nearest) {
        nearest = best;
        _frontOccluder = bestRoot;
    }
    return true;
}

bool OcclusionRevealSphere::IsPlayerCollider(const engine::Collider& collider) const {
    const engine::Transform& self = transform();
    const engine::Transform& t = collider.transform();
    // Counts relatives in both directions: parts below the sphere, and objects above it such as
    // the character that carries it. Siblings are left to the tag search below.
    if (&t == &self || t.IsChildOf(self) || self.IsChildOf(t))
        return true;
    return HasTagInHierarchy(&t, "Player");
}

bool OcclusionRevealSphere::IsDynamicActorCollider(const engine::Collider& collider) {
    const engine::Transform* t = &collider.transform();
    if (HasTagInHierarchy(t, "AI") || HasTagInHierarchy(t, "Cop"))
        return true;
    // Catches actors whose objects carry neither tag.
    return collider.gameObject().GetComponentInParent<AIController>(true) != nullptr;
}

bool OcclusionRevealSphere::HasTagInHierarchy(const engine::Transform* t, const char* tag) {
    // Starts with t itself; a null t gives false.
    for (; t != nullptr; t = t->parent())
        if (t->gameObject().CompareTag(tag))
            return true;
    return false;
}

bool OcclusionRevealSphere::HasRendererInHierarchy(const engine::Transform* t) {
    // Each level looks through all its descendants and the climb goes on to the top, so one
    // renderer anywhere under the topmost parent is enough, visible or not.
    for (; t != nullptr; t = t->parent())
        if (t->gameObject().GetComponentInChildren<engine::Renderer>(true) != nullptr)
            return true;
    return false;
}

bool OcclusionRevealSphere::HasEnabledRenderer(const engine::Transform* t) {
    if (t == nullptr)
        return false;
    // Looks at this one object; HasEnabledRendererInChildren covers the descendants too.
    for (engine::Renderer* r : t->gameObject().GetComponents<engine::Renderer>())
        if (ActiveEnabled(r))
            return true;
    return false;
}

bool OcclusionRevealSphere::HasEnabledRendererInChildren(const engine::Transform* t) {
    for (engine::Renderer* r : t->gameObject().GetComponentsInChildren<engine::Renderer>(true))
        if (ActiveEnabled(r))
            return true;
    return false;
}

engine::Transform* OcclusionRevealSphere::FindOccluderRoot(engine::Transform* t,
                                                           const engine::Vector3& hitPoint) const {
    // Picks the object to hide as a whole. On the way up, the nearest one tagged Obstacle is
    // returned at once; failing that, the highest one with a visible renderer of its own is kept.
    // If a house and its door both have renderers, a hit on the door returns the house.
    engine::Transform* remembered = t;
    for (engine::Transform* node = t; node != nullptr; node = node->parent()) {
        if (hideTaggedObstacles && node->gameObject().CompareTag("Obstacle"))
            return node;
        if (HasEnabledRenderer(node))
            remembered = node;
    }
    // Fails only when nothing on the way up had a visible renderer, in which case remembered is
    // still the starting transform.
    if (HasEnabledRenderer(remembered))
        return remembered;
    engine::Transform* node = remembered;
    // Climbs until a branch contains something visible, then takes the single renderer closest to
    // the hit. Hiding the entire branch could remove objects that do not cover the player.
    while (node->parent() != nullptr && !HasEnabledRendererInChildren(node))
        node = node->parent();
    engine::Renderer* closest = FindClosestVisibleRenderer(node, hitPoint);
    return closest != nullptr ? &closest->transform() : remembered;
}

engine::Renderer* OcclusionRevealSphere::FindClosestVisibleRenderer(engine::Transform* root,
                                                                    const engine::Vector3& point) const {
    engine::Renderer* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Renderer* r : root->gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        if (!ActiveEnabled(r) || r == _sphereRenderer.Get())
            continue;
        // The volume is weighted by a millionth, so distance normally decides. For a point inside
        // two boxes the distance is 0, and volumes of 8 and 1000 score 0.000008 and 0.001, so the
        // smaller box is chosen. Volumes under 0.0001 count as 0.0001.
        const engine::Bounds b = r->bounds();
        const engine::Vector3 size = b.size();
        // Of several renderers containing the point, the smallest wins.
        const float score = b.SqrDistance(point) + std::max(1e-4f, size.x * size.y * size.z) * 1e-6f;
        if (score < bestScore) {
            bestScore = score;
            best = r;
        }
    }
    return best;
}

// Prepares the camera and texture for the first reveal. A false result leaves _initialized unset,
// so a later check tries again once a camera or material is there; the two logged flags keep the
// repeated attempts from filling the log.
bool OcclusionRevealSphere::TryInitialize() {
    if (IsRevealDisabledForCurrentMap())
        return false;
    engine::Camera* source = SourceCamera();
    if (source == nullptr) {
        if (!_sourceCameraWarningLogged)
            engine::Log::Warning("OcclusionRevealSphere is waiting for the MainCamera.", this);
        _sourceCameraWarningLogged = true;
        return false;
    }
    if (!revealMaterial) {
        if (!_configurationErrorLogged)
            engine::Log::Error("OcclusionRevealSphere requires a reveal material.", this);
        _configurationErrorLogged = true;
        return false;
    }
    if (!_revealCamera) {
        engine::GameObject* go =
            engine::GameObject::CreateIn(*gameObject().scene(), gameObject().name() + "_RevealCamera");
        _revealCamera = go->AddComponent<engine::Camera>();
        // Tells ReleaseResources to destroy this camera rather than hand it back.
        _runtimeCreatedRevealCamera = true;
    }
    _revealCamera->transform().SetParent(&source->transform(), false);
    // Kept off here, as a camera without a target texture draws to the screen; LateUpdate enables
    // it once SyncRevealCamera has assigned one.
    _revealCamera->SetEnabled(false);
    _revealCamera->useOcclusionCulling = false;
    _initialized = true;
    EnsureRenderTexture();
    SyncRevealCamera();
    ApplyRevealTexture();
    return true;
}

void OcclusionRevealSphere::EnsureRenderTexture() {
    engine::Camera* source = SourceCamera();
    // A setting of 0 or less follows the source camera: textureWidth 0 with a 1920-pixel view
    // gives 1920. The minimum of 1 avoids an empty texture.
    const int w = textureWidth > 0 ? textureWidth : std::max(1, source ? source->pixelWidth() : 1);
    const int h = textureHeight > 0 ? textureHeight : std::max(1, source ? source->pixelHeight() : 1);
    // This runs at every check that shows the reveal, so an unchanged size has to keep the
    // existing texture.
    if (_revealTexture && _revealTexture->width() == w && _revealTexture->height() == h)
        return;
    if (_revealTexture)
        _revealTexture->Release();
    _revealTexture = std::make_shared<engine::RenderTexture>(w, h, depthBufferBits,
                                                             gameObject().name() + "_RevealTexture");
    _revealTexture->filterMode = engine::RenderTexture::Filter::Bilinear;
    _revealTexture->Create();
}

void OcclusionRevealSphere::SyncRevealCamera() {
    engine::Camera* source = SourceCamera();
    if (!_revealCamera || source == nullptr)
        return;
    // Saved because CopyFrom would bring the source's enabled state along and undo what
    // SetRevealRenderingEnabled decided.
    const bool wasEnabled = _revealCamera->enabled();
    // CopyFrom takes every setting, the pose and the layer; the reveal's own settings follow.
    _revealCamera->CopyFrom(*source);
    _revealCamera->SetEnabled(wasEnabled);
    _revealCamera->targetTexture = _revealTexture;
    // Cameras with a lower depth render first, so the texture is filled before the source camera
    // draws the sphere: a source depth of 0 gives -1.
    _revealCamera->depth = source->depth - 1.f;
    _revealCamera->useOcclusionCulling = false;
    // Removes the excluded layers from the source's mask: 1111 without 0100 leaves 1011 in binary.
    // Objects on those layers are missing from the reveal image without their renderers being
    // switched.
    _revealCamera->cullingMask = source->cullingMask & ~excludedOccluderLayers;
    engine::Color bg = source->backgroundColor;
    bg.a = 1.f;
    _revealCamera->backgroundColor = bg;
}

void OcclusionRevealSphere::ApplyRevealTexture() {
    if (!_sphereRenderer)
        return;
    // Read first, so that other values already set on the sphere survive the write below. The
    // block belongs to this renderer and leaves its material unchanged.
    _sphereRenderer->GetPropertyBlock(_propertyBlock);
    _propertyBlock.SetTexture(RevealTextureProperty(), _revealTexture);
    _sphereRenderer->SetPropertyBlock(_propertyBlock);
}

void OcclusionRevealSphere::HandleBeginCamera(engine::Camera& camera) {
    // The event is raised for other cameras too. Hiding obstacles for one of those would make them
    // vanish from the normal view.
    if (!_revealCamera || &camera != _revealCamera.Get() || !camera.enabled())
        return;
    // Repeated here because the checks run at intervals while the source camera may move in every
    // frame.
    SyncRevealCamera();
    DisableObstacleRenderers();
}

void OcclusionRevealSphere::HandleEndCamera(engine::Camera& camera) {
    // The enabled state is not asked, unlike at the beginning: what was hidden has to come back
    // even if the camera was switched off during its pass.
    if (_revealCamera && &camera == _revealCamera.Get())
        RestoreObstacleRenderers();
}

void OcclusionRevealSphere::DisableObstacleRenderers() {
    _disabledObstacleRenderers.clear();
    // The sphere shows the very texture this pass renders into, so it must not be drawn in it.
    if (_sphereRenderer && _sphereRenderer->enabled()) {
        _sphereRenderer->SetEnabled(false);
        _disabledObstacleRenderers.push_back(_sphereRenderer);
    }
    DisableRenderersForOccluder(_frontOccluder.Get());
    // The front occluder is in this list as well and has just been handled.
    for (const engine::Ref<engine::Transform>& occluder : _frontOccluders)
        if (occluder.Get() != _frontOccluder.Get())
            DisableRenderersForOccluder(occluder.Get());
}

void OcclusionRevealSphere::DisableRenderersForOccluder(engine::Transform* occluder) {
    if (occluder == nullptr)
        return;
    for (engine::Renderer* r : occluder->gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        // Renderers already off are not recorded, so the restore does not turn on something that
        // other code had disabled. It also lets occluders be nested, as the second visit finds
        // nothing left to do.
        if (r == _sphereRenderer.Get() || !r->enabled())
            continue;
        r->SetEnabled(false);
        _disabledObstacleRenderers.emplace_back(r);
    }
}

void OcclusionRevealSphere::RestoreObstacleRenderers() {
    // A renderer may have been destroyed since it was hidden, hence the test. The list is emptied
    // afterwards, so a second call does nothing and the various callers need not coordinate.
    for (const engine::Ref<engine::Renderer>& r : _disabledObstacleRenderers)
        if (r)
            r->SetEnabled(true);
    _disabledObstacleRenderers.clear();
}

void OcclusionRevealSphere::ReleaseResources() {
    // Sends the next reveal through TryInitialize again, since the texture and camera are given up
    // below.
    _initialized = false;
    if (_revealTexture)
        _revealTexture->Release();
    _revealTexture.reset();
    if (_revealCamera) {
        // The camera lets go of the released texture and is switched off with it, because without
        // a target it would draw to the screen.
        _revealCamera->targetTexture = nullptr;
        _revealCamera->SetEnabled(false);
        // A camera created here is destroyed. An existing one is only taken off the source camera
        // and placed under this object.
        if (_runtimeCreatedRevealCamera)
            engine::Destroy(&_revealCamera->gameObject());
        else
            _revealCamera->transform().SetParent(&transform(), false);
    }
    _revealCamera = nullptr;
    _runtimeCreatedRevealCamera = false;
}

void OcclusionRevealSphere::Register(engine::TypeRegistry& r) {
    using O = OcclusionRevealSphere;
    r.Component<O>("OcclusionRevealSphere")
        .Field("sourceCamera", &O::sourceCamera)
        .Field("revealCamera", &O::revealCamera)
        .Field("revealMaterial", &O::revealMaterial)
        .Field("excludedOccluderLayers", &O::excludedOccluderLayers)
        .Field("hideTaggedObstacles", &O::hideTaggedObstacles)
        .Field("detectAnyOccluder", &O::detectAnyOccluder)
        .Field("revealOnlyWhenOccluded", &O::revealOnlyWhenOccluded)
        .Field("occlusionCheckInterval", &O::occlusionCheckInterval)
        .Field("minimumOccludedSampleCount", &O::minimumOccludedSampleCount)
        .Field("textureWidth", &O::textureWidth)
        .Field("textureHeight", &O::textureHeight)
        .Field("depthBufferBits", &O::depthBufferBits);
}

} // namespace Karvex
