#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace sawfly {

class GameObject;

// A set of root objects loaded together. The world can hold several at once.
class Scene {
public:
    Scene(int id, std::string name, int buildIndex) : id_(id), name_(std::move(name)), buildIndex_(buildIndex) {}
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
    int id_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

} // namespace sawfly
