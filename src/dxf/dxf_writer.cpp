// DXF R12 block text: entity emitters write groups into a sink; the text operations and the
// entity list share those emitters, so both give the same bytes.
#include "dxf/dxf_writer.h"

#include "dxf/format_real.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace tessaly {
namespace {

// Every code line and value line ends in CR LF; dxf_trailer and dxf_file_text rely on this length
// to drop and restore the final line end.
constexpr std::string_view line_end = "\r\n";

// Every DXF drawing has layer "0"; it stands in for an empty layer value, which only a
// caller's mistake produces (the dispatcher resolves an empty choice to the host's current
// layer before any generator runs).
constexpr std::string_view fallback_layer = "0";

std::string_view checked_layer_name(std::string_view name) {
    // The assert stops debug builds on an empty name; with asserts off the name falls back to
    // layer "0".
    assert(!name.empty() && "empty layer value: the caller resolves it to the current layer");
    return name.empty() ? fallback_layer : name;
}

PenStyle checked_pen(const struct_dxf_layer& layer, std::string_view pen) {
    // resolve_pen always returns a usable style; these asserts only make an unknown pen or an
    // empty layer stop a debug build.
    PenStyle style = resolve_pen(layer, pen);
    assert(style.known_pen && "pen kind or pen mode outside the known ones");
    assert(style.layer_given && "empty layer value: the caller resolves it to the current layer");
    return style;
}

// All real values pass through format_real, so every emitter writes numbers the same way.
void write_real(TagSink& sink, int code, double value) {
    sink.write_tag(code, format_real(value));
}

// VERTEX and SEQEND repeat the polyline's layer and line type but never its colour.
void write_sub_entity(TagSink& sink, const PenStyle& style, std::string_view name) {
    sink.write_tag(0, name);
    sink.write_tag(8, style.layer);
    sink.write_tag(6, style.line_type);
}

void write_head(TagSink& sink, const PenStyle& style, std::string_view name) {
    write_sub_entity(sink, style, name);
    // Group 62 is written only when resolve_pen found a valid colour, which happens only in colour
    // mode for the thin, hidden and centre pens.
    if (style.colour) sink.write_tag(62, *style.colour);
}

void write_polyline_vertices(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen,
                             std::span<const double> x, std::span<const double> y,
                             std::size_t count, bool closed) {
    // count bounds the vertices read, and callers pass no more than the shorter of x and y; the
    // header's 10/20 of zero is the polyline's own point, while the vertices carry the
    // coordinates.
    const PenStyle style = checked_pen(layer, pen);
    write_head(sink, style, "POLYLINE");
    sink.write_tag(66, "     1"); // vertices follow
    sink.write_tag(10, "0");
    sink.write_tag(20, "0");
    // Flag 70 = 1 joins the last vertex to the first; an open polyline omits group 70.
    if (closed) sink.write_tag(70, "    1");
    for (std::size_t k = 0; k < count; ++k) {
        write_sub_entity(sink, style, "VERTEX");
        write_real(sink, 10, x[k]);
        write_real(sink, 20, y[k]);
    }
    // SEQEND ends the vertex list and carries the same layer and line type as the vertices.
    write_sub_entity(sink, style, "SEQEND");
}

// Each dxf_ text function runs its emitter against a fresh TagWriter, so text output and a
// TagCollector get the same groups from the same code.
template <typename Emit> std::string to_text(Emit&& emit) {
    TagWriter writer;
    emit(writer);
    return writer.take();
}

} // namespace

// ---------------------------------------------------------------------------------------------

void TagWriter::write_tag(int code, std::string_view value) {
    std::string number = std::to_string(code);
    // The code is right-aligned in three columns: 8 becomes "  8", 62 becomes " 62", and 100 stays
    // "100" with no padding.
    if (number.size() < 3) text_.append(3 - number.size(), ' ');
    text_ += number;
    text_ += line_end;
    text_ += value;
    text_ += line_end;
}

std::string TagWriter::take() {
    std::string text = std::move(text_);
    // A moved-from string is valid but unspecified, so clear() makes sure the writer starts empty
    // for its next use.
    text_.clear();
    return text;
}

void TagCollector::write_tag(int code, std::string_view value) {
    // Keeps code and value pairs instead of text, fed by the same emitters as TagWriter.
    tags_.push_back({code, std::string(value)});
}

// ---------------------------------------------------------------------------------------------

