#pragma once
// Linear-blend RGBA colours. Components are nominally in [0, 1] but may exceed 1 (HDR);
// nothing here clamps unless it says so.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"

namespace eng {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 1, 0, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// Transparent black.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  /// All four components, alpha included; t is clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  /// Perceived brightness (Rec. 601 luma weights); ignores alpha.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  /// Largest of r, g, b; ignores alpha.
  constexpr float MaxColorComponent() const { return Mathf::Max(r, Mathf::Max(g, b)); }

  /// 0..3 are r, g, b, a.
  constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  constexpr Color& operator+=(Color o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
  constexpr Color& operator-=(Color o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
  constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
};

/// Component-wise on all four channels, alpha included.
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
/// Exact comparison.
constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

/// 8-bit-per-channel colour as stored in textures and written in hex.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

/// Each channel clamped to [0, 1] and rounded to the nearest of 0..255.
Color32 ToColor32(Color c);
/// Each channel divided by 255.
constexpr Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

/// Hexcone HSV of c's r, g, b (alpha ignored). h and s are in [0, 1]; v is the largest component
/// and so exceeds 1 for HDR input. Greys report h = 0 and s = 0.
void RGBToHSV(Color c, float& h, float& s, float& v);
/// Inverse of RGBToHSV with alpha 1. h wraps (1.25 is 0.25); s is clamped to [0, 1]. With
/// hdr == false the result is clamped to [0, 1], otherwise v may exceed 1.
Color HSVToRGB(float h, float s, float v, bool hdr = true);

/// "RRGGBBAA" (or "RRGGBB" without alpha), upper case, no '#', via ToColor32.
std::string ToHex(Color c, bool withAlpha = true);
/// Parses "RRGGBB" or "RRGGBBAA" in either case, with an optional leading '#'; alpha defaults
/// to 1. Returns false and leaves out untouched on any other input (spaces included).
bool FromHex(std::string_view text, Color& out);

/// "RGBA(1.000, 0.000, 0.000, 1.000)", independent of the locale.
std::ostream& operator<<(std::ostream& os, Color c);
/// "RGBA(255, 0, 0, 255)".
std::ostream& operator<<(std::ostream& os, Color32 c);

}  // namespace eng
