// Block references expand through `placed`, the same transformation explode uses, so what the
// window shows is what an explode would leave.
#include "sim_host/shown_entities.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::sim {
namespace {

// As the object snaps: a block that (through others) contains itself stops here.
constexpr int max_block_depth = 16;

// A text's width estimate per CP932 byte, in text heights: half-width characters take about
// 0.6 of the height, full-width ones (two bytes) about 1.2.
constexpr double width_per_byte = 0.6;

bool is_by(std::string_view linetype, std::string_view by) {
    return same_name(linetype, by);
}

const Layer* layer_of(const Drawing& drawing, const std::string& name) {
    return drawing.find_layer(name);
}

// The sign is dropped first, so a layer of colour -3 draws in 3. A missing layer, 0, or anything
// above 255 draws in 7.
int layer_colour(const Layer* layer) {
    if (!layer) return 7;
    const int c = std::abs(layer->colour); // a negative colour is a layer turned off
    return c >= 1 && c <= 255 ? c : 7;
}

// A layer's own BYLAYER or BYBLOCK cannot be resolved further. These, an empty name and a missing
// layer all draw CONTINUOUS.
std::string layer_linetype(const Layer* layer) {
    if (!layer || layer->linetype.empty() || is_by(layer->linetype, "BYLAYER") ||
        is_by(layer->linetype, "BYBLOCK"))
        return "CONTINUOUS";
    return layer->linetype;
}

void visit_entities(const Drawing& drawing, const std::vector<Entity>& entities,
                    const EntityStyle* reference, const ShownVisitor& visit, int depth) {
    for (const Entity& e : entities) {
        // The style is resolved before a reference is expanded. The reference's resolved style
        // then becomes the outer style that its block's entities inherit colour 0, BYBLOCK and
        // layer "0" from.
        const EntityStyle style = resolve_style(drawing, e, reference);
        if (e.kind != EntityKind::insert) {
            visit(e, style);
            continue;
        }
        // Cutting at depth 16 keeps a block that contains itself from recursing without end. The
        // reference past the cut shows nothing.
        if (depth >= max_block_depth) continue;
        const Block* block = drawing.find_block(e.block);
        if (!block) continue;
        const Placement placement{e.p1, e.scale, e.rotation};
        // The block's entities are placed into a fresh vector for each reference. A nested
        // reference is thus already moved by its parent's placement before it is expanded one
        // level down.
        std::vector<Entity> parts;
        parts.reserve(block->entities.size());
        for (const Entity& part : block->entities)
            parts.push_back(placed(part, placement));
        visit_entities(drawing, parts, &style, visit, depth + 1);
    }
}

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The box stays empty until the first finite point arrives, which is how shown_extents reports a
// drawing that shows nothing. Each later point only widens min and max.
class Box {
  public:
    void add(Point p) {
        if (!finite(p)) return;
        if (!extents_) {
            extents_ = Extents{p, p};
            return;
        }
        extents_->min = {std::min(extents_->min.x, p.x), std::min(extents_->min.y, p.y)};
        extents_->max = {std::max(extents_->max.x, p.x), std::max(extents_->max.y, p.y)};
    }
    const std::optional<Extents>& extents() const { return extents_; }

  private:
    std::optional<Extents> extents_;
};

double radians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

Point on_circle(Point centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(radians(degrees)),
            centre.y + radius * std::sin(radians(degrees))};
}

void add_arc(Box& box, const Entity& arc) {
    double sweep = std::fmod(arc.end_angle - arc.start_angle, 360.0);
    // Equal start and end mean a full circle. Example: start 350, end 10 gives -340, raised to 20.
    if (!(sweep > 0)) sweep += 360.0;
    box.add(on_circle(arc.p1, arc.radius, arc.start_angle));
    box.add(on_circle(arc.p1, arc.radius, arc.end_angle));
    // Besides both ends, every axis point within the sweep bounds the arc. Example: start 45, end
    // 135 adds the top point at 90, which lies above both ends.
    for (double quadrant = 0; quadrant < 360; quadrant += 90) {
        double from_start = std::fmod(quadrant - arc.start_angle, 360.0);
        if (from_start < 0) from_start += 360.0;
        if (from_start <= sweep) box.add(on_circle(arc.p1, arc.radius, quadrant));
    }
}

