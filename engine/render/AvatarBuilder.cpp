#include "engine/render/AvatarBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AvatarPoser.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

GameObject* AvatarBuilder::AddPart(Transform& model, const AvatarPart& part) {
    GameObject* go = GameObject::Create(part.name);
    go->transform().SetParent(&model, false);
    go->transform().SetLocalPosition(part.localPosition);
    go->transform().SetLocalScale(part.localScale);
    go->transform().SetLocalEulerAngles(part.localEulerAngles);
    go->SetLayer(model.gameObject().layer());
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMeshes::Shared(part.shape));
    auto material = std::make_shared<Material>("Standard", part.name);
    material->SetColor(part.color);
    go->AddComponent<MeshRenderer>()->SetMaterial(std::move(material));
    return go;
}

GameObject* AvatarBuilder::Build(const AvatarDesc& desc, Transform* parent, std::string name) {
    GameObject* root = GameObject::Create(std::move(name));
    if (parent) {
        root->transform().SetParent(parent, false);
        root->SetLayer(parent->gameObject().layer());
    }
    GameObject* model = GameObject::Create("Model");
    model->SetLayer(root->layer());
    model->transform().SetParent(&root->transform(), false);
    model->transform().SetLocalScale(Vector3::One() * desc.scale);
    Transform& m = model->transform();
    AddPart(m, {"Body", PrimitiveType::Capsule, {0.f, 0.75f, 0.f}, {0.7f, 0.5f, 0.7f}, {}, desc.bodyColor});
    AddPart(m, {"Head", PrimitiveType::Sphere, {0.f, 1.5f, 0.f}, {0.5f, 0.5f, 0.5f}, {}, desc.headColor});
    if (desc.hat) {
        AddPart(m, {"HatBrim",
                    PrimitiveType::Cylinder,
                    {0.f, 1.66f, 0.05f},
                    {0.6f, 0.02f, 0.6f},
                    {},
                    desc.hatColor});
        AddPart(m,
                {"Hat", PrimitiveType::Cylinder, {0.f, 1.76f, 0.f}, {0.42f, 0.1f, 0.42f}, {}, desc.hatColor});
    }
    for (const AvatarPart& part : desc.accessories)
        AddPart(m, part);
    model->AddComponent<AvatarPoser>();
    return root;
}

} // namespace engine
