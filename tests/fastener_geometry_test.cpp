// Fastener drawings: threaded shank and washers, hexagon heads and nuts, small-screw heads and
// the cross recess, read back from their DXF groups and checked against the dimensions'
// geometry (worked values, tangencies, points that must meet), pens per line style and layer
// or colour per pen mode.
#include "draw/fastener_geometry.h"
#include "dxf/dxf_writer.h"
#include "tables/screw_hole_table.h"
#include "test_bytes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

// √3 enters twice below: a hexagon s across flats is W = 2s/√3 across corners (s = 16 gives W ≈
// 18.475), and a thread run-out at 30 degrees to the axis is R = √3 h long for a half-diameter
// step h.
const double sqrt3 = std::sqrt(3.0);
const double pi = std::numbers::pi;
// Absolute tolerance in drawing units; the coordinates here stay below about 50, so 1e-9 leaves
// room only for rounding in the writer's number formatting, not for a different formula.
constexpr double tol = 1e-9;

// DXF ARC angles (groups 50 and 51) are in degrees, while std::sin, std::cos and std::asin work in
// radians, so every expected angle passes through these two helpers.
double rad(double degrees) {
    return degrees * pi / 180;
}
double deg(double radians) {
    return radians * 180 / pi;
}

// Every style-dependent test loops over these four strings. Per the tests below, only "破線" turns
// the head pen hidden, and "首下無し" drops the shank lines but keeps the washers.
const std::vector<std::string_view> styles = {"実線", "首下無し", "首下破線", "破線"};

// ---------------------------------------------------------------------------------------------
// Reading entities back from the fragments.

// Layer mode with one layer name per pen, so an entity's layer tells its pen.
struct_dxf_layer pen_layers() {
    // One single-letter layer per pen, so that pen_of can recover an entity's pen from group 8
    // alone. The colours are set too because colour_layers copies them, and the colour-mode test
    // expects exactly "2" on hidden lines and "3" on thin ones.
    struct_dxf_layer layer;
    layer.thick_layer = "K";
    layer.mode = "層";
    layer.thin_colour = "3";
    layer.thin_layer = "N";
    layer.hidden_colour = "2";
    layer.hidden_layer = "H";
    layer.centre_colour = "1";
    layer.centre_layer = "C";
    return layer;
}

// Same colours as pen_layers, but mode "色" with the thick layer renamed. The colour-mode test then
// expects every entity on "外形", with pens told apart only by group 62.
struct_dxf_layer colour_layers() {
    struct_dxf_layer layer = pen_layers();
    layer.thick_layer = "外形";
    layer.mode = "色";
    return layer;
}

// One entity read back: it starts at a group 0 and takes every group up to the next group 0.
// Groups 8, 6 and 62 are kept as text, and group 62 stays optional so that its absence can be
// asserted. Any other code must parse as a finite number and lands in g under its code.
struct Entity {
    std::string type;
    std::string layer;
    std::string line_type;
    std::optional<std::string> colour;
    std::map<int, double> g; // numeric groups
};

struct Point {
    double x = 0, y = 0;
};

// Splits the fragment into lines with test_bytes::crlf_lines and walks them as code/value pairs,
// so the fragment must start with a group 0 and contain nothing but entities.
std::vector<Entity> entities_of(std::string_view text) {
    const std::vector<std::string> lines = test_bytes::crlf_lines(text);
    // Groups are always code-then-value pairs. An odd count means a truncated pair; the loop guard
    // below then silently drops the last line, so this check is what reports it.
    EXPECT_EQ(lines.size() % 2, 0u);
    std::vector<Entity> entities;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        // std::stoi throws on a code line that is not a number, which aborts the test with an
        // exception rather than a readable failure.
        const int code = std::stoi(lines[i]);
        const std::string& value = lines[i + 1];
        // A group 0 opens a new entity whose type is the value, for example "LINE". Layer, line
        // type and colour start empty or unset until their groups appear.
        if (code == 0) {
            entities.push_back({value, "", "", std::nullopt, {}});
            continue;
        }
        // A group before the first group 0 has no entity to belong to. It is reported and skipped
        // so that parsing can go on.
        if (entities.empty()) {
            ADD_FAILURE() << "group " << code << " before any entity";
            continue;
        }
        Entity& e = entities.back();
        if (code == 8)
            e.layer = value;
        else if (code == 6)
            e.line_type = value;
        else if (code == 62)
            e.colour = value;
        else {
            // `used` must cover the whole value: "1.5x" parses as 1.5 with used = 3 of 4 and
            // fails. stod also accepts "nan" and "inf", hence the isfinite check. A repeated code
            // would otherwise overwrite the earlier value unnoticed.
            std::size_t used = 0;
            const double number = std::stod(value, &used);
            EXPECT_EQ(used, value.size()) << "group " << code << " value " << value;
            EXPECT_TRUE(std::isfinite(number)) << "group " << code << " value " << value;
            EXPECT_FALSE(e.g.count(code)) << "group " << code << " twice";
            e.g[code] = number;
        }
    }
    return entities;
}

// Only meaningful for pen_layers fragments. In colour mode every entity sits on "外形", so it would
// yield "?外形". An unknown layer comes back prefixed with "?", so a failure message shows the layer
// actually written.
std::string pen_of(const Entity& e) {
    static const std::map<std::string, std::string> pens = {
        {"K", "太"}, {"N", "細"}, {"H", "破"}, {"C", "中"}};
    const auto it = pens.find(e.layer);
    return it == pens.end() ? "?" + e.layer : it->second;
}

// The group 6 value each pen must carry: hidden gives "HIDDEN", centre gives "CENTER", and thick
// and thin both give "CONTINUOUS". expect_entities compares with it, so every entity must write
// group 6.
std::string line_type_of(std::string_view pen) {
    if (pen == pen_hidden) return "HIDDEN";
    if (pen == pen_centre) return "CENTER";
    return "CONTINUOUS";
}

// LINE stores its start in groups 10/20 and its end in 11/21. std::map::at throws if the group is
// missing.
Point line_start(const Entity& e) {
    return {e.g.at(10), e.g.at(20)};
}
Point line_end(const Entity& e) {
    return {e.g.at(11), e.g.at(21)};
}
// The point at `degrees` on the circle with centre (g10, g20) and radius g40. For example, centre
// (0, −1) with radius 2 at 90 degrees gives (0, 1).
Point arc_point(const Entity& e, double degrees) {
    return {e.g.at(10) + e.g.at(40) * std::cos(rad(degrees)),
            e.g.at(20) + e.g.at(40) * std::sin(rad(degrees))};
}
// DXF arcs run counter-clockwise from group 50 to group 51, so the start is the clockwise-most
// end. On a dome centred on the axis that is the right-hand end.
Point arc_start(const Entity& e) {
    return arc_point(e, e.g.at(50));
}
Point arc_end(const Entity& e) {
    return arc_point(e, e.g.at(51));
}
// The highest point of an arc that spans 90 degrees (all the domes and chamfers do).
Point arc_top(const Entity& e) {
    // Centre x and centre y plus radius, i.e. the point at 90 degrees. It is a real point of the
    // arc only when the arc's sweep includes 90 degrees.
    return {e.g.at(10), e.g.at(20) + e.g.at(40)};
}

// Evaluates `got` once into p_, so an expression such as arc_end(e[0]) is computed only once. The
// do/while(false) makes the macro a single statement that is safe under an unbraced if.
#define EXPECT_POINT(got, wx, wy)                                                                  \
    do {                                                                                           \
        const Point p_ = (got);                                                                    \
        EXPECT_NEAR(p_.x, (wx), tol) << "x";                                                       \
        EXPECT_NEAR(p_.y, (wy), tol) << "y";                                                       \
    } while (false)

// One expected entity: LINE x1 y1 x2 y2, CIRCLE cx cy r, ARC cx cy r start end.
struct Want {
    // v holds the expected numbers in the order of the group codes that expect_entities picks for
    // the type: {10,20,11,21} for LINE, {10,20,40} for CIRCLE, {10,20,40,50,51} for ARC.
    std::string type;
    std::string pen;
    std::vector<double> v;
};
// x1 y1 x2 y2 map to groups 10, 20, 11 and 21, so direction matters: a line written from the other
// end fails even though it is the same segment.
Want line(std::string_view pen, double x1, double y1, double x2, double y2) {
    return {"LINE", std::string(pen), {x1, y1, x2, y2}};
}
// Always centred at the origin, since every circle these views draw is concentric with the
// fastener axis.
Want circle(std::string_view pen, double r) {
    return {"CIRCLE", std::string(pen), {0, 0, r}};
}
// start and end are in degrees and go counter-clockwise, matching groups 50 and 51.
Want arc(std::string_view pen, double cx, double cy, double r, double start, double end) {
    return {"ARC", std::string(pen), {cx, cy, r, start, end}};
}
// The four sides in the writer's order: bottom/first y, second y, first x, second x.
void add_rectangle(std::vector<Want>& w, std::string_view pen, double x1, double y1, double x2,
                   double y2) {
    // Both horizontals first (y1, then y2), then the x1 and x2 verticals. For example, (−10.5, 2,
    // 10.5, 0) yields the line at y = 2 before the one at y = 0.
    w.push_back(line(pen, x1, y1, x2, y1));
    w.push_back(line(pen, x1, y2, x2, y2));
    w.push_back(line(pen, x1, y1, x1, y2));
    w.push_back(line(pen, x2, y1, x2, y2));
}

