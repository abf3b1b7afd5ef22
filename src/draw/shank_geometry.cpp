// The threaded shank with chamfer and run-out, and the washers under the head, in side view.
#include "draw/fastener_entities.h"
#include "draw/fastener_geometry.h"

#include <cmath>

namespace tessaly {

using namespace fastener_detail;

ThreadDiameters thread_diameters(const ScrewHoleRow& row) {
    return {row.d, row.d0};
}

std::string_view head_pen(std::string_view style) {
    return style == style_hidden ? pen_hidden : pen_thick;
}

std::string shank_side_view(const struct_dxf_layer& layer, std::string_view style,
                            const ThreadDiameters& thread, double L, double full, double b,
                            double T, bool sw, bool w, const WasherDimensions& washer,
                            ShankOptions options) {
    // "首下破線" and "破線" hide the whole shank; only "破線" hides the washers as well.
    const bool hidden_shank = style.find("破") != std::string_view::npos;
    const std::string_view thick = hidden_shank ? pen_hidden : pen_thick;
    const std::string_view thin = hidden_shank ? pen_hidden : pen_thin;
    const std::string_view washer_pen = head_pen(style);

    const double d = thread.d, d1 = thread.d1;
    const double h = (d - d1) / 2;       // thread depth
    const double R = std::sqrt(3.0) * h; // run-out length: the run-out line is at 30° to the axis
    // F: bearing face to the start of the full thread; E: to the end of the run-out.
    double F = full >= L || L - b < R || options.full_thread ? R : L - b;
    double E = F - R;
    if (options.set_screw) F = E = 0; // threaded from its top face to its end

    EntityText out(layer);
    if (L > 0 && style != style_no_shank) {
        const double end = T - L;
        const double chamfer = end + h;
        if (options.set_screw) out.line(thick, -d / 2, 0, d / 2, 0);
        // A thread limit at or above the surface lies under the washers or the head.
        if (T - F < 0) out.line(thick, -d / 2, T - F, d / 2, T - F);
        out.line(thick, -d / 2, chamfer, d / 2, chamfer);
        out.line(thick, -d / 2 + h, end, d / 2 - h, end);
        // Between the surface and the bearing face the washers cover the shank.
        const double y0 = T >= 0 ? 0 : T;
        out.line(thick, -d / 2, y0, -d / 2, chamfer);
        out.line(thick, d / 2, y0, d / 2, chamfer);
        const double ys = T - F > 0 ? 0 : T - F;
        out.line(thin, -d1 / 2, ys, -d1 / 2, end);
        out.line(thin, d1 / 2, ys, d1 / 2, end);
        out.line(thick, -d / 2, chamfer, -d1 / 2, end);
        out.line(thick, d / 2, chamfer, d1 / 2, end);
        if (T - E < 0) {
            out.line(thin, -d1 / 2, T - F, -d / 2, T - E);
            out.line(thin, d1 / 2, T - F, d / 2, T - E);
        } else if (T - F < 0) {
            // The run-out crosses the surface: cut it there.
            const double D0 = d1 + 2 * (F - T) * std::tan(radians(30));
            out.line(thin, -d1 / 2, T - F, -D0 / 2, 0);
            out.line(thin, d1 / 2, T - F, D0 / 2, 0);
        }
    }

    if (sw) {
        const double t = washer.sw_thickness;
        const double split = t / std::tan(radians(70));
        out.line(washer_pen, -split / 2, T, split / 2, T - t);
        out.rectangle(washer_pen, -washer.sw_diameter / 2, T, washer.sw_diameter / 2, T - t);
    }
    if (w)
        out.rectangle(washer_pen, -washer.w_diameter / 2, washer.w_thickness, washer.w_diameter / 2,
                      0);
    return out.take();
}

} // namespace tessaly
