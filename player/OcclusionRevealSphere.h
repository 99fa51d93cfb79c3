#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Collider;
class Material;
class Renderer;
class RenderSystem;
class RenderTexture;
class Transform;
} // namespace engine

namespace Karvex {

class Character;

// Keeps the player visible behind walls: a few times a second it casts three rays from the
// gameplay camera to the player; when enough are blocked a reveal camera draws the scene without
// the blocking objects into a texture that the sphere around the player shows.
//
// Rules:
// - Checks run on real time, after the frame's updates, at most every 0.02 s.
// - Occluders are hidden only during the reveal camera's own pass; every hidden renderer that
//   still exists is enabled again when that pass ends, on disable, on death and at the win.
// - Off for the map's flag, after the player's death and from the win or the level's end, until
//   the next Playing or character reset.
class OcclusionRevealSphere : public KXBehaviour {
public:
    // Id of "_RevealTexture".
    static int RevealTextureProperty();

    // The gameplay camera (the main camera when unset) and an optional prepared reveal camera.
    engine::Ref<engine::Camera> sourceCamera;
    engine::Ref<engine::Camera> revealCamera;
    // The sphere's reveal material (required).
    std::shared_ptr<engine::Material> revealMaterial;
    // Layers the reveal camera never draws; colliders on them count as occluders.
    int32_t excludedOccluderLayers = 0;
    bool hideTaggedObstacles = true;
    bool detectAnyOccluder = true;
    bool revealOnlyWhenOccluded = true;
    float occlusionCheckInterval = 0.08f;
    int minimumOccludedSampleCount = 2;
    // Reveal texture size (0 or less: the source camera's) and depth bits.
    int textureWidth = 0;
    int textureHeight = 0;
    int depthBufferBits = 24;

    // Re-arms for a new run: flags cleared, next check at once, reveal off.
    void ResetForRun();
    // The player reached the finish line / died: off until the next run.
    void DisableForLevelEnd();
    void DisableForDeath();
    // Switches the reveal camera and the sphere on or off.
    void SetRevealRenderingEnabled(bool on);
    // True when the current map switches the reveal off.
    bool IsRevealDisabledForCurrentMap() const;
    // Casts the three rays; true when enough are blocked (fills the front occluders).
    bool IsPlayerOccluded();

    // State, for tests.
    const std::vector<engine::Ref<engine::Transform>>& frontOccluders() const { return _frontOccluders; }
    engine::Transform* frontOccluder() const { return _frontOccluder.Get(); }
    engine::Camera* activeRevealCamera() const { return _revealCamera.Get(); }
    const std::shared_ptr<engine::RenderTexture>& revealTexture() const { return _revealTexture; }
    bool initialized() const { return _initialized; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void HandleStateChanged(Game::States state);
    void HandleBeginCamera(engine::Camera& camera);
    void HandleEndCamera(engine::Camera& camera);
    engine::Camera* SourceCamera();
    bool TryInitialize();
    void EnsureRenderTexture();
    void SyncRevealCamera();
    void ApplyRevealTexture();
    void RestoreObstacleRenderers();
    void ReleaseResources();
    void DisableObstacleRenderers();
    void DisableRenderersForOccluder(engine::Transform* occluder);
    engine::Bounds GetPlayerOcclusionBounds() const;
    bool CollectOccludersForRay(const engine::Vector3& origin, const engine::Vector3& target, float& nearest);
    bool IsPlayerCollider(const engine::Collider& collider) const;
    static bool IsDynamicActorCollider(const engine::Collider& collider);
    static bool HasTagInHierarchy(const engine::Transform* t, const char* tag);
    static bool HasRendererInHierarchy(const engine::Transform* t);
    engine::Transform* FindOccluderRoot(engine::Transform* t, const engine::Vector3& hitPoint) const;
    static bool HasEnabledRenderer(const engine::Transform* t);
    static bool HasEnabledRendererInChildren(const engine::Transform* t);
    engine::Renderer* FindClosestVisibleRenderer(engine::Transform* root, const engine::Vector3& point) const;

    std::vector<engine::Ref<engine::Renderer>> _disabledObstacleRenderers;
    std::vector<engine::Ref<engine::Transform>> _frontOccluders;
    std::array<engine::RaycastHit, 32> _occlusionHits{};
    engine::Ref<engine::Renderer> _sphereRenderer;
    engine::Ref<Character> _character;
    engine::Ref<engine::Collider> _playerCollider;
    engine::Ref<engine::Camera> _revealCamera;
    std::shared_ptr<engine::RenderTexture> _revealTexture;
    engine::MaterialPropertyBlock _propertyBlock;
    engine::Ref<engine::Transform> _frontOccluder;
    bool _initialized = false;
    bool _initialSphereRendererEnabled = false;
    bool _configurationErrorLogged = false;
    bool _sourceCameraWarningLogged = false;
    bool _runtimeCreatedRevealCamera = false;
    bool _disabledForDeath = false;
    bool _disabledForLevelEnd = false;
    float _nextOcclusionCheckTime = 0.f;

    engine::Ref<Game> _subscribedGame;
    engine::Ref<Character> _subscribedCharacter;
    engine::RenderSystem* _renderSystem = nullptr;
    engine::HandlerId _stateHandler{}, _deathHandler{}, _beginHandler{}, _endHandler{};
};

} // namespace Karvex
