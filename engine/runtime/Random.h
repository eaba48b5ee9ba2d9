#pragma once
// The engine's pseudo-random numbers. One process-wide generator: seeded from "random.seed" for deterministic
// runs, from the system's entropy otherwise. The same seed gives the same sequence on every build.
// Main thread.

#include <cstdint>

namespace engine {

class Settings;

class Random {
public:
    // Seeds from "random.seed" when the settings give one, else from the system's entropy.
    static void Configure(const Settings& settings);
    static void InitState(std::int64_t seed);

    // Uniform in [min, max); min when both are equal; bounds given the wrong way round are swapped.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float Value();
};

}  // namespace engine
