#pragma once
// Base of plain (non-component) singletons: created with T's parameterless constructor on first use, then Init.
// Release forgets the instance without disposing it; holders keep theirs alive (shared ownership). There is no
// locking: first use must come from one thread.

#include <memory>

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static const std::shared_ptr<T>& instance() {
        if (!m_instance) {
            m_instance = std::make_shared<T>();
            m_instance->Init();
        }
        return m_instance;
    }

    // The next instance() creates a new object; Dispose is not called.
    static void Release() {
        if (m_instance) m_instance = nullptr;
    }

    virtual void Init() {}
    virtual void Dispose() = 0;

protected:
    Singleton() = default;

private:
    static inline std::shared_ptr<T> m_instance;
};