void add_text(Box& box, const Entity& text) {
    // The box has four corners of a rectangle that runs width along the rotation and height across
    // it. Example: height 2, 5 bytes, rotation 0 gives a box 6 by 2 from the insertion point.
    const double width =
        static_cast<double>(cp932::byte_length(text.text)) * width_per_byte * text.height;
    const double c = std::cos(radians(text.rotation));
    const double s = std::sin(radians(text.rotation));
    // A right-aligned text ends at its alignment point.
    const Point start =
        text.right_aligned ? Point{text.p2.x - width * c, text.p2.y - width * s} : text.p1;
    const Point along{width * c, width * s};
    const Point up{-text.height * s, text.height * c};
    box.add(start);
    box.add({start.x + along.x, start.y + along.y});
    box.add({start.x + up.x, start.y + up.y});
    box.add({start.x + along.x + up.x, start.y + along.y + up.y});
}

} // namespace

std::optional<std::vector<double>> standard_line_pattern(std::string_view linetype) {
    if (same_name(linetype, "HIDDEN")) return std::vector<double>{2.0, -1.0};
    if (same_name(linetype, "CENTER")) return std::vector<double>{15.0, -1.0, 1.0, -1.0};
    return std::nullopt;
}

std::vector<double> line_pattern(const Drawing& drawing, std::string_view linetype) {
    const LineType* declared = drawing.find_linetype(std::string(linetype));
    // A pattern without any dash or gap length draws nothing useful: it counts as missing.
    const bool usable =
        declared && std::any_of(declared->pattern.begin(), declared->pattern.end(),
                                [](double v) { return std::isfinite(v) && v != 0; });
    if (usable) return declared->pattern;
    if (auto standard = standard_line_pattern(linetype)) return *standard;
    return {};
}

EntityStyle resolve_style(const Drawing& drawing, const Entity& entity,
                          const EntityStyle* reference) {
    // Its defaults are layer "0", colour 7 and CONTINUOUS, so at the top level colour 0 resolves
    // to 7 and BYBLOCK to CONTINUOUS.
    static const EntityStyle top_level; // "by block" outside any block: white, CONTINUOUS
    const EntityStyle& outer = reference ? *reference : top_level;

    EntityStyle style;
    // Layer "0" takes the reference's layer only inside a block. At the top level it stays "0",
    // and that layer's properties apply.
    style.layer = reference && entity.layer == "0" ? outer.layer : entity.layer;
    const Layer* layer = layer_of(drawing, style.layer);

    // Colour 0 is by block, 1 to 255 is direct, and 256 or anything else is by layer. A block
    // entity on layer "0" with colour 256 therefore takes the colour of the reference's layer.
    if (entity.colour == 0)
        style.colour = outer.colour;
    else if (entity.colour >= 1 && entity.colour <= 255)
        style.colour = entity.colour;
    else
        style.colour = layer_colour(layer); // 256 and anything out of range: by layer

    // An empty line type counts as BYLAYER. Any other name, declared or not, is kept as written,
    // and line_pattern later decides how it draws.
    if (entity.linetype.empty() || is_by(entity.linetype, "BYLAYER"))
        style.linetype = layer_linetype(layer);
    else if (is_by(entity.linetype, "BYBLOCK"))
        style.linetype = outer.linetype;
    else
        style.linetype = entity.linetype;
    return style;
}

void for_each_shown(const Drawing& drawing, const ShownVisitor& visit) {
    visit_entities(drawing, drawing.entities(), nullptr, visit, 0);
}

std::optional<Extents> shown_extents(const Drawing& drawing) {
    Box box;
    // Each kind adds the points that bound what it draws. References never reach this lambda
    // because for_each_shown expands them.
    for_each_shown(drawing, [&box](const Entity& e, const EntityStyle&) {
        switch (e.kind) {
            case EntityKind::line:
                box.add(e.p1);
                box.add(e.p2);
                break;
            case EntityKind::circle:
                // A circle is bounded by the square of side 2·radius around its centre. A
                // non-finite radius adds nothing at all.
                if (!std::isfinite(e.radius)) break;
                box.add({e.p1.x - e.radius, e.p1.y - e.radius});
                box.add({e.p1.x + e.radius, e.p1.y + e.radius});
                break;
            case EntityKind::arc:
                if (std::isfinite(e.radius)) add_arc(box, e);
                break;
            case EntityKind::polyline:
                for (const Point& v : e.vertices)
                    box.add(v);
                break;
            case EntityKind::text:
                // Height and rotation feed every corner, so a text missing either finite value
                // adds nothing.
                if (std::isfinite(e.height) && std::isfinite(e.rotation)) add_text(box, e);
                break;
            case EntityKind::point:
                box.add(e.p1);
                break;
            case EntityKind::insert:
                break; // expanded by for_each_shown
        }
    });
    return box.extents();
}

} // namespace tessaly::sim
