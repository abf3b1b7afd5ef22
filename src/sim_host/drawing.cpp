// The substitute host's drawing database: names compare without ASCII case, as in the host;
// every entity's layer exists; block references are placed by one transformation.
#include "sim_host/drawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tessaly::sim {
namespace {

// Only the ASCII letters a to z are raised to upper case; every other byte, including each byte of
// multibyte UTF-8 text, passes unchanged, so "wall" matches "WALL" but non-ASCII letters must
// match exactly.
char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The result lies in [0, 360): -90 becomes 270 and 720 becomes 0, and a tiny negative such as
// -1e-17 gives 360.0 after the addition, which is then taken back to 0.
double normal_degrees(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0 || a == 0) a = 0; // also turns -0 into 0
    return a;
}

// Given an angle in degrees, we return its cosine and sine, exact for multiples of 90 so that
// a quarter turn of (10, 0) lands on (0, 10) and not on (6e-16, 10).
std::pair<double, double> cos_sin(double degrees) {
    // The exact values are looked up after normalising, so -90 and 450 also take the table entries
    // and not the radian path.
    const double a = normal_degrees(degrees);
    if (a == 0) return {1, 0};
    if (a == 90) return {0, 1};
    if (a == 180) return {-1, 0};
    if (a == 270) return {0, -1};
    const double r = a / 180.0 * std::numbers::pi;
    return {std::cos(r), std::sin(r)};
}

// The block name is compared without ASCII case, as the drawing finds blocks.
bool references(const Entity& e, const std::string& block) {
    return e.kind == EntityKind::insert && same_name(e.block, block);
}

template <typename Range, typename Pred> bool any(const Range& range, Pred pred) {
    return std::any_of(range.begin(), range.end(), pred);
}

} // namespace

// Lengths are compared first because folding works byte by byte, so names of unequal byte length
// never match.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

// Each point is scaled, then turned, then moved: with scale 2, rotation 90 and `at` (5, 5), the
// point (10, 0) becomes (20, 0), then (0, 20), then (5, 25); a scale of -1 becomes scale 1 with a
// 180 turn, so (10, 0) goes to (-10, 0).
Entity placed(const Entity& entity, const Placement& placement) {
    // A negative uniform scale mirrors through the origin, which is a half turn.
    double scale = placement.scale;
    double turn = placement.rotation;
    if (scale < 0) {
        scale = -scale;
        turn += 180;
    }
    // Plain copies: clang 14 cannot capture structured bindings in a lambda.
    const auto turned = cos_sin(turn);
    const double c = turned.first;
    const double s = turned.second;
    const auto place = [&](Point p) {
        const double x = p.x * scale;
        const double y = p.y * scale;
        return Point{placement.at.x + x * c - y * s, placement.at.y + x * s + y * c};
    };

    // Layer, colour, line type and text are kept as the block holds them; p1 and p2 are placed for
    // every kind, whether or not that kind uses them.
    Entity e = entity;
    e.p1 = place(e.p1);
    e.p2 = place(e.p2);
    for (Point& v : e.vertices)
        v = place(v);
    switch (e.kind) {
        case EntityKind::circle:
            e.radius *= scale;
            break;
        case EntityKind::arc:
            e.radius *= scale;
            e.start_angle = normal_degrees(e.start_angle + turn);
            e.end_angle = normal_degrees(e.end_angle + turn);
            break;
        case EntityKind::text:
            e.height *= scale;
            e.rotation = normal_degrees(e.rotation + turn);
            break;
        // A placement scale of -2 on an inner scale of 3 gives -6, so exploding that reference
        // later applies its own half turn.
        case EntityKind::insert:
            // The signed scale composes with the reference's own; so does the plain rotation.
            e.scale *= placement.scale;
            e.rotation = normal_degrees(e.rotation + placement.rotation);
            break;
        case EntityKind::line:
        case EntityKind::polyline:
        case EntityKind::point:
            break;
    }
    return e;
}

// Layer "0" and line type "CONTINUOUS" exist from the start; purge_layer and purge_linetype refuse
// to remove them.
Drawing::Drawing() {
    layers_.push_back({"0", 7, "CONTINUOUS"});
    linetypes_.push_back({"CONTINUOUS", "実線 ________________________________________", {}});
}

const Layer* Drawing::find_layer(const std::string& name) const {
    const auto it = std::find_if(layers_.begin(), layers_.end(),
                                 [&](const Layer& l) { return same_name(l.name, name); });
    return it == layers_.end() ? nullptr : &*it;
}

// An empty name or one already present is ignored without a revision change, so a later duplicate
// never overrides the first layer's colour or line type.
void Drawing::add_layer(const Layer& layer) {
    if (layer.name.empty() || find_layer(layer.name)) return;
    Layer added = layer;
    if (added.linetype.empty()) added.linetype = "CONTINUOUS";
    layers_.push_back(std::move(added));
    ++revision_;
}

bool Drawing::set_current_layer(const std::string& name) {
    const Layer* layer = find_layer(name);
    if (!layer) return false;
    // The table's spelling is stored, so asking for "wall" makes the current layer "WALL" when the
    // table holds "WALL".
    current_layer_ = layer->name;
    ++revision_;
    return true;
}

const LineType* Drawing::find_linetype(const std::string& name) const {
    const auto it = std::find_if(linetypes_.begin(), linetypes_.end(),
                                 [&](const LineType& l) { return same_name(l.name, name); });
    return it == linetypes_.end() ? nullptr : &*it;
}

