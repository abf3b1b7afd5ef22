// What the substitute host's drawing window shows: every entity with block references expanded
// into their blocks' entities, each with the colour and line type it is drawn with, and the
// extents of it all. Toolkit-free, so the view only paints.
#pragma once

#include "sim_host/drawing.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sim {

/// How one shown entity is drawn, with "by layer" and "by block" resolved.
struct EntityStyle {
    std::string layer = "0";             ///< the layer whose properties apply
    int colour = 7;                      ///< colour index 1 to 255
    std::string linetype = "CONTINUOUS"; ///< a line type name, never BYLAYER or BYBLOCK
};

/// The standard dash pattern of HIDDEN (2, -1) and CENTER (15, -1, 1, -1), by name without
/// case; nothing for any other name.
std::optional<std::vector<double>> standard_line_pattern(std::string_view linetype);

/// The dash pattern a line type is drawn with, lengths in drawing units (dash +, gap -, dot 0):
/// the drawing's declared pattern; HIDDEN and CENTER fall back to their standard patterns when
/// the drawing lacks them (or declares them without dashes); anything else is solid (empty).
std::vector<double> line_pattern(const Drawing& drawing, std::string_view linetype);

/// The style of `entity`. Inside a block (`reference` is the style of the block reference
/// that shows it) an entity on layer "0" takes the reference's layer, colour 0 and line type
/// BYBLOCK take the reference's; at the top level "by block" is white and CONTINUOUS.
EntityStyle resolve_style(const Drawing& drawing, const Entity& entity,
                          const EntityStyle* reference = nullptr);

/// Receives one shown entity: never a block reference (those are expanded), geometry already
/// placed in drawing coordinates.
using ShownVisitor = std::function<void(const Entity&, const EntityStyle&)>;

/// Visits every shown entity in drawing order. A reference to a block the drawing lacks shows
/// nothing; nesting deeper than 16 references (a block containing itself) is cut there.
void for_each_shown(const Drawing& drawing, const ShownVisitor& visit);

/// A rectangle of the drawing, min <= max.
struct Extents {
    Point min;
    Point max;
};

/// The box around everything shown, arcs by their real sweep and texts by an estimate of
/// their width; nothing for a drawing that shows nothing. Non-finite values are left out.
std::optional<Extents> shown_extents(const Drawing& drawing);

} // namespace tessaly::sim
