/*
 * Binds text names to the render enums, data records and components in a TypeRegistry. Enums come
 * first, then the material and mesh records, then the components, with Renderer ahead of the types
 * that name it as their base. A Field points straight at a data member, while a Property goes
 * through a getter and a setter, so the setter's side effects also happen when a value is written
 * by name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/AvatarPoser.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// The names are plain strings, not derived from the C++ identifiers: renaming a member in C++
// leaves its registered name alone, while editing a string changes what data has to say. A new
// member stays unknown to the registry until it gets an entry here.
void RegisterRenderTypes(TypeRegistry& r) {
    // Each name is paired with its value explicitly, so the order of the enumerators does not
    // matter, but a new enumerator needs its own pair to have a name.
    r.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                  {"SolidColor", CameraClearFlags::SolidColor},
                                                  {"Depth", CameraClearFlags::Depth},
                                                  {"Nothing", CameraClearFlags::Nothing}});
    r.Enum<LightType>(
        "LightType",
        {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    r.Enum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    r.Enum<MaterialRenderMode>("MaterialRenderMode", {{"Opaque", MaterialRenderMode::Opaque},
                                                      {"Transparent", MaterialRenderMode::Transparent}});

    r.Record<MaterialTexture>("MaterialTexture")
        .Field("texture", &MaterialTexture::texture)
        .Field("offset", &MaterialTexture::offset)
        .Field("scale", &MaterialTexture::scale);
    // The shader is a property so that a change runs SetShader; the other entries are written
    // directly to their members.
    r.Record<Material>("Material")
        .Property("shader", &Material::shader, &Material::SetShader)
        .Field("renderMode", &Material::renderMode)
        .Field("renderQueue", &Material::renderQueue)
        .Field("colors", &Material::colors)
        .Field("floats", &Material::floats)
        .Field("vectors", &Material::vectors)
        .Field("textures", &Material::textures);
    // Mesh has no plain fields here: each array passes through its setter, so a mesh filled from
    // data takes the same path as one built in code.
    r.Record<Mesh>("Mesh")
        .Property("vertices", &Mesh::vertices, &Mesh::SetVertices)
        .Property("normals", &Mesh::normals, &Mesh::SetNormals)
        .Property("uv", &Mesh::uv, &Mesh::SetUVs)
        .Property("colors", &Mesh::colors, &Mesh::SetColors)
        .Property("subMeshes", &Mesh::subMeshes, &Mesh::SetSubMeshes);

    // cullingMask holds one bit per layer, as RenderSystem::UpdateVisibility tests it: 33 (1 + 32)
    // lets layers 0 and 5 through.
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("useOcclusionCulling", &Camera::useOcclusionCulling)
        .Field("renderPostProcessing", &Camera::renderPostProcessing)
        .Field("renderShadows", &Camera::renderShadows);
    // Registered by name alone, so none of its members can be set through the registry.
    r.Component<CameraShake>("CameraShake");

    // Writing materials goes through SetSharedMaterials, which marks every slot as shared. The
    // first call to material() or materials() then makes copies, so script edits do not reach the
    // assigned asset. Renderer::Register lists the same entries, so a change here belongs there
    // too.
    r.Component<Renderer>("Renderer")
        .Property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
    // The registered name and the member differ: "mesh" is stored in meshAsset.
    r.Component<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::meshAsset)
        .Field("primitive", &MeshFilter::primitive);
    // Adds no entries of its own; materials, shadow switches and sortingOrder are left to the
    // Renderer registration.
    r.Component<MeshRenderer>("MeshRenderer").Base<Renderer>();
    // Here "mesh" is bound to sharedMesh, so the same registered name leads to a different member
    // than in MeshFilter.
    r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh);
    // No points are listed, unlike for LineRenderer below: the trail is advanced by its own
    // Simulate, which RenderSystem calls after each update.
    r.Component<TrailRenderer>("TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
    // A line's points are data, so positions is registered along with the look.
    r.Component<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("positions", &LineRenderer::positions);
    // Drawing and emission are separate components: materials and mesh belong to this one, while
    // rates, lifetimes and bursts belong to ParticleSystem.
    r.Component<ParticleSystemRenderer>("ParticleSystemRenderer")
        .Base<Renderer>()
        .Field("mesh", &ParticleSystemRenderer::mesh);

    // A record rather than a component, since a burst is plain data and not something attached to
    // an object.
    r.Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval);
    // The names are flat: emission and shape settings such as rateOverTime and shapeAngle sit
    // directly on the component, with no nested groups.
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius);

    // The value names for type and shadows are those of the LightType and LightShadows tables
    // above, such as "Spot" or "Soft".
    r.Component<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask);
    r.Component<Outline>("Outline").Field("color", &Outline::color).Field("width", &Outline::width);
    r.Component<PostProcessLayer>("PostProcessLayer").Field("volumeLayer", &PostProcessLayer::volumeLayer);
    r.Component<PostProcessVolume>("PostProcessVolume")
        .Field("isGlobal", &PostProcessVolume::isGlobal)
        .Field("weight", &PostProcessVolume::weight)
        .Field("priority", &PostProcessVolume::priority);
    // Only these two tuning values can be set by name.
    r.Component<AvatarPoser>("AvatarPoser")
        .Field("bobHeight", &AvatarPoser::bobHeight)
        .Field("blendTime", &AvatarPoser::blendTime);
}

} // namespace engine
