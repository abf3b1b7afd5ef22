// DXF 2000 export of a selection: each object and table record gets a handle and its owner.
#include "sim_host/dxf_export_2000.h"

#include "dxf/format_real.h"
#include "platform/cp932_utf8.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace tessaly::sim {
namespace {

// Most CP932 bytes one MTEXT chunk may hold; mtext_chunks starts a new chunk rather than go past
// it.
constexpr std::size_t kChunkBytes = 250;

// NaN and infinities are written as 0, so every real group stays a number a reader can parse.
std::string real(double value) {
    return format_real(std::isfinite(value) ? value : 0.0);
}

// Control characters would break a line of the file; they go out in the caret form.
std::string text_value(std::string_view text) {
    // Each byte below 0x20 becomes '^' followed by the byte plus 0x40: a line feed (0x0A) gives
    // "^J" and a tab (0x09) gives "^I". The byte is read unsigned, so the bytes of multi-byte
    // UTF-8 characters (0x80 and up) pass unchanged.
    std::string out;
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

// Writes one export in a single pass. handle_ counts the handles drawn so far, and block_handles_
// keeps the handles reserved for block records, which both BLOCK_RECORD and BLOCKS use. The
// counter is never reset, so each export needs a fresh Writer, as write_dxf2000 makes.
class Writer {
  public:
    Writer(TagSink& sink, const Drawing& drawing) : sink_(sink), drawing_(drawing) {}

    void write(const std::vector<std::size_t>& objects) {
        std::vector<const Entity*> chosen;
        std::set<std::string> blocks;
        std::set<std::size_t> seen;
        for (const std::size_t i : objects) {
            // Indices past the end are dropped, and a repeated index is written only the first
            // time it appears; chosen keeps the caller's order.
            if (i >= drawing_.entities().size() || !seen.insert(i).second) continue;
            const Entity& e = drawing_.entities()[i];
            chosen.push_back(&e);
            // Only blocks that a chosen entity names directly and that the drawing defines get a
            // record and a definition, a "*D" dimension block included. blocks is a std::set, so
            // the records come out sorted by name.
            if (e.kind == EntityKind::insert && drawing_.find_block(e.block))
                blocks.insert(e.block);
        }
        // Every block record gets its handle before anything refers to it.
        for (const std::string& name : blocks)
            block_handles_.emplace_back(name, next_handle());

        section("HEADER");
        tag(9, "$ACADVER");
        tag(1, "AC1015");
        tag(9, "$DWGCODEPAGE");
        tag(3, "ANSI_932");
        // The seed is written before most handles are drawn and is the counter at this point plus
        // 1000: with two block records handle_ is 0x22 here and the seed is "40A".
        tag(9, "$HANDSEED");
        tag(5, hex(handle_ + 1000));
        end_section();

        section("TABLES");
        // Fixed handles "10", "11" and "12" name the LAYER, STYLE and BLOCK_RECORD tables, and
        // each record's 330 group points back to its table.
        table("LAYER", "10");
        for (const Layer& layer : drawing_.layers()) {
            tag(0, "LAYER");
            tag(5, next_handle());
            tag(330, "10");
            tag(100, "AcDbSymbolTableRecord");
            tag(100, "AcDbLayerTableRecord");
            text(2, layer.name);
            tag(70, "0");
            // Colours outside 1 to 255 are written as 7, so a layer colour of 0 or 256 gives 7.
            tag(62, std::to_string(layer.colour >= 1 && layer.colour <= 255 ? layer.colour : 7));
            text(6, layer.linetype.empty() ? std::string("CONTINUOUS") : layer.linetype);
        }
        tag(0, "ENDTAB");
        table("STYLE", "11");
        tag(0, "STYLE");
        tag(5, next_handle());
        tag(330, "11");
        tag(100, "AcDbSymbolTableRecord");
        tag(100, "AcDbTextStyleTableRecord");
        tag(2, "Standard");
        tag(70, "0");
        tag(40, "0");
        tag(41, "1");
        tag(3, "txt");
        tag(0, "ENDTAB");
        table("BLOCK_RECORD", "12");
        // Model space's record has handle "2", the owner that every top-level entity names; paper
        // space's record has handle "1B".
        block_record("*Model_Space", std::string(model_space_owner));
        block_record("*Paper_Space", "1B");
        for (const auto& [name, handle] : block_handles_)
            block_record(name, handle);
        tag(0, "ENDTAB");
        end_section();

        section("BLOCKS");
        // Both space blocks are written empty; the chosen entities go to ENTITIES instead.
        block("*Model_Space", std::string(model_space_owner), {});
        block("*Paper_Space", "1B", {});
        for (const auto& [name, handle] : block_handles_)
            block(name, handle, drawing_.find_block(name)->entities);
        end_section();

        section("ENTITIES");
        for (const Entity* e : chosen)
            entity(*e, std::string(model_space_owner));
        end_section();
        section("OBJECTS");
        // One empty dictionary with the fixed handle "C", owned by nothing (330 is 0).
        tag(0, "DICTIONARY");
        tag(5, "C");
        tag(330, "0");
        tag(100, "AcDbDictionary");
        end_section();
        tag(0, "EOF");
    }

  private:
    // Uppercase hex without leading zeros, so 0x2A gives "2A".
    static std::string hex(unsigned value) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%X", value);
        return buffer;
    }
    // Pre-increment, so the first handle drawn is 0x21.
    std::string next_handle() { return hex(++handle_); }

    void tag(int code, std::string_view value) { sink_.write_tag(code, value); }
    // text escapes control characters in values taken from the drawing; tag writes its literal
    // values unchanged.
    void text(int code, std::string_view value) { sink_.write_tag(code, text_value(value)); }
    void real_tag(int code, double value) { sink_.write_tag(code, real(value)); }
    // Y goes at code + 10 and Z, always "0.0", at code + 20, so point(11, p) writes groups 11, 21
    // and 31.
    void point(int code, Point p) {
        real_tag(code, p.x);
        real_tag(code + 10, p.y);
        tag(code + 20, "0.0");
    }
    void section(std::string_view name) {
        tag(0, "SECTION");
        tag(2, name);
    }
    void end_section() { tag(0, "ENDSEC"); }
    // A table header with its fixed handle, owner 0 and 0 in group 70.
    void table(std::string_view name, std::string_view handle) {
        tag(0, "TABLE");
        tag(2, name);
        tag(5, handle);
        tag(330, "0");
        tag(100, "AcDbSymbolTable");
        tag(70, "0");
    }
    void block_record(const std::string& name, const std::string& handle) {
        tag(0, "BLOCK_RECORD");
        tag(5, handle);
        tag(330, "12");
        tag(100, "AcDbSymbolTableRecord");
        tag(100, "AcDbBlockTableRecord");
        text(2, name);
    }
    // BLOCK and ENDBLK each draw a fresh handle, and they and the block's entities are all owned
    // by `owner`, the handle of the block's record. A name starting with "*" gets flag 70 = 1, and
    // the base point is always 0,0.
    void block(const std::string& name, const std::string& owner,
               const std::vector<Entity>& entities) {
        tag(0, "BLOCK");
        tag(5, next_handle());
        tag(330, owner);
        tag(100, "AcDbEntity");
        tag(8, "0");
        tag(100, "AcDbBlockBegin");
        text(2, name);
        tag(70, name.starts_with("*") ? "1" : "0");
        point(10, {});
        text(3, name);
        tag(1, "");
        for (const Entity& e : entities)
            entity(e, owner);
        tag(0, "ENDBLK");
        tag(5, next_handle());
        tag(330, owner);
        tag(100, "AcDbEntity");
        tag(8, "0");
        tag(100, "AcDbBlockEnd");
    }
    // The head shared by every entity: a fresh handle, the owner, layer "0" when the layer is
    // empty, a line type only when set and not BYLAYER, and a colour only within 0 to 255, so 256
    // writes no group 62.
    void head(const Entity& e, std::string_view type, const std::string& owner) {
        tag(0, type);
        tag(5, next_handle());
        tag(330, owner);
        tag(100, "AcDbEntity");
        text(8, e.layer.empty() ? std::string("0") : e.layer);
        if (!e.linetype.empty() && !same_name(e.linetype, "BYLAYER")) text(6, e.linetype);
        if (e.colour >= 0 && e.colour <= 255) tag(62, std::to_string(e.colour));
    }

    void entity(const Entity& e, const std::string& owner) {
        switch (e.kind) {
            case EntityKind::line:
                head(e, "LINE", owner);
                tag(100, "AcDbLine");
                point(10, e.p1);
                point(11, e.p2);
                break;
            case EntityKind::circle:
            case EntityKind::arc:
                // Circles and arcs share the AcDbCircle groups; an arc adds its own subclass and
                // its two angles.
                head(e, e.kind == EntityKind::arc ? "ARC" : "CIRCLE", owner);
                tag(100, "AcDbCircle");
                point(10, e.p1);
                real_tag(40, e.radius);
                if (e.kind == EntityKind::arc) {
                    tag(100, "AcDbArc");
                    real_tag(50, e.start_angle);
                    real_tag(51, e.end_angle);
                }
                break;
            case EntityKind::polyline:
                head(e, "LWPOLYLINE", owner);
                tag(100, "AcDbPolyline");
                // Group 90 counts the vertices and group 70 is 1 for a closed outline; each vertex
                // is a 10/20 pair without Z.
                tag(90, std::to_string(e.vertices.size()));
                tag(70, e.closed ? "1" : "0");
                for (const Point& v : e.vertices) {
                    real_tag(10, v.x);
                    real_tag(20, v.y);
                }
                break;
            case EntityKind::point:
                head(e, "POINT", owner);
                tag(100, "AcDbPoint");
                point(10, e.p1);
                break;
            case EntityKind::text:
                if (e.multiline) {
                    head(e, "MTEXT", owner);
                    tag(100, "AcDbMText");
                    point(10, e.p1);
                    real_tag(40, e.height);
                    tag(71, "1");
                    // mtext_chunks never returns an empty list, so an empty text still writes one
                    // empty group 1. Every chunk but the last goes out as group 3 and the last as
                    // group 1.
                    const std::vector<std::string> chunks = mtext_chunks(e.text);
                    for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
                        text(3, chunks[i]);
                    text(1, chunks.empty() ? std::string() : chunks.back());
                    break;
                }
                head(e, "TEXT", owner);
                tag(100, "AcDbText");
                point(10, e.p1);
                real_tag(40, e.height);
                text(1, e.text);
                // Rotation is written only when it is not 0. A right-aligned text gets
                // justification 2 and its alignment point in group 11.
                if (e.rotation != 0) real_tag(50, e.rotation);
                if (e.right_aligned) {
                    tag(72, "2");
                    point(11, e.p2);
                }
                // A second AcDbText marker ends the record after the alignment groups.
                tag(100, "AcDbText");
                break;
            case EntityKind::insert:
                // A reference to a block named "*D..." is written as a DIMENSION that names that
                // block, with flag 32, instead of as an INSERT.
                if (e.block.starts_with("*D")) {
                    head(e, "DIMENSION", owner);
                    tag(100, "AcDbDimension");
                    text(2, e.block);
                    point(10, e.p1);
                    tag(70, "32");
                    break;
                }
                head(e, "INSERT", owner);
                tag(100, "AcDbBlockReference");
                text(2, e.block);
                point(10, e.p1);
                // Scale is written only when it is not 1, and the same value goes to X and Y.
                if (e.scale != 1) {
                    real_tag(41, e.scale);
                    real_tag(42, e.scale);
                }
                if (e.rotation != 0) real_tag(50, e.rotation);
                break;
        }
    }

    TagSink& sink_;
    const Drawing& drawing_;
    // Starting at 0x20 keeps every drawn handle above the fixed ones used here ("2", "C", "10",
    // "11", "12", "1B").
    unsigned handle_ = 0x20;
    // Pairs of block name and reserved handle, in name order.
    std::vector<std::pair<std::string, std::string>> block_handles_;
};

} // namespace

