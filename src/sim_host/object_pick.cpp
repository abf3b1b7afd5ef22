// Distances for picking objects.
#include "sim_host/object_pick.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaly::sim {
namespace {

// Returned for a polyline with fewer than two vertices and for any kind the switch does not name,
// so such an entity loses to every finite distance and to any finite pick tolerance.
constexpr double kFar = std::numeric_limits<double>::infinity();

double segment_distance(Point a, Point b, Point p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // t is p's projection onto the segment as a fraction of its length, and a zero-length segment
    // uses t = 0, so the distance is to a. Example: a (0,0), b (10,0), p (15,3) gives t 1.5,
    // clamped to 1, so the distance is hypot(5, 3), about 5.83.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distance(const Drawing& drawing, const Entity& e, Point p, int depth) {
    switch (e.kind) {
        case EntityKind::line:
            return segment_distance(e.p1, e.p2, p);
        case EntityKind::circle:
        case EntityKind::arc:
            // The distance is taken to the full circle, |distance to centre − radius|, and the
            // arc's angles are not consulted. Example: centre (0,0), radius 5, p (3,4) gives 0.
            return std::abs(std::hypot(p.x - e.p1.x, p.y - e.p1.y) - e.radius);
        case EntityKind::polyline: {
            double best = kFar;
            for (std::size_t i = 0; i + 1 < e.vertices.size(); ++i)
                best = std::min(best, segment_distance(e.vertices[i], e.vertices[i + 1], p));
            // The closing segment is added only for three or more vertices, because with two it
            // would repeat the one segment.
            if (e.closed && e.vertices.size() > 2)
                best = std::min(best, segment_distance(e.vertices.back(), e.vertices.front(), p));
            return best;
        }
        case EntityKind::point:
            return std::hypot(p.x - e.p1.x, p.y - e.p1.y);
        case EntityKind::text: {
            // A box from the insertion point: half a height per byte wide, one height tall.
            const double width = 0.5 * e.height * static_cast<double>(cp932::byte_length(e.text));
            const double left = e.right_aligned ? e.p2.x - width : e.p1.x;
            // dx and dy are zero inside the box and otherwise the gap to the nearer edge. Example:
            // left 0, width 4, p.x 6 gives dx 2.
            const double dx = std::max({left - p.x, 0.0, p.x - (left + width)});
            const double dy = std::max({e.p1.y - p.y, 0.0, p.y - (e.p1.y + e.height)});
            return std::hypot(dx, dy);
        }
        case EntityKind::insert: {
            // A reference is as near as its insertion point or any placed entity of its block. At
            // depth 16, or for a block the drawing lacks, only the insertion point counts.
            double best = std::hypot(p.x - e.p1.x, p.y - e.p1.y);
            const Block* block = depth < 16 ? drawing.find_block(e.block) : nullptr;
            if (block)
                for (const Entity& inner : block->entities)
                    best =
                        std::min(best, distance(drawing, placed(inner, {e.p1, e.scale, e.rotation}),
                                                p, depth + 1));
            return best;
        }
    }
    return kFar;
}

} // namespace

// The depth starts at 0, so the 16-level cut counts from the entity given here.
double distance_to_entity(const Drawing& drawing, const Entity& entity, Point point) {
    return distance(drawing, entity, point, 0);
}

} // namespace tessaly::sim
