// Hexagon bolt heads and nuts: the chamfered prism in side view, the hexagon with its chamfer
// circle, the washers beside it and the nut's thread circles in top view.
#include "draw/fastener_entities.h"
#include "draw/fastener_geometry.h"

#include <cmath>

namespace tessaly {

using namespace fastener_detail;

namespace {

// Given a side face seen as a strip of half-width a centred at xc, whose upper corners are at
// y_corner and whose chamfered top reaches c higher at its centre, we add the arc through the
// two corners and that top point.
void chamfer_arc(EntityText& out, std::string_view pen, double xc, double a, double y_corner,
                 double c) {
    if (!(c > 0)) return; // no chamfer zone: the top face and outline lines close the face
    const double rho = std::sqrt(c * c + a * a) / 2 / std::sin(std::atan(c / a));
    double phi = asin_degrees(a / rho);
    // asin gives at most 90; a chamfer higher than the half-width needs more than a half circle.
    if (a > 0 && c > a) phi = 180 - phi;
    const double top = y_corner + c;
    out.arc(pen, xc, top - rho, rho, 90 - phi, 90 + phi);
}

} // namespace

std::string hex_head_side_view(const struct_dxf_layer& layer, std::string_view style, double s,
                               double k, double k_prime, double T, bool turned) {
    const std::string_view P = head_pen(style);
    const double c = k - k_prime;
    const double corner = T + k_prime;
    EntityText out(layer);
    if (!turned) {
        const double W = s * 0.5 / std::sqrt(3.0) * 4; // across corners
        chamfer_arc(out, P, 0, W / 4, corner, c);
        chamfer_arc(out, P, -3 * W / 8, W / 8, corner, c);
        chamfer_arc(out, P, 3 * W / 8, W / 8, corner, c);
        for (const double x : {-W / 2, -W / 4, W / 4, W / 2})
            out.line(P, x, corner, x, T);
        out.line(P, -s / 2, T + k, s / 2, T + k);
        out.line(P, -W / 2, T, W / 2, T);
        out.line(P, -W / 2, corner, -s / 2, T + k);
        out.line(P, W / 2, corner, s / 2, T + k);
    } else {
        chamfer_arc(out, P, -s / 4, s / 4, corner, c);
        chamfer_arc(out, P, s / 4, s / 4, corner, c);
        out.rectangle(P, -s / 2, T + k, s / 2, T);
        out.line(P, 0, corner, 0, T);
    }
    return out.take();
}

std::string washer_top_view(const struct_dxf_layer& layer, std::string_view style, double D,
                            double s, bool turned) {
    const std::string_view P = head_pen(style);
    const double alpha0 = turned ? 30 : 0;
    const double W = 2 * s / std::sqrt(3.0);
    EntityText out(layer);
    if (W <= D) {
        out.circle(P, 0, 0, D / 2);
    } else if (s < D) {
        // The parts of the washer's circle outside the six flats.
        const double beta = degrees(std::acos(s / D));
        for (int i = 0; i < 6; ++i)
            out.arc(P, 0, 0, D / 2, 90 - beta + 60 * i + alpha0, 90 + beta + 60 * i + alpha0);
    }
    return out.take();
}

std::string hex_top_view(const struct_dxf_layer& layer, std::string_view style, double s, bool nut,
                         const ThreadDiameters& thread, const WasherDimensions& washer, bool sw,
                         bool w, bool turned) {
    const std::string_view P = head_pen(style);
    EntityText out(layer);
    out.hexagon(P, s, turned);
    out.circle(P, 0, 0, s / 2);
    if (sw) out.append(washer_top_view(layer, style, washer.sw_diameter, s, turned));
    if (w) out.append(washer_top_view(layer, style, washer.w_diameter, s, turned));
    if (nut) {
        // An internal thread seen end-on: thin major diameter, thick minor diameter.
        out.circle(style == style_hidden ? pen_hidden : pen_thin, 0, 0, thread.d / 2);
        out.circle(P, 0, 0, thread.d1 / 2);
    }
    return out.take();
}

} // namespace tessaly
