// Object snaps: every entity offers candidate points of a kind, the nearest one wins.
#include "sim_host/object_snap.h"

#include "base/number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace tessaly::sim {
namespace {

// Nested block references deeper than this are not searched: a block that (through others)
// contains itself must not recurse for ever.
constexpr int max_block_depth = 16;

double radians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

// Degrees run counter-clockwise from the positive x axis. Radius 2 at 90 gives about centre + (0,
// 2).
Point on_circle(Point centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(radians(degrees)),
            centre.y + radius * std::sin(radians(degrees))};
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The arc's sweep counter-clockwise from its start angle, in (0, 360].
double sweep(const Entity& arc) {
    // fmod keeps the sign of its first argument, so start 350 and end 10 give -340, raised to 20.
    // Equal start and end give 0, which becomes a full 360.
    double s = std::fmod(arc.end_angle - arc.start_angle, 360.0);
    if (s <= 0) s += 360.0;
    return s;
}

bool arc_contains(const Entity& arc, double degrees) {
    // d is the angle's offset from the start, brought into [0, 360). The 1e-9 slack lets an angle
    // that lands on the end despite rounding count. Example: start 350, end 10, angle 0 gives d
    // 10, within the sweep of 20.
    double d = std::fmod(degrees - arc.start_angle, 360.0);
    if (d < 0) d += 360.0;
    return d <= sweep(arc) + 1e-9;
}

Point nearest_on_segment(Point a, Point b, Point p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A zero-length segment has no direction to project on, so its one point is the answer and the
    // division below never divides by zero.
    if (length2 == 0) return a;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy};
}

// The segments of a polyline, the closing one included when it is closed.
std::vector<std::pair<Point, Point>> segments(const Entity& polyline) {
    std::vector<std::pair<Point, Point>> out;
    const auto& v = polyline.vertices;
    // An empty or one-vertex polyline yields no segments here. offer_polyline offers the lone
    // vertex itself for endpoint.
    for (std::size_t i = 1; i < v.size(); ++i)
        out.emplace_back(v[i - 1], v[i]);
    if (polyline.closed && v.size() > 2) out.emplace_back(v.back(), v.front());
    return out;
}

using Offer = std::function<void(Point)>;

// Declared ahead because offer_insert, defined before it, recurses back into it for each entity of
// a block.
void offer_candidates(const Drawing& drawing, const Entity& e, SnapKind kind, Point near,
                      const Offer& offer, int depth);

void offer_line(const Entity& e, SnapKind kind, Point near, const Offer& offer) {
    // Candidates go to offer instead of being compared here, and find_snap's callback keeps the
    // nearest. Kinds a line has no feature for offer nothing.
    switch (kind) {
        case SnapKind::endpoint:
            offer(e.p1);
            offer(e.p2);
            break;
        case SnapKind::midpoint:
            offer({(e.p1.x + e.p2.x) / 2, (e.p1.y + e.p2.y) / 2});
            break;
        case SnapKind::nearest:
            offer(nearest_on_segment(e.p1, e.p2, near));
            break;
        case SnapKind::centre:
        case SnapKind::quadrant:
        case SnapKind::insertion:
        case SnapKind::node:
            break;
    }
}

void offer_polyline(const Entity& e, SnapKind kind, Point near, const Offer& offer) {
    // Each segment is snapped as a temporary line entity. A vertex shared by two segments is
    // therefore offered twice as an endpoint, and the nearest-keeping callback absorbs the repeat.
    // Midpoints are per segment.
    for (const auto& [a, b] : segments(e)) {
        Entity segment;
        segment.p1 = a;
        segment.p2 = b;
        offer_line(segment, kind, near, offer);
    }
    // A single-vertex polyline has no segments, so its vertex is offered here as its only
    // endpoint.
    if (kind == SnapKind::endpoint && e.vertices.size() == 1) offer(e.vertices.front());
}

