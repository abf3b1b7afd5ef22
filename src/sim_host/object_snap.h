// Points on the command line: typed coordinates and the object snaps that move a given point
// to a feature of the drawing's entities.
#pragma once

#include "sim_host/drawing.h"

#include <optional>
#include <string_view>

namespace tessaly::sim {

enum class SnapKind { endpoint, midpoint, centre, quadrant, insertion, nearest, node };

/// The snap a keyword names ("mid", "_END", "quad", ...; ASCII case ignored, a leading "_"
/// allowed), or nothing for any other word.
std::optional<SnapKind> snap_from_keyword(std::string_view word);

/// The feature's name as prompts and messages say it: "中点", "端点", ...
std::string_view snap_feature_name(SnapKind kind);

/// Given a point, we return the feature of that kind nearest to it among the drawing's
/// entities, block references' contents included, or nothing when no entity has one.
std::optional<Point> find_snap(const Drawing& drawing, SnapKind kind, Point near);

/// A typed point: "x,y" or "x,y,z" (z is read and dropped: the drawing is flat), "@dx,dy"
/// relative to `last`, "d<a" and "@d<a" in polar form (degrees). Nothing for any other text.
std::optional<Point> parse_point(std::string_view text, Point last);

} // namespace tessaly::sim
