// Block commands: "-insert" (a DXF file becomes a block named after the file, placed by a
// reference), "explode" and "-purge".
#include "base/number.h"
#include "sim_host/commands.h"
#include "sim_host/dxf_reader.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tessaly::sim {
namespace {

// Larger files are refused rather than read into memory: no block file comes near this.
constexpr std::uintmax_t max_file_bytes = 64u * 1024 * 1024;

// Keeps only the text after the last "/" or "\", so "parts\\bolt.dxf" gives "bolt.dxf"; a path
// without either comes back whole.
std::string_view last_component(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot, so "bolt.v2.dxf" gives "bolt.v2"; a name whose only dot is its first
// character, such as ".dxf", stays whole rather than becoming empty.
std::string_view without_extension(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? file_name : file_name.substr(0, dot);
}

bool ends_with_dxf(std::string_view text) {
    return text.size() >= 4 && same_name(text.substr(text.size() - 4), ".dxf");
}

// Any slash, backslash or colon, or a ".dxf" ending, makes the answer a file path, so "-insert"
// then reads the file even when a block of that name already exists.
bool looks_like_file(std::string_view text) {
    return text.find_first_of("/\\:") != std::string_view::npos || ends_with_dxf(text);
}

// The bytes are taken as UTF-8 through std::u8string, so non-ASCII file names reach the file
// system as UTF-8 rather than in the narrow locale's encoding.
std::filesystem::path to_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

enum class FileFault { none, missing, unreadable, too_large };

// Returns the whole file, or an empty string with `fault` set; the checks run in order, so a
// missing path or a directory is reported as missing before its size is asked for.
std::string read_bytes(const std::filesystem::path& path, FileFault& fault) {
    std::error_code ec;
    fault = FileFault::none;
    if (!std::filesystem::is_regular_file(path, ec)) {
        fault = FileFault::missing;
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        fault = FileFault::unreadable;
        return {};
    }
    // Sizes above max_file_bytes (64 MiB) stop here, before a buffer of that size is allocated.
    if (size > max_file_bytes) {
        fault = FileFault::too_large;
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // The buffer is sized from file_size, so a file that shrinks before it is read makes the read
    // come up short and is reported as unreadable.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        fault = FileFault::unreadable;
        return {};
    }
    return bytes;
}

// --- -insert ----------------------------------------------------------------------------------

class InsertCommand final : public Command {
  public:
    // Keeps the context for the steps that follow: name, then point prompts (with scale, rotation
    // and base as side trips), then the reference, which finishes the command.
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask_name();
    }

  private:
    const Wording& w() const { return ctx_->wording(); }
    Drawing& drawing() { return ctx_->drawing(); }

    void ask_name() {
        ctx_->ask_word(w()("ブロック名を入力 または [?]: "),
                       [this](const std::string& answer) { on_name(answer); });
    }

    // Enter ends the command with nothing placed; "?" lists the block names and asks again.
    void on_name(const std::string& answer) {
        if (answer.empty()) return ctx_->finish();
        if (answer == "?") {
            for (const auto& [name, block] : drawing().blocks())
                ctx_->print(name);
            ctx_->print(w().fill("{} 個のブロックが定義されています。",
                                 {std::to_string(drawing().blocks().size())}));
            return ask_name();
        }
        if (!looks_like_file(answer)) {
            if (const Block* block = drawing().find_block(answer)) {
                // The stored name is taken rather than the typed one, so the reference names the
                // block exactly as the drawing keeps it.
                block_ = block->name;
                return ask_point();
            }
        }
        // On false the command has already failed, so nothing more is asked.
        if (load_file(answer)) ask_point();
    }

    // Reads the DXF file and defines the block named after it; on any fault the command fails.
    bool load_file(const std::string& answer) {
        // ".dxf" is added only when the last path component has no dot, so "parts.v2/bolt" becomes
        // "parts.v2/bolt.dxf".
        std::string file = answer;
        if (last_component(file).find('.') == std::string_view::npos) file += ".dxf";
        const std::string name(without_extension(last_component(file)));
        // The block name is checked before any file access, so an unusable name fails without
        // reading the file.
        if (!is_valid_name(name)) {
            ctx_->fail(w().fill("\"{}\" はブロック名として使えません。", {name}));
            return false;
        }
        FileFault fault = FileFault::none;
        const std::string bytes = read_bytes(to_path(file), fault);
        switch (fault) {
            case FileFault::none:
                break;
            case FileFault::missing:
                ctx_->fail(w().fill("ファイル \"{}\" が見つかりません。", {file}));
                return false;
            case FileFault::unreadable:
                ctx_->fail(w().fill("ファイル \"{}\" を読み込めません。", {file}));
                return false;
            case FileFault::too_large:
                ctx_->fail(w().fill("ファイル \"{}\" は大きすぎて読み込めません。", {file}));
                return false;
        }
        DxfReadResult read = read_dxf(bytes);
        if (!read.content) {
            // A zero error line gives no location, only the reader's message.
            const std::string where =
                read.error.line ? w().fill("{} 行目: ", {std::to_string(read.error.line)}) : "";
            ctx_->fail(w().fill("DXF ファイル \"{}\" を読み込めません: {}{}",
                                {file, where, read.error.message}));
            return false;
        }
        DxfContent& content = *read.content;
        // Linetypes, layers and nested blocks go in before the file's own block, so the
        // definitions the file's entities name are present when that block is defined.
        for (const LineType& lt : content.linetypes)
            drawing().add_linetype(lt);
        for (const Layer& layer : content.layers)
            drawing().add_layer(layer);
        for (Block& block : content.blocks)
            drawing().define_block(std::move(block));
        drawing().define_block({name, std::move(content.entities)}); // replaces one of that name
        block_ = name;
        return true;
    }

    void ask_point() {
        ctx_->ask_point(w()("挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: "),
                        [this](const PointAnswer& answer) { on_point(answer); });
    }

    // Option answers change scale_, rotation_ or base_ and return to this prompt, so they can be
    // given in any order and any number of times before the point.
    void on_point(const PointAnswer& answer) {
        if (answer.point) return insert_at(*answer.point);
        const std::string& word = answer.word;
        // Enter re-asks instead of finishing: only a point, Esc or a failure ends this step.
        if (word.empty()) return ask_point(); // an Enter here places nothing
        if (is_keyword(word, {"S", "_S"})) return ask_scale();
        if (is_keyword(word, {"R", "_R"})) return ask_rotation();
        if (is_keyword(word, {"B", "_B"})) return ask_base();
        ctx_->print(w()("点、またはオプション キーワードが必要です。"));
        ask_point();
    }

    void ask_scale() {
        ctx_->ask_word(w().fill("尺度を指定 <{}>: ", {shown(scale_)}),
                       [this](const std::string& answer) {
                           const auto value = parse_real(answer);
                           // Enter keeps the current scale; zero or text that is not a number asks
                           // again, while a negative scale is accepted.
                           if (!answer.empty() && (!value || *value == 0)) {
                               ctx_->print(w()("0 以外の数値を入力してください。"));
                               return ask_scale();
                           }
                           if (value) scale_ = *value;
                           ask_point();
                       });
    }

    void ask_rotation() {
        ctx_->ask_word(w().fill("回転角度を指定 <{}>: ", {shown(rotation_)}),
                       [this](const std::string& answer) {
                           const auto value = parse_real(answer);
                           // Enter keeps the current angle; any number, zero included, is taken.
                           if (!answer.empty() && !value) {
                               ctx_->print(w()("角度が必要です。"));
                               return ask_rotation();
                           }
                           if (value) rotation_ = *value;
                           ask_point();
                       });
    }

    void ask_base() {
        // A typed word or Enter leaves the base point as it was and goes back to the insertion
        // prompt.
        ctx_->ask_point(w()("基点を指定: "), [this](const PointAnswer& answer) {
            if (answer.point) base_ = *answer.point;
            ask_point();
        });
    }

    void insert_at(Point point) {
        // The base point, scaled and turned like the block, lands on the picked point.
        Entity base;
        base.kind = EntityKind::point;
        base.p1 = base_;
        // The base point is run through placed() with the reference at the origin; subtracting the
        // result from the pick puts the base on the picked point. If placed() scales and turns
        // about that origin, base (1,0) at scale 2 gives offset (2,0), and a pick at (10,5) gives
        // p1 (8,5).
        const Point offset = placed(base, {{0, 0}, scale_, rotation_}).p1;
        Entity reference;
        reference.kind = EntityKind::insert;
        reference.layer = drawing().current_layer();
        reference.block = block_;
        reference.p1 = {point.x - offset.x, point.y - offset.y};
        reference.scale = scale_;
        reference.rotation = rotation_;
        drawing().add_entity(std::move(reference));
        ctx_->finish();
    }

    CommandContext* ctx_ = nullptr;
    std::string block_;
    double scale_ = 1;
    double rotation_ = 0;
    Point base_;
};

// --- explode ----------------------------------------------------------------------------------

class ExplodeCommand final : public Command {
  public:
    // An empty selection explodes nothing and still finishes.
    void start(CommandContext& ctx) override {
        ctx.ask_selection([&ctx](const std::vector<std::size_t>& selected) {
            std::vector<std::size_t> order = selected;
            // From the back, so that exploding one leaves the others' indices valid.
            std::sort(order.rbegin(), order.rend());
            std::size_t refused = 0;
            for (const std::size_t index : order)
                if (!ctx.drawing().explode(index)) ++refused;
            if (refused > 0)
                ctx.print(ctx.wording().fill("{} 個のオブジェクトは分解できませんでした。",
                                             {std::to_string(refused)}));
            ctx.finish();
        });
    }
};

// --- -purge -----------------------------------------------------------------------------------

class PurgeCommand final : public Command {
  public:
    // The steps run in order: kind, name pattern, whether to confirm each name, then one purge (or
    // question) per matching name, then a count.
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask_kind();
    }