void offer_round(const Entity& e, bool is_arc, SnapKind kind, Point near, const Offer& offer) {
    switch (kind) {
        case SnapKind::centre:
            offer(e.p1);
            break;
        case SnapKind::quadrant:
            // A circle offers all four axis points, an arc only those within its sweep. Example:
            // start 45, end 135 offers only 90.
            for (const double a : {0.0, 90.0, 180.0, 270.0})
                if (!is_arc || arc_contains(e, a)) offer(on_circle(e.p1, e.radius, a));
            break;
        case SnapKind::endpoint:
            if (is_arc) {
                offer(on_circle(e.p1, e.radius, e.start_angle));
                offer(on_circle(e.p1, e.radius, e.end_angle));
            }
            break;
        case SnapKind::midpoint:
            // The midpoint lies at the start plus half the counter-clockwise sweep, so an arc from
            // 350 to 10 puts it at 0, not 180.
            if (is_arc) offer(on_circle(e.p1, e.radius, e.start_angle + sweep(e) / 2));
            break;
        case SnapKind::nearest: {
            // When the given point is the centre, every angle is equally near. The start angle (0
            // for a circle) is used instead of the atan2 of a zero vector.
            const double a =
                near.x == e.p1.x && near.y == e.p1.y
                    ? (is_arc ? e.start_angle : 0.0)
                    : std::atan2(near.y - e.p1.y, near.x - e.p1.x) * 180.0 / std::numbers::pi;
            // When the radial angle falls outside an arc's sweep, the nearest point is one of its
            // ends. Both ends are offered and the callback chooses.
            if (!is_arc || arc_contains(e, a)) {
                offer(on_circle(e.p1, e.radius, a));
            } else {
                offer(on_circle(e.p1, e.radius, e.start_angle));
                offer(on_circle(e.p1, e.radius, e.end_angle));
            }
            break;
        }
        case SnapKind::insertion:
        case SnapKind::node:
            break;
    }
}

void offer_insert(const Drawing& drawing, const Entity& e, SnapKind kind, Point near,
                  const Offer& offer, int depth) {
    // The reference's own insertion point is offered before its contents, so INS also reaches
    // nested references and texts inside the block.
    if (kind == SnapKind::insertion) offer(e.p1);
    const Block* block = drawing.find_block(e.block);
    // A reference to a missing block offers only its insertion point. The depth check stops a
    // block that contains itself after 16 levels.
    if (!block || depth >= max_block_depth) return;
    const Placement placement{e.p1, e.scale, e.rotation};
    for (const Entity& inner : block->entities)
        offer_candidates(drawing, placed(inner, placement), kind, near, offer, depth + 1);
}

void offer_candidates(const Drawing& drawing, const Entity& e, SnapKind kind, Point near,
                      const Offer& offer, int depth) {
    switch (e.kind) {
        case EntityKind::line:
            offer_line(e, kind, near, offer);
            break;
        case EntityKind::polyline:
            offer_polyline(e, kind, near, offer);
            break;
        case EntityKind::circle:
            offer_round(e, false, kind, near, offer);
            break;
        case EntityKind::arc:
            offer_round(e, true, kind, near, offer);
            break;
        case EntityKind::text:
            // A right-aligned text is placed by its alignment point.
            if (kind == SnapKind::insertion) offer(e.right_aligned ? e.p2 : e.p1);
            break;
        case EntityKind::point:
            if (kind == SnapKind::node) offer(e.p1);
            break;
        case EntityKind::insert:
            offer_insert(drawing, e, kind, near, offer, depth);
            break;
    }
}

std::string_view without_underscore(std::string_view word) {
    // Only one leading underscore is stripped. "_END" matches "END", but "__END" keeps an
    // underscore and matches no keyword.
    if (!word.empty() && word.front() == '_') word.remove_prefix(1);
    return word;
}

