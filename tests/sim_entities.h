// Entities of the substitute host's drawing built in one call, for its tests: by layer, colour
// 256 and line type "BYLAYER" unless a test says otherwise.
#pragma once

#include "sim_host/drawing.h"

#include <string>
#include <utility>
#include <vector>

namespace tessaly::sim::testing {

/// An entity of `kind` with its pen and nothing else set.
inline Entity entity(EntityKind kind, std::string layer, int colour = 256,
                     std::string linetype = "BYLAYER") {
    Entity e;
    e.kind = kind;
    e.layer = std::move(layer);
    e.colour = colour;
    e.linetype = std::move(linetype);
    return e;
}

inline Entity line(Point a, Point b, std::string layer = "0", int colour = 256,
                   std::string linetype = "BYLAYER") {
    Entity e = entity(EntityKind::line, std::move(layer), colour, std::move(linetype));
    e.p1 = a;
    e.p2 = b;
    return e;
}

inline Entity circle(Point centre, double radius, std::string layer = "0", int colour = 256) {
    Entity e = entity(EntityKind::circle, std::move(layer), colour);
    e.p1 = centre;
    e.radius = radius;
    return e;
}

/// An arc from `start` to `end`, degrees counter-clockwise.
inline Entity arc(Point centre, double radius, double start, double end, std::string layer,
                  std::string linetype = "BYLAYER") {
    Entity e = entity(EntityKind::arc, std::move(layer), 256, std::move(linetype));
    e.p1 = centre;
    e.radius = radius;
    e.start_angle = start;
    e.end_angle = end;
    return e;
}

inline Entity polyline(std::vector<Point> vertices, bool closed, std::string layer) {
    Entity e = entity(EntityKind::polyline, std::move(layer));
    e.vertices = std::move(vertices);
    e.closed = closed;
    return e;
}

/// A text at `at`, left- or right-aligned there.
inline Entity text(Point at, double height, double rotation, std::string content, bool right,
                   std::string layer) {
    Entity e = entity(EntityKind::text, std::move(layer));
    e.text = std::move(content);
    e.height = height;
    e.rotation = rotation;
    e.right_aligned = right;
    // The reader takes a left-aligned text's alignment point to be its position.
    if (right)
        e.p2 = at;
    else
        e.p1 = e.p2 = at;
    return e;
}

inline Entity point(Point at, std::string layer) {
    Entity e = entity(EntityKind::point, std::move(layer));
    e.p1 = at;
    return e;
}

/// A reference to `block` at `at`, scaled and turned (degrees).
inline Entity insert(std::string block, Point at, double scale = 1, double rotation = 0,
                     std::string layer = "0", int colour = 256) {
    Entity e = entity(EntityKind::insert, std::move(layer), colour);
    e.block = std::move(block);
    e.p1 = at;
    e.scale = scale;
    e.rotation = rotation;
    return e;
}

} // namespace tessaly::sim::testing
