// Commands the text tools drive: selecting, listing, exporting a selection as DXF, the quick
// leader and editing the last text.
#include "base/number.h"
#include "sim_host/commands.h"
#include "sim_host/dxf_export_2000.h"
#include "sim_host/sim_host.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace tessaly::sim {
namespace {

std::filesystem::path to_path(std::string_view utf8) {
    // Building the path from a u8string makes std::filesystem read the bytes as UTF-8 rather than
    // in the narrow system encoding, so non-ASCII file names keep their characters.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The handle is the index plus 0x30, in upper-case hex: index 0 gives "30", index 10 gives "3A",
// and index 208 gives "100".
std::string handle_of(std::size_t index) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, index + 0x30, 16).ptr;
    std::string handle(buffer, end);
    for (char& c : handle)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return handle;
}

/// "select": a selection set for later commands; the last line counts what it holds.
class Select final : public Command {
  public:
    void start(CommandContext& ctx) override {
        // The callback captures the context by reference; the count printed is the number of
        // indices the selection returned.
        ctx.ask_selection([&ctx](const std::vector<std::size_t>& selected) {
            ctx.print(ctx.wording().fill("選択セットのオブジェクト数: {}",
                                         {std::to_string(selected.size())}));
            ctx.finish();
        });
    }
};

/// "list": the properties of each selected object, in picking order.
class List final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx.ask_selection([&ctx](const std::vector<std::size_t>& selected) {
            ctx.show_text_window();
            // Indices past the end of the entity list are skipped, so they print nothing.
            for (const std::size_t i : selected)
                if (i < ctx.drawing().entities().size()) list(ctx, ctx.drawing().entities()[i], i);
            ctx.finish();
        });
    }

  private:
    // Prints a header with the type, layer, space and handle, then the points that belong to the
    // entity's kind.
    static void list(CommandContext& ctx, const Entity& e, std::size_t index) {
        const Wording& w = ctx.wording();
        const auto at = [&](std::string_view what, Point p) {
            ctx.print(w.fill("                 {} 点, X={}  Y={}  Z={}",
                             {what, shown(p.x), shown(p.y), shown(0)}));
        };
        std::string type;
        switch (e.kind) {
            case EntityKind::line:
                type = "LINE";
                break;
            case EntityKind::circle:
                type = "CIRCLE";
                break;
            case EntityKind::arc:
                type = "ARC";
                break;
            case EntityKind::polyline:
                type = "LWPOLYLINE";
                break;
            case EntityKind::point:
                type = "POINT";
                break;
            case EntityKind::text:
                type = e.multiline ? "MTEXT" : "TEXT";
                break;
            case EntityKind::insert:
                // Inserts of blocks whose names start with "*D" are shown as dimensions.
                type = e.block.starts_with("*D") ? "DIMENSION" : "ブロック参照";
                break;
        }
        ctx.print(w.fill("                  {}    画層: \"{}\"", {type, e.layer}));
        ctx.print(w("                            空間: モデル空間"));
        ctx.print(w.fill("                   ハンドル = {}", {handle_of(index)}));
        switch (e.kind) {
            case EntityKind::text:
                if (e.multiline) {
                    at("挿入", e.p1);
                    ctx.print(w.fill("                 文字高さ {}", {shown(e.height)}));
                    ctx.print("                 内容:    " + e.text);
                } else {
                    ctx.print(w("                 文字スタイル \"STANDARD\""));
                    at("始点", e.p1);
                    ctx.print(w.fill("                 高さ {}", {shown(e.height)}));
                    ctx.print("                 文字 " + e.text);
                }
                break;
            case EntityKind::insert:
                // Those dimension inserts print only the header lines.
                if (e.block.starts_with("*D")) break;
                ctx.print("                 ブロック名: \"" + e.block + "\"");
                at("挿入", e.p1);
                break;
            case EntityKind::line:
                at("始", e.p1);
                at("終", e.p2);
                break;
            // Circles, arcs, polylines and points print only p1, as their base point.
            default:
                at("基準", e.p1);
                break;
        }
    }
};

