#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
namespace detail {
class World;
}

// A set of root objects in order; owns every GameObject in it. The engine also keeps two
// special scenes: the set kept across scene loads and the template holder (no callbacks).
class Scene {
public:
    enum class Kind { Regular, Persistent, TemplateHolder };

    Scene(std::string name, Kind kind);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene's name ("DontDestroyOnLoad" for the persistent set).
    const std::string& name() const { return name_; }
    // True once loading finished and until unloading starts.
    bool isLoaded() const { return loaded_; }
    // Which of the three scene kinds this is.
    Kind kind() const { return kind_; }
    // True for the template holder, whose objects run no callbacks.
    bool isTemplateHolder() const { return kind_ == Kind::TemplateHolder; }
    // The root objects in scene order.
    std::vector<GameObject*> GetRootGameObjects() const { return roots_; }
    // Number of root objects.
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // Number of objects, children included.
    size_t objectCount() const { return objects_.size(); }
    // Creates an empty root object here (same as GameObject::CreateIn).
    GameObject* CreateGameObject(std::string name = "GameObject");

private:
    friend class GameObject;
    friend class Transform;
    friend class detail::World;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);

    std::string name_;
    Kind kind_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

} // namespace engine
