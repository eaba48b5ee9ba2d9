/*
 * Converts colours between float and byte channels, sRGB and linear light, and RGB and HSV, and
 * prints them. The small helpers work on one channel; the members apply them to each channel
 * concerned.
 */
#include "engine/base/Color.h"

#include <cmath>

#include "engine/base/Format.h"

namespace engine {

namespace {

// The straight segment near black also takes negative inputs, so pow never sees a negative base
// here or in ToGamma.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToGamma(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

// Clamping comes first because converting an out-of-range float to a byte is undefined. 0.5 gives
// 127.5, which becomes 128 in the default rounding mode.
std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(c) * 255.0f)); }

// Drops the fraction, unlike ToByte: 0 to 255 at 0.5 gives 127. Needs t within 0..1, which
// Color32::Lerp ensures.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
}

}  // namespace

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }
Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float mx = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    const float mn = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = mx - mn;
    v = mx;
    s = mx > 0.0f ? delta / mx : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by a zero delta below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (mx == rgb.r)
        hue = (rgb.g - rgb.b) / delta;
    else if (mx == rgb.g)
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    else
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    hue /= 6.0f;
    // Hues between magenta and red come out negative: magenta (1, 0, 1) gives -1, then -1/6, and
    // wraps to about 0.833.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    const float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The remainder folds hh back to sector 0 should it reach 6. For h = 0.5, s = v = 1: hh is 3,
    // f is 0, p is 0 and q is 1, so case 3 returns cyan (0, 1, 1).
    const int sector = static_cast<int>(std::floor(hh)) % 6;
    const float f = hh - std::floor(hh);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

std::string Color::ToString() const { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a); }

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

std::string Color32::ToString() const {
    return Format("RGBA({0}, {1}, {2}, {3})", static_cast<int>(r), static_cast<int>(g), static_cast<int>(b),
                  static_cast<int>(a));
}

}  // namespace engine
