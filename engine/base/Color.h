/*
 * Pairs a float colour for arithmetic with a compact byte colour, each implicitly convertible to
 * the other. Color's operators work channel by channel, alpha included, and leave results
 * unclamped; going to Color32 is what limits them to the byte range. The named constants are
 * declared inside Color and defined at the end, once the type is complete.
 */
#pragma once
// Colours: Color with float channels (r, g, b, a, normally 0..1, not clamped) and Color32 with byte channels.
// `==` compares channels exactly.

#include <cstdint>
#include <string>

#include "engine/base/Mathf.h"
#include "engine/base/Vector4.h"

namespace engine {

// Needed because Color's converting constructor names Color32 before its definition.
struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Three values give an opaque colour, while a default-constructed Color has alpha 0.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Each byte / 255.
    Color(const Color32& c);
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    // A class is incomplete inside its own body, so constexpr members of type Color cannot be
    // initialised here.
    static const Color red, green, blue, white, black, yellow, cyan, magenta, gray, grey, clear;

    // The index is not checked: anything other than 0, 1 or 2, negatives included, selects alpha.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Luma with the Rec. 601 weights.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out; the result exceeds 1 for colours brighter than white.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // sRGB <-> linear of the colour channels; alpha unchanged.
    Color linear() const;
    Color gamma() const;

    // Clamping t keeps the result between x and y.
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Extrapolates outside 0..1: a channel going from 0 to 1 gives 1.5 at t = 1.5.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Hue, saturation and value all in 0..1.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Hue wraps, so 1.25 gives the same colour as 0.25; the result is always opaque. A saturation
    // of 0 or less yields grey of value v whatever the hue.
    static Color HSVToRGB(float h, float s, float v);

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Multiplying by white changes nothing, so this serves for tinting.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled as well: halving an opaque colour also makes its alpha 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    Color& operator+=(Color o) { return *this = *this + o; }
    Color& operator-=(Color o) { return *this = *this - o; }
    Color& operator*=(Color o) { return *this = *this * o; }
    Color& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Color&) const = default;

    // "RGBA(1.000, 0.500, 0.000, 1.000)"
    std::string ToString() const;
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, rounded to nearest.
    Color32(const Color& c);

    // Works on the bytes directly, without a detour through Color; t is clamped to 0..1.
    static Color32 Lerp(Color32 x, Color32 y, float t);
    constexpr bool operator==(const Color32&) const = default;

    // "RGBA(255, 128, 0, 255)"
    std::string ToString() const;
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
// Not red plus green: as bytes this is (255, 235, 4), so it does not equal Color(1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
// Must keep the same values as gray, since the two are separate constants.
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
// Equal to a default-constructed Color, and differs from black only in alpha.
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