std::optional<std::string> colour_number(std::string_view colour) {
    if (colour.empty()) return std::nullopt;
    int value = 0;
    for (const char c : colour) {
        // Only decimal digits count; a sign, a space or an empty string gives nothing, and then no
        // colour group is written.
        if (c < '0' || c > '9') return std::nullopt;
        // Capping at 1000 keeps a long digit string from overflowing int; e.g. "99999999999" stays
        // 1000 and fails the range check, while "007" gives "7".
        value = std::min(value * 10 + (c - '0'), 1000); // capped: any larger value is invalid
    }
    // Only 1 to 255 pass, so "0" is rejected like any out-of-range number.
    if (value < 1 || value > 255) return std::nullopt;
    return std::to_string(value);
}

PenStyle resolve_pen(const struct_dxf_layer& layer, std::string_view pen) {
    PenStyle style;
    // The mode decides where non-thick pens go: colour mode keeps the thick layer and adds the
    // pen's colour, layer mode moves to the pen's own layer without a colour.
    const bool colour_mode = layer.mode == mode_colour;
    const bool layer_mode = layer.mode == mode_layer;
    const std::string* name = &layer.thick_layer;
    const std::string* colour = nullptr;
    // The thick pen is CONTINUOUS on the thick layer in every mode and never gets a colour.
    if (pen == pen_thick) {
        style.line_type = "CONTINUOUS";
    } else if (pen == pen_thin && (colour_mode || layer_mode)) {
        style.line_type = "CONTINUOUS";
        name = colour_mode ? &layer.thick_layer : &layer.thin_layer;
        colour = &layer.thin_colour;
    } else if (pen == pen_hidden && (colour_mode || layer_mode)) {
        style.line_type = "HIDDEN";
        name = colour_mode ? &layer.thick_layer : &layer.hidden_layer;
        colour = &layer.hidden_colour;
    } else if (pen == pen_centre && (colour_mode || layer_mode)) {
        style.line_type = "CENTER";
        name = colour_mode ? &layer.thick_layer : &layer.centre_layer;
        colour = &layer.centre_colour;
    } else {
        // Any other pen, or a thin, hidden or centre pen in a mode that is neither colour nor
        // layer, is marked unknown and drawn like the thick pen.
        style.line_type = "CONTINUOUS";
        style.known_pen = false;
    }
    if (colour_mode && colour) style.colour = colour_number(*colour);
    // An empty layer name records layer_given as false and uses "0", which checked_pen asserts
    // against.
    style.layer_given = !name->empty();
    style.layer = style.layer_given ? *name : std::string(fallback_layer);
    return style;
}

// ---------------------------------------------------------------------------------------------

void write_entity_head(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen,
                       std::string_view entity_name) {
    write_head(sink, checked_pen(layer, pen), entity_name);
}

void write_line(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen, double x1,
                double y1, double x2, double y2) {
    write_entity_head(sink, layer, pen, "LINE");
    // A LINE takes its start from groups 10/20 and its end from 11/21.
    write_real(sink, 10, x1);
    write_real(sink, 20, y1);
    write_real(sink, 11, x2);
    write_real(sink, 21, y2);
}

void write_circle(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen, double cx,
                  double cy, double r) {
    write_entity_head(sink, layer, pen, "CIRCLE");
    write_real(sink, 10, cx);
    write_real(sink, 20, cy);
    write_real(sink, 40, r);
}

void write_arc(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen, double cx,
               double cy, double r, double start_angle, double end_angle) {
    write_entity_head(sink, layer, pen, "ARC");
    write_real(sink, 10, cx);
    write_real(sink, 20, cy);
    write_real(sink, 40, r);
    // Start and end angles go out unchanged as groups 50 and 51, which DXF reads in degrees
    // counter-clockwise.
    write_real(sink, 50, start_angle);
    write_real(sink, 51, end_angle);
}

void write_polyline(TagSink& sink, const struct_dxf_layer& layer, std::string_view pen,
                    std::span<const double> x, std::span<const double> y, bool closed) {
    // The shorter of x and y sets the vertex count, so unmatched trailing values are ignored.
    write_polyline_vertices(sink, layer, pen, x, y, std::min(x.size(), y.size()), closed);
}

