/*
 * Records the component's rectangle at creation, so that later canvas updates can tell whether it
 * has changed.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/scene/SceneObject.h"

namespace engine {

void UIBehaviour::OnCreate() {
    m_lastRect = GetSceneObject()->MakeRectTransform()->GetRect();
    m_hasLastRect = true;
}

RectTransform* UIBehaviour::GetRectTransform() const {
    return GetSceneObject()->GetRectTransform();
}

bool UIBehaviour::TakeRectChange() {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    const Rect now = rt->GetRect();
    // With nothing stored yet there is nothing to compare, so this call only records the rectangle
    // and reports no change.
    if (!m_hasLastRect) {
        m_hasLastRect = true;
        m_lastRect = now;
        return false;
    }
    if (now == m_lastRect) return false;
    m_lastRect = now;
    return true;
}

}  // namespace engine