// Checks kinds, order, pens, line types, the absence of colours in layer mode and every number.
std::vector<Entity> expect_entities(std::string_view text, const std::vector<Want>& want) {
    // Returns the parsed entities so that callers can add geometric checks. The callers guard
    // their indexing with their own size checks, because a count mismatch skips everything here.
    const std::vector<Entity> got = entities_of(text);
    EXPECT_EQ(got.size(), want.size());
    // With a different count the pairing of got and want by index would be meaningless, so only
    // the size failure is reported.
    if (got.size() != want.size()) return got;
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i + 1) + " " + want[i].type);
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(pen_of(got[i]), want[i].pen);
        EXPECT_EQ(got[i].line_type, line_type_of(want[i].pen));
        // In layer mode the pen is carried by the layer alone, so any group 62 on any entity
        // fails.
        EXPECT_FALSE(got[i].colour.has_value());
        std::vector<int> codes = {10, 20, 11, 21};
        if (want[i].type == "CIRCLE") codes = {10, 20, 40};
        if (want[i].type == "ARC") codes = {10, 20, 40, 50, 51};
        // The exact group count also rejects extra numeric groups, such as a z coordinate (group
        // 30) or a thickness, even when the listed groups match.
        EXPECT_EQ(got[i].g.size(), codes.size());
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const auto it = got[i].g.find(codes[k]);
            if (it == got[i].g.end()) {
                ADD_FAILURE() << "no group " << codes[k];
                continue;
            }
            // v[k] is compared with codes[k], so a Want built with its numbers in another order
            // fails here.
            EXPECT_NEAR(it->second, want[i].v[k], tol) << "group " << codes[k];
        }
    }
    return got;
}

// ---------------------------------------------------------------------------------------------
// Placement helpers.

TEST(FastenerPlacement, ThreadDiametersTakeTheTapDrillAsMinorDiameter) {
    // Index 8 of the built-in table is taken as the M10 row; d must come out as the nominal 10 and
    // d1 as the tap drill 8.5.
    const ScrewHoleTable table = builtin_screw_hole_table();
    const ThreadDiameters m10 = thread_diameters(table[8]);
    EXPECT_EQ(m10.d, 10);
    EXPECT_EQ(m10.d1, 8.5);
}

TEST(FastenerPlacement, CountersunkHeadSitsInTheHolesCountersink) {
    const ScrewHoleTable table = builtin_screw_hole_table();
    struct Row {
        const char* name;
        std::size_t index;
        double dk, c, K, E;
    };
    // K = (dk − d)/2 + c; E = (2e + D − dk)/2 − c.
    const Row rows[] = {
        {"M3", 3, 6, 0.25, 1.75, 0.25},
        {"M2.6", 2, 5.2, 0.2, 1.5, (2 * 1.5 + 3 - 5.2) / 2 - 0.2},
        {"M8", 7, 16, 0.4, 4.4, (2 * 4.3 + 9 - 16) / 2 - 0.4},
    };
    // Worked M2.6 row: E = (2×1.5 + 3 − 5.2)/2 − 0.2 = 0.4 − 0.2 = 0.2. M3: K = (6 − 3)/2 + 0.25 =
    // 1.75.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CountersunkPlacement p = countersunk_placement(row.dk, row.c, table[row.index]);
        EXPECT_NEAR(p.K, row.K, 1e-12);
        EXPECT_NEAR(p.E, row.E, 1e-12);
    }
    // The head's top then lies where the countersink is dk wide, less the rim: at that depth
    // the 90-degree countersink, D + 2e wide at the surface, has narrowed to dk.
    const ScrewHoleRow& m3 = table[3];
    // M3 with d1 + 2e = 7: the 90-degree countersink loses 2 in width per unit of depth, and at
    // depth E + c = 0.5 it is 7 − 1 = 6 = dk wide.
    const CountersunkPlacement p = countersunk_placement(6, 0.25, m3);
    EXPECT_NEAR(m3.d1 + 2 * m3.e - 2 * (p.E + 0.25), 6, 1e-12);
}

TEST(FastenerPens, HeadPenIsHiddenOnlyForTheHiddenStyle) {
    EXPECT_EQ(head_pen("実線"), pen_thick);
    EXPECT_EQ(head_pen("首下無し"), pen_thick);
    EXPECT_EQ(head_pen("首下破線"), pen_thick);
    EXPECT_EQ(head_pen("破線"), pen_hidden);
}

// ---------------------------------------------------------------------------------------------
// Threaded shank and washers.

const WasherDimensions washer_m10 = {18.4, 2.5, 21, 2};

// Pens for the three kinds of shank line: thick for the outline, ends and chamfers; thin for the
// minor diameter and run-out; washer for both washers.
struct ShankPens {
    std::string_view thick, thin, washer;
};

ShankPens shank_pens(std::string_view style) {
    // "破線" hides everything, washers included. "首下破線" hides the shank but keeps the washers thick,
    // since they sit above the surface. Any other style uses solid thick and thin lines.
    if (style == "破線") return {pen_hidden, pen_hidden, pen_hidden};
    if (style == "首下破線") return {pen_hidden, pen_hidden, pen_thick};
    return {pen_thick, pen_thin, pen_thick};
}

// The inputs of one call; unset fields are the M10 thread and washers without any washer.
struct ShankInput {
    // L = 0 by default, which (per the nut cases below) draws no shank. The default thread is M10,
    // d = 10, d1 = 8.5, so h = (10 − 8.5)/2 = 0.75.
    ThreadDiameters thread{10, 8.5};
    double L = 0, full = 0, b = 0, T = 0;
    bool sw = false, w = false;
    WasherDimensions washer = washer_m10;
    ShankOptions options{};
};

// The expected entities for the pens of a style.
using Expected = std::function<std::vector<Want>(const ShankPens&)>;

// Used when a case expects no shank lines or no washers; the test still concatenates both lists.
std::vector<Want> no_entities(const ShankPens&) {
    return {};
}

// shank and washers are built separately because the test drops only the shank list for "首下無し" and
// appends the washers after it, so the writer must emit the shank lines before the washers.
struct ShankCase {
    const char* name;
    ShankInput in;
    Expected shank; // dropped by the test for "首下無し"
    Expected washers = no_entities;
};

// M10: h = 0.75, R = √3 × 0.75.
const double h10 = 0.75;
const double R10 = sqrt3 * 0.75;

// M10 of length L threaded to the head, on the surface: the run-out is cut at the surface and
// ends there at exactly d, since D0 = d1 + 2R tan 30° = d.
Expected full_thread_m10(double L) {
    // L is captured by value so that each case keeps its own length. Order: thread limit,
    // chamfer-level line, end line, the two outlines, the two minor lines, the two chamfers, the
    // two run-outs; the same order holds for all full-size cases. For L = 40 the end line runs
    // from −4.25 to 4.25 at y = −40.
    return [L](const ShankPens& p) {
        return std::vector<Want>{
            line(p.thick, -5, -R10, 5, -R10),         line(p.thick, -5, -L + h10, 5, -L + h10),
            line(p.thick, -5 + h10, -L, 5 - h10, -L), line(p.thick, -5, 0, -5, -L + h10),
            line(p.thick, 5, 0, 5, -L + h10),         line(p.thin, -4.25, -R10, -4.25, -L),
            line(p.thin, 4.25, -R10, 4.25, -L),       line(p.thick, -5, -L + h10, -4.25, -L),
            line(p.thick, 5, -L + h10, 4.25, -L),     line(p.thin, -4.25, -R10, -5, 0),
            line(p.thin, 4.25, -R10, 5, 0),
        };
    };
}

// SW and W of M10 under a head at T = 2.5 + 2.
std::vector<Want> washers_m10(const ShankPens& p) {
    // T = 4.5 stacks the 2.5 spring washer on the 2 plain washer. The split is 2.5/tan 70° ≈ 0.91
    // wide, drawn as a slant from (−0.455, 4.5) to (0.455, 2) before both rectangles. Half-widths
    // 9.2 and 10.5 come from the washer diameters 18.4 and 21.
    const double T = 4.5, t = 2.5, split = 2.5 / std::tan(rad(70));
    std::vector<Want> w = {line(p.washer, -split / 2, T, split / 2, T - t)};
    add_rectangle(w, p.washer, -9.2, T, 9.2, T - t);
    add_rectangle(w, p.washer, -10.5, 2, 10.5, 0);
    return w;
}

