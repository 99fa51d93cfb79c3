#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
// Run-time objects count down from -1, like the mobile engine's negative instance ids.
std::atomic<int32_t> gNextId{-1};

int32_t NewId() {
    int32_t id = gNextId.fetch_sub(1, std::memory_order_relaxed);
    if (id == 0) // only reachable after wrapping around 2^32 ids
        id = gNextId.fetch_sub(1, std::memory_order_relaxed);
    return id;
}
} // namespace

Object::Object(std::string name)
    : id_(NewId()), name_(std::move(name)), cell_(std::make_shared<detail::LifeCell>()) {
    cell_->object = this;
}

Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() {
    cell_->object = nullptr;
}

void Object::SetName(std::string name) {
    name_ = std::move(name);
    OnNameChanged();
}

void Object::ClearLifeCell() {
    cell_->object = nullptr;
}

} // namespace engine
