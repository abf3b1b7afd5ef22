// The drawing's DXF R12 text: the tag writer owns the line format, this file only says which
// groups each table entry, block and entity has. Names and values go out as the drawing holds
// them; only what would break the file (control characters, non-finite numbers, references to
// nothing) is mended.
#include "sim_host/dxf_export.h"

#include "dxf/format_real.h"
#include "sim_host/shown_entities.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace tessaly::sim {
namespace {

// NaN and infinities are written as 0 so that every number in the file can be read back.
std::string real(double value) {
    return format_real(std::isfinite(value) ? value : 0.0);
}

/// A text value as one DXF line: control characters in the caret form ("^J" for a line feed),
/// as DXF readers decode them.
std::string text_value(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Only bytes below 0x20 change: a line feed, 0x0A, becomes "^J" because 0x0A + 0x40 is 'J';
    // every other byte, including UTF-8 bytes, is copied as it is.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            out += '^';
            out += static_cast<char>(byte + 0x40);
        } else {
            out += c;
        }
    }
    return out;
}

void tag(TagSink& sink, int code, std::string_view value) {
    sink.write_tag(code, text_value(value));
}

void real_tag(TagSink& sink, int code, double value) {
    sink.write_tag(code, real(value));
}

// The y group is always the x group plus 10, so 10 gives 10/20 and 11 gives 11/21; no z group is
// written here.
void point_tags(TagSink& sink, int x_code, Point p) {
    real_tag(sink, x_code, p.x);
    real_tag(sink, x_code + 10, p.y);
}

// These values mean a line type taken from somewhere else, so they never get a table entry and a
// layer never names them.
bool is_by(std::string_view linetype) {
    return linetype.empty() || same_name(linetype, "BYLAYER") || same_name(linetype, "BYBLOCK");
}

/// Names compared as the drawing compares them, keeping the first spelling met.
class NameSet {
  public:
    // Returns false when the name is already known under any case; the first spelling stays the
    // one returned by names().
    bool add(const std::string& name) {
        for (const std::string& known : names_)
            if (same_name(known, name)) return false;
        names_.push_back(name);
        return true;
    }
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_;
};

// Drawing entities come first, then each block's entities in map order, so every name used
// anywhere is seen.
template <typename Visit> void for_each_entity(const Drawing& drawing, Visit visit) {
    for (const Entity& e : drawing.entities())
        visit(e);
    for (const auto& [name, block] : drawing.blocks())
        for (const Entity& e : block.entities)
            visit(e);
}

/// The line types of the table: the drawing's own, then those named but not declared.
std::vector<LineType> table_linetypes(const Drawing& drawing) {
    std::vector<LineType> out = drawing.linetypes();
    NameSet names;
    for (const LineType& lt : out)
        names.add(lt.name);
    // Line types named by a layer or an entity but missing from the table are added with an empty
    // description and the standard pattern when one is known, otherwise none, so no reference
    // points at nothing.
    const auto need = [&](const std::string& name) {
        if (is_by(name) || !names.add(name)) return;
        out.push_back({name, "", standard_line_pattern(name).value_or(std::vector<double>{})});
    };
    for (const Layer& layer : drawing.layers())
        need(layer.linetype);
    for_each_entity(drawing, [&](const Entity& e) { need(e.linetype); });
    return out;
}

/// Blocks that are referenced but not defined: each gets an empty definition.
std::vector<std::string> missing_blocks(const Drawing& drawing) {
    NameSet missing;
    // A reference to an undefined block gets an empty definition under the first spelling met;
    // references with no block name are skipped, since write_entity does not write them.
    for_each_entity(drawing, [&](const Entity& e) {
        if (e.kind == EntityKind::insert && !e.block.empty() && !drawing.find_block(e.block))
            missing.add(e.block);
    });
    return missing.names();
}

void write_header(TagSink& sink, const Drawing& drawing) {
    // With nothing shown the extents are written as the default Extents.
    const Extents extents = shown_extents(drawing).value_or(Extents{});
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "HEADER");
    sink.write_tag(9, "$ACADVER");
    sink.write_tag(1, "AC1009");
    // Other programs read the names and texts as CP932 by this, without being told.
    sink.write_tag(9, "$DWGCODEPAGE");
    sink.write_tag(3, "ANSI_932");
    sink.write_tag(9, "$INSBASE");
    point_tags(sink, 10, {});
    sink.write_tag(30, "0");
    sink.write_tag(9, "$EXTMIN");
    point_tags(sink, 10, extents.min);
    sink.write_tag(30, "0");
    sink.write_tag(9, "$EXTMAX");
    point_tags(sink, 10, extents.max);
    sink.write_tag(30, "0");
    sink.write_tag(9, "$CLAYER");
    tag(sink, 8, drawing.current_layer());
    sink.write_tag(0, "ENDSEC");
}

