#pragma once
// The pool of one handle class: it owns every object it ever made for the life of the process (so the pointers
// that C++ and Lua hold never dangle), hands out the oldest released one first and numbers new ones 1, 2, 3...
// A reused object keeps its number and is handed out unchanged. Returning an object that is already pooled is
// ignored, which makes a second Dispose harmless. Main thread only.

#include <deque>
#include <memory>
#include <vector>

#include "client/assetbundles/ResourceAsyncOperation.h"

namespace AssetBundles {

template <class T>
class HandlePool {
public:
    template <class Make>
    T* Get(Make&& make) {
        if (!m_free.empty()) {
            T* reused = m_free.front();
            m_free.pop_front();
            reused->m_pooled = false;
            return reused;
        }
        m_all.push_back(make(++m_sequence));
        return m_all.back().get();
    }

    // False when the object was pooled already.
    bool Recycle(T* item) {
        if (!item || item->m_pooled) return false;
        item->m_pooled = true;
        ++item->m_generation;  // whatever still holds the old use now sees it has ended
        m_free.push_back(item);
        return true;
    }

    int Sequence() const { return m_sequence; }
    std::size_t PooledCount() const { return m_free.size(); }

private:
    std::vector<std::unique_ptr<T>> m_all;
    std::deque<T*> m_free;
    int m_sequence = 0;
};

}  // namespace AssetBundles
