/*
 * Gives each object its id and a control block shared with handles; destruction marks that block,
 * so surviving handles read as none.
 */
#include "engine/base/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::int64_t> g_nextInstanceId{1};
}

Object::Object()
    : m_control(std::make_shared<detail::ObjectControl>()),
      m_instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {
    m_control->object = this;
}

Object::~Object() {
    m_control->destroyed = true;
    m_control->object = nullptr;
}

}  // namespace engine