void table_head(TagSink& sink, std::string_view name, std::size_t count) {
    sink.write_tag(0, "TABLE");
    sink.write_tag(2, name);
    sink.write_tag(70, std::to_string(count));
}

void write_linetype(TagSink& sink, const LineType& lt) {
    double total = 0;
    // The group-40 total is the sum of absolute finite values: {0.5, -0.25, 0} gives 0.75.
    for (const double v : lt.pattern)
        total += std::isfinite(v) ? std::abs(v) : 0;
    sink.write_tag(0, "LTYPE");
    tag(sink, 2, lt.name);
    sink.write_tag(70, "0");
    tag(sink, 3, lt.description);
    sink.write_tag(72, "65"); // 'A': the only alignment R12 knows
    sink.write_tag(73, std::to_string(lt.pattern.size()));
    real_tag(sink, 40, total);
    for (const double v : lt.pattern)
        real_tag(sink, 49, v);
}

void write_layer(TagSink& sink, const Layer& layer) {
    // The sign is dropped and anything outside 1 to 255 becomes 7: -3 gives 3, while 0 and 256
    // give 7.
    const int colour = std::abs(layer.colour);
    sink.write_tag(0, "LAYER");
    tag(sink, 2, layer.name);
    sink.write_tag(70, "0");
    sink.write_tag(62, std::to_string(colour >= 1 && colour <= 255 ? colour : 7));
    // A layer whose line type is empty, BYLAYER or BYBLOCK is written with CONTINUOUS, since a
    // layer cannot take its line type from elsewhere.
    tag(sink, 6, is_by(layer.linetype) ? std::string("CONTINUOUS") : layer.linetype);
}

void write_tables(TagSink& sink, const Drawing& drawing) {
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "TABLES");

    const std::vector<LineType> linetypes = table_linetypes(drawing);
    table_head(sink, "LTYPE", linetypes.size());
    for (const LineType& lt : linetypes)
        write_linetype(sink, lt);
    sink.write_tag(0, "ENDTAB");

    table_head(sink, "LAYER", drawing.layers().size());
    for (const Layer& layer : drawing.layers())
        write_layer(sink, layer);
    sink.write_tag(0, "ENDTAB");

    // Every TEXT uses the default style; other programs expect to find it.
    table_head(sink, "STYLE", 1);
    sink.write_tag(0, "STYLE");
    sink.write_tag(2, "STANDARD");
    sink.write_tag(70, "0");
    sink.write_tag(40, "0");
    sink.write_tag(41, "1");
    sink.write_tag(50, "0");
    sink.write_tag(71, "0");
    sink.write_tag(42, "2.5");
    sink.write_tag(3, "txt");
    sink.write_tag(4, "");
    sink.write_tag(0, "ENDTAB");

    sink.write_tag(0, "ENDSEC");
}

void entity_head(TagSink& sink, const Entity& e, std::string_view type) {
    sink.write_tag(0, type);
    tag(sink, 8, e.layer.empty() ? std::string("0") : e.layer);
    // An empty or BYLAYER line type is left out, so the entity takes its layer's; BYBLOCK and real
    // names are written.
    if (!e.linetype.empty() && !same_name(e.linetype, "BYLAYER")) tag(sink, 6, e.linetype);
    // 0 is "by block"; 256 and anything out of range is "by layer", which needs no group.
    if (e.colour >= 0 && e.colour <= 255) sink.write_tag(62, std::to_string(e.colour));
}