std::vector<ShankCase> shank_cases() {
    std::vector<ShankCase> cases;

    // L − b = 24 ≥ R and L above full: thread from y = −24, run-out wholly below the surface.
    cases.push_back(
        {"M10 L50 partly threaded", {.L = 50, .full = 40, .b = 26}, [](const ShankPens& p) {
             // Thread limit at −(50 − 26) = −24. The run-out climbs from (±4.25, −24) to (±5, −24
             // + 1.299 ≈ −22.70), so it ends below the surface at y = 0.
             return std::vector<Want>{
                 line(p.thick, -5, -24, 5, -24),
                 line(p.thick, -5, -50 + h10, 5, -50 + h10),
                 line(p.thick, -5 + h10, -50, 5 - h10, -50),
                 line(p.thick, -5, 0, -5, -50 + h10),
                 line(p.thick, 5, 0, 5, -50 + h10),
                 line(p.thin, -4.25, -24, -4.25, -50),
                 line(p.thin, 4.25, -24, 4.25, -50),
                 line(p.thick, -5, -50 + h10, -4.25, -50),
                 line(p.thick, 5, -50 + h10, 4.25, -50),
                 line(p.thin, -4.25, -24, -5, -24 + R10),
                 line(p.thin, 4.25, -24, 5, -24 + R10),
             };
         }});

    // L not above full, or 全ねじ ticked: threaded to the head.
    cases.push_back({"M10 L40 up to the full-thread limit",
                     {.L = 40, .full = 40, .b = 26},
                     full_thread_m10(40)});
    // With full_thread set, L = 50 above full = 40 still gives the threaded-to-head drawing,
    // identical to the L = 40 shape except for the length.
    cases.push_back({"M10 L50 with 全ねじ ticked",
                     {.L = 50, .full = 40, .b = 26, .options = {.full_thread = true}},
                     full_thread_m10(50)});

    // Cap screw M2 of length 16.2: L − b = 0.2 < R = √3 × 0.2, so threaded to the head.
    cases.push_back(
        {"M2 L16.2 with L − b below the run-out",
         {.thread = {2, 1.6}, .L = 16.2, .full = 16, .b = 16},
         [](const ShankPens& p) {
             // h = (2 − 1.6)/2 = 0.2 and R ≈ 0.346. Since L − b = 0.2 < R, the limit is drawn at
             // −R, where the run-out reaches d exactly at the surface.
             const double L = 16.2, h = 0.2, R = sqrt3 * 0.2;
             return std::vector<Want>{
                 line(p.thick, -1, -R, 1, -R),         line(p.thick, -1, -L + h, 1, -L + h),
                 line(p.thick, -1 + h, -L, 1 - h, -L), line(p.thick, -1, 0, -1, -L + h),
                 line(p.thick, 1, 0, 1, -L + h),       line(p.thin, -0.8, -R, -0.8, -L),
                 line(p.thin, 0.8, -R, 0.8, -L),       line(p.thick, -1, -L + h, -0.8, -L),
                 line(p.thick, 1, -L + h, 0.8, -L),    line(p.thin, -0.8, -R, -1, 0),
                 line(p.thin, 0.8, -R, 1, 0),
             };
         }});

    // Set screw M5 (d1 4.2, h 0.4) 10 long: top face at 0, no thread limit, no run-out.
    cases.push_back(
        {"set screw M5 L10",
         {.thread = {5, 4.2}, .L = 10, .full = 25, .b = 25, .options = {.set_screw = true}},
         [](const ShankPens& p) {
             // h = (5 − 4.2)/2 = 0.4. The top is a thick line at y = 0 in place of a thread limit,
             // the minor lines start at 0 and there are no run-out lines: 9 lines instead of 11.
             const double h = 0.4;
             return std::vector<Want>{
                 line(p.thick, -2.5, 0, 2.5, 0),
                 line(p.thick, -2.5, -10 + h, 2.5, -10 + h),
                 line(p.thick, -2.5 + h, -10, 2.5 - h, -10),
                 line(p.thick, -2.5, 0, -2.5, -10 + h),
                 line(p.thick, 2.5, 0, 2.5, -10 + h),
                 line(p.thin, -2.1, 0, -2.1, -10),
                 line(p.thin, 2.1, 0, 2.1, -10),
                 line(p.thick, -2.5, -10 + h, -2.1, -10),
                 line(p.thick, 2.5, -10 + h, 2.1, -10),
             };
         }});

    // Both washers under M10: the thread limit is drawn (T − F < 0) and the outline starts at
    // the surface, not at the bearing face.
    cases.push_back({"M10 L50 on SW and W",
                     {.L = 50, .full = 40, .b = 26, .T = 4.5, .sw = true, .w = true},
                     [](const ShankPens& p) {
                         // Lengths are measured from the bearing face at T = 4.5, so the end lies
                         // at e = −45.5 and the limit at 4.5 − 24 = −19.5. The outlines still
                         // begin at y = 0, because the washers fill 0 to 4.5.
                         const double T = 4.5, e = T - 50;
                         return std::vector<Want>{
                             line(p.thick, -5, T - 24, 5, T - 24),
                             line(p.thick, -5, e + h10, 5, e + h10),
                             line(p.thick, -5 + h10, e, 5 - h10, e),
                             line(p.thick, -5, 0, -5, e + h10),
                             line(p.thick, 5, 0, 5, e + h10),
                             line(p.thin, -4.25, T - 24, -4.25, e),
                             line(p.thin, 4.25, T - 24, 4.25, e),
                             line(p.thick, -5, e + h10, -4.25, e),
                             line(p.thick, 5, e + h10, 4.25, e),
                             line(p.thin, -4.25, T - 24, -5, T - 24 + R10),
                             line(p.thin, 4.25, T - 24, 5, T - 24 + R10),
                         };
                     },
                     washers_m10});

    // Threaded to the head and standing on washers: the thread starts above the surface, so no
    // thread limit and no run-out; the minor diameter starts at the surface.
    cases.push_back(
        {"M10 L40 full thread on SW and W",
         {.L = 40, .full = 40, .b = 26, .T = 4.5, .sw = true, .w = true},
         [](const ShankPens& p) {
             // e = 4.5 − 40 = −35.5. A limit at T − R ≈ 3.2 would lie above the surface, so only 8
             // lines remain, and the minor lines run from y = 0.
             const double e = 4.5 - 40;
             return std::vector<Want>{
                 line(p.thick, -5, e + h10, 5, e + h10), line(p.thick, -5 + h10, e, 5 - h10, e),
                 line(p.thick, -5, 0, -5, e + h10),      line(p.thick, 5, 0, 5, e + h10),
                 line(p.thin, -4.25, 0, -4.25, e),       line(p.thin, 4.25, 0, 4.25, e),
                 line(p.thick, -5, e + h10, -4.25, e),   line(p.thick, 5, e + h10, 4.25, e),
             };
         },
         washers_m10});

    // Only a plain washer 1 thick: the run-out crosses the surface and is cut at y = 0, where
    // it is D0 = d1 + 2 (F − T) tan 30° wide.
    cases.push_back(
        {"M10 L40 on W only, run-out cut at the surface",
         {.L = 40, .full = 40, .b = 26, .T = 1, .w = true, .washer = {18.4, 2.5, 21, 1}},
         [](const ShankPens& p) {
             // Limit at 1 − 1.299 ≈ −0.299. The full run-out would end at y = 1, so it is cut at y
             // = 0 at half-width 4.25 + 0.299 × tan 30° ≈ 4.423.
             const double T = 1, e = T - 40;
             const double half_d0 = 4.25 + (R10 - T) * std::tan(rad(30));
             return std::vector<Want>{
                 line(p.thick, -5, T - R10, 5, T - R10),  line(p.thick, -5, e + h10, 5, e + h10),
                 line(p.thick, -5 + h10, e, 5 - h10, e),  line(p.thick, -5, 0, -5, e + h10),
                 line(p.thick, 5, 0, 5, e + h10),         line(p.thin, -4.25, T - R10, -4.25, e),
                 line(p.thin, 4.25, T - R10, 4.25, e),    line(p.thick, -5, e + h10, -4.25, e),
                 line(p.thick, 5, e + h10, 4.25, e),      line(p.thin, -4.25, T - R10, -half_d0, 0),
                 line(p.thin, 4.25, T - R10, half_d0, 0),
             };
         },
         [](const ShankPens& p) {
             // Only the plain washer, 1 thick: one rectangle from y = 1 down to 0, 21 wide. There
             // is no split line, since there is no spring washer.
             std::vector<Want> w;
             add_rectangle(w, p.washer, -10.5, 1, 10.5, 0);
             return w;
         }});

    // Flat countersunk M3 length 10: the shank gets L − K = 8.25, full − K = 10.25 and
    // T = −K − E = −2; the outline starts at T and the run-out ends at the cone bottom.
    cases.push_back(
        {"countersunk M3 below the surface",
         {.thread = {3, 2.5}, .L = 8.25, .full = 10.25, .b = 12, .T = -2},
         [](const ShankPens& p) {
             // h = (3 − 2.5)/2 = 0.25 and R ≈ 0.433. The outline starts at T = −2 inside the
             // countersink, the end lies at −2 − 8.25 = −10.25, and the run-out meets the outline
             // at (±1.5, −2).
             const double h = 0.25, R = sqrt3 * 0.25, T = -2, e = T - 8.25;
             return std::vector<Want>{
                 line(p.thick, -1.5, T - R, 1.5, T - R), line(p.thick, -1.5, e + h, 1.5, e + h),
                 line(p.thick, -1.5 + h, e, 1.5 - h, e), line(p.thick, -1.5, T, -1.5, e + h),
                 line(p.thick, 1.5, T, 1.5, e + h),      line(p.thin, -1.25, T - R, -1.25, e),
                 line(p.thin, 1.25, T - R, 1.25, e),     line(p.thick, -1.5, e + h, -1.25, e),
                 line(p.thick, 1.5, e + h, 1.25, e),     line(p.thin, -1.25, T - R, -1.5, T),
                 line(p.thin, 1.25, T - R, 1.5, T),
             };
         }});

    // The nut's call and lengths that are no length: washers only.
    cases.push_back({"L = 0 without washers", {}, no_entities});
    // The nut's call: L = 0 with both washers, so only washers_m10 is expected, in every style
    // including "首下無し".
    cases.push_back({"L = 0 on SW and W (the nut)",
                     {.T = 4.5, .sw = true, .w = true},
                     no_entities,
                     washers_m10});
    // A negative length and a NaN length are both expected to behave like L = 0: no shank lines,
    // washers still drawn.
    cases.push_back({"negative length",
                     {.L = -20, .full = 40, .b = 26, .T = 4.5, .sw = true, .w = true},
                     no_entities,
                     washers_m10});
    cases.push_back({"length not a number",
                     {.L = std::nan(""), .full = 40, .b = 26, .T = 4.5, .sw = true, .w = true},
                     no_entities,
                     washers_m10});

    // SW M8 alone: the split is 2 ÷ tan 70° wide.
    cases.push_back({"L = 0 on SW M8",
                     {.thread = {8, 6.8}, .T = 2, .sw = true, .washer = {15.4, 2, 17, 1.6}},
                     no_entities,
                     [](const ShankPens& p) {
                         // M8 spring washer alone: split 2/tan 70° ≈ 0.728, and one rectangle of
                         // half-width 15.4/2 = 7.7 from y = 2 to 0. w is false, so no plain
                         // washer.
                         const double split = 2 / std::tan(rad(70));
                         std::vector<Want> w = {line(p.washer, -split / 2, 2, split / 2, 0)};
                         add_rectangle(w, p.washer, -7.7, 2, 7.7, 0);
                         return w;
                     }});
    return cases;
}

