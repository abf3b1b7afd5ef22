// The heads of the six cross-recessed small screws: pan/round, countersunk, truss and binding
// heads in side view, and the top view with the cross recess and washers.
#include "draw/fastener_entities.h"
#include "draw/fastener_geometry.h"

#include <array>
#include <cmath>

namespace tessaly {

using namespace fastener_detail;

CountersunkPlacement countersunk_placement(double dk, double c, const ScrewHoleRow& hole) {
    // The countersink is 皿座ぐり深 deep on the clearance hole, 90 degrees: the head's rim bottom
    // sits where its diameter is dk.
    return {(dk - hole.d) / 2 + c, (2 * hole.e + hole.d1 - dk) / 2 - c};
}

std::string pan_head_side_view(const struct_dxf_layer& layer, std::string_view style, double dk,
                               double k, double r1, double r2, double T) {
    const std::string_view P = head_pen(style);
    const double phi = asin_degrees((dk / 2 - r2) / (r1 - r2));
    // The edge arcs' centres lie on the dome's radius at phi from the axis, r1 − r2 out.
    const double yc = T + k - r1 + (r1 - r2) * std::cos(radians(phi));
    EntityText out(layer);
    out.arc(P, 0, T + k - r1, r1, 90 - phi, 90 + phi);
    out.arc(P, -(dk / 2 - r2), yc, r2, 90 + phi, 180);
    out.arc(P, dk / 2 - r2, yc, r2, 0, 90 - phi);
    out.line(P, -dk / 2, yc, -dk / 2, T);
    out.line(P, dk / 2, yc, dk / 2, T);
    out.line(P, -dk / 2, T, dk / 2, T);
    return out.take();
}

std::string truss_head_side_view(const struct_dxf_layer& layer, std::string_view style, double dk,
                                 double k, double r, double T) {
    const std::string_view P = head_pen(style);
    const double phi = asin_degrees(dk / 2 / r);
    const double ye = T + k - r + r * std::cos(radians(phi)); // where the dome meets the cylinder
    EntityText out(layer);
    out.arc(P, 0, T + k - r, r, 90 - phi, 90 + phi);
    out.line(P, -dk / 2, ye, -dk / 2, T);
    out.line(P, dk / 2, ye, dk / 2, T);
    out.line(P, -dk / 2, ye, dk / 2, ye);
    out.line(P, -dk / 2, T, dk / 2, T);
    return out.take();
}

std::string binding_head_side_view(const struct_dxf_layer& layer, std::string_view style, double dk,
                                   double k, double f, double T) {
    const std::string_view P = head_pen(style);
    const double dt = dk - 2 * k * std::tan(radians(5)); // diameter at the top of the body
    EntityText out(layer);
    // A crown of no height has no circle; the top line closes the head.
    if (f > 0) {
        const double psi = std::atan(f / (dt / 2));
        const double rho = std::sqrt((dt / 2) * (dt / 2) + f * f) / 2 / std::sin(psi);
        out.arc(P, 0, T + k + f - rho, rho, 90 - 2 * degrees(psi), 90 + 2 * degrees(psi));
    }
    out.line(P, -dk / 2, T, -dt / 2, T + k);
    out.line(P, dk / 2, T, dt / 2, T + k);
    out.line(P, -dt / 2, T + k, dt / 2, T + k);
    out.line(P, -dk / 2, T, dk / 2, T);
    return out.take();
}

std::string countersunk_head_side_view(const struct_dxf_layer& layer, std::string_view style,
                                       const ThreadDiameters& thread, double L, double dk, double K,
                                       double c, double E, double f) {
    if (!(L > 0) || style == style_no_shank) return {};
    // The head lies inside the part, so every style but "実線" shows it hidden.
    const std::string_view P = style == style_solid ? pen_thick : pen_hidden;
    const double d = thread.d;
    EntityText out(layer);
    out.line(P, -dk / 2, -E, dk / 2, -E);
    out.line(P, -dk / 2, -c - E, dk / 2, -c - E);
    out.line(P, -d / 2, -K - E, d / 2, -K - E);
    out.line(P, -dk / 2, -E, -dk / 2, -c - E);
    out.line(P, dk / 2, -E, dk / 2, -c - E);
    out.line(P, -dk / 2, -c - E, -d / 2, -K - E);
    out.line(P, dk / 2, -c - E, d / 2, -K - E);
    if (f > 0) {
        const double psi = std::atan(f / (dk / 2));
        const double rho = std::sqrt(f * f + (dk / 2) * (dk / 2)) / 2 / std::sin(psi);
        out.arc(P, 0, f - rho - E, rho, 90 - 2 * degrees(psi), 90 + 2 * degrees(psi));
    }
    return out.take();
}

std::string screw_head_top_view(const struct_dxf_layer& layer, std::string_view style, double Wd,
                                double SWd, double dk, double m, bool sw, bool w) {
    const std::string_view P = head_pen(style);
    EntityText out(layer);
    out.append(cross_recess_top_view(layer, style, m));
    out.circle(P, 0, 0, dk / 2);
    // A washer no larger than the head is hidden under it.
    if (sw && dk < SWd) out.circle(P, 0, 0, SWd / 2);
    if (w && dk < Wd) out.circle(P, 0, 0, Wd / 2);
    return out.take();
}

std::string cross_recess_top_view(const struct_dxf_layer& layer, std::string_view style, double m) {
    const std::string_view P = head_pen(style);
    // One arm along +y in a unit grid: tip 5 wide at 13.5, 6 wide at 8, ending in the
    // re-entrant corners shared with the neighbouring arms.
    struct Point {
        double x, y;
    };
    constexpr std::array<Point, 6> arm = {
        {{4.5, 4.5}, {3, 8}, {2.5, 13.5}, {-2.5, 13.5}, {-3, 8}, {-4.5, 4.5}}};
    const double q = m / (2 * 13.5); // the cross spans m from tip to tip
    // Every outline point has y > 0, so atan(y / x), plus π when negative, is its polar angle.
    const auto turned = [&](const Point& p, int j) {
        const double radius = std::sqrt(p.x * p.x + p.y * p.y);
        double angle = std::atan(p.y / p.x);
        if (angle < 0) angle += std::numbers::pi;
        angle += radians(90.0 * j);
        return Point{q * radius * std::cos(angle), q * radius * std::sin(angle)};
    };
    EntityText out(layer);
    for (int j = 0; j < 4; ++j) {
        for (std::size_t i = 0; i + 1 < arm.size(); ++i) {
            const Point a = turned(arm[i], j), b = turned(arm[i + 1], j);
            out.line(P, a.x, a.y, b.x, b.y);
        }
    }
    return out.take();
}

} // namespace tessaly
