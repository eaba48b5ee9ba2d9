#pragma once
// Frame time of the current player (Player::Current()), read like a game engine's static clock. Values change
// only at the start of Step; inside a fixed step GetDeltaTime and GetTime read the fixed delta and fixed time.
// Frame values are main-thread only; Now and the Unix time may be read from any thread once the clocks are set.
// Without a current player the frame values throw std::logic_error; Now and the Unix time use the system clock.

#include <cstdint>
#include <string>

namespace engine {

// A local calendar date and time.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const DateTime&) const = default;
    // "2024-05-01 13:04:05.123"
    std::string ToString() const;
};

class Time {
public:
    // Scaled delta of this frame (the fixed delta inside a fixed step).
    static float GetDeltaTime();
    static float GetUnscaledDeltaTime();
    static float GetFixedDeltaTime();
    // Must be above 0 (std::invalid_argument otherwise).
    static void SetFixedDeltaTime(float seconds);
    // Scaled time since start (the fixed time inside a fixed step).
    static float GetTime();
    static double GetTimeAsDouble();
    static float GetUnscaledTime();
    static float GetFixedTime();
    // Seconds since the player started on its real-time clock; changes while a frame runs.
    static float GetRealtimeSinceStartup();
    static double GetRealtimeSinceStartupAsDouble();
    // Frames completed so far (the frame being run has this number).
    static int GetFrameCount();
    static float GetTimeScale();
    // At least 0 (std::invalid_argument otherwise); 0 stops scaled time and fixed steps.
    static void SetTimeScale(float scale);
    // True while fixed steps run.
    static bool InFixedTimeStep();

    // Local date-time and Unix time from the player's injectable clocks.
    static DateTime Now();
    static std::int64_t UnixTimeMilliseconds();
    static std::int64_t UnixTimeSeconds();  // whole seconds, truncated toward zero
};

}  // namespace engine
