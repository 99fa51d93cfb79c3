#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeCell {
    Object* object = nullptr;
};
} // namespace detail

// Base of every engine object: a unique id, a name and a life cell that handles watch.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // Unique signed id; objects made at run time get negative ids, like the mobile engine.
    int32_t GetInstanceID() const { return id_; }
    // The object's name.
    const std::string& name() const { return name_; }
    // Renames the object (a GameObject renames its components too).
    void SetName(std::string name);
    // True once the object is destroyed (its handles read as missing).
    bool isDestroyed() const { return cell_->object == nullptr; }
    // The cell handles share; engine internals and Ref use it.
    const std::shared_ptr<detail::LifeCell>& lifeCell() const { return cell_; }

protected:
    explicit Object(std::string name = {});
    // A copy is a new object: new id and cell, same name.
    Object(const Object& other);
    // Hook for GameObject to mirror its name into its components.
    virtual void OnNameChanged() {}
    // Makes every handle read as missing; called when destruction completes.
    void ClearLifeCell();

private:
    int32_t id_;
    std::string name_;
    std::shared_ptr<detail::LifeCell> cell_;
};

} // namespace engine