// Runs every case in all four styles; the same case table yields different pens per style through
// shank_pens.
TEST(ShankSideView, DrawsEachCaseInEveryStyle) {
    for (const ShankCase& c : shank_cases()) {
        for (const std::string_view style : styles) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::string(style));
            const ShankPens pens = shank_pens(style);
            std::vector<Want> want;
            // "首下無し" keeps an empty shank list, so only the washers are compared for that style.
            if (style != "首下無し") want = c.shank(pens);
            for (const Want& w : c.washers(pens))
                want.push_back(w);
            const ShankInput& in = c.in;
            // pen_layers is passed so that expect_entities can read each entity's pen back from
            // its layer.
            expect_entities(shank_side_view(pen_layers(), style, in.thread, in.L, in.full, in.b,
                                            in.T, in.sw, in.w, in.washer, in.options),
                            want);
        }
    }
}

// Independent of the listed numbers: the outline, chamfer and run-out lines meet end to end.
TEST(ShankSideView, OutlineChamferAndRunOutMeet) {
    // Uses the first case's entity order: 0 limit, 1 chamfer level, 2 end, 3/4 outlines, 5/6 minor
    // lines, 7/8 chamfers, 9/10 run-outs.
    const std::vector<Entity> e = entities_of(
        shank_side_view(pen_layers(), "実線", {10, 8.5}, 50, 40, 26, 0, false, false, washer_m10));
    // An ASSERT rather than an EXPECT, because the indexing below would go out of range with fewer
    // entities.
    ASSERT_EQ(e.size(), 11u);
    // Outline bottom = chamfer start = chamfer line start; chamfer end = minor line end.
    EXPECT_POINT(line_end(e[3]), line_start(e[7]).x, line_start(e[7]).y);
    // The left minor line ends at (−4.25, −50), the chamfer's far end.
    EXPECT_POINT(line_end(e[5]), line_end(e[7]).x, line_end(e[7]).y);
    // The chamfer ends where the end line starts, closing the tip.
    EXPECT_POINT(line_end(e[7]), line_start(e[2]).x, line_start(e[2]).y);
    // The chamfer is at 45 degrees, the run-out at 30 degrees to the axis.
    EXPECT_NEAR(std::abs(line_end(e[7]).x - line_start(e[7]).x),
                std::abs(line_end(e[7]).y - line_start(e[7]).y), tol);
    // For the left run-out, dx = −0.75 and dy = 1.299. atan2(|dx|, dy) measures from the vertical
    // axis: atan(0.75/1.299) = 30 degrees.
    const double dx = line_end(e[9]).x - line_start(e[9]).x;
    const double dy = line_end(e[9]).y - line_start(e[9]).y;
    EXPECT_NEAR(deg(std::atan2(std::abs(dx), dy)), 30, 1e-9);
    // The run-out starts where the thread limit meets the minor diameter and ends on the
    // outline.
    EXPECT_POINT(line_start(e[9]), line_start(e[5]).x, line_start(e[0]).y);
    // Ends on the outline's x, −5.
    EXPECT_NEAR(line_end(e[9]).x, line_start(e[3]).x, tol);
}

// ---------------------------------------------------------------------------------------------
// Hexagon heads and nuts.

// The chamfer arc over a face strip of half-width a at xc, corners at yk, top at yt.
Want chamfer(double xc, double a, double yk, double yt) {
    // A circle through (xc ± a, yk) and (xc, yt) satisfies a² + (ρ − c)² = ρ², hence ρ = (a² +
    // c²)/2c. For the M10 bolt's middle face: a ≈ 4.619 and c = 0.7159 give ρ ≈ 15.26 and φ =
    // asin(a/ρ) ≈ 17.6 degrees.
    const double c = yt - yk;
    const double rho = (a * a + c * c) / (2 * c);
    const double phi = deg(std::asin(a / rho));
    return arc(pen_thick, xc, yt - rho, rho, 90 - phi, 90 + phi);
}

// s across flats, k total height, kp corner height (k′), T base height. turned shows the head
// across flats instead of across corners.
struct HexSideCase {
    const char* name;
    double s, k, kp, T;
    bool turned;
};

// The nut's k′ is derived from the bolt head of the same size.
const double nut_m10_kp = 8.4 - (6.4 - 5.6841);

// The nut M10's k′ = 8.4 − 0.7159 = 7.6841 keeps the bolt's chamfer depth k − k′; the M24 nut uses
// the same rule.
const HexSideCase hex_side_cases[] = {
    {"bolt M10", 16, 6.4, 5.6841, 0, false},
    {"bolt M10 turned", 16, 6.4, 5.6841, 0, true},
    {"bolt M2 on SW and W", 4, 1.4, 1.221, 0.8, false},
    {"nut M10 on SW", 16, 8.4, nut_m10_kp, 2.5, false},
    {"nut M24 turned on W", 36, 21.5, 21.5 - (15 - 13.3892), 4, true},
};

