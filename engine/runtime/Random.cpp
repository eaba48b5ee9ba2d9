/*
 * Keeps one hidden generator behind the static Random functions. Configure or InitState sets its
 * state, and each draw advances it, so results depend on the seed and on the order and number of
 * earlier draws. Integer ranges go through rejection sampling, float ranges through a scaled
 * fraction.
 */
#include "engine/runtime/Random.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/runtime/Settings.h"

namespace engine {

namespace {

// xoshiro256** seeded through splitmix64: fixed output for a fixed seed, unlike the standard distributions.
class Generator {
public:
    Generator() { Seed(std::random_device{}()); }

    // The four words come from distinct counter values through a one-to-one mix, so they differ
    // from each other. The state is thus never all zero, even for seed 0; from an all-zero state
    // Next would return only zeros.
    void Seed(std::uint64_t seed) {
        for (auto& word : m_state) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 45);
        return result;
    }

    // Uniform in [0, span), without modulo bias.
    std::uint64_t Below(std::uint64_t span) {
        const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        // The largest multiple of `span` not above `max`; draws from there up are rejected. For
        // span 10, max % 10 is 5, so the top six values are redrawn and each remainder is equally
        // likely. `span` must not be 0.
        const std::uint64_t limit = max - max % span;
        std::uint64_t x = Next();
        while (x >= limit) x = Next();
        return x % span;
    }

    // Uniform in [0, 1] on a 24-bit grid (the precision of a float), both ends reachable.
    double Unit() { return static_cast<double>(Next() >> 40) / 16777215.0; }

private:
    // `k` must lie in 1 to 63, since a shift by 64 is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_state[4]{};
};

// Built and seeded from entropy on first use, so draws made before Configure work too.
Generator& Gen() {
    static Generator generator;
    return generator;
}

}  // namespace

void Random::Configure(const Settings& settings) {
    if (const auto seed = settings.FindInt("random.seed")) {
        InitState(*seed);
    } else {
        std::random_device entropy;
        Gen().Seed((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    }
}

void Random::InitState(std::int64_t seed) { Gen().Seed(static_cast<std::uint64_t>(seed)); }

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    // Widened before subtracting, because the distance between two ints can exceed an int.
    // Range(5, 2) becomes 2 to 5 with span 3 and yields 2, 3 or 4.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Gen().Below(span)));
}

float Random::Range(float min, float max) {
    const double lo = std::min(min, max);
    const double hi = std::max(min, max);
    // Computed in double, so the difference of two huge floats does not overflow; the clamp then
    // removes any rounding past a bound.
    const double v = min + (static_cast<double>(max) - min) * Gen().Unit();
    return static_cast<float>(std::clamp(v, lo, hi));
}

float Random::Value() { return static_cast<float>(Gen().Unit()); }

}  // namespace engine
