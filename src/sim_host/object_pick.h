// Picking an object on screen: how far a point is from what an entity shows.
#pragma once

#include "sim_host/drawing.h"

namespace tessaly::sim {

/// The distance from `point` to the entity as drawn: its lines and curves, a text's box, a
/// block reference's contents.
double distance_to_entity(const Drawing& drawing, const Entity& entity, Point point);

} // namespace tessaly::sim
