#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace sawfly {

class GameObject;

// Moves `item` to position `index` of `list` (clamped); nothing when it is not there.
template <class T> void MoveInList(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    list.erase(it);
    size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<long>(at), item);
}

// A set of root objects loaded together. The world can hold several at once.
class Scene {
  public:
    Scene(int id, std::string name, int buildIndex)
        : id_(id), name_(std::move(name)), buildIndex_(buildIndex) {}
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int RootIndex(const GameObject* go) const {
        return static_cast<int>(std::find(roots_.begin(), roots_.end(), go) - roots_.begin());
    }

  private:
    friend class World;
    friend class Transform;
    void AddRoot(GameObject* go) { roots_.push_back(go); }
    void RemoveRoot(GameObject* go) { std::erase(roots_, go); }
    void MoveRoot(GameObject* go, int index) { MoveInList(roots_, go, index); }

    int id_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

} // namespace sawfly
