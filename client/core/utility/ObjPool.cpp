#include "client/core/utility/ObjPool.h"

#include <algorithm>

namespace CustomDataStruct {

namespace {

struct InstanceRegistry {
    std::mutex mutex;
    std::vector<ObjPoolBase*> list;
};

InstanceRegistry& Registry() {
    static InstanceRegistry registry;
    return registry;
}

}  // namespace

void ObjPoolBase::AddInstance(ObjPoolBase* pool) {
    InstanceRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    r.list.push_back(pool);
}

void ObjPoolBase::RemoveInstance(ObjPoolBase* pool) {
    InstanceRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    r.list.erase(std::remove(r.list.begin(), r.list.end(), pool), r.list.end());
}

void ObjPoolBase::Cleanup() {
    InstanceRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    for (ObjPoolBase* pool : r.list) pool->Dispose();
    r.list.clear();
}

std::size_t ObjPoolBase::InstanceCount() {
    InstanceRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    return r.list.size();
}

}  // namespace CustomDataStruct