  private:
    enum class Kind { block, layer, linetype };
    struct Candidate {
        Kind kind;
        std::string name;
    };

    const Wording& w() const { return ctx_->wording(); }

    void ask_kind() {
        ctx_->ask_word(w()("名前削除する未使用オブジェクトのタイプを入力 "
                           "[ブロック(B)/画層(LA)/線種(LT)/すべて(A)]: "),
                       [this](const std::string& answer) { on_kind(answer); });
    }

    void on_kind(const std::string& answer) {
        if (answer.empty()) return ctx_->finish();
        if (is_keyword(answer, {"B", "BLOCKS", "_B", "_BLOCKS"}))
            kinds_ = {Kind::block};
        else if (is_keyword(answer, {"LA", "LAYERS", "_LA", "_LAYERS"}))
            kinds_ = {Kind::layer};
        else if (is_keyword(answer, {"LT", "LTYPES", "_LT", "_LTYPES"}))
            kinds_ = {Kind::linetype};
        else if (is_keyword(answer, {"A", "ALL", "_A", "_ALL"}))
            kinds_ = {Kind::block, Kind::layer, Kind::linetype};
        else {
            ctx_->print(w()("無効なオプション キーワードです。"));
            return ask_kind();
        }
        // Enter takes "*", so every name of the chosen kinds is considered.
        ctx_->ask_word(w()("名前削除する名前を入力 <*>: "), [this](const std::string& pattern) {
            pattern_ = pattern.empty() ? "*" : pattern;
            ask_verify();
        });
    }

