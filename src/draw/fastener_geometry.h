// The drawings the bolt page is built from: threaded shank and washers in side view, hexagon
// heads and nuts, small-screw heads and the cross recess, each as DXF entity text.
#pragma once

#include "dxf/dxf_writer.h"
#include "tables/screw_hole_table.h"

#include <string>
#include <string_view>

namespace tessaly {

// Every operation returns the entity fragments (as dxf_line gives them) in drawing order, so a
// block is the plain concatenation of head and shank. `style` is the bolt page's line style
// text ("実線", "首下無し", "首下破線", "破線"); it picks the pens. An entity whose numbers come
// out non-finite or whose radius comes out negative (only from dimensions no table holds) is
// left out rather than written as an invalid group.

/// The thread of a size: d is the nominal (major) diameter, d1 the minor diameter drawn for the
/// thread, which is the tap drill diameter of the screw-hole row.
struct ThreadDiameters {
    double d = 0;  ///< 呼び径
    double d1 = 0; ///< 下穴径 (ScrewHoleRow::d0, not ScrewHoleRow::d1)
};

/// The thread diameters of a screw-hole row: {呼び径, 下穴径}.
ThreadDiameters thread_diameters(const ScrewHoleRow& row);

/// The spring and plain washer of a size (the washer table's row).
struct WasherDimensions {
    double sw_diameter = 0;  ///< ＳＷ径
    double sw_thickness = 0; ///< ＳＷ厚
    double w_diameter = 0;   ///< Ｗ径
    double w_thickness = 0;  ///< Ｗ厚
};

/// The two page switches the shank depends on besides its dimensions.
struct ShankOptions {
    /// The kind is "止めねじ": threaded from its top face to its end, top face drawn.
    bool set_screw = false;
    /// "全ねじ" (CheckBox101) is ticked: threaded up to the head whatever the length.
    bool full_thread = false;
};

/// Where a countersunk screw sits in the countersink of its screw hole.
struct CountersunkPlacement {
    double K = 0; ///< head height, (dk − d) ÷ 2 + c
    double E = 0; ///< depth of the head's top below the part surface
};

/// K and E of a countersunk head of diameter `dk` and rim height `c`, from the screw-hole row
/// of the same size (呼び径, ボルト穴径, 皿座ぐり深).
CountersunkPlacement countersunk_placement(double dk, double c, const ScrewHoleRow& hole);

/// The pen of heads, top-view outlines and washers: "破" only for the style "破線", else "太".
std::string_view head_pen(std::string_view style);

// ---------------------------------------------------------------------------------------------
// Threaded shank and washers in side view. x across the axis, y along it towards the head,
// y = 0 the part surface, the bearing face at y = T, the shank's end at y = T − L.

/// The shank below the bearing face (thread limit, chamfer, outline, minor diameter, run-out)
/// and then the spring washer (T − ＳＷ厚 … T) and the plain washer (0 … Ｗ厚). The shank is
/// left out when L ≤ 0 or the style is "首下無し"; the washers are drawn whenever ticked.
std::string shank_side_view(const struct_dxf_layer& layer, std::string_view style,
                            const ThreadDiameters& thread, double L, double full, double b,
                            double T, bool sw, bool w, const WasherDimensions& washer,
                            ShankOptions options = {});

// ---------------------------------------------------------------------------------------------
// Hexagon bolt heads and nuts.

/// Side view of a hexagon head or nut on the bearing face y = T: s across flats, k high, the
/// side faces straight up to k′ (`k_prime`) and chamfered above. Not turned: across corners,
/// three faces; turned ("３０°"): across flats, two faces.
std::string hex_head_side_view(const struct_dxf_layer& layer, std::string_view style, double s,
                               double k, double k_prime, double T, bool turned);

/// Top view of a washer of diameter D under a hexagon s across flats: a circle when it shows
/// beyond the corners, six arcs when only beside the flats, nothing when hidden.
std::string washer_top_view(const struct_dxf_layer& layer, std::string_view style, double D,
                            double s, bool turned);

/// Top view of the hexagon bolt (`nut` false) or nut: hexagon, chamfer circle, the ticked
/// washers, and for the nut the thread circles (thin major, thick minor diameter).
std::string hex_top_view(const struct_dxf_layer& layer, std::string_view style, double s, bool nut,
                         const ThreadDiameters& thread, const WasherDimensions& washer, bool sw,
                         bool w, bool turned);

// ---------------------------------------------------------------------------------------------
// Small-screw heads (side views on the bearing face y = T; top views about the axis).

/// Pan or round head: domed top of radius r1 blended into the side by edge radius r2.
std::string pan_head_side_view(const struct_dxf_layer& layer, std::string_view style, double dk,
                               double k, double r1, double r2, double T);

/// Flat (f = 0) or raised countersunk head, sunk E below the surface: rim of height c and a
/// 90-degree cone down to the diameter d at y = −K − E. Nothing when L ≤ 0 or the style is
/// "首下無し". Hidden for every style but "実線", since the head lies inside the part.
std::string countersunk_head_side_view(const struct_dxf_layer& layer, std::string_view style,
                                       const ThreadDiameters& thread, double L, double dk, double K,
                                       double c, double E, double f);

/// Truss head: a low dome of radius r on a short cylinder.
std::string truss_head_side_view(const struct_dxf_layer& layer, std::string_view style, double dk,
                                 double k, double r, double T);

/// Binding head: a body k high whose sides lean inwards by 5 degrees, with a crown f high.
std::string binding_head_side_view(const struct_dxf_layer& layer, std::string_view style, double dk,
                                   double k, double f, double T);

/// Top view of a small screw: the cross recess of size m, the head circle, then the spring
/// (SWd) and plain (Wd) washer circles when ticked and larger than the head.
std::string screw_head_top_view(const struct_dxf_layer& layer, std::string_view style, double Wd,
                                double SWd, double dk, double m, bool sw, bool w);

/// The cross recess outline: twenty lines spanning m from tip to tip.
std::string cross_recess_top_view(const struct_dxf_layer& layer, std::string_view style, double m);

} // namespace tessaly
