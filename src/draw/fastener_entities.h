// Shared by the fastener drawings: an entity text builder that leaves out entities a bad
// dimension would make invalid, and the degree conversions the drawings are specified in.
#pragma once

#include "dxf/dxf_writer.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

namespace tessaly::fastener_detail {

inline constexpr std::string_view style_solid = "実線";
inline constexpr std::string_view style_no_shank = "首下無し";
inline constexpr std::string_view style_hidden = "破線";

inline double radians(double degrees) {
    return degrees / 180 * std::numbers::pi;
}
inline double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}
/// asin in degrees with the argument held to [−1, 1], so rounding at the ends gives ±90.
inline double asin_degrees(double x) {
    return degrees(std::asin(x > 1 ? 1 : x < -1 ? -1 : x));
}

/// Concatenates entity fragments in call order. A table value outside what the drawing
/// allows can give a NaN or infinite coordinate or a negative radius; such an entity is left
/// out, because "nan" or a negative radius would make the whole block unreadable to the host.
class EntityText {
  public:
    explicit EntityText(const struct_dxf_layer& layer) : layer_(layer) {}

    void line(std::string_view pen, double x1, double y1, double x2, double y2) {
        if (finite({x1, y1, x2, y2})) text_ += dxf_line(layer_, pen, x1, y1, x2, y2);
    }
    void circle(std::string_view pen, double cx, double cy, double r) {
        if (finite({cx, cy, r}) && r >= 0) text_ += dxf_circle(layer_, pen, cx, cy, r);
    }
    void arc(std::string_view pen, double cx, double cy, double r, double start, double end) {
        if (finite({cx, cy, r, start, end}) && r >= 0)
            text_ += dxf_arc(layer_, pen, cx, cy, r, start, end);
    }
    void rectangle(std::string_view pen, double x1, double y1, double x2, double y2) {
        if (finite({x1, y1, x2, y2})) text_ += dxf_rectangle(layer_, pen, x1, y1, x2, y2);
    }
    void hexagon(std::string_view pen, double width, bool turned) {
        if (finite({width})) text_ += dxf_hexagon(layer_, pen, width, turned);
    }
    void append(const std::string& fragments) { text_ += fragments; }
    std::string take() { return std::move(text_); }

  private:
    static bool finite(std::initializer_list<double> values) {
        for (const double v : values)
            if (!std::isfinite(v)) return false;
        return true;
    }

    const struct_dxf_layer& layer_;
    std::string text_;
};

} // namespace tessaly::fastener_detail
