#pragma once
#include <algorithm>
#include <vector>

namespace engine::detail {

// The enabled components of one render type, in enabling order. Components add themselves in
// OnEnable and leave in OnDisable or, at the latest, in their destructor.
template <class T>
class EnabledList {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* item, bool& listed) {
        if (listed) return;
        items().push_back(item);
        listed = true;
    }
    static void Remove(T* item, bool& listed) {
        if (!listed) return;
        auto& list = items();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
        listed = false;
    }
};

} // namespace engine::detail
