/*
 * Converts colours between float, 8-bit, HSV and hex text, and prints them. ToHex() goes through
 * ToColor32(), so it clamps and rounds each channel to a byte; FromHex() turns such digits back
 * into floats through ToColor(). The HSV pair splits the hue circle into six sectors, and a
 * brightness above 1 survives it unless HSVToRGB() is told to clamp.
 */
#include "engine/math/color.h"

#include <cmath>
#include <ostream>

#include "engine/math/text_format.h"

namespace eng {

namespace {

std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v >= 1.0f) return 255;
  // 0.5 gives 127.5, which lround takes away from zero to 128.
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHexByte(std::string& out, std::uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[v >> 4];
  out += kDigits[v & 0xF];
}

}  // namespace

Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

void RGBToHSV(Color c, float& h, float& s, float& v) {
  const float maxC = c.MaxColorComponent();
  const float minC = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
  const float delta = maxC - minC;
  v = maxC;
  s = maxC > 0.0f ? delta / maxC : 0.0f;
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  // Hue in sixths of the circle, offset by the largest channel: red 0, green 2, blue 4. For (1, 0,
  // 0.5) the red branch gives -0.5, wrapped to 5.5, so h is about 0.917.
  float sixths;
  if (maxC == c.r) {
    sixths = (c.g - c.b) / delta;
    if (sixths < 0.0f) sixths += 6.0f;
  } else if (maxC == c.g) {
    sixths = 2.0f + (c.b - c.r) / delta;
  } else {
    sixths = 4.0f + (c.r - c.g) / delta;
  }
  h = sixths / 6.0f;
  if (h >= 1.0f) h = 0.0f;  // a hair below red rounds up to 1
}

Color HSVToRGB(float h, float s, float v, bool hdr) {
  s = Mathf::Clamp01(s);
  Color out{v, v, v, 1.0f};
  if (s > 0.0f) {
    // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75.
    const float h6 = (h - std::floor(h)) * 6.0f;
    int sector = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(sector);
    // A tiny negative hue can round to exactly 1 when wrapped, giving h6 = 6; `f` is already 0
    // then, so sector 0 yields pure red hue.
    if (sector >= 6) sector = 0;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // h = 0.25 with s = v = 1 gives sector 1 and f = 0.5, so the colour is (0.5, 1, 0).
    switch (sector) {
      case 0: out = {v, t, p, 1.0f}; break;
      case 1: out = {q, v, p, 1.0f}; break;
      case 2: out = {p, v, t, 1.0f}; break;
      case 3: out = {p, q, v, 1.0f}; break;
      case 4: out = {t, p, v, 1.0f}; break;
      default: out = {v, p, q, 1.0f}; break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

std::string ToHex(Color c, bool withAlpha) {
  const Color32 c32 = ToColor32(c);
  std::string out;
  out.reserve(8);
  AppendHexByte(out, c32.r);
  AppendHexByte(out, c32.g);
  AppendHexByte(out, c32.b);
  if (withAlpha) AppendHexByte(out, c32.a);
  return out;
}

bool FromHex(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = ToColor(Color32{bytes[0], bytes[1], bytes[2], bytes[3]});
  return true;
}

std::ostream& operator<<(std::ostream& os, Color c) {
  const float v[] = {c.r, c.g, c.b, c.a};
  return os << "RGBA" << detail::FormatTuple(v, 4, 3);
}

std::ostream& operator<<(std::ostream& os, Color32 c) {
  // std::to_string prints the number; a uint8_t streamed directly would come out as a character.
  return os << "RGBA(" << std::to_string(c.r) << ", " << std::to_string(c.g) << ", " << std::to_string(c.b) << ", "
            << std::to_string(c.a) << ')';
}

}  // namespace eng
