/*
 * Keeps a renderer's material slots, property overrides, world bounds and on-screen flag.
 * ownsInstance_ runs parallel to materials_: false marks a slot shared with others, which
 * material() and materials() replace with a private copy before handing it out, so both vectors
 * must change size together. OnEnable registers the renderer with the current engine's
 * RenderSystem, whose visibility pass calls bounds() and then UpdateVisibility().
 */
#include "engine/render/Renderer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        ownsInstance_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        ownsInstance_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsInstance_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0])
        return nullptr;
    // Only the first access copies; later calls return the same instance, so edits add up on this
    // renderer alone.
    if (!ownsInstance_[0]) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->SetName(materials_[0]->name() + " (Instance)");
        // Once edited, the copy no longer matches the asset at that path, so it must not carry it.
        copy->SetResourcePath({});
        materials_[0] = std::move(copy);
        ownsInstance_[0] = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // SetSharedMaterial has made sure slot 0 exists. A non-null material now counts as owned, so
    // material() returns it uncopied.
    ownsInstance_[0] = materials_[0] != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !ownsInstance_[i]) {
            auto copy = std::make_shared<Material>(*materials_[i]);
            copy->SetName(materials_[i]->name() + " (Instance)");
            copy->SetResourcePath({});
            materials_[i] = std::move(copy);
            ownsInstance_[i] = true;
        }
    return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Every slot counts as owned, so later access hands out these very objects; pass shared ones
    // to SetSharedMaterials instead.
    ownsInstance_.assign(materials_.size(), true);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
    auto it = slotBlocks_.find(materialIndex);
    // A slot without a block resets the caller's block to empty, so no old values linger in it.
    block = it == slotBlocks_.end() ? MaterialPropertyBlock{} : it->second;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    slotBlocks_[materialIndex] = block;
}

bool Renderer::HasPropertyBlock() const {
    if (!block_.isEmpty())
        return true;
    for (const auto& [i, b] : slotBlocks_)
        if (!b.isEmpty())
            return true;
    return false;
}

MaterialPropertyBlock Renderer::EffectiveBlock(int materialIndex) const {
    auto it = slotBlocks_.find(materialIndex);
    // A non-empty slot block replaces the renderer-wide one, with no merging: if block_ sets a
    // colour and slot 1 only a float, slot 1 is drawn without that colour.
    return it != slotBlocks_.end() && !it->second.isEmpty() ? it->second : block_;
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Extents of a transformed box: sum of |axis| * extent per axis.
    Vector3 ext;
    // The absolute values keep extents positive under rotation or mirroring. A unit cube turned 45
    // degrees about Y gets an x extent of 0.707 * 0.5 + 0.707 * 0.5 = 0.707, the smallest
    // axis-aligned box around it.
    for (int row = 0; row < 3; ++row)
        ext[row] = std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

void Renderer::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

void Renderer::UpdateVisibility(bool visible) {
    if (visible == visible_)
        return;
    // Stored before the scripts run, so a callback that leads back here with the same value does
    // not notify twice.
    visible_ = visible;
    if (visible)
        Script::SendToScripts(gameObject(), "OnBecameVisible", [](Script& s) { s.OnBecameVisible(); });
    else
        Script::SendToScripts(gameObject(), "OnBecameInvisible", [](Script& s) { s.OnBecameInvisible(); });
}

void Renderer::Register(TypeRegistry& r) {
    r.Component<Renderer>("Renderer")
        .Property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

} // namespace engine