void write_text(TagSink& sink, std::string_view layer_name, std::string_view alignment, double x,
                double y, std::string_view height, std::string_view text) {
    // Any alignment other than align_right writes the form placed by 10/20.
    const bool right = alignment == align_right;
    sink.write_tag(0, "TEXT");
    sink.write_tag(5, "2C"); // a fixed handle, the same in every TEXT
    sink.write_tag(8, checked_layer_name(layer_name));
    if (right) {
        // A right-justified text takes its position from 11/21; 10/20 are recomputed.
        sink.write_tag(10, "0");
        sink.write_tag(20, "0");
    } else {
        write_real(sink, 10, x);
        write_real(sink, 20, y);
    }
    // The Z group is fixed at 0.0, and the height goes out as the caller's text without
    // formatting.
    sink.write_tag(30, "0.0");
    sink.write_tag(40, height);
    sink.write_tag(1, text);
    if (right) {
        // Group 72 value 2 asks for right justification, with 11/21 as the alignment point and 31
        // as its Z.
        sink.write_tag(72, "     2");
        write_real(sink, 11, x);
        write_real(sink, 21, y);
        sink.write_tag(31, "0.0");
    }
}

void write_point(TagSink& sink, std::string_view layer_name, double x, double y) {
    sink.write_tag(0, "POINT");
    sink.write_tag(8, checked_layer_name(layer_name));
    write_real(sink, 10, x);
    write_real(sink, 20, y);
}

// The header leaves the ENTITIES section open; entity text follows it and write_trailer's ENDSEC
// closes it.
void write_header(TagSink& sink) {
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "HEADER");
    sink.write_tag(9, "$ACADVER");
    // $ACADVER AC1009 marks the drawing as R12.
    sink.write_tag(1, "AC1009");
    sink.write_tag(0, "ENDSEC");
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "TABLES");
    sink.write_tag(0, "TABLE");
    sink.write_tag(2, "LTYPE");
    // HIDDEN: dash 2.0, gap 1.0.
    sink.write_tag(0, "LTYPE");
    sink.write_tag(2, "HIDDEN");
    sink.write_tag(70, "     0");
    sink.write_tag(3, "");
    // Group 72 holds the alignment code 65 ('A'); 73 counts the dash elements that follow as 49
    // groups.
    sink.write_tag(72, "    65");
    sink.write_tag(73, "     2");
    // The pattern length in 40 is the sum of the element lengths, 2.0 + 1.0 = 3.0; negative 49
    // values are gaps.
    sink.write_tag(40, "3.0");
    sink.write_tag(49, "2.0");
    sink.write_tag(49, "-1.0");
    // CENTER: long dash 15.0, gap 1.0, dot-dash 1.0, gap 1.0.
    sink.write_tag(0, "LTYPE");
    sink.write_tag(2, "CENTER");
    sink.write_tag(70, "     0");
    sink.write_tag(3, "");
    sink.write_tag(72, "    65");
    sink.write_tag(73, "     4");
    // 15.0 + 1.0 + 1.0 + 1.0 gives the pattern length 18.0.
    sink.write_tag(40, "18.0");
    sink.write_tag(49, "15.0");
    sink.write_tag(49, "-1.0");
    sink.write_tag(49, "1.0");
    sink.write_tag(49, "-1.0");
    sink.write_tag(0, "ENDTAB");
    sink.write_tag(0, "ENDSEC");
    sink.write_tag(0, "SECTION");
    // The BLOCKS section stays empty; entities go straight into ENTITIES.
    sink.write_tag(2, "BLOCKS");
    sink.write_tag(0, "ENDSEC");
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "ENTITIES");
}

void write_trailer(TagSink& sink) {
    sink.write_tag(0, "ENDSEC");
    sink.write_tag(0, "EOF");
}

// ---------------------------------------------------------------------------------------------

std::string dxf_header() {
    return to_text([](TagSink& sink) { write_header(sink); });
}

std::string dxf_trailer() {
    std::string text = to_text([](TagSink& sink) { write_trailer(sink); });
    // Drops the final CR LF so the fragment ends in "EOF"; dxf_file_text adds it back when it
    // builds a whole file.
    text.resize(text.size() - line_end.size()); // the file writer ends "EOF"
    return text;
}

std::string dxf_entity_head(const struct_dxf_layer& layer, std::string_view pen,
                            std::string_view entity_name) {
    return to_text([&](TagSink& sink) { write_entity_head(sink, layer, pen, entity_name); });
}

std::string dxf_line(const struct_dxf_layer& layer, std::string_view pen, double x1, double y1,
                     double x2, double y2) {
    return to_text([&](TagSink& sink) { write_line(sink, layer, pen, x1, y1, x2, y2); });
}

std::string dxf_circle(const struct_dxf_layer& layer, std::string_view pen, double cx, double cy,
                       double r) {
    return to_text([&](TagSink& sink) { write_circle(sink, layer, pen, cx, cy, r); });
}

