#pragma once
// Registries of engine objects that do not own them: a list of weak_ptrs that a service (the
// physics worlds, for instance) walks each step. Dead entries are swept when an item leaves.

#include <algorithm>
#include <memory>
#include <vector>

namespace eng {

/// Adds `item` unless it is already listed. `item` must be owned by a shared_ptr.
template <class T>
void AddUniqueWeak(std::vector<std::weak_ptr<T>>& list, T* item) {
    for (auto& w : list)
        if (w.lock().get() == item) return;
    list.push_back(std::static_pointer_cast<T>(item->shared_from_this()));
}

/// Removes `item`, and every entry whose object is gone.
template <class T>
void RemoveWeak(std::vector<std::weak_ptr<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const std::weak_ptr<T>& w) {
                                  auto p = w.lock();
                                  return !p || p.get() == item;
                              }),
               list.end());
}

}  // namespace eng
