/*
 * Runs an alpha on two clocks: Start or Hold sets them, Advance counts both down, and Current
 * works out the value without changing anything.
 */
#include "client/components/actor/TimedAlpha.h"

namespace Battle_Actor {

void TimedAlpha::Start(float alpha, float changeTime, float time, float fromAlpha) {
    finalAlpha = alpha;
    leftS = time;
    changeTimeS = changeLeftS = changeTime;
    oldAlpha = fromAlpha;
}

void TimedAlpha::Hold(float alpha, float time) {
    finalAlpha = alpha;
    leftS = time;
    changeTimeS = changeLeftS = -1.0f;
}

bool TimedAlpha::Advance(float dt) {
    // The negated test also stops on NaN. Once a hold has run out, later calls return false, so
    // its end is reported once.
    if (!(leftS > 0.0f)) return false;
    leftS -= dt;
    changeLeftS -= dt;
    return leftS <= 0.0f;
}

float TimedAlpha::Current() const {
    // From 1 to 0 over 2 seconds with 0.5 left: 1 + (1 - 0.25) * (0 - 1) = 0.25.
    if (Changing()) return oldAlpha + (1.0f - changeLeftS / changeTimeS) * (finalAlpha - oldAlpha);
    return finalAlpha;
}

}  // namespace Battle_Actor