/// "dxfout": the file name, then the options at the prompt asking for the precision; a
/// number (or Enter) writes the file.
class DxfOut final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ctx.ask_word(ctx.wording()("ファイル名を入力 <Drawing1.dxf>: "),
                     [this](const std::string& path) {
                         // Enter takes "Drawing1.dxf"; any other name is kept exactly as typed,
                         // with no extension added.
                         path_ = path.empty() ? std::string("Drawing1.dxf") : path;
                         ask_precision();
                     });
    }

  private:
    void ask_precision() {
        ctx_->ask_word(ctx_->wording()("精度として小数点以下の桁数を入力 (0 ～ 16) または "
                                       "[オブジェクト(O)/バージョン(V)/バイナリ(B)] <16>: "),
                       [this](const std::string& answer) { on_precision(answer); });
    }

    void on_precision(const std::string& answer) {
        // "O" and "V" each come back to this same prompt, so they can be given in any order, and
        // more than once, before the number.
        if (is_keyword(answer, {"O", "_O"})) {
            ctx_->ask_selection([this](const std::vector<std::size_t>& selected) {
                // Once "O" has been answered, only that selection is written, even when it is
                // empty; without "O", every entity is written.
                objects_ = selected;
                ask_precision();
            });
            return;
        }
        if (is_keyword(answer, {"V", "_V"})) {
            ctx_->ask_word(ctx_->wording()("バージョンを入力 [2000] <2000>: "),
                           [this](const std::string& version) {
                               // Enter or "2000" go back silently; any other version prints the
                               // message but still returns to the precision prompt.
                               if (!version.empty() && version != "2000")
                                   ctx_->print(
                                       ctx_->wording()("このバージョンには書き出せません。"));
                               ask_precision();
                           });
            return;
        }
        const auto precision = parse_int(answer);
        // Enter or a whole number from 0 to 16 goes on to write; "17", "-1" or "x" print the
        // message and ask again.
        if (!answer.empty() && (!precision || *precision < 0 || *precision > 16)) {
            ctx_->print(ctx_->wording()("0 から 16 の整数、または O、V を入力してください。"));
            return ask_precision();
        }
        write();
    }

    void write() {
        // Indices reach dxf2000_cp932 in selection order, or as 0 to n-1 when no object list was
        // chosen.
        std::vector<std::size_t> objects = objects_.value_or(std::vector<std::size_t>{});
        if (!objects_)
            for (std::size_t i = 0; i < ctx_->drawing().entities().size(); ++i)
                objects.push_back(i);
        cp932::CodecError error;
        const auto bytes = dxf2000_cp932(ctx_->drawing(), objects, &error);
        // An empty result ends the command with fail before any file is opened, so an existing
        // file of that name is not touched.
        if (!bytes) return ctx_->fail(ctx_->wording()("CP932 で書けない文字があります。"));
        // trunc replaces the contents of any existing file of that name.
        std::ofstream out(to_path(path_), std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        out.close();
        // Checking the stream after close catches a failed open, a failed write and a failed close
        // alike.
        if (!out)
            return ctx_->fail(ctx_->wording().fill("ファイル {} に書き込めません。", {path_}));
        ctx_->finish();
    }

    CommandContext* ctx_ = nullptr;
    std::string path_;
    std::optional<std::vector<std::size_t>> objects_;
};

