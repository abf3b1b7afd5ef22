// The DXF R12 text of every generated block: header, entities, trailer, and the CP932 file.
#pragma once

#include "platform/cp932.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tessaly {

/// Pen kinds every generated entity carries.
inline constexpr std::string_view pen_thick = "太";  // continuous, layer colour
inline constexpr std::string_view pen_thin = "細";   // continuous
inline constexpr std::string_view pen_hidden = "破"; // dashed, line type HIDDEN
inline constexpr std::string_view pen_centre = "中"; // chain, line type CENTER

/// Pen modes: one layer with colour numbers, or one layer per pen.
inline constexpr std::string_view mode_colour = "色";
inline constexpr std::string_view mode_layer = "層";

/// The TEXT alignment that right-justifies; any other alignment is left-justified.
inline constexpr std::string_view align_right = "右";

/// Where each pen goes, filled by the draw dispatcher per page. Unused fields stay empty.
struct struct_dxf_layer {
    std::string thick_layer; ///< thick pen; in "色" mode every pen
    std::string mode;        ///< "色" or "層"
    std::string thin_colour;
    std::string thin_layer;
    std::string hidden_colour;
    std::string hidden_layer;
    std::string centre_colour;
    std::string centre_layer;
};

// ---------------------------------------------------------------------------------------------
// Tag sinks: one writer owns the group-code line format; emitters only write (code, value).

/// Receives DXF groups in file order.
class TagSink {
  public:
    virtual ~TagSink() = default;
    /// One group: `value` is the value line exactly as it is to appear.
    virtual void write_tag(int code, std::string_view value) = 0;
};

/// Writes groups as DXF text: the code right-aligned in three characters, the value, each
/// line ended by CR LF.
class TagWriter final : public TagSink {
  public:
    void write_tag(int code, std::string_view value) override;
    /// The text written so far.
    const std::string& text() const { return text_; }
    /// Hands the text over and leaves the writer empty.
    std::string take();

  private:
    std::string text_;
};

/// One collected group.
struct DxfTag {
    int code = 0;
    std::string value;
    friend bool operator==(const DxfTag&, const DxfTag&) = default;
};

/// Keeps groups as a list, for callers that look at groups rather than bytes.
class TagCollector final : public TagSink {
  public:
    void write_tag(int code, std::string_view value) override;
    const std::vector<DxfTag>& tags() const { return tags_; }

  private:
    std::vector<DxfTag> tags_;
};

// ---------------------------------------------------------------------------------------------
// Pens.

/// How one pen of a record is written: the values of groups 8, 6 and (when present) 62.
struct PenStyle {
    std::string layer;
    std::string line_type;
    std::optional<std::string> colour; ///< absent: no group 62
    /// False when the pen is not one of the four, or the mode is neither "色" nor "層" for a
    /// pen other than "太": a caller's mistake; the thick layer with CONTINUOUS and no colour
    /// is used so the file stays valid.
    bool known_pen = true;
    /// False when the layer value was empty: a caller's mistake; layer "0" is used.
    bool layer_given = true;
};

/// Resolves pen `pen` of record `layer`. Never asserts, so callers can check the fallback.
PenStyle resolve_pen(const struct_dxf_layer& layer, std::string_view pen);

/// The group 62 value for a colour text: the number (leading zeros dropped) when the text is
/// ASCII digits only and its value 1 to 255, else nothing (and no group 62 is written).
std::optional<std::string> colour_number(std::string_view colour);

// ---------------------------------------------------------------------------------------------
// Emitters: write one entity's groups into a sink. The debug build asserts on a pen or mode
// outside the known ones and on an empty layer value (see PenStyle for the release fallback).

void write_entity_head(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen,
                       std::string_view entity_name);
void write_line(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen, double x1,
                double y1, double x2, double y2);
void write_circle(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen, double cx,
                  double cy, double r);
void write_arc(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen, double cx,
               double cy, double r, double start_angle, double end_angle);
/// `x` and `y` hold the vertices; a size mismatch uses the shorter.
void write_polyline(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen,
                    std::span<const double> x, std::span<const double> y, bool closed);
void write_text(TagSink& sink, std::string_view layer_name, std::string_view alignment, double x,
                double y, std::string_view height, std::string_view text);
void write_point(TagSink& sink, std::string_view layer_name, double x, double y);

/// Writes the fixed header (36 groups) up to the ENTITIES section head.
void write_header(TagSink& sink);
/// Writes the fixed end of the ENTITIES section and of the file ("ENDSEC", "EOF").
void write_trailer(TagSink& sink);

// ---------------------------------------------------------------------------------------------
// Text operations: each returns its fragment, every line ended by CR LF.

/// The fixed header up to the ENTITIES section head.
std::string dxf_header();
/// The fixed end of the file; its last line "EOF" has no line end of its own.
std::string dxf_trailer();
/// Groups 0, 8, 6 and, in "色" mode for the thin, hidden and centre pens, 62.
std::string dxf_entity_head(const struct_dxf_layer& layer, std::string_view pen,
                            std::string_view entity_name);
