#pragma once
// The pausable base of the editor-placed scene scripts: a derived script skips its periodic work while paused.
// Nothing in the client pauses them; Pause and Resume are reachable by name (engine messages, SendMessage).

#include "engine/scene/Component.h"

class ResScriptBase : public engine::Behaviour {
public:
    void Pause() { m_isPause = true; }
    void Resume() { m_isPause = false; }
    bool IsPaused() const { return m_isPause; }

private:
    bool m_isPause = false;
};
