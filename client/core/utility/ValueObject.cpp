#include "client/core/utility/ValueObject.h"

#include <deque>
#include <mutex>

#include "client/core/utility/CustomDataStructHelper.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"

namespace CustomDataStruct {

namespace {

struct BoxPool {
    std::mutex mutex;
    std::deque<std::shared_ptr<ValueObject>> boxes;
};

BoxPool& Pool() {
    static BoxPool pool;
    return pool;
}

template <class T>
bool TryBox(const std::any& value, std::shared_ptr<ValueObject>& out) {
    if (value.type() != typeid(T)) return false;
    out = ValueObject::Get<T>(std::any_cast<T>(value));
    return true;
}

template <std::size_t... I>
std::shared_ptr<ValueObject> BoxAny(const std::any& value, std::index_sequence<I...>) {
    std::shared_ptr<ValueObject> out;
    (TryBox<std::variant_alternative_t<I, ValueObject::Value>>(value, out) || ...);
    return out;
}

}  // namespace

std::shared_ptr<ValueObject> ValueObject::Take() {
    BoxPool& p = Pool();
    {
        std::lock_guard lock(p.mutex);
        if (!p.boxes.empty()) {
            std::shared_ptr<ValueObject> box = std::move(p.boxes.front());
            p.boxes.pop_front();
            return box;
        }
    }
    return std::make_shared<ValueObject>();
}

std::shared_ptr<ValueObject> ValueObject::Get(const std::any& value) {
    std::shared_ptr<ValueObject> box =
        BoxAny(value, std::make_index_sequence<std::variant_size_v<ValueObject::Value>>{});
    if (!box)
        engine::Debug::LogError(
            engine::Format("Unknow type <{0}>", value.has_value() ? Helper::TypeName(value.type()) : std::string("null")));
    return box;
}

void ValueObject::Release(std::shared_ptr<ValueObject> box) {
    if (!box) return;
    BoxPool& p = Pool();
    std::lock_guard lock(p.mutex);
    p.boxes.push_back(std::move(box));
}

void ValueObject::Cleanup() {
    BoxPool& p = Pool();
    std::lock_guard lock(p.mutex);
    p.boxes.clear();
}

std::size_t ValueObject::PooledCount() {
    BoxPool& p = Pool();
    std::lock_guard lock(p.mutex);
    return p.boxes.size();
}

}  // namespace CustomDataStruct