/// "qleader": two points (Enter ends them), the text width, then the annotation's lines
/// until an empty one. The leader line and its multiline text are added.
class QuickLeader final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ctx.ask_point(ctx.wording()("最初の引出線の点を指定 または [設定(S)] <設定>: "),
                      [this](const PointAnswer& a) {
                          // Any answer at the first point that is not a point, Enter or "S"
                          // included, ends the command with fail.
                          if (!a.point) return ctx_->fail(ctx_->wording()("点が必要です。"));
                          points_.push_back(*a.point);
                          ask_next();
                      });
    }

  private:
    void ask_next() {
        ctx_->ask_point(ctx_->wording()("次の点を指定: "), [this](const PointAnswer& a) {
            if (a.point) {
                points_.push_back(*a.point);
                // Points are gathered until there are three; Enter or a word after the second
                // point also moves on and keeps the two.
                if (points_.size() < 3) return ask_next();
            }
            // A leader needs at least two points, so Enter right after the first point fails.
            if (points_.size() < 2) return ctx_->fail(ctx_->wording()("点が必要です。"));
            // Any answer to the width prompt goes on to the first text line.
            ctx_->ask_word(ctx_->wording()("文字の幅を指定 <0>: "),
                           [this](const std::string&) { ask_line(); });
        });
    }

    void ask_line() {
        // The two prompts differ only in wording; both take lines until an empty one.
        const std::string prompt = lines_.empty() ? "注釈文字の最初の行を入力 <マルチテキスト>: "
                                                  : "注釈文字の次の行を入力: ";
        ctx_->ask_text(ctx_->wording()(prompt), [this](const std::string& line) {
            if (!line.empty()) {
                lines_.push_back(line);
                return ask_line();
            }
            // The leader polyline is added even when no text line was given.
            Entity leader;
            leader.kind = EntityKind::polyline;
            leader.layer = ctx_->drawing().current_layer();
            leader.vertices = points_;
            ctx_->drawing().add_entity(leader);
            if (!lines_.empty()) {
                Entity text;
                text.kind = EntityKind::text;
                text.multiline = true;
                text.layer = leader.layer;
                // The text sits at the last leader point, with a fixed height of 2.5.
                text.p1 = points_.back();
                text.height = 2.5;
                // A backslash followed by P goes between lines, so the lines A and B become A\PB.
                for (std::size_t i = 0; i < lines_.size(); ++i)
                    text.text += (i ? "\\P" : "") + lines_[i];
                ctx_->drawing().add_entity(text);
            }
            ctx_->finish();
        });
    }

    CommandContext* ctx_ = nullptr;
    std::vector<Point> points_;
    std::vector<std::string> lines_;
};

/// "ddedit": an annotation object ("l" the last); LT 2006 and 2006 ask for the new text on
/// the command line and end, the others edit in a dialog and ask for the next object.
class EditText final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask_object();
    }

  private:
    void ask_object() {
        ctx_->ask_word(ctx_->wording()("注釈オブジェクトを選択 または [元に戻す(U)]: "),
                       [this](const std::string& answer) { on_object(answer); });
    }

    void on_object(const std::string& answer) {
        // Enter ends the command. Only "L", "_L" or "LAST" is accepted, and only when the last
        // entity is text, single-line or multiline.
        if (answer.empty()) return ctx_->finish();
        auto& entities = ctx_->drawing().entities();
        if (!is_keyword(answer, {"L", "_L", "LAST"}) || entities.empty() ||
            entities.back().kind != EntityKind::text) {
            ctx_->print(ctx_->wording()("注釈オブジェクトではありません。"));
            return ask_object();
        }
        // With the variable off, the command goes back to asking for an object instead of asking
        // for new text.
        if (!ctx_->variables().edits_text_on_command_line) return ask_object();
        const std::string current = entities.back().text;
        ctx_->ask_text(ctx_->wording().fill("新しい文字列を入力 <{}>: ", {current}),
                       [this](const std::string& text) {
                           if (!text.empty()) {
                               // The edit is made on a copy of the last entity, so only its text
                               // changes; Enter keeps the old text and replaces nothing.
                               Entity edited = ctx_->drawing().entities().back();
                               edited.text = text;
                               replace_last(edited);
                           }
                           ctx_->finish();
                       });
    }

    void replace_last(const Entity& edited) {
        // The database has no in-place edit: take the last object off and add it again.
        Drawing& drawing = ctx_->drawing();
        // The whole list is copied first because clear_entities empties the drawing; adding the
        // copies back in order keeps the other entities in their order.
        std::vector<Entity> all = drawing.entities();
        all.back() = edited;
        drawing.clear_entities();
        for (Entity& e : all)
            drawing.add_entity(std::move(e));
    }

    CommandContext* ctx_ = nullptr;
};

} // namespace

void add_text_tool_commands(CommandTable& table) {
    table.add("select", [] { return std::make_unique<Select>(); });
    table.add("list", [] { return std::make_unique<List>(); });
    table.add("dxfout", [] { return std::make_unique<DxfOut>(); });
    table.add("qleader", [] { return std::make_unique<QuickLeader>(); });
    table.add("ddedit", [] { return std::make_unique<EditText>(); });
}

} // namespace tessaly::sim
