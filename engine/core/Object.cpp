/*
 * Numbers objects from 1 and ties each to a liveness record that may outlive it.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

Object::Object(std::string name) : name_(std::move(name)), id_(NextId()), liveness_(new detail::Liveness) {
    liveness_->object = this;
}

Object::~Object() {
    liveness_->object = nullptr;
    liveness_->destroyed = true;
    // Frees the record only if no handle still shares it.
    detail::Release(liveness_);
}

} // namespace engine