    void ask_verify() {
        ctx_->ask_word(w()("名前削除する各名前を確認しますか? [はい(Y)/いいえ(N)] <Y>: "),
                       [this](const std::string& answer) {
                           if (answer.empty() || is_keyword(answer, {"Y", "YES", "_Y", "_YES"}))
                               verify_ = true;
                           else if (is_keyword(answer, {"N", "NO", "_N", "_NO"}))
                               verify_ = false;
                           else {
                               ctx_->print(w()("無効なオプション キーワードです。"));
                               return ask_verify();
                           }
                           // Candidates are gathered once, after all three answers, from the
                           // drawing as it then stands.
                           collect();
                           next();
                       });
    }

    static std::string_view noun(Kind kind) {
        switch (kind) {
            case Kind::block:
                return "ブロック";
            case Kind::layer:
                return "画層";
            case Kind::linetype:
                return "線種";
        }
        // Reached only for a value outside the three listed kinds.
        return "";
    }

    // Passes on the drawing's answer to whether the named item could be removed.
    bool purge(Drawing& drawing, const Candidate& c) {
        switch (c.kind) {
            case Kind::block:
                return drawing.purge_block(c.name);
            case Kind::layer:
                return drawing.purge_layer(c.name);
            case Kind::linetype:
                return drawing.purge_linetype(c.name);
        }
        return false;
    }

