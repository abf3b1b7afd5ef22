// DXF R12 text reading in two steps: the bytes become groups (code, value) and the groups
// records (a 0 group and what follows it); then one walk over the records follows sections,
// tables, blocks and polylines. Structure faults end the reading; unknown content is skipped.
#include "sim_host/dxf_reader.h"

#include "base/number.h"
#include "platform/cp932.h"
#include "platform/cp932_utf8.h"

#include <algorithm>
#include <utility>

namespace tessaly::sim {
namespace {

// One code/value pair. line is the 1-based number of the code line, so its value sits on line + 1.
struct Group {
    int code = 0;
    std::string value;
    std::size_t line = 0; // of the code line
};

/// A 0 group ("LINE", "SECTION", ...) with the groups that follow it up to the next 0 group.
struct Record {
    std::string type;
    std::size_t line = 0;
    std::vector<Group> groups;
};

/// Ends the reading: the file is malformed.
struct Malformed {
    // Thrown by fail from any depth and caught only in read_dxf, which turns the note into the
    // result's error.
    DxfNote note;
};

[[noreturn]] void fail(std::size_t line, std::string message) {
    throw Malformed{{line, std::move(message)}};
}

std::string_view trim(std::string_view text) {
    // Only spaces and tabs are trimmed; a CR has already been cut by split_lines.
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// A file's text quoted in a message: at most about 40 bytes, never cut inside a character.
std::string excerpt(std::string_view text) {
    // The loop steps one whole character at a time and stops at the first boundary at or past 40
    // bytes, so a quote can run a few bytes over 40. "..." marks that text was cut.
    std::size_t end = 0;
    while (end < text.size() && end < 40)
        end += cp932::detail::decode_utf8(text.substr(end)).length;
    // min keeps the cut within the text even if the last step went past its end.
    std::string out(text.substr(0, std::min(end, text.size())));
    if (end < text.size()) out += "...";
    return out;
}

bool is_real_code(int c) {
    // Group codes whose values must parse as reals; check_value rejects the file when one does
    // not.
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
           (c >= 1010 && c <= 1059);
}

bool is_integer_code(int c) {
    // Group codes whose values must parse as integers, among them 62, 66, 70, 72 and 90 read
    // below.
    return (c >= 60 && c <= 99) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 1060 && c <= 1071);
}

// Names (entity types, layers, line types, variables) are compared and kept without the
// padding some writers add; other texts are kept as written.
bool is_name_code(int c) {
    return c == 0 || c == 2 || c == 6 || c == 8 || c == 9;
}

std::string decode(std::string_view bytes) {
    cp932::CodecError error;
    auto text = cp932::to_utf8(bytes, &error);
    if (!text) {
        const std::size_t offset = std::min(error.offset, bytes.size());
        const auto line = static_cast<std::size_t>(
            std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        fail(line + 1, "CP932 として読めないバイト (" +
                           cp932::detail::hex_bytes(bytes.substr(offset, 2)) + ") があります");
    }
    return std::move(*text);
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    // `<=` lets a last line without a line feed count too. A text that ends in a line feed then
    // yields an empty final line, which is removed below.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // One CR before the LF is cut, so CR LF and LF files read the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    // Blank lines at the very end are an editor's leftovers, not a group without its value.
    while (!lines.empty() && trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

int group_code(std::string_view line, std::size_t line_number) {
    // The code line may carry spaces around the number, as right-aligned codes do.
    const auto code = parse_int(trim(line));
    if (!code) fail(line_number, "グループ コード \"" + excerpt(line) + "\" が整数ではありません");
    return *code;
}

void check_value(const Group& g) {
    const std::string_view value = trim(g.value);
    // Only real and integer codes are checked; any other value is accepted as written.
    const bool ok = is_real_code(g.code)      ? parse_real(value).has_value()
                    : is_integer_code(g.code) ? parse_int(value).has_value()
                                              : true;
    if (!ok)
        fail(g.line + 1, "グループ " + std::to_string(g.code) + " の値 \"" + excerpt(g.value) +
                             "\" が数値ではありません");
}

// Given the file's text, we return its records up to and including "EOF"; what follows EOF
// is not read.
std::vector<Record> read_records(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    // A file of only blank lines has no lines left after split_lines and is rejected here.
    if (lines.empty()) fail(0, "空のファイルです");
    std::vector<Record> records;
    // Lines come in pairs, code then value. i is 0-based, so the code line's number is i + 1.
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const std::size_t line_number = i + 1;
        const int code = group_code(lines[i], line_number);
        if (i + 1 >= lines.size())
            fail(line_number,
                 "グループ コード " + std::to_string(code) + " の後に値の行がありません");
        Group g{code, std::string(is_name_code(code) ? trim(lines[i + 1]) : lines[i + 1]),
                line_number};
        check_value(g);
        // A 0 group opens a new record and any other group joins the last one, so a file whose
        // first group is not 0 has nowhere to put it.
        if (code == 0) {
            records.push_back({std::move(g.value), line_number, {}});
            // Reading stops at EOF, so the lines after it are never checked.
            if (records.back().type == "EOF") break;
        } else if (records.empty()) {
            fail(line_number, "ファイルが 0 グループで始まっていません");
        } else {
            records.back().groups.push_back(std::move(g));
        }
    }
    return records;
}

/// Typed access to one record's groups; numbers were checked when the groups were read.
class Fields {
  public:
    explicit Fields(const Record& record) : record_(record) {}

    // The first match wins when a record repeats a code; reals gathers every occurrence instead.
    const Group* find(int code) const {
        for (const Group& g : record_.groups)
            if (g.code == code) return &g;
        return nullptr;
    }
    std::string text(int code, std::string fallback = {}) const {
        const Group* g = find(code);
        return g ? g->value : fallback;
    }
    double real(int code, double fallback = 0) const {
        const Group* g = find(code);
        return g ? parse_real(trim(g->value)).value_or(fallback) : fallback;
    }
    int integer(int code, int fallback = 0) const {
        const Group* g = find(code);
        return g ? parse_int(trim(g->value)).value_or(fallback) : fallback;
    }
    // Y is read from x_code + 10, and Z is ignored.
    Point point(int x_code) const { return {real(x_code), real(x_code + 10)}; }
    std::vector<double> reals(int code) const {
        std::vector<double> values;
        for (const Group& g : record_.groups)
            if (g.code == code) values.push_back(parse_real(trim(g.value)).value_or(0));
        return values;
    }

  private:
    const Record& record_;
};

/// Collects entities of the ENTITIES section or of one block, joining VERTEX records to their
/// POLYLINE and skipping an INSERT's ATTRIB records.
class EntityList {
  public:
    explicit EntityList(std::vector<DxfNote>& skipped) : skipped_(skipped) {}

    void add(const Record& r) {
        // While a POLYLINE or an INSERT's attributes are open, every record goes to the sequence
        // instead of becoming an entity.
        if (open_ != Open::none) {
            continue_sequence(r);
            return;
        }
        const Fields f(r);
        Entity e;
        // Defaults are layer "0", line type BYLAYER and colour 256, also when the group is present
        // but empty.
        e.layer = f.text(8, "0");
        if (e.layer.empty()) e.layer = "0";
        e.linetype = f.text(6, "BYLAYER");
        if (e.linetype.empty()) e.linetype = "BYLAYER";
        e.colour = f.integer(62, 256);
        if (r.type == "LINE") {
            e.kind = EntityKind::line;
            e.p1 = f.point(10);
            e.p2 = f.point(11);
        } else if (r.type == "CIRCLE" || r.type == "ARC") {
            e.kind = r.type == "ARC" ? EntityKind::arc : EntityKind::circle;
            e.p1 = f.point(10);
            e.radius = f.real(40);
            e.start_angle = f.real(50);
            e.end_angle = f.real(51);
            // A radius that is zero, negative or NaN fails `> 0`, so the entity is noted and
            // dropped.
            if (!(e.radius > 0)) return note(r, r.type + " の半径が正ではありません");
        } else if (r.type == "POLYLINE") {
            e.kind = EntityKind::polyline;
            e.closed = (f.integer(70) & 1) != 0;
            // The polyline is still pushed at the end of add, so entities_.back() is this polyline
            // when its VERTEX records arrive.
            open(Open::polyline, r);
        } else if (r.type == "TEXT") {
            e.kind = EntityKind::text;
            e.p1 = f.point(10);
            e.height = f.real(40);
            e.text = f.text(1);
            e.rotation = f.real(50);
            const int alignment = f.integer(72);
            e.right_aligned = alignment == 2;
            // Any justification but the left one places the text by its alignment point.
            e.p2 = alignment != 0 && f.find(11) ? f.point(11) : e.p1;
            // Only justification 2 is kept as right-aligned; any other non-zero value is noted and
            // read as left.
            if (alignment != 0 && alignment != 2)
                note(r, "TEXT の配置 " + std::to_string(alignment) + " は左寄せとして読みました");
        } else if (r.type == "POINT") {
            e.kind = EntityKind::point;
            e.p1 = f.point(10);
        } else if (r.type == "INSERT") {
            e.kind = EntityKind::insert;
            e.block = f.text(2);
            e.p1 = f.point(10);
            e.scale = f.real(41, 1);
            e.rotation = f.real(50);
            // A zero scale drops the insert. Differing X and Y scales keep it, with the X scale.
            if (e.scale == 0) return note(r, "INSERT の尺度が 0 です");
            if (f.real(42, 1) != e.scale)
                note(r, "INSERT の X 尺度と Y 尺度が異なるので X 尺度で読みました");
            // Group 66 = 1 announces attributes, which must then end with SEQEND.
            if (f.integer(66) == 1) open(Open::attributes, r);
        } else if (r.type == "VERTEX" || r.type == "SEQEND" || r.type == "ATTRIB") {
            // These belong only inside an open sequence, which is handled above, so here they are
            // stray.
            return note(r, r.type + " が属するオブジェクトの外にあります");
        } else {
            return note(r, r.type + " は読み込みません");
        }
        entities_.push_back(std::move(e));
    }

    /// The container (section or block) ends: an open polyline is a broken file.
    void close() {
        // Any sequence still open when its container ends aborts the whole reading.
        if (open_ == Open::polyline) fail(open_line_, "POLYLINE が SEQEND で終わっていません");
        if (open_ == Open::attributes)
            fail(open_line_, "INSERT の属性が SEQEND で終わっていません");
    }

    // block_entities_ is taken at every ENDBLK and used again for the next block.
    std::vector<Entity> take() { return std::move(entities_); }

  private:
    enum class Open { none, polyline, attributes };

    void open(Open what, const Record& r) {
        open_ = what;
        open_line_ = r.line;
    }

    void continue_sequence(const Record& r) {
        // SEQEND ends either kind of sequence.
        if (r.type == "SEQEND") {
            open_ = Open::none;
        } else if (open_ == Open::polyline && r.type == "VERTEX") {
            // A VERTEX adds only its 10/20 point to the polyline; its other groups are not read.
            entities_.back().vertices.push_back(Fields(r).point(10));
        } else if (open_ == Open::attributes && r.type == "ATTRIB") {
            // Attributes are not kept: the host's block files carry none.
        } else {
            // Any other record inside an open sequence aborts, at the line of the POLYLINE or
            // INSERT that opened it.
            close();
        }
    }

    void note(const Record& r, std::string message) {
        skipped_.push_back({r.line, std::move(message)});
    }

    std::vector<DxfNote>& skipped_;
    std::vector<Entity> entities_;
    Open open_ = Open::none;
    std::size_t open_line_ = 0;
};

// Used at ENDBLK to bring a block's base point to the origin, and in read_dxf to do the same for
// $INSBASE.
Entity moved(Entity e, Point by) {
    return placed(e, Placement{by, 1, 0});
}

/// Walks the records section by section.
class Reader {
  public:
    explicit Reader(std::vector<DxfNote>& skipped) : skipped_(skipped), entities_(skipped) {}

    DxfContent read(const std::vector<Record>& records) {
        // Set only when EOF arrives outside any section.
        bool ended = false;
        for (const Record& r : records) {
            if (section_.empty()) {
                if (r.type == "EOF") {
                    ended = true;
                    break;
                }
                // Outside a section only SECTION and EOF are allowed.
                if (r.type != "SECTION")
                    fail(r.line, "セクションの外に \"" + r.type + "\" があります");
                open_section(r);
            } else if (r.type == "ENDSEC") {
                close_section();
            } else if (r.type == "SECTION" || r.type == "EOF") {
                unterminated_section();
            } else {
                in_section(r);
            }
        }
        if (!section_.empty()) unterminated_section();
        if (!ended) skipped_.push_back({0, "EOF がありません"});
        content_.entities = entities_.take();
        return std::move(content_);
    }

  private:
    void open_section(const Record& r) {
        section_ = Fields(r).text(2);
        if (section_.empty()) fail(r.line, "SECTION に名前 (グループ 2) がありません");
        section_line_ = r.line;
        // HEADER's variables have no 0 groups, so all of them are groups of the SECTION record
        // itself and are read from it here.
        if (section_ == "HEADER") read_header(r);
    }

    void unterminated_section() {
        fail(section_line_, "セクション " + section_ + " が ENDSEC で終わっていません");
    }

    void close_section() {
        // A table or block still open at ENDSEC aborts. Only the ENTITIES list is checked here;
        // block_entities_ is checked at its ENDBLK.
        if (!table_.empty())
            fail(table_line_, "テーブル " + table_ + " が ENDTAB で終わっていません");
        if (block_) fail(block_line_, "ブロック " + block_->name + " が ENDBLK で終わっていません");
        entities_.close();
        section_.clear();
    }

    void in_section(const Record& r) {
        if (section_ == "TABLES") {
            in_tables(r);
        } else if (section_ == "BLOCKS") {
            in_blocks(r);
        } else if (section_ == "ENTITIES") {
            entities_.add(r);
        }
        // Other sections (HEADER's records, CLASSES, OBJECTS) hold nothing a block needs.
    }

    void read_header(const Record& r) {
        // Variables are a 9 group with its name followed by the value groups.
        bool in_insbase = false;
        for (const Group& g : r.groups) {
            if (g.code == 9) {
                // A 9 group switches the context, so only a 10 or 20 that follows "$INSBASE" and
                // comes before the next variable sets the base; Z is ignored.
                in_insbase = g.value == "$INSBASE";
            } else if (in_insbase && g.code == 10) {
                content_.base.x = parse_real(trim(g.value)).value_or(0);
            } else if (in_insbase && g.code == 20) {
                content_.base.y = parse_real(trim(g.value)).value_or(0);
            }
        }
    }

    void in_tables(const Record& r) {
        const Fields f(r);
        if (r.type == "TABLE") {
            // A TABLE before the previous ENDTAB aborts. A nameless table becomes "?", so it still
            // counts as open and its records match no table type.
            if (!table_.empty())
                fail(table_line_, "テーブル " + table_ + " が ENDTAB で終わっていません");
            table_ = f.text(2);
            if (table_.empty()) table_ = "?";
            table_line_ = r.line;
        } else if (r.type == "ENDTAB") {
            table_.clear();
        } else if (table_ == "LTYPE" && r.type == "LTYPE") {
            // A line type keeps its name (2), its description (3) and every 49 element length in
            // order.
            LineType lt{f.text(2), f.text(3), f.reals(49)};
            if (lt.name.empty()) return skipped_.push_back({r.line, "名前のない線種です"});
            content_.linetypes.push_back(std::move(lt));
        } else if (table_ == "LAYER" && r.type == "LAYER") {
            // Layer colour defaults to 7 and line type to CONTINUOUS. Records of other tables, and
            // records outside any table, are ignored.
            Layer layer{f.text(2), f.integer(62, 7), f.text(6, "CONTINUOUS")};
            if (layer.name.empty()) return skipped_.push_back({r.line, "名前のない画層です"});
            // A negative colour is kept as its absolute value, so -3 becomes 3.
            layer.colour = layer.colour < 0 ? -layer.colour : layer.colour; // negative: off
            content_.layers.push_back(std::move(layer));
        }
    }

    void in_blocks(const Record& r) {
        if (r.type == "BLOCK") {
            if (block_)
                fail(block_line_, "ブロック " + block_->name + " が ENDBLK で終わっていません");
            const Fields f(r);
            // Opening a block while another is open aborts at the open block's line.
            block_ = Block{f.text(2), {}};
            block_base_ = f.point(10);
            block_line_ = r.line;
        } else if (r.type == "ENDBLK") {
            if (!block_)
                return skipped_.push_back({r.line, "ENDBLK に対応する BLOCK がありません"});
            block_entities_.close();
            for (Entity& e : block_entities_.take())
                block_->entities.push_back(moved(std::move(e), {-block_base_.x, -block_base_.y}));
            // Anonymous blocks ("*D1") belong to entities this reader skips.
            if (block_->name.empty() || block_->name.front() == '*')
                skipped_.push_back(
                    {block_line_, "ブロック \"" + block_->name + "\" は読み込みません"});
            else
                content_.blocks.push_back(std::move(*block_));
            block_.reset();
        } else if (block_) {
            block_entities_.add(r);
        } else {
            // Records between blocks are noted and skipped.
            skipped_.push_back({r.line, r.type + " がブロックの外にあります"});
        }
    }

    std::vector<DxfNote>& skipped_;
    DxfContent content_;
    EntityList entities_;
    // Declared after skipped_, so the reference it is given is already bound when it is built.
    EntityList block_entities_{skipped_};
    std::string section_;
    std::size_t section_line_ = 0;
    std::string table_;
    std::size_t table_line_ = 0;
    std::optional<Block> block_;
    Point block_base_;
    std::size_t block_line_ = 0;
};

} // namespace

DxfReadResult read_dxf(std::string_view cp932_bytes) {
    DxfReadResult result;
    try {
        const std::string text = decode(cp932_bytes);
        const std::vector<Record> records = read_records(text);
        Reader reader(result.skipped);
        DxfContent content = reader.read(records);
        // $INSBASE becomes the origin of what is inserted.
        if (content.base.x != 0 || content.base.y != 0) {
            for (Entity& e : content.entities)
                e = moved(std::move(e), {-content.base.x, -content.base.y});
        }
        result.content = std::move(content);
    } catch (const Malformed& m) {
        result.error = m.note;
        result.content.reset();
    }
    return result;
}

} // namespace tessaly::sim
