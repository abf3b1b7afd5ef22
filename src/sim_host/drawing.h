// The substitute host's drawing database: layers, line types, block definitions, entities.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::sim {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

enum class EntityKind { line, circle, arc, polyline, text, point, insert };

/// One drawn object. Only the fields of its kind are used.
struct Entity {
    EntityKind kind = EntityKind::line;
    std::string layer = "0";
    std::string linetype = "BYLAYER";
    int colour = 256; // 256: by layer
    Point p1;         // line start, centre, text position, point, insertion point
    Point p2;         // line end, right-aligned text's alignment point
    double radius = 0;
    double start_angle = 0; // arc, degrees
    double end_angle = 0;
    std::vector<Point> vertices; // polyline
    bool closed = false;
    double height = 0;   // text
    double rotation = 0; // text and insert, degrees
    std::string text;    // text content
    bool right_aligned = false;
    // text: a multiline text (MTEXT), paragraphs split by "\P"
    bool multiline = false;
    std::string block; // insert: the block's name
    double scale = 1;  // insert
    // text: the text style
    std::string style = "Standard";
    bool operator==(const Entity&) const = default;
};

struct Layer {
    std::string name;
    int colour = 7;
    std::string linetype = "CONTINUOUS";
};

struct LineType {
    std::string name;
    std::string description;
    std::vector<double> pattern; // dash (+), gap (-), dot (0)
};

struct Block {
    std::string name;
    std::vector<Entity> entities;
};

/// Where a block reference puts its block's entities: the block's origin goes to `at`, then
/// everything is scaled by `scale` (a negative scale turns by half a turn) and turned
/// counter-clockwise by `rotation` degrees.
struct Placement {
    Point at;
    double scale = 1;
    double rotation = 0;
};

/// The entity as a block reference with that placement shows it: points placed, radius and
/// text height scaled, arc angles and text and reference rotations turned.
Entity placed(const Entity& entity, const Placement& placement);

/// Text compared with ASCII letters folded to one case, as the host compares names.
bool same_name(std::string_view a, std::string_view b);

class Drawing {
  public:
    Drawing();

    /// Layers in creation order; "0" always exists.
    const std::vector<Layer>& layers() const { return layers_; }
    const Layer* find_layer(const std::string& name) const;
    /// Adds the layer unless one of that name (compared without case) exists.
    void add_layer(const Layer& layer);
    const std::string& current_layer() const { return current_layer_; }
    /// False when no such layer exists.
    bool set_current_layer(const std::string& name);

    const std::vector<LineType>& linetypes() const { return linetypes_; }
    const LineType* find_linetype(const std::string& name) const;
    void add_linetype(const LineType& linetype);

    const std::map<std::string, Block>& blocks() const { return blocks_; }
    const Block* find_block(const std::string& name) const;
    void define_block(Block block);
    /// Removes an unreferenced definition; false when it is missing or still referenced.
    bool purge_block(const std::string& name);
    /// Removes a layer no entity or block uses; "0" and the current layer always stay.
    bool purge_layer(const std::string& name);
    /// Removes a line type no layer or entity uses; "CONTINUOUS" always stays.
    bool purge_linetype(const std::string& name);

    const std::vector<Entity>& entities() const { return entities_; }
    void add_entity(Entity entity);
    /// Puts `entity` in the place of the entity at `index` (a command changed it); false when
    /// there is no such entity.
    bool replace_entity(std::size_t index, Entity entity);
    /// Replaces the last entity, a block reference, by its block's entities placed, scaled
    /// and rotated as the reference was. False when the last entity is no block reference.
    bool explode_last();
    /// Replaces the entity at `index`, a block reference, by its block's entities placed as
    /// the reference was; they go to the end of the entity list, as new objects do. False
    /// when there is no such entity, it is no block reference or its block is not defined.
    bool explode(std::size_t index);
    void clear_entities() {
        entities_.clear();
        ++revision_;
    }
    /// Removes the entities at those indices (any order, repeats and indices past the end
    /// ignored); the others keep their order.
    void erase_entities(std::vector<std::size_t> indices);
    /// Becomes `earlier` (a copy taken before), while the revision keeps growing so that a
    /// view draws again.
    void restore(Drawing earlier);

    /// Grows with every change of the database, so a view can tell when to draw again
    /// without comparing drawings.
    std::uint64_t revision() const { return revision_; }

  private:
    std::vector<Layer> layers_;
    std::string current_layer_ = "0";
    std::vector<LineType> linetypes_;
    std::map<std::string, Block> blocks_;
    std::vector<Entity> entities_;
    std::uint64_t revision_ = 0;
};

} // namespace tessaly::sim