    // The names that match and could go now: each is tried on a copy of the drawing.
    void collect() {
        const Drawing& drawing = ctx_->drawing();
        std::vector<Candidate> all;
        for (const Kind kind : kinds_) {
            if (kind == Kind::block)
                for (const auto& [name, block] : drawing.blocks())
                    all.push_back({kind, name});
            if (kind == Kind::layer)
                for (const Layer& layer : drawing.layers())
                    all.push_back({kind, layer.name});
            if (kind == Kind::linetype)
                for (const LineType& lt : drawing.linetypes())
                    all.push_back({kind, lt.name});
        }
        // Each candidate is tried alone on a fresh copy, so a name is kept only if it could be
        // purged on its own right now; the real drawing is not touched here.
        for (Candidate& c : all) {
            Drawing probe = drawing;
            if (matches_wildcard(c.name, pattern_) && purge(probe, c))
                candidates_.push_back(std::move(c));
        }
        // Reversed so that taking from the back gives the gathering order: blocks, then layers,
        // then linetypes.
        std::reverse(candidates_.begin(), candidates_.end()); // taken from the back
    }

    void next() {
        while (!candidates_.empty()) {
            Candidate c = std::move(candidates_.back());
            candidates_.pop_back();
            if (verify_) {
                const std::string what = w()(noun(c.kind));
                // The candidate is copied into the step because it has already been popped; only Y
                // or YES purges it, and Enter keeps it. After this answer, next() continues with
                // the remaining candidates.
                ctx_->ask_word(w().fill("{} \"{}\" を名前削除しますか? <N>: ", {what, c.name}),
                               [this, c](const std::string& answer) {
                                   if (is_keyword(answer, {"Y", "YES", "_Y", "_YES"})) remove(c);
                                   next();
                               });
                // Returns to wait for the answer; the step above calls next() again, so the loop
                // goes on one prompt at a time.
                return;
            }
            remove(c);
        }
        done();
    }

    void remove(const Candidate& c) {
        // Purging is checked again on the real drawing; a name that can no longer go is skipped
        // silently and is not counted.
        if (!purge(ctx_->drawing(), c)) return;
        const std::string what = w()(noun(c.kind));
        ctx_->print(w().fill("{} \"{}\" を削除しています。", {what, c.name}));
        ++removed_;
    }

    // removed_ counts only the purges that succeeded on the drawing itself, so the summary can be
    // lower than the number of names asked about.
    void done() {
        if (removed_ == 0)
            ctx_->print(w()("名前削除する未参照のオブジェクトはありません。"));
        else
            ctx_->print(
                w().fill("{} 個のオブジェクトを削除しました。", {std::to_string(removed_)}));
        ctx_->finish();
    }

    CommandContext* ctx_ = nullptr;
    std::vector<Kind> kinds_;
    std::string pattern_;
    bool verify_ = true;
    std::vector<Candidate> candidates_;
    std::size_t removed_ = 0;
};

} // namespace

// The hyphenated names are the typed forms; CommandTable also finds them with a leading "_" or
// ".".
void add_block_commands(CommandTable& table) {
    table.add("-insert", [] { return std::make_unique<InsertCommand>(); });
    table.add("explode", [] { return std::make_unique<ExplodeCommand>(); });
    table.add("-purge", [] { return std::make_unique<PurgeCommand>(); });
}

} // namespace tessaly::sim
