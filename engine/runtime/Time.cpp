#include "engine/runtime/Time.h"

#include <chrono>
#include <ctime>

#include "engine/base/Format.h"
#include "engine/runtime/Player.h"

namespace engine {

std::string DateTime::ToString() const {
    return Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}", year, month, day, hour, minute, second,
                  millisecond);
}

float Time::GetDeltaTime() { return static_cast<float>(Player::Current().GetDeltaTime()); }
float Time::GetUnscaledDeltaTime() { return static_cast<float>(Player::Current().GetUnscaledDeltaTime()); }
float Time::GetFixedDeltaTime() { return Player::Current().GetFixedDeltaTime(); }
void Time::SetFixedDeltaTime(float seconds) { Player::Current().SetFixedDeltaTime(seconds); }
float Time::GetTime() { return static_cast<float>(Player::Current().GetTime()); }
double Time::GetTimeAsDouble() { return Player::Current().GetTime(); }
float Time::GetUnscaledTime() { return static_cast<float>(Player::Current().GetUnscaledTime()); }
float Time::GetFixedTime() { return static_cast<float>(Player::Current().GetFixedTime()); }
float Time::GetRealtimeSinceStartup() { return static_cast<float>(Player::Current().GetRealtimeSinceStartup()); }
double Time::GetRealtimeSinceStartupAsDouble() { return Player::Current().GetRealtimeSinceStartup(); }
int Time::GetFrameCount() { return static_cast<int>(Player::Current().GetFrameCount()); }
float Time::GetTimeScale() { return Player::Current().GetTimeScale(); }
void Time::SetTimeScale(float scale) { Player::Current().SetTimeScale(scale); }
bool Time::InFixedTimeStep() { return Player::Current().InFixedTimeStep(); }

namespace detail {
DateTime SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}
std::int64_t SystemUnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace detail

DateTime Time::Now() {
    if (Player* p = Player::TryCurrent()) return p->Now();
    return detail::SystemNow();
}

std::int64_t Time::UnixTimeMilliseconds() {
    if (Player* p = Player::TryCurrent()) return p->UnixTimeMilliseconds();
    return detail::SystemUnixMilliseconds();
}

std::int64_t Time::UnixTimeSeconds() {
    // Truncation toward zero, also before 1970.
    return UnixTimeMilliseconds() / 1000;
}

}  // namespace engine