TEST(HexHeadSideView, AcrossCornersAndAcrossFlats) {
    for (const HexSideCase& c : hex_side_cases) {
        SCOPED_TRACE(c.name);
        // Expected entities in writer order: the arcs first, then vertical edges, top line, base
        // line and the slanted corner lines; expect_entities checks that order.
        const double T = c.T, k = c.k, kp = c.kp, s = c.s;
        std::vector<Want> want;
        if (!c.turned) {
            // Across corners the middle face shows W/2 wide and each side face W/4, so the arcs
            // sit at 0 with half-width W/4 and at ±3W/8 with half-width W/8.
            const double W = 2 * s / sqrt3;
            want = {chamfer(0, W / 4, T + kp, T + k), chamfer(-3 * W / 8, W / 8, T + kp, T + k),
                    chamfer(3 * W / 8, W / 8, T + kp, T + k)};
            // The four vertical face edges run from the corner height down to the base.
            for (const double x : {-W / 2, -W / 4, W / 4, W / 2})
                want.push_back(line(pen_thick, x, T + kp, x, T));
            // The top line spans s, the chamfer circle's width; the slanted lines join the outer
            // corners (±W/2, T + kp) to its ends.
            want.push_back(line(pen_thick, -s / 2, T + k, s / 2, T + k));
            want.push_back(line(pen_thick, -W / 2, T, W / 2, T));
            want.push_back(line(pen_thick, -W / 2, T + kp, -s / 2, T + k));
            want.push_back(line(pen_thick, W / 2, T + kp, s / 2, T + k));
        } else {
            // Turned, two faces s/2 wide centred at ±s/4 show, with one edge at x = 0 from the
            // corner height to the base.
            want = {chamfer(-s / 4, s / 4, T + kp, T + k), chamfer(s / 4, s / 4, T + kp, T + k)};
            add_rectangle(want, pen_thick, -s / 2, T + k, s / 2, T);
            want.push_back(line(pen_thick, 0, T + kp, 0, T));
        }
        // The returned entities are reused below for checks that do not depend on the listed
        // numbers.
        const std::vector<Entity> e =
            expect_entities(hex_head_side_view(pen_layers(), "実線", s, k, kp, T, c.turned), want);
        // Each chamfer arc runs through its face's upper corners and peaks at the head's top.
        for (std::size_t i = 0; i < e.size(); ++i) {
            // Each arc must meet its face's corners at T + kp and peak at T + k above its own
            // centre.
            if (e[i].type != "ARC") continue;
            SCOPED_TRACE("arc " + std::to_string(i + 1));
            EXPECT_NEAR(arc_start(e[i]).y, T + kp, tol);
            EXPECT_NEAR(arc_end(e[i]).y, T + kp, tol);
            EXPECT_POINT(arc_top(e[i]), e[i].g.at(10), T + k);
        }
        if (!c.turned) {
            // The arcs end on the vertical face edges.
            EXPECT_NEAR(arc_end(e[0]).x, -2 * s / sqrt3 / 4, tol);
            EXPECT_NEAR(arc_start(e[0]).x, 2 * s / sqrt3 / 4, tol);
            EXPECT_NEAR(arc_end(e[1]).x, -s / sqrt3, tol);
            EXPECT_NEAR(arc_start(e[2]).x, s / sqrt3, tol);
        } else {
            // Turned, the outer arc ends are the silhouette at ±s/2.
            EXPECT_NEAR(arc_end(e[0]).x, -s / 2, tol);
            EXPECT_NEAR(arc_start(e[1]).x, s / 2, tol);
        }
    }
}

// A nut of the same size, k = 8.4 against 6.4: its arcs must keep the bolt's radii and move up by
// exactly 8.4 − 6.4 = 2.
TEST(HexHeadSideView, NutChamferMatchesTheBoltHeadOfItsSize) {
    const std::vector<Entity> bolt =
        entities_of(hex_head_side_view(pen_layers(), "実線", 16, 6.4, 5.6841, 0, false));
    const std::vector<Entity> nut =
        entities_of(hex_head_side_view(pen_layers(), "実線", 16, 8.4, nut_m10_kp, 0, false));
    ASSERT_EQ(bolt.size(), 11u);
    ASSERT_EQ(nut.size(), 11u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(nut[i].g.at(40), bolt[i].g.at(40), 1e-9);
        // Group 20 is the centre y, so the whole chamfer shifts rigidly by 2.
        EXPECT_NEAR(nut[i].g.at(20) - bolt[i].g.at(20), 2.0, 1e-9);
    }
    EXPECT_NEAR(arc_top(nut[0]).y, 8.4, tol);
}

// Every entity of both orientations takes the head pen, which is hidden only for "破線".
TEST(HexHeadSideView, PenIsHiddenOnlyForTheHiddenStyle) {
    for (const std::string_view style : styles) {
        SCOPED_TRACE(std::string(style));
        for (const bool turned : {false, true}) {
            for (const Entity& e :
                 entities_of(hex_head_side_view(pen_layers(), style, 16, 6.4, 5.6841, 0, turned)))
                EXPECT_EQ(pen_of(e), head_pen(style));
        }
    }
}

// With k′ = k the chamfer height c is 0 and ρ would divide by zero, so the arcs go: 11 − 3 = 8
// lines across corners and 7 − 2 = 5 turned.
TEST(HexHeadSideView, UnusualChamferHeightsStayValid) {
    // No chamfer zone (k′ = k): no arcs, the lines close the outline.
    std::vector<Entity> e =
        entities_of(hex_head_side_view(pen_layers(), "実線", 16, 6, 6, 0, false));
    EXPECT_EQ(e.size(), 8u);
    for (const Entity& x : e)
        EXPECT_EQ(x.type, "LINE");
    e = entities_of(hex_head_side_view(pen_layers(), "実線", 16, 6, 6, 0, true));
    EXPECT_EQ(e.size(), 5u);
    // A chamfer higher than a face's half-width still runs through the corners and the top.
    const double s = 4, k = 5, kp = 1;
    e = entities_of(hex_head_side_view(pen_layers(), "実線", s, k, kp, 0, true));
    ASSERT_EQ(e.size(), 7u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("arc " + std::to_string(i + 1));
        const double xc = i == 0 ? -s / 4 : s / 4;
        // The start is the right corner, because the arc runs counter-clockwise from it over the
        // top.
        EXPECT_POINT(arc_start(e[i]), xc + s / 4, kp);
        EXPECT_POINT(arc_end(e[i]), xc - s / 4, kp);
        EXPECT_POINT(arc_top(e[i]), xc, k);
    }
}

// Distance from p to the nearest side of the hexagon s across flats.
double distance_to_hexagon(Point p, double s, bool turned) {
    // Projects p onto each side, clamps t to [0, 1] to stay on the segment and keeps the smallest
    // distance. Any point on the outline gives 0.
    double best = 1e300;
    for (const DxfSegment& side : hexagon_sides(s, turned)) {
        const double vx = side.x2 - side.x1, vy = side.y2 - side.y1;
        double t = ((p.x - side.x1) * vx + (p.y - side.y1) * vy) / (vx * vx + vy * vy);
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - side.x1 - t * vx, p.y - side.y1 - t * vy));
    }
    return best;
}