std::vector<std::string> mtext_chunks(std::string_view text) {
    // The list starts with one empty chunk, so an empty text gives a single empty chunk.
    std::vector<std::string> chunks(1);
    std::size_t bytes = 0;
    while (!text.empty()) {
        const auto c = cp932::detail::decode_utf8(text);
        // At least one byte is consumed per step, so a byte that is not valid UTF-8 still moves
        // the loop on.
        const std::size_t length = std::max<std::size_t>(c.length, 1);
        const std::size_t width = cp932::byte_length(text.substr(0, length));
        // A character that would pass 250 bytes opens a new chunk, so no character is split. 125
        // two-byte characters fill exactly 250 bytes and the 126th starts the second chunk; 251
        // ASCII characters give chunks of 250 and 1.
        if (bytes + width > kChunkBytes) {
            chunks.emplace_back();
            bytes = 0;
        }
        chunks.back().append(text.substr(0, length));
        bytes += width;
        text.remove_prefix(length);
    }
    return chunks;
}

void write_dxf2000(TagSink& sink, const Drawing& drawing, const std::vector<std::size_t>& objects) {
    // A fresh Writer per call, so handles start again from 0x21 each time.
    Writer(sink, drawing).write(objects);
}

std::optional<std::string> dxf2000_cp932(const Drawing& drawing,
                                         const std::vector<std::size_t>& objects,
                                         cp932::CodecError* error) {
    // The groups are collected as UTF-8 text and converted to CP932 in one step, and the
    // conversion's result is returned as it is.
    TagWriter writer;
    write_dxf2000(writer, drawing, objects);
    return cp932::from_utf8(writer.text(), error);
}

} // namespace tessaly::sim
