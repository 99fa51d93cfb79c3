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

void RegisterRenderTypes(TypeRegistry& r) {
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
    MaterialTexture::Register(r);
    Material::Register(r);
    Mesh::Register(r);
    Camera::Register(r);
    CameraShake::Register(r);
    Renderer::Register(r);
    MeshFilter::Register(r);
    MeshRenderer::Register(r);
    SkinnedMeshRenderer::Register(r);
    TrailRenderer::Register(r);
    LineRenderer::Register(r);
    ParticleSystemRenderer::Register(r);
    ParticleBurst::Register(r);
    ParticleSystem::Register(r);
    Light::Register(r);
    Outline::Register(r);
    PostProcessLayer::Register(r);
    PostProcessVolume::Register(r);
    AvatarPoser::Register(r);
}

} // namespace engine