std::string dxf_arc(const struct_dxf_layer& layer, std::string_view pen, double cx, double cy,
                    double r, double start_angle, double end_angle) {
    return to_text(
        [&](TagSink& sink) { write_arc(sink, layer, pen, cx, cy, r, start_angle, end_angle); });
}

std::string dxf_rectangle(const struct_dxf_layer& layer, std::string_view pen, double x1, double y1,
                          double x2, double y2) {
    return to_text([&](TagSink& sink) {
        for (const DxfSegment& s : rectangle_sides(x1, y1, x2, y2))
            write_line(sink, layer, pen, s.x1, s.y1, s.x2, s.y2);
    });
}

std::string dxf_hexagon(const struct_dxf_layer& layer, std::string_view pen, double width,
                        bool turned) {
    return to_text([&](TagSink& sink) {
        for (const DxfSegment& s : hexagon_sides(width, turned))
            write_line(sink, layer, pen, s.x1, s.y1, s.x2, s.y2);
    });
}

std::string dxf_polyline(const struct_dxf_layer& layer, std::string_view pen, int count,
                         std::span<const double> x, std::span<const double> y, bool closed) {
    // A negative count clamps to 0, and no more points than either array holds are written; e.g.
    // count 5 with 3 x values gives 3 vertices.
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(count, 0)), x.size(), y.size()});
    return to_text(
        [&](TagSink& sink) { write_polyline_vertices(sink, layer, pen, x, y, n, closed); });
}

std::string dxf_text(std::string_view layer_name, std::string_view alignment, double x, double y,
                     std::string_view height, std::string_view text) {
    return to_text(
        [&](TagSink& sink) { write_text(sink, layer_name, alignment, x, y, height, text); });
}

std::string dxf_point(std::string_view layer_name, double x, double y) {
    return to_text([&](TagSink& sink) { write_point(sink, layer_name, x, y); });
}

// ---------------------------------------------------------------------------------------------

std::array<DxfSegment, 4> rectangle_sides(double x1, double y1, double x2, double y2) {
    // Sides in order: the y1 edge, the y2 edge, the x1 edge, the x2 edge; the corners need not be
    // given in any order.
    return {{{x1, y1, x2, y1}, {x1, y2, x2, y2}, {x1, y1, x1, y2}, {x2, y1, x2, y2}}};
}

// Given the width across flats, we return the sides corner to corner counter-clockwise from
// the corner at 0 degrees (30 when turned), on the circumscribed circle of radius width / √3.
std::array<DxfSegment, 6> hexagon_sides(double width, bool turned) {
    // width * 0.5 is the distance to a flat, and dividing by cos 30° = √3 / 2 gives the corner
    // radius; e.g. width 10 gives about 5.7735.
    const double radius = width * 0.5 * 2 / std::sqrt(3.0);
    const double start = turned ? 30.0 : 0.0;
    const auto radians = [](double degrees) { return degrees / 180 * std::numbers::pi; };
    std::array<DxfSegment, 6> sides{};
    // Side i runs from the corner at 60i + start degrees to the next; unturned, the first side
    // goes from (r, 0) to (r / 2, r·√3 / 2).
    for (int i = 0; i < 6; ++i) {
        const double a = 60.0 * i + start;
        const double b = a + 60.0;
        sides[i] = {radius * std::cos(radians(a)), radius * std::sin(radians(a)),
                    radius * std::cos(radians(b)), radius * std::sin(radians(b))};
    }
    return sides;
}

void DxfBlock::line(std::string_view pen, double x1, double y1, double x2, double y2) {
    // The block stores pens by name; layers and colours are resolved against block.layer() only
    // when write_entities runs.
    entities_.push_back(DxfLine{std::string(pen), {x1, y1, x2, y2}});
}

void DxfBlock::circle(std::string_view pen, double cx, double cy, double r) {
    entities_.push_back(DxfCircle{std::string(pen), cx, cy, r});
}

void DxfBlock::arc(std::string_view pen, double cx, double cy, double r, double start_angle,
                   double end_angle) {
    entities_.push_back(DxfArc{std::string(pen), cx, cy, r, start_angle, end_angle});
}

void DxfBlock::rectangle(std::string_view pen, double x1, double y1, double x2, double y2) {
    for (const DxfSegment& s : rectangle_sides(x1, y1, x2, y2))
        entities_.push_back(DxfLine{std::string(pen), s});
}