void Drawing::add_linetype(const LineType& linetype) {
    // BYLAYER and BYBLOCK are ways of taking a line type, not line types of the table.
    if (linetype.name.empty() || same_name(linetype.name, "BYLAYER") ||
        same_name(linetype.name, "BYBLOCK") || find_linetype(linetype.name))
        return;
    linetypes_.push_back(linetype);
    ++revision_;
}

// The exact key is tried through the map first; only then is each key scanned without case,
// returning the first match in key order.
const Block* Drawing::find_block(const std::string& name) const {
    if (const auto it = blocks_.find(name); it != blocks_.end()) return &it->second;
    for (const auto& [key, block] : blocks_)
        if (same_name(key, name)) return &block;
    return nullptr;
}

void Drawing::define_block(Block block) {
    if (block.name.empty()) return;
    // Redefining replaces the old definition even when it was spelled differently; its name is
    // copied first because `old` points into the node being erased.
    if (const Block* old = find_block(block.name)) {
        const std::string old_key = old->name;
        blocks_.erase(old_key);
    }
    // Every entity of the definition gets a layer that exists, with "0" for an empty one, as
    // add_entity does for the drawing's own entities.
    for (Entity& e : block.entities) {
        if (e.layer.empty()) e.layer = "0";
        add_layer({e.layer});
    }
    std::string key = block.name;
    blocks_.emplace(std::move(key), std::move(block));
    ++revision_;
}

bool Drawing::purge_block(const std::string& name) {
    const Block* block = find_block(name);
    if (!block) return false;
    const std::string key = block->name;
    if (any(entities_, [&](const Entity& e) { return references(e, key); })) return false;
    // A reference from the block's own definition does not keep it, since that definition is the
    // one being removed.
    for (const auto& [other, definition] : blocks_) {
        if (other == key) continue;
        if (any(definition.entities, [&](const Entity& e) { return references(e, key); }))
            return false;
    }
    blocks_.erase(key);
    ++revision_;
    return true;
}

bool Drawing::purge_layer(const std::string& name) {
    const Layer* layer = find_layer(name);
    if (!layer || layer->name == "0" || same_name(layer->name, current_layer_)) return false;
    const auto uses = [&](const Entity& e) { return same_name(e.layer, layer->name); };
    if (any(entities_, uses)) return false;
    for (const auto& [key, block] : blocks_)
        if (any(block.entities, uses)) return false;
    // The layer pointer is still valid here, so its distance from data() gives the index to erase.
    layers_.erase(layers_.begin() + (layer - layers_.data()));
    ++revision_;
    return true;
}

bool Drawing::purge_linetype(const std::string& name) {
    const LineType* linetype = find_linetype(name);
    if (!linetype || same_name(linetype->name, "CONTINUOUS")) return false;
    const auto uses = [&](const Entity& e) { return same_name(e.linetype, linetype->name); };
    // A line type stays while any layer, drawing entity or block entity names it.
    if (any(layers_, [&](const Layer& l) { return same_name(l.linetype, linetype->name); }))
        return false;
    if (any(entities_, uses)) return false;
    for (const auto& [key, block] : blocks_)
        if (any(block.entities, uses)) return false;
    linetypes_.erase(linetypes_.begin() + (linetype - linetypes_.data()));
    ++revision_;
    return true;
}

bool Drawing::replace_entity(std::size_t index, Entity entity) {
    if (index >= entities_.size()) return false;
    // The same layer rule as add_entity: an empty layer becomes "0" and a new name is added to the
    // table.
    if (entity.layer.empty()) entity.layer = "0";
    add_layer({entity.layer});
    entities_[index] = std::move(entity);
    ++revision_;
    return true;
}

void Drawing::add_entity(Entity entity) {
    if (entity.layer.empty()) entity.layer = "0";
    add_layer({entity.layer});
    entities_.push_back(std::move(entity));
    ++revision_;
}

bool Drawing::explode_last() {
    return !entities_.empty() && explode(entities_.size() - 1);
}

bool Drawing::explode(std::size_t index) {
    if (index >= entities_.size()) return false;
    // The reference is copied by value because the erase below would otherwise leave it pointing
    // at a removed or moved entity.
    const Entity reference = entities_[index];
    if (reference.kind != EntityKind::insert) return false;
    const Block* block = find_block(reference.block);
    if (!block) return false;
    const Placement placement{reference.p1, reference.scale, reference.rotation};
    std::vector<Entity> parts;
    parts.reserve(block->entities.size());
    // The parts are placed before the reference is erased; add_entity then appends them, creating
    // their layers and raising the revision once for each.
    for (const Entity& e : block->entities)
        parts.push_back(placed(e, placement));
    entities_.erase(entities_.begin() + static_cast<std::ptrdiff_t>(index));
    ++revision_; // also when the block is empty
    for (Entity& e : parts)
        add_entity(std::move(e));
    return true;
}

void Drawing::erase_entities(std::vector<std::size_t> indices) {
    // Erasing from the highest index down keeps the lower indices still to erase in place; {1, 3,
    // 1} becomes {3, 1}. The revision rises even when nothing is removed.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (const std::size_t i : indices)
        if (i < entities_.size())
            entities_.erase(entities_.begin() + static_cast<std::ptrdiff_t>(i));
    ++revision_;
}

void Drawing::restore(Drawing earlier) {
    // With the current revision 12 and a copy taken at revision 9, the result is 13, so the number
    // never goes back.
    const std::uint64_t revision = revision_;
    *this = std::move(earlier);
    revision_ = std::max(revision, revision_) + 1;
}

} // namespace tessaly::sim