/// One LINE from (x1, y1) to (x2, y2).
std::string dxf_line(const struct_dxf_layer& layer, std::string_view pen, double x1, double y1,
                     double x2, double y2);
/// One CIRCLE.
std::string dxf_circle(const struct_dxf_layer& layer, std::string_view pen, double cx, double cy,
                       double r);
/// One ARC, counter-clockwise from `start_angle` to `end_angle` (degrees).
std::string dxf_arc(const struct_dxf_layer& layer, std::string_view pen, double cx, double cy,
                    double r, double start_angle, double end_angle);
/// Four LINEs: bottom, top, left, right (for x1 < x2, y1 < y2).
std::string dxf_rectangle(const struct_dxf_layer& layer, std::string_view pen, double x1, double y1,
                          double x2, double y2);
/// Six LINEs of a hexagon about the origin with `width` across flats; unturned its corners lie
/// on the x axis, turned on the y axis.
std::string dxf_hexagon(const struct_dxf_layer& layer, std::string_view pen, double width,
                        bool turned);
/// One POLYLINE with `count` VERTEX entities and SEQEND. A count below 0 counts as 0, and one
/// beyond either array is cut to the shorter array.
std::string dxf_polyline(const struct_dxf_layer& layer, std::string_view pen, int count,
                         std::span<const double> x, std::span<const double> y, bool closed);
/// One TEXT on a plain layer; `height` and `text` are written unchanged.
std::string dxf_text(std::string_view layer_name, std::string_view alignment, double x, double y,
                     std::string_view height, std::string_view text);
/// One POINT on a plain layer.
std::string dxf_point(std::string_view layer_name, double x, double y);

// ---------------------------------------------------------------------------------------------
// Entity list: generators fill a block, which is serialised once at the end.

/// A straight segment, as rectangles and hexagons are made of.
struct DxfSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// The four sides of a rectangle, in the order `dxf_rectangle` writes them.
std::array<DxfSegment, 4> rectangle_sides(double x1, double y1, double x2, double y2);
/// The six sides of a hexagon about the origin, in the order `dxf_hexagon` writes them.
std::array<DxfSegment, 6> hexagon_sides(double width, bool turned);

struct DxfLine {
    std::string pen;
    DxfSegment segment;
};
struct DxfCircle {
    std::string pen;
    double cx = 0, cy = 0, r = 0;
};
struct DxfArc {
    std::string pen;
    double cx = 0, cy = 0, r = 0, start_angle = 0, end_angle = 0;
};
struct DxfPolyline {
    std::string pen;
    std::vector<double> x, y; ///< same length
    bool closed = false;
};
struct DxfText {
    std::string layer_name;
    std::string alignment;
    double x = 0, y = 0;
    std::string height;
    std::string text;
};
struct DxfPoint {
    std::string layer_name;
    double x = 0, y = 0;
};

using DxfEntity = std::variant<DxfLine, DxfCircle, DxfArc, DxfPolyline, DxfText, DxfPoint>;

/// The entities of one generated block, in drawing order, with the layer record their pens
/// refer to.
class DxfBlock {
  public:
    DxfBlock() = default;
    explicit DxfBlock(struct_dxf_layer layer) : layer_(std::move(layer)) {}

    const struct_dxf_layer& layer() const { return layer_; }
    const std::vector<DxfEntity>& entities() const { return entities_; }

    void line(std::string_view pen, double x1, double y1, double x2, double y2);
    void circle(std::string_view pen, double cx, double cy, double r);
    void arc(std::string_view pen, double cx, double cy, double r, double start_angle,
             double end_angle);
    /// Adds four lines, as `dxf_rectangle`.
    void rectangle(std::string_view pen, double x1, double y1, double x2, double y2);
    /// Adds six lines, as `dxf_hexagon`.
    void hexagon(std::string_view pen, double width, bool turned);
    /// A size mismatch of `x` and `y` keeps the shorter.
    void polyline(std::string_view pen, std::span<const double> x, std::span<const double> y,
                  bool closed);
    void text(std::string_view layer_name, std::string_view alignment, double x, double y,
              std::string_view height, std::string_view text);
    void point(std::string_view layer_name, double x, double y);

  private:
    struct_dxf_layer layer_;
    std::vector<DxfEntity> entities_;
};

/// Writes the block's entities into a sink, in order.
void write_entities(TagSink& sink, const DxfBlock& block);

/// The entity fragments of a block, in order: the same bytes as the text operations give.
std::string dxf_entities_text(const DxfBlock& block);

/// The whole file as UTF-8 text: header, entity fragments, trailer and the CR LF after "EOF".
std::string dxf_file_text(std::string_view entity_fragments);
std::string dxf_file_text(const DxfBlock& block);

/// The whole file as CP932 bytes. A layer name or text that CP932 cannot hold gives nothing
/// and fills `error` (offset into the UTF-8 file text, and a message naming the line).
std::optional<std::string> dxf_file_cp932(std::string_view entity_fragments,
                                          cp932::CodecError* error = nullptr);
std::optional<std::string> dxf_file_cp932(const DxfBlock& block,
                                          cp932::CodecError* error = nullptr);

} // namespace tessaly