void DxfBlock::hexagon(std::string_view pen, double width, bool turned) {
    for (const DxfSegment& s : hexagon_sides(width, turned))
        entities_.push_back(DxfLine{std::string(pen), s});
}

void DxfBlock::polyline(std::string_view pen, std::span<const double> x, std::span<const double> y,
                        bool closed) {
    const std::size_t n = std::min(x.size(), y.size());
    // Only the first n values of each array are copied, so both stored arrays have the same
    // length.
    entities_.push_back(DxfPolyline{std::string(pen), std::vector<double>(x.begin(), x.begin() + n),
                                    std::vector<double>(y.begin(), y.begin() + n), closed});
}

void DxfBlock::text(std::string_view layer_name, std::string_view alignment, double x, double y,
                    std::string_view height, std::string_view text) {
    entities_.push_back(DxfText{std::string(layer_name), std::string(alignment), x, y,
                                std::string(height), std::string(text)});
}

void DxfBlock::point(std::string_view layer_name, double x, double y) {
    entities_.push_back(DxfPoint{std::string(layer_name), x, y});
}

void write_entities(TagSink& sink, const DxfBlock& block) {
    // One layer set serves every entity in the block.
    const struct_dxf_layer& layer = block.layer();
    for (const DxfEntity& entity : block.entities()) {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, DxfLine>) {
                    const DxfSegment& s = e.segment;
                    write_line(sink, layer, e.pen, s.x1, s.y1, s.x2, s.y2);
                } else if constexpr (std::is_same_v<T, DxfCircle>) {
                    write_circle(sink, layer, e.pen, e.cx, e.cy, e.r);
                } else if constexpr (std::is_same_v<T, DxfArc>) {
                    write_arc(sink, layer, e.pen, e.cx, e.cy, e.r, e.start_angle, e.end_angle);
                } else if constexpr (std::is_same_v<T, DxfPolyline>) {
                    write_polyline(sink, layer, e.pen, e.x, e.y, e.closed);
                } else if constexpr (std::is_same_v<T, DxfText>) {
                    write_text(sink, e.layer_name, e.alignment, e.x, e.y, e.height, e.text);
                } else {
                    // The static_assert makes a new entity type in the variant fail to compile
                    // until it gets a branch here.
                    static_assert(std::is_same_v<T, DxfPoint>);
                    write_point(sink, e.layer_name, e.x, e.y);
                }
            },
            entity);
    }
}

std::string dxf_entities_text(const DxfBlock& block) {
    return to_text([&](TagSink& sink) { write_entities(sink, block); });
}

std::string dxf_file_text(std::string_view entity_fragments) {
    // Header, fragments and trailer are joined, then the final CR LF goes after EOF.
    std::string text = dxf_header();
    text += entity_fragments;
    text += dxf_trailer();
    text += line_end;
    return text;
}

std::string dxf_file_text(const DxfBlock& block) {
    return dxf_file_text(dxf_entities_text(block));
}

std::optional<std::string> dxf_file_cp932(std::string_view entity_fragments,
                                          cp932::CodecError* error) {
    // The whole file is built as UTF-8 and encoded at once, so one unencodable character anywhere
    // rejects the file.
    const std::string text = dxf_file_text(entity_fragments);
    cp932::CodecError codec_error;
    std::optional<std::string> bytes = cp932::from_utf8(text, &codec_error);
    if (bytes) return bytes;
    // With a null error pointer the empty result is the only report.
    if (error) {
        // Name the line (a layer name or a text) so the user can tell which field to change.
        const std::size_t offset = std::min(codec_error.offset, text.size());
        // At offset 0 there is no earlier byte to search, so the line starts at 0.
        const std::size_t newline = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
        const std::size_t line_begin = newline == std::string::npos ? 0 : newline + 1;
        const std::size_t line_stop = text.find('\r', offset);
        const std::string line = text.substr(
            line_begin, (line_stop == std::string::npos ? text.size() : line_stop) - line_begin);
        const auto line_number = 1 + std::count(text.begin(), text.begin() + line_begin, '\n');
        *error = {codec_error.offset, "DXF line " + std::to_string(line_number) + " \"" + line +
                                          "\" cannot be written in CP932: " + codec_error.message};
    }
    return std::nullopt;
}

std::optional<std::string> dxf_file_cp932(const DxfBlock& block, cp932::CodecError* error) {
    return dxf_file_cp932(dxf_entities_text(block), error);
}

} // namespace tessaly