std::optional<double> real(std::string_view text) {
    // An empty text, or one with a leading or trailing space, is refused before parse_real sees
    // it, so "1, 2" is not a point.
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return std::nullopt;
    return parse_real(text);
}

} // namespace

std::optional<SnapKind> snap_from_keyword(std::string_view word) {
    struct Row {
        std::string_view keyword;
        SnapKind kind;
    };
    // Short and long spellings are listed one by one. A word that equals no listed keyword under
    // same_name gives nothing.
    static constexpr std::array<Row, 13> rows = {{
        {"END", SnapKind::endpoint},
        {"ENDP", SnapKind::endpoint},
        {"MID", SnapKind::midpoint},
        {"CEN", SnapKind::centre},
        {"QUA", SnapKind::quadrant},
        {"QUAD", SnapKind::quadrant},
        {"INS", SnapKind::insertion},
        {"NEA", SnapKind::nearest},
        {"NEAR", SnapKind::nearest},
        {"NOD", SnapKind::node},
        {"NODE", SnapKind::node},
        {"CENTER", SnapKind::centre},
        {"MIDPOINT", SnapKind::midpoint},
    }};
    const std::string_view bare = without_underscore(word);
    for (const Row& row : rows)
        if (same_name(bare, row.keyword)) return row.kind;
    return std::nullopt;
}

std::string_view snap_feature_name(SnapKind kind) {
    switch (kind) {
        case SnapKind::endpoint:
            return "端点";
        case SnapKind::midpoint:
            return "中点";
        case SnapKind::centre:
            return "中心";
        case SnapKind::quadrant:
            return "四半円点";
        case SnapKind::insertion:
            return "挿入基点";
        case SnapKind::nearest:
            return "近接点";
        case SnapKind::node:
            return "点オブジェクト";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "点";
}

std::optional<Point> find_snap(const Drawing& drawing, SnapKind kind, Point near) {
    std::optional<Point> best;
    // best_distance is read only once best is set, so its starting value never matters.
    double best_distance = 0;
    const Offer offer = [&](Point p) {
        // Non-finite candidates, such as those from an infinite radius or scale, are dropped.
        // Because the comparison is strict, a tie keeps the first candidate offered, in drawing
        // order.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        const double d = distance(p, near);
        if (!best || d < best_distance) {
            best = p;
            best_distance = d;
        }
    };
    for (const Entity& e : drawing.entities())
        offer_candidates(drawing, e, kind, near, offer, 0);
    return best;
}

std::optional<Point> parse_point(std::string_view text, Point last) {
    bool relative = false;
    if (!text.empty() && text.front() == '@') {
        relative = true;
        text.remove_prefix(1);
        // After the @, an empty text means the last point with no offset.
        if (text.empty()) return last; // "@" alone: the last point itself
    }
    Point p;
    // A '<' anywhere selects polar form, with the length before it and the angle after it.
    // Example: "@10<90" from (1,1) gives about (1,11).
    if (const std::size_t angle_mark = text.find('<'); angle_mark != std::string_view::npos) {
        const auto length = real(text.substr(0, angle_mark));
        const auto angle = real(text.substr(angle_mark + 1));
        if (!length || !angle) return std::nullopt;
        p = on_circle({0, 0}, *length, *angle);
    } else {
        const std::size_t first = text.find(',');
        if (first == std::string_view::npos) return std::nullopt;
        // A third value after a second comma must parse as a number but is not kept: "3,4,5" gives
        // (3,4).
        const std::size_t second = text.find(',', first + 1);
        const auto x = real(text.substr(0, first));
        const auto y =
            real(text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                         : second - first - 1));
        if (!x || !y) return std::nullopt;
        if (second != std::string_view::npos && !real(text.substr(second + 1))) return std::nullopt;
        p = {*x, *y};
    }
    // The offset is added to last only after parsing succeeds, so "@3,4" from (1,1) gives (4,5).
    if (relative) p = {last.x + p.x, last.y + p.y};
    return p;
}

} // namespace tessaly::sim
