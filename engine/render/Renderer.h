#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class TypeRegistry;

class Material;
class Mesh;

// Base of everything drawn: material slots, per-renderer property overrides, world bounds and the
// on-screen flag the render system keeps (raising OnBecameVisible/Invisible on the object's scripts).
class Renderer : public Behaviour {
public:
    ~Renderer() override = default;

    // The first material slot as shared (edits reach every renderer using it).
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts `m` in the first slot (one slot when there were none).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // Every material slot as shared.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    // Replaces every slot (null entries are empty slots).
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material, made on first use; null without a material.
    std::shared_ptr<Material> material();
    // Puts `m` in the first slot as this renderer's own material.
    void SetMaterial(std::shared_ptr<Material> m);
    // This renderer's own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();
    // Replaces every slot with materials owned by this renderer.
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Number of material slots.
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // Copies the whole-renderer overrides into `block`.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    // Copies the overrides of slot `materialIndex` into `block`.
    void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const;
    // Replaces the whole-renderer overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Replaces the overrides of slot `materialIndex`.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    // True when any override is set.
    bool HasPropertyBlock() const;
    // The overrides a draw of slot `materialIndex` uses (slot block over the whole-renderer one).
    MaterialPropertyBlock EffectiveBlock(int materialIndex) const;

    // Bounds in the object's own space.
    virtual Bounds localBounds() const = 0;
    // Axis-aligned bounds in world space.
    virtual Bounds bounds() const;
    // True while some camera saw it in the last rendered frame.
    bool isVisible() const { return visible_; }

    // Whether it casts shadows (when shadows are on).
    bool castShadows = true;
    // Whether it receives shadows.
    bool receiveShadows = true;
    // Tie-break of the draw order among transparent renderers.
    int sortingOrder = 0;

    void OnEnable() override;

    // Render system only: records visibility and raises the scripts' callbacks on changes.
    void UpdateVisibility(bool visible);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    Renderer() = default;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> ownsInstance_;
    MaterialPropertyBlock block_;
    std::map<int, MaterialPropertyBlock> slotBlocks_;
    bool visible_ = false;
};

} // namespace engine
