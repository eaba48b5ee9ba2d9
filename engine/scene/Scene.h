#pragma once
// A loaded scene: a name and its root objects in sibling order. The player owns its scenes: the active one
// (replaced by each scene load) and the persistent set of objects kept across loads.

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

class Scene {
public:
    Scene(std::string name, int handle, bool persistent) : m_name(std::move(name)), m_handle(handle), m_persistent(persistent) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_name; }
    // Unique per load, never reused.
    int GetHandle() const { return m_handle; }
    // The set of objects kept across loads ("DontDestroyOnLoad").
    bool IsPersistent() const { return m_persistent; }
    bool IsLoaded() const { return m_loaded; }

    int GetRootCount() const { return static_cast<int>(m_roots.size()); }
    // Live roots (not pending destruction) in sibling order.
    std::vector<SceneObject*> GetRootGameObjects() const;

private:
    friend class Transform;
    friend class SceneObject;
    friend class Player;

    std::string m_name;
    int m_handle;
    bool m_persistent;
    bool m_loaded = true;
    std::vector<Transform*> m_roots;
};

}  // namespace engine
