#pragma once
// The timed alpha both actor colouring components keep (their m_finalAlpha, m_alphaLeftS, m_oldAlpha,
// m_alphaChangeTimeS and m_alphaChangeLeftS): a target alpha held for a time, reached gradually from the alpha
// read when it was set while the change time runs. The change advances only while the hold counts down.

namespace Battle_Actor {

struct TimedAlpha {
    float finalAlpha = 0.0f;
    float leftS = 0.0f;
    float oldAlpha = 0.0f;
    float changeTimeS = 0.0f;  // -1: no gradual change
    float changeLeftS = 0.0f;

    // Holds alpha for time seconds, changing to it over changeTime from oldAlpha.
    void Start(float alpha, float changeTime, float time, float fromAlpha);
    // Holds alpha for time seconds, at once.
    void Hold(float alpha, float time);
    // Ends any hold and change on this alpha.
    void Settle(float alpha) { Hold(alpha, 0.0f); }
    // Counts the hold and the change down; true when the hold ran out in this step (the caller settles).
    bool Advance(float dt);
    bool Changing() const { return changeTimeS > 0.0f && changeLeftS > 0.0f; }
    // The alpha to show now.
    float Current() const;
};

}  // namespace Battle_Actor
