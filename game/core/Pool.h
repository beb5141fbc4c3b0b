#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A pool of scene components (bullets, impact effects, enemies, reward cards): idle items are
// queued oldest first, handed-out ones listed as active. Built with create, activate and deactivate
// callbacks and a preload count; it grows without limit. After warm-up a Get/Return cycle
// allocates nothing. Items destroyed by someone else (their scene unloaded) are dropped, never
// handed out.
template <class T>
class Pool {
public:
    using CreateFunc = std::function<T*()>;
    using ItemFunc = std::function<void(T*)>;

    // Creates poolMembers items and returns each (so they start deactivated and queued).
    Pool(CreateFunc createFunc, ItemFunc activate, ItemFunc deactivate, int poolMembers)
        : _createFunc(std::move(createFunc)), _activate(std::move(activate)), _deactivate(std::move(deactivate)) {
        if (poolMembers > 0) {
            Reserve(static_cast<size_t>(poolMembers));
            for (int i = 0; i < poolMembers; ++i)
                if (T* item = Create()) Return(item);
        }
    }

    // The oldest queued live item, or a new one; activated and listed as active. Null only when the
    // create callback gives nothing.
    T* Get() {
        T* item = nullptr;
        while (!item && _count > 0) item = PopIdle();
        if (!item) item = Create();
        if (!item) return nullptr;
        if (_activate) _activate(item);
        _activePoolObjects.push_back(item);
        return item;
    }

    // Deactivates the item, queues it and takes it off the active list. A destroyed item is
    // neither called nor queued.
    void Return(T* item) {
        // Destroyed entries read as null and leave with it.
        for (size_t i = _activePoolObjects.size(); i-- > 0;)
            if (!_activePoolObjects[i] || _activePoolObjects[i].get() == item)
                _activePoolObjects.erase(_activePoolObjects.begin() + static_cast<std::ptrdiff_t>(i));
        if (!engine::IsAlive(item)) return;
        if (_deactivate) _deactivate(item);
        PushIdle(item);
    }

    // Switches off the scene object of every active item; they stay listed and are not queued.
    void AllDisable() {
        for (size_t i = 0; i < _activePoolObjects.size(); ++i)
            if (T* item = _activePoolObjects[i].get()) item->gameObject()->SetActive(false);
    }

    void SetActivate(ItemFunc activate) { _activate = std::move(activate); }

    size_t idleCount() const { return _count; }
    size_t activeCount() const { return _activePoolObjects.size(); }
    // The active items in hand-out order (destroyed ones read as null).
    const std::vector<engine::Ref<T>>& activeItems() const { return _activePoolObjects; }

private:
    T* Create() { return _createFunc ? _createFunc() : nullptr; }

    void Reserve(size_t n) {
        if (n <= _pool.size()) return;
        std::vector<engine::Ref<T>> grown(n);
        for (size_t i = 0; i < _count; ++i) grown[i] = std::move(_pool[(_head + i) % _pool.size()]);
        _pool = std::move(grown);
        _head = 0;
        if (_activePoolObjects.capacity() < n) _activePoolObjects.reserve(n);
    }
    void PushIdle(T* item) {
        if (_count == _pool.size()) Reserve(_pool.empty() ? 8 : _pool.size() * 2);
        _pool[(_head + _count) % _pool.size()] = item;
        ++_count;
    }
    T* PopIdle() {
        engine::Ref<T> ref = std::move(_pool[_head]);
        _head = (_head + 1) % _pool.size();
        --_count;
        return ref.get();
    }

    // Idle items: a ring buffer, oldest at _head.
    std::vector<engine::Ref<T>> _pool;
    size_t _head = 0;
    size_t _count = 0;
    std::vector<engine::Ref<T>> _activePoolObjects;
    CreateFunc _createFunc;
    ItemFunc _activate;
    ItemFunc _deactivate;
};

} // namespace game