// D ≤ s: the washer is hidden under the hexagon and nothing is drawn. s < D < W: it shows only
// past the flats, as six arcs. D above W: a full circle. The corner row adds 1e-9 to land just
// past W.
TEST(WasherTopView, CircleArcsOrNothingByWasherSize) {
    struct Row {
        const char* name;
        double D, s;
        bool turned;
        std::size_t arcs; // 0, or 6
        bool circle;
    };
    const Row rows[] = {
        {"SW M10 beside the flats", 18.4, 16, false, 6, false},
        {"SW M10 turned", 18.4, 16, true, 6, false},
        {"W M10 beyond the corners", 21, 16, false, 0, true},
        {"washer as wide as the corners", 2 * 16 / sqrt3 + 1e-9, 16, false, 0, true},
        {"washer as wide as the flats", 16, 16, false, 0, false},
        {"washer narrower than the flats", 12, 16, true, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = washer_top_view(pen_layers(), "実線", row.D, row.s, row.turned);
        std::vector<Want> want;
        if (row.circle) want.push_back(circle(pen_thick, row.D / 2));
        // β = acos(s/D) is computed only for arc rows; for the narrow rows s/D exceeds 1. SW M10:
        // acos(16/18.4) ≈ 29.6 degrees.
        const double beta = row.arcs ? deg(std::acos(row.s / row.D)) : 0;
        const double a0 = row.turned ? 30 : 0;
        for (std::size_t i = 0; i < row.arcs; ++i)
            want.push_back(arc(pen_thick, 0, 0, row.D / 2, 90 - beta + 60.0 * i + a0,
                               90 + beta + 60.0 * i + a0));
        const std::vector<Entity> e = expect_entities(text, want);
        // Every arc ends on the hexagon's outline and bulges beyond it.
        for (const Entity& x : e) {
            if (x.type != "ARC") continue;
            EXPECT_NEAR(distance_to_hexagon(arc_start(x), row.s, row.turned), 0, 1e-9);
            EXPECT_NEAR(distance_to_hexagon(arc_end(x), row.s, row.turned), 0, 1e-9);
            const Point mid = arc_point(x, (x.g.at(50) + x.g.at(51)) / 2);
            EXPECT_NEAR(std::hypot(mid.x, mid.y), row.D / 2, tol);
            EXPECT_GT(distance_to_hexagon(mid, row.s, row.turned), 0.1);
        }
    }
}

// Both arc and circle washers follow the head pen in every style.
TEST(WasherTopView, PenIsHiddenOnlyForTheHiddenStyle) {
    for (const std::string_view style : styles) {
        SCOPED_TRACE(std::string(style));
        for (const double D : {18.4, 21.0})
            for (const Entity& e : entities_of(washer_top_view(pen_layers(), style, D, 16, false)))
                EXPECT_EQ(pen_of(e), head_pen(style));
    }
}

// Order: six hexagon lines, the chamfer circle of radius s/2 = 8, six SW arcs, the W circle, then
// a nut's two thread circles. Bolt 7; SW +6; W +1; nut +2; so SW and W give 14 and a nut with SW
// gives 15.
TEST(HexTopView, HexagonChamferWashersAndNutThread) {
    struct Row {
        const char* name;
        bool nut, sw, w, turned;
        std::string_view style;
        std::size_t count;
    };
    const Row rows[] = {
        {"bolt", false, false, false, false, "実線", 7},
        {"bolt with SW", false, true, false, false, "実線", 13},
        {"bolt with W", false, false, true, false, "実線", 8},
        {"bolt with SW and W turned", false, true, true, true, "破線", 14},
        {"nut turned with SW", true, true, false, true, "実線", 15},
        {"nut, hidden lines under the head", true, false, false, false, "首下破線", 9},
        {"nut, hidden", true, false, true, false, "破線", 10},
    };
    const ThreadDiameters m10 = {10, 8.5};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string_view P = head_pen(row.style);
        const std::string text = hex_top_view(pen_layers(), row.style, 16, row.nut, m10, washer_m10,
                                              row.sw, row.w, row.turned);
        // The hexagon is the writer's hexagon, byte for byte, with the chamfer circle after it.
        const std::string hexagon = dxf_hexagon(pen_layers(), P, 16, row.turned);
        // The hexagon must be byte-identical to dxf_hexagon's output, with the same pen, so both
        // writers must format numbers alike.
        ASSERT_EQ(text.substr(0, hexagon.size()), hexagon);
        const std::vector<Entity> e = entities_of(text);
        ASSERT_EQ(e.size(), row.count);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(e[i].type, "LINE");
        EXPECT_EQ(e[6].type, "CIRCLE");
        EXPECT_NEAR(e[6].g.at(40), 8, tol);
        std::size_t next = 7;
        if (row.sw) {
            // The SW arcs' start angles use β = acos(16/18.4) with the same 60-degree steps as the
            // washer view.
            const double beta = deg(std::acos(16 / 18.4));
            const double a0 = row.turned ? 30 : 0;
            for (int i = 0; i < 6; ++i, ++next) {
                ASSERT_EQ(e[next].type, "ARC");
                EXPECT_NEAR(e[next].g.at(40), 9.2, tol);
                EXPECT_NEAR(e[next].g.at(50), 90 - beta + 60 * i + a0, tol);
            }
        }
        if (row.w) {
            ASSERT_EQ(e[next].type, "CIRCLE");
            EXPECT_NEAR(e[next].g.at(40), 10.5, tol);
            ++next;
        }
        // The nut's major circle, radius 5, is thin unless the style is "破線", so it stays thin
        // under "首下破線"; the minor circle, radius 4.25, follows the head pen.
        if (row.nut) {
            EXPECT_NEAR(e[next].g.at(40), 5, tol);
            EXPECT_EQ(pen_of(e[next]), row.style == "破線" ? "破" : "細");
            ++next;
            EXPECT_NEAR(e[next].g.at(40), 4.25, tol);
            EXPECT_EQ(pen_of(e[next]), P);
            ++next;
        }
        // Nothing may follow the last expected circle.
        EXPECT_EQ(next, e.size());
        // Every entity except the nut's two thread circles uses the head pen.
        for (std::size_t i = 0; i < next - (row.nut ? 2 : 0); ++i)
            EXPECT_EQ(pen_of(e[i]), P) << "entity " << i + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Small-screw heads.

struct PanCase {
    // Shared by three heads: for pan heads r1 and r2 are the dome and edge radii; truss reads r1
    // as its dome radius and ignores r2; binding reads r1 as the crown height.
    const char* name;
    double dk, k, r1, r2, T;
};

// The edge arc lies inside the dome, touching it, so its centre is r1 − r2 from the dome centre:
// sin φ = (dk/2 − r2)/(r1 − r2). Pan M2: 1.15/3.9 gives φ ≈ 17.15 degrees and edge centres at y ≈
// 0.527.
TEST(PanHeadSideView, DomeEdgesAndSidesMeetTangentially) {
    const PanCase rows[] = {
        {"pan M2", 3.5, 1.3, 4.5, 0.6, 0},
        {"round M2", 3.5, 1.3, 2.1, 1, 0},
        {"round M4, edge radius just below 2", 7, 2.6, 4.2, 1.9999999999999998, 0},
        {"pan M8 on SW and W", 14, 5.2, 18, 2.6, 3.6},
    };
    for (const PanCase& c : rows) {
        SCOPED_TRACE(c.name);
        const double phi = deg(std::asin((c.dk / 2 - c.r2) / (c.r1 - c.r2)));
        const double yc = c.T + c.k - c.r1 + (c.r1 - c.r2) * std::cos(rad(phi));
        const double x = c.dk / 2 - c.r2;
        const std::vector<Entity> e = expect_entities(
            pan_head_side_view(pen_layers(), "実線", c.dk, c.k, c.r1, c.r2, c.T),
            {arc(pen_thick, 0, c.T + c.k - c.r1, c.r1, 90 - phi, 90 + phi),
             arc(pen_thick, -x, yc, c.r2, 90 + phi, 180), arc(pen_thick, x, yc, c.r2, 0, 90 - phi),
             line(pen_thick, -c.dk / 2, yc, -c.dk / 2, c.T),
             line(pen_thick, c.dk / 2, yc, c.dk / 2, c.T),
             line(pen_thick, -c.dk / 2, c.T, c.dk / 2, c.T)});
        // After a count failure in expect_entities, the index checks below are skipped.
        if (e.size() != 6) continue;
        EXPECT_POINT(arc_top(e[0]), 0, c.T + c.k);
        // Dome to edge arcs, edge arcs to the sides: the curves meet end to end.
        EXPECT_POINT(arc_end(e[0]), arc_start(e[1]).x, arc_start(e[1]).y);
        EXPECT_POINT(arc_start(e[0]), arc_end(e[2]).x, arc_end(e[2]).y);
        EXPECT_POINT(arc_end(e[1]), -c.dk / 2, line_start(e[3]).y);
        EXPECT_POINT(arc_start(e[2]), c.dk / 2, line_start(e[4]).y);
        // Tangent: the edge arc's centre lies on the dome's radius through the meeting point.
        const double dome_r =
            std::hypot(e[1].g.at(10) - e[0].g.at(10), e[1].g.at(20) - e[0].g.at(20));
        EXPECT_NEAR(dome_r + c.r2, c.r1, 1e-9);
    }
}

TEST(PanHeadSideView, WorkedValues) {
    std::vector<Entity> e =
        entities_of(pan_head_side_view(pen_layers(), "実線", 3.5, 1.3, 4.5, 0.6, 0));
    ASSERT_EQ(e.size(), 6u);
    EXPECT_NEAR(e[0].g.at(51) - 90, deg(std::asin(1.15 / 3.9)), tol);
    EXPECT_NEAR(e[1].g.at(10), -1.15, tol);
    EXPECT_NEAR(e[2].g.at(10), 1.15, tol);
    EXPECT_NEAR(arc_top(e[0]).y, 1.3, tol);
    // The round head's sides are only a few thousandths high.
    e = entities_of(pan_head_side_view(pen_layers(), "実線", 3.5, 1.3, 2.1, 1, 0));
    ASSERT_EQ(e.size(), 6u);
    EXPECT_GT(line_start(e[3]).y, 0);
    EXPECT_LT(line_start(e[3]).y, 0.01);
}

// The dome of radius r cuts the head's side at ye. M2: asin(2.25/3) ≈ 48.59 degrees and ye ≈ 1.2 −
// 3 + 3 × 0.6614 ≈ 0.184. The horizontal at ye closes the cylinder below the dome.
TEST(TrussHeadSideView, DomeOnAShortCylinder) {
    const PanCase rows[] = {
        {"M2", 4.5, 1.2, 3, 0, 0},
        {"M8 on SW", 17.8, 4.8, 11.7, 0, 2},
    };
    for (const PanCase& c : rows) {
        SCOPED_TRACE(c.name);
        const double r = c.r1, T = c.T;
        const double phi = deg(std::asin(c.dk / 2 / r));
        const double ye = T + c.k - r + r * std::cos(rad(phi));
        const std::vector<Entity> e =
            expect_entities(truss_head_side_view(pen_layers(), "実線", c.dk, c.k, r, T),
                            {arc(pen_thick, 0, T + c.k - r, r, 90 - phi, 90 + phi),
                             line(pen_thick, -c.dk / 2, ye, -c.dk / 2, T),
                             line(pen_thick, c.dk / 2, ye, c.dk / 2, T),
                             line(pen_thick, -c.dk / 2, ye, c.dk / 2, ye),
                             line(pen_thick, -c.dk / 2, T, c.dk / 2, T)});
        // The points are checked only when the count matched, since expect_entities then skipped
        // the numbers.
        if (e.size() != 5) continue;
        EXPECT_POINT(arc_top(e[0]), 0, T + c.k);
        EXPECT_POINT(arc_start(e[0]), c.dk / 2, ye);
        EXPECT_POINT(arc_end(e[0]), -c.dk / 2, ye);
    }
    const std::vector<Entity> m2 =
        entities_of(truss_head_side_view(pen_layers(), "実線", 4.5, 1.2, 3, 0));
    ASSERT_EQ(m2.size(), 5u);
    EXPECT_NEAR(m2[0].g.at(51) - 90, deg(std::asin(0.75)), tol);
}

// Sides lean inwards by 5 degrees, so the top is dt = dk − 2k tan 5° wide: M4 gives 8.3 − 0.297 ≈
// 8.003. The crown arc through (±dt/2, T + k) with height f has ρ = ((dt/2)² + f²)/2f ≈ 10.41.
TEST(BindingHeadSideView, TaperedBodyAndCrown) {
    const PanCase rows[] = {
        {"M4", 8.3, 1.7, 0.8, 0, 0},
        {"M2 on SW and W", 4.3, 0.85, 0.35, 0, 0.8},
    };
    for (const PanCase& c : rows) {
        SCOPED_TRACE(c.name);
        const double f = c.r1, T = c.T, k = c.k, dk = c.dk;
        const double dt = dk - 2 * k * std::tan(rad(5));
        const double rho = ((dt / 2) * (dt / 2) + f * f) / (2 * f);
        const double half = deg(std::asin(dt / 2 / rho));
        const std::vector<Entity> e = expect_entities(
            binding_head_side_view(pen_layers(), "実線", dk, k, f, T),
            {arc(pen_thick, 0, T + k + f - rho, rho, 90 - half, 90 + half),
             line(pen_thick, -dk / 2, T, -dt / 2, T + k), line(pen_thick, dk / 2, T, dt / 2, T + k),
             line(pen_thick, -dt / 2, T + k, dt / 2, T + k),
             line(pen_thick, -dk / 2, T, dk / 2, T)});
        if (e.size() != 5) continue;
        EXPECT_POINT(arc_end(e[0]), -dt / 2, T + k);
        EXPECT_POINT(arc_start(e[0]), dt / 2, T + k);
        EXPECT_POINT(arc_top(e[0]), 0, T + k + f);
        // The sides lean inwards by 5 degrees.
        const Point a = line_start(e[1]), b = line_end(e[1]);
        // Along the left side, dx = k tan 5° and dy = k, so atan2(dx, dy) is the 5-degree lean
        // from the vertical.
        EXPECT_NEAR(deg(std::atan2(b.x - a.x, b.y - a.y)), 5, 1e-9);
    }
    const std::vector<Entity> m4 =
        entities_of(binding_head_side_view(pen_layers(), "実線", 8.3, 1.7, 0.8, 0));
    ASSERT_EQ(m4.size(), 5u);
    // The top line is dt long, with 2k = 3.4.
    EXPECT_NEAR(line_end(m4[3]).x - line_start(m4[3]).x, 8.3 - 3.4 * std::tan(rad(5)), tol);
}

TEST(CountersunkHeadSideView, FlatAndRaisedHeadsSunkIntoTheCountersink) {
    struct Row {
        const char* name;
        double f;
    };
    const Row rows[] = {{"flat M3", 0}, {"raised M3", 0.7}};
    // The M3 placement worked out above: K = 1.75, E = 0.25, with a 0.25 rim below the head's top.
    const double dk = 6, c = 0.25, K = 1.75, E = 0.25, d = 3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The head sits below the surface: its top at −E, the rim's underside at −0.5, and the
        // cone from half-width 3 at −0.5 to 1.5 at −K − E = −2, a 45-degree side.
        std::vector<Want> want = {
            line(pen_thick, -3, -0.25, 3, -0.25), line(pen_thick, -3, -0.5, 3, -0.5),
            line(pen_thick, -1.5, -2, 1.5, -2),   line(pen_thick, -3, -0.25, -3, -0.5),
            line(pen_thick, 3, -0.25, 3, -0.5),   line(pen_thick, -3, -0.5, -1.5, -2),
            line(pen_thick, 3, -0.5, 1.5, -2),
        };
        if (row.f > 0) {
            // Raised crown through (±3, −E) rising f above it: f = 0.7 gives ρ = 9.49/1.4 ≈ 6.779
            // and a half-angle ≈ 26.26 degrees.
            const double rho = (9 + row.f * row.f) / (2 * row.f);
            const double half = deg(std::asin(3 / rho));
            want.push_back(arc(pen_thick, 0, row.f - rho - E, rho, 90 - half, 90 + half));
        }
        const std::vector<Entity> e = expect_entities(
            countersunk_head_side_view(pen_layers(), "実線", {d, 2.5}, 10, dk, K, c, E, row.f),
            want);
        if (row.f > 0 && e.size() == 8) {
            EXPECT_POINT(arc_start(e[7]), 3, -E);
            EXPECT_POINT(arc_end(e[7]), -3, -E);
            EXPECT_POINT(arc_top(e[7]), 0, row.f - E);
        }
    }
}

// This head lies wholly below y = 0, so "首下破線" hides it, unlike head_pen, which gives thick for
// that style. It is omitted for "首下無し" and for a length of zero or below.
TEST(CountersunkHeadSideView, HiddenUnlessSolidAndAbsentWithoutShank) {
    struct Row {
        const char* name;
        std::string_view style;
        double L;
        std::size_t count;
        std::string_view pen;
    };
    const Row rows[] = {
        {"solid", "実線", 10, 8, pen_thick},
        {"hidden under the head", "首下破線", 10, 8, pen_hidden},
        {"hidden", "破線", 10, 8, pen_hidden},
        {"no shank", "首下無し", 10, 0, pen_thick},
        {"zero length", "実線", 0, 0, pen_thick},
        {"negative length", "実線", -3, 0, pen_thick},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Entity> e = entities_of(countersunk_head_side_view(
            pen_layers(), row.style, {3, 2.5}, row.L, 6, 1.75, 0.25, 0.25, 0.7));
        EXPECT_EQ(e.size(), row.count);
        for (const Entity& x : e)
            EXPECT_EQ(pen_of(x), row.pen);
    }
}

// 6 pan + 5 truss + 5 binding = 16 entities, all thick or all hidden.
TEST(SmallScrewSideViews, PansTrussAndBindingFollowOnlyTheHiddenStyle) {
    for (const std::string_view style : styles) {
        SCOPED_TRACE(std::string(style));
        const std::string text = pan_head_side_view(pen_layers(), style, 3.5, 1.3, 4.5, 0.6, 0) +
                                 truss_head_side_view(pen_layers(), style, 4.5, 1.2, 3, 0) +
                                 binding_head_side_view(pen_layers(), style, 8.3, 1.7, 0.8, 0);
        const std::vector<Entity> e = entities_of(text);
        EXPECT_EQ(e.size(), 16u);
        for (const Entity& x : e)
            EXPECT_EQ(pen_of(x), style == "破線" ? "破" : "太");
    }
}

// The arm outline turned by 90 j degrees and scaled so that the cross spans m.
std::vector<Point> recess_points(double m) {
    // One arm in units where the cross spans 27: tips at y = 13.5, root corners at (±4.5, 4.5).
    // Arm j+1's first point, turned, equals arm j's last, so 20 lines close the outline.
    const std::vector<Point> arm = {{4.5, 4.5},   {3, 8},  {2.5, 13.5},
                                    {-2.5, 13.5}, {-3, 8}, {-4.5, 4.5}};
    // m = 3.6 gives q = 3.6/27 ≈ 0.133, tips at ±1.8.
    const double q = m / 27;
    std::vector<Point> points;
    for (int j = 0; j < 4; ++j) {
        for (Point p : arm) {
            // (x, y) → (−y, x) turns counter-clockwise by 90 degrees, j times for arm j.
            for (int turn = 0; turn < j; ++turn)
                p = {-p.y, p.x};
            points.push_back({q * p.x, q * p.y});
        }
    }
    return points;
}

TEST(CrossRecessTopView, FourArmsOfFiveLinesFormAClosedCross) {
    for (const double m : {27.0, 3.6, 2.2}) {
        SCOPED_TRACE("m = " + std::to_string(m));
        const std::vector<Point> p = recess_points(m);
        std::vector<Want> want;
        // Five lines per arm join p[6j+i] to p[6j+i+1]; point 6j+5 is shared with the next arm's
        // start, so no joining line is needed.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i)
                want.push_back(line(pen_thick, p[6 * j + i].x, p[6 * j + i].y, p[6 * j + i + 1].x,
                                    p[6 * j + i + 1].y));
        const std::vector<Entity> e =
            expect_entities(cross_recess_top_view(pen_layers(), "実線", m), want);
        ASSERT_EQ(e.size(), 20u);
        // Each line starts where the previous ended, the last ends where the first started.
        for (std::size_t i = 0; i < e.size(); ++i) {
            // The modulo makes the last line's end meet the first line's start.
            const Entity& next = e[(i + 1) % e.size()];
            EXPECT_POINT(line_end(e[i]), line_start(next).x, line_start(next).y);
        }
        // Tip to tip the cross spans m.
        double top = -1e9, bottom = 1e9;
        for (const Entity& x : e) {
            top = std::max({top, line_start(x).y, line_end(x).y});
            bottom = std::min({bottom, line_start(x).y, line_end(x).y});
        }
        // Tips at ±13.5q span 27q = m.
        EXPECT_NEAR(top - bottom, m, tol);
    }
    // At m = 27, q = 1, so the raw arm coordinates must appear unscaled.
    const std::vector<Entity> e = entities_of(cross_recess_top_view(pen_layers(), "実線", 27));
    ASSERT_EQ(e.size(), 20u);
    EXPECT_POINT(line_start(e[0]), 4.5, 4.5);
    EXPECT_POINT(line_start(e[2]), 2.5, 13.5);
    EXPECT_POINT(line_end(e[2]), -2.5, 13.5);
    EXPECT_POINT(line_end(e[4]), -4.5, 4.5);
    // Arm 1's last point is (−4.5, 4.5) turned once, i.e. (−4.5, −4.5).
    EXPECT_POINT(line_end(e[9]), -4.5, -4.5);
    EXPECT_POINT(line_end(e[14]), 4.5, -4.5);
}

// The recess comes first, byte for byte, then the head circle dk/2, then a washer circle only when
// that washer is strictly wider than the head: the truss row's 5.9 SW below dk 6.9 is dropped, and
// so is an SW equal to dk.
TEST(ScrewHeadTopView, RecessHeadAndWashersLargerThanTheHead) {
    struct Row {
        const char* name;
        double Wd, SWd, dk;
        bool sw, w;
        std::vector<double> radii; // circles after the recess
    };
    const std::vector<Row> rows = {
        {"pan M3", 7, 5.9, 5.5, false, false, {2.75}},
        {"pan M3 with SW", 7, 5.9, 5.5, true, false, {2.75, 2.95}},
        {"pan M3 with W", 7, 5.9, 5.5, false, true, {2.75, 3.5}},
        {"pan M3 with SW and W", 7, 5.9, 5.5, true, true, {2.75, 2.95, 3.5}},
        {"truss M3: SW under the head", 7, 5.9, 6.9, true, true, {3.45, 3.5}},
        {"SW as wide as the head", 7, 5.5, 5.5, true, false, {2.75}},
        {"countersunk: no washers", 0, 0, 6, true, true, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recess size 3.6 is fixed; only the head and washer sizes vary.
        const std::string text =
            screw_head_top_view(pen_layers(), "実線", row.Wd, row.SWd, row.dk, 3.6, row.sw, row.w);
        const std::string recess = cross_recess_top_view(pen_layers(), "実線", 3.6);
        ASSERT_EQ(text.substr(0, recess.size()), recess);
        std::vector<Want> want;
        for (const double r : row.radii)
            want.push_back(circle(pen_thick, r));
        // Only the part after the recess is parsed, so the circles are checked in their own order.
        expect_entities(text.substr(recess.size()), want);
    }
}

TEST(ScrewHeadTopView, PenIsHiddenOnlyForTheHiddenStyle) {
    for (const std::string_view style : styles) {
        SCOPED_TRACE(std::string(style));
        const std::vector<Entity> e =
            entities_of(screw_head_top_view(pen_layers(), style, 7, 5.9, 5.5, 3.6, true, true));
        // 20 recess lines + head, SW and W circles = 23.
        EXPECT_EQ(e.size(), 23u);
        for (const Entity& x : e)
            EXPECT_EQ(pen_of(x), style == "破線" ? "破" : "太");
    }
}

// ---------------------------------------------------------------------------------------------
// Pen modes and bad dimensions.

TEST(FastenerPenModes, ColourModePutsEveryPenOnTheThickLayerWithItsColour) {
    // In colour mode every entity sits on "外形"; hidden lines must carry colour "2", other coloured
    // entities only the thin colour "3", and thick lines may carry none.
    struct Row {
        const char* name;
        std::string text;
    };
    const struct_dxf_layer layer = colour_layers();
    const std::vector<Row> rows = {
        {"shank solid",
         shank_side_view(layer, "実線", {10, 8.5}, 50, 40, 26, 4.5, true, true, washer_m10)},
        {"shank hidden under the head",
         shank_side_view(layer, "首下破線", {10, 8.5}, 50, 40, 26, 4.5, true, true, washer_m10)},
        {"nut top view",
         hex_top_view(layer, "実線", 16, true, {10, 8.5}, washer_m10, true, true, false)},
        {"nut top view hidden",
         hex_top_view(layer, "破線", 16, true, {10, 8.5}, washer_m10, true, true, false)},
        {"countersunk hidden",
         countersunk_head_side_view(layer, "破線", {3, 2.5}, 10, 6, 1.75, 0.25, 0.25, 0.7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Entity> e = entities_of(row.text);
        ASSERT_FALSE(e.empty());
        for (const Entity& x : e) {
            EXPECT_EQ(x.layer, "外形");
            // A hidden line is recognised by its line type, since the layer no longer tells the
            // pens apart.
            if (x.line_type == "HIDDEN") {
                EXPECT_EQ(x.colour, std::optional<std::string>("2"));
            } else if (x.colour) {
                EXPECT_EQ(*x.colour, "3"); // the thin pen
            }
        }
    }
    // The thin lines of a solid shank carry the thin colour, the thick ones none.
    const std::vector<Entity> solid = entities_of(rows[0].text);
    std::size_t thin = 0;
    for (const Entity& x : solid)
        if (x.colour) ++thin;
    EXPECT_EQ(thin, 4u); // two minor-diameter lines, two run-out lines
}

// Each row pins how many entities survive bad dimensions. For example, k′ above k gives 8 lines
// with no chamfer arcs, and a negative head radius leaves only the 20 recess lines.
TEST(FastenerGeometry, DegenerateDimensionsNeverWriteInvalidNumbers) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t count;
    };
    const struct_dxf_layer layer = pen_layers();
    const std::vector<Row> rows = {
        // r1 = r2: the dome's angle has no value; the arcs are left out, the lines stay.
        {"pan head with equal radii", pan_head_side_view(layer, "実線", 3.5, 1.3, 1, 1, 0), 6},
        {"pan head narrower than its edge radius",
         pan_head_side_view(layer, "実線", 1, 1.3, 4.5, 0.6, 0), 6},
        {"truss dome narrower than the head", truss_head_side_view(layer, "実線", 8, 1.2, 3, 0), 5},
        {"binding head without crown", binding_head_side_view(layer, "実線", 8.3, 1.7, 0, 0), 4},
        {"binding head with negative crown",
         binding_head_side_view(layer, "実線", 8.3, 1.7, -0.5, 0), 4},
        {"hexagon head with k′ above k", hex_head_side_view(layer, "実線", 16, 6, 7, 0, false), 8},
        {"hexagon of width 0", hex_head_side_view(layer, "実線", 0, 6.4, 5.6841, 0, false), 11},
        {"washer of infinite size", washer_top_view(layer, "実線", INFINITY, 16, false), 0},
        {"shank with infinite thread length",
         shank_side_view(layer, "実線", {10, 8.5}, 50, 40, INFINITY, 0, false, false, washer_m10),
         11},
        {"top view of a negative head",
         screw_head_top_view(layer, "実線", 0, 0, -5, 3.6, false, false), 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Entity> e = entities_of(row.text); // flags non-finite numbers
        EXPECT_EQ(e.size(), row.count);
        for (const Entity& x : e) {
            // Radii (group 40) must never be negative.
            if (x.g.count(40)) {
                EXPECT_GE(x.g.at(40), 0);
            }
        }
        // The raw text is searched because groups 8, 6 and 62 stay text in entities_of, so a "nan"
        // or "inf" there would escape the numeric checks.
        EXPECT_EQ(row.text.find("nan"), std::string::npos);
        EXPECT_EQ(row.text.find("inf"), std::string::npos);
    }
}

} // namespace
} // namespace tessaly
