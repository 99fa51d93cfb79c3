#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Material;
} // namespace engine

#include <memory>

// The maker's helpers on engine objects: child searches by name or tag (children in order, each
// child tested before its own descendants), new children, layers, materials and fades. The
// searches log "<object> do not have object <name>" as an error when `assert` is set and nothing
// matches.
struct KxGameObjectExtensions {
    // The first direct child named `name`.
    static engine::GameObject* GetChildGameObjectByName(const engine::GameObject& object,
                                                        std::string_view name, bool assert = false);
    // The first descendant named `name`, depth first.
    static engine::GameObject* GetChildGameObjectByNameRec(const engine::GameObject& object,
                                                           std::string_view name, bool assert = false);
    // Every descendant named `name`, depth first.
    static std::vector<engine::GameObject*> GetChildGameObjectsByNameRec(const engine::GameObject& object,
                                                                         std::string_view name,
                                                                         bool assert = false);
    // The first direct child whose name starts with `name`.
    static engine::GameObject* GetChildGameObjectByNameStart(const engine::GameObject& object,
                                                             std::string_view name, bool assert = false);
    // Every descendant tagged `tag`, depth first (the log names the object's own tag).
    static std::vector<engine::GameObject*>
    GetChildGameObjectsByTagRec(const engine::GameObject& object, std::string_view tag, bool assert = false);
    // A new empty child named `name`, placed at the world origin.
    static engine::GameObject* AddGameObject(engine::GameObject& object, const std::string& name);
    // The same with a component of type T added; returns the component.
    template <class T> static T* AddGameObject(engine::GameObject& object, const std::string& name);
    // A new UI child with a rectangle at local (x, y).
    static engine::GameObject* AddGameObjectRT(engine::GameObject& object, const std::string& name, float x,
                                               float y);
    // Sets the layer of the object and all its descendants.
    static void SetLayerRec(engine::GameObject& object, int layer);
    // Puts `material` in every slot of every renderer under the object.
    static void ChangeAllMaterial(engine::GameObject& object,
                                  const std::shared_ptr<engine::Material>& material);
    // Fades every graphic under the object to `alpha` over `duration`, stopping their tweens first.
    static void FadeAll(engine::GameObject& object, float alpha, float duration);
};

#include "engine/core/GameObject.h"

template <class T>
T* KxGameObjectExtensions::AddGameObject(engine::GameObject& object, const std::string& name) {
    return AddGameObject(object, name)->AddComponent<T>();
}