void write_entity(TagSink& sink, const Entity& e) {
    switch (e.kind) {
        case EntityKind::line:
            entity_head(sink, e, "LINE");
            point_tags(sink, 10, e.p1);
            point_tags(sink, 11, e.p2);
            break;
        case EntityKind::circle:
            entity_head(sink, e, "CIRCLE");
            point_tags(sink, 10, e.p1);
            real_tag(sink, 40, e.radius);
            break;
        case EntityKind::arc:
            entity_head(sink, e, "ARC");
            point_tags(sink, 10, e.p1);
            real_tag(sink, 40, e.radius);
            real_tag(sink, 50, e.start_angle);
            real_tag(sink, 51, e.end_angle);
            break;
        case EntityKind::polyline: {
            entity_head(sink, e, "POLYLINE");
            sink.write_tag(66, "1"); // vertices follow
            // The polyline's own point is written as the origin; its vertices carry the positions,
            // each on the polyline's layer, and SEQEND closes the sequence.
            point_tags(sink, 10, {});
            sink.write_tag(70, e.closed ? "1" : "0");
            const std::string layer = e.layer.empty() ? std::string("0") : e.layer;
            for (const Point& v : e.vertices) {
                sink.write_tag(0, "VERTEX");
                tag(sink, 8, layer);
                point_tags(sink, 10, v);
            }
            sink.write_tag(0, "SEQEND");
            tag(sink, 8, layer);
            break;
        }
        case EntityKind::text:
            entity_head(sink, e, "TEXT");
            point_tags(sink, 10, e.p1);
            real_tag(sink, 40, e.height);
            tag(sink, 1, e.text);
            if (e.rotation != 0) real_tag(sink, 50, e.rotation);
            // Group 72 set to 2 asks for right alignment, and the alignment point p2 then follows
            // as group 11.
            if (e.right_aligned) {
                sink.write_tag(72, "2");
                point_tags(sink, 11, e.p2);
            }
            break;
        case EntityKind::point:
            entity_head(sink, e, "POINT");
            point_tags(sink, 10, e.p1);
            break;
        case EntityKind::insert:
            // A reference without a block name refers to nothing and shows nothing.
            if (e.block.empty()) break;
            entity_head(sink, e, "INSERT");
            tag(sink, 2, e.block);
            point_tags(sink, 10, e.p1);
            // The one scale goes to both x and y, so the reference stays uniform; 1 and 0 are left
            // out because they are the defaults.
            if (e.scale != 1) {
                real_tag(sink, 41, e.scale);
                real_tag(sink, 42, e.scale);
            }
            if (e.rotation != 0) real_tag(sink, 50, e.rotation);
            break;
    }
}

void write_block(TagSink& sink, const std::string& name, const std::vector<Entity>& entities) {
    sink.write_tag(0, "BLOCK");
    sink.write_tag(8, "0");
    tag(sink, 2, name);
    sink.write_tag(70, "0");
    point_tags(sink, 10, {});
    sink.write_tag(30, "0");
    tag(sink, 3, name);
    for (const Entity& e : entities)
        write_entity(sink, e);
    sink.write_tag(0, "ENDBLK");
    sink.write_tag(8, "0");
}

// The map key stands in only when a block's own name is empty; the empty definitions for undefined
// names follow the real ones.
void write_blocks(TagSink& sink, const Drawing& drawing) {
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "BLOCKS");
    for (const auto& [key, block] : drawing.blocks())
        write_block(sink, block.name.empty() ? key : block.name, block.entities);
    for (const std::string& name : missing_blocks(drawing))
        write_block(sink, name, {});
    sink.write_tag(0, "ENDSEC");
}

std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

void write_drawing_dxf(TagSink& sink, const Drawing& drawing) {
    write_header(sink, drawing);
    write_tables(sink, drawing);
    write_blocks(sink, drawing);
    sink.write_tag(0, "SECTION");
    sink.write_tag(2, "ENTITIES");
    for (const Entity& e : drawing.entities())
        write_entity(sink, e);
    sink.write_tag(0, "ENDSEC");
    sink.write_tag(0, "EOF");
}

std::optional<std::string> drawing_dxf_cp932(const Drawing& drawing, cp932::CodecError* error) {
    TagWriter writer;
    write_drawing_dxf(writer, drawing);
    const std::string& text = writer.text();
    cp932::CodecError codec_error;
    std::optional<std::string> bytes = cp932::from_utf8(text, &codec_error);
    if (bytes || !error) return bytes;
    // Name the line, so the user can tell which layer, block or text to change.
    const std::size_t offset = std::min(codec_error.offset, text.size());
    const std::size_t newline = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
    const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
    const std::size_t end = std::min(text.find('\r', begin), text.size());
    const auto line_number = 1 + std::count(text.begin(), text.begin() + begin, '\n');
    *error = {codec_error.offset, "DXF の " + std::to_string(line_number) + " 行目 \"" +
                                      text.substr(begin, end - begin) +
                                      "\" は CP932 で書けません: " + codec_error.message};
    return std::nullopt;
}

bool save_drawing_dxf(const Drawing& drawing, const std::filesystem::path& path,
                      std::string* error) {
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    cp932::CodecError codec_error;
    const std::optional<std::string> bytes = drawing_dxf_cp932(drawing, &codec_error);
    if (!bytes) return fail(codec_error.message);

    // The text goes to a ".tmp" file beside the target and is renamed only once fully written, so
    // a failed write leaves an existing file at `path` as it was.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fail("ファイル \"" + path_text(temporary) + "\" を作れません");
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        // Closing inside the block flushes the stream, so a write error shows here, and the file
        // is closed before the rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return fail("ファイル \"" + path_text(temporary) + "\" に書き込めません");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return fail("ファイル \"" + path_text(path) + "\" を保存できません: " + ec.message());
    }
    return true;
}

} // namespace tessaly::sim
