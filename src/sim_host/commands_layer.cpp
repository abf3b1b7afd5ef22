// "-layer": the command-line layer command. It prints the current layer, then asks for options
// until an empty answer ends it.
#include "sim_host/commands.h"

namespace tessaly::sim {
namespace {

class LayerCommand final : public Command {
  public:
    // After the current layer is printed, every option handler returns to ask_option, so the loop
    // ends only when an empty answer reaches on_option.
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ctx.print(ctx.wording().fill("現在の画層:  \"{}\"", {ctx.drawing().current_layer()}));
        ask_option();
    }

  private:
    const Wording& w() const { return ctx_->wording(); }
    Drawing& drawing() { return ctx_->drawing(); }

    void ask_option() {
        ctx_->ask_word(w()("オプションを入力 [?/作成(M)/設定(S)/新規作成(N)]: "),
                       [this](const std::string& answer) { on_option(answer); });
    }

    void on_option(const std::string& answer) {
        if (answer.empty()) return ctx_->finish();
        // "?" is compared exactly; the other options go through is_keyword with their short, long
        // and underscore-prefixed forms.
        if (answer == "?") return ask_list();
        if (is_keyword(answer, {"S", "SET", "_S", "_SET"})) return ask_set();
        if (is_keyword(answer, {"M", "MAKE", "_M", "_MAKE"})) return ask_make();
        if (is_keyword(answer, {"N", "NEW", "_N", "_NEW"})) return ask_new();
        ctx_->print(w()("無効なオプション キーワードです。"));
        ask_option();
    }

    // --- S: an existing layer becomes current

    void ask_set() {
        ctx_->ask_word(w()("現在の画層にする画層名を入力 または <オブジェクトを選択>: "),
                       [this](const std::string& name) { on_set(name); });
    }

    void on_set(const std::string& name) {
        if (name.empty()) {
            // An empty name switches to picking: the layer of the last entity in the selection
            // becomes current, and an empty selection leaves the current layer as it was.
            ctx_->ask_selection([this](const std::vector<std::size_t>& selected) {
                if (!selected.empty())
                    drawing().set_current_layer(drawing().entities()[selected.back()].layer);
                ask_option();
            });
            return;
        }
        // A false result from set_current_layer is reported as a missing layer, and the name is
        // asked again.
        if (drawing().set_current_layer(name)) return ask_option();
        ctx_->print(w().fill("画層 \"{}\" が見つかりません。", {name}));
        ask_set();
    }

    // --- M: a layer, made when missing, becomes current

    void ask_make() {
        ctx_->ask_word(w().fill("新しい現在の画層の名前を入力 <{}>: ", {drawing().current_layer()}),
                       [this](const std::string& name) { on_make(name); });
    }

    void on_make(const std::string& name) {
        // Enter leaves the current layer as it is and goes back to the options.
        if (name.empty()) return ask_option();
        if (!is_valid_name(name)) {
            ctx_->print(w()("無効な画層名です。"));
            return ask_make();
        }
        // The layer is added before it is set current, so set_current_layer can find a name that
        // did not exist before.
        drawing().add_layer({name});
        drawing().set_current_layer(name);
        ask_option();
    }

    // --- N: new layers from a comma-separated list

    void ask_new() {
        ctx_->ask_word(w()("新規作成する画層の名前のリストを入力: "),
                       [this](const std::string& names) { on_new(names); });
    }

    void on_new(const std::string& names) {
        std::size_t pos = 0;
        // Using "<=" also visits the piece after the last comma. For example "A,,B," yields "A",
        // "", "B" and "", and the empty pieces are skipped without a message; an empty answer runs
        // once, with an empty name.
        while (pos <= names.size()) {
            std::size_t comma = names.find(',', pos);
            if (comma == std::string::npos) comma = names.size();
            const std::string name = names.substr(pos, comma - pos);
            // Each valid piece is added on its own, so one bad name does not stop the others from
            // being added.
            if (is_valid_name(name))
                drawing().add_layer({name});
            else if (!name.empty())
                ctx_->print(w().fill("\"{}\" は無効な画層名です。", {name}));
            pos = comma + 1;
        }
        ask_option();
    }

    // --- ?: a list of the layers

    void ask_list() {
        ctx_->ask_word(w()("一覧表示する画層名を入力 <*>: "),
                       [this](const std::string& pattern) { on_list(pattern); });
    }

    void on_list(const std::string& pattern) {
        ctx_->print(w()("画層名            状態  色    線種"));
        for (const Layer& layer : drawing().layers()) {
            // An empty pattern becomes "*" and lists every layer; matching goes through
            // matches_wildcard, which handles "?" and "*".
            if (!matches_wildcard(layer.name, pattern.empty() ? "*" : pattern)) continue;
            // The state column is fixed text, and the colour is printed as its number.
            ctx_->print(w().fill("{}  オン  {}  {}",
                                 {layer.name, std::to_string(layer.colour), layer.linetype}));
        }
        ctx_->print(w().fill("現在の画層:  \"{}\"", {drawing().current_layer()}));
        ask_option();
    }

    CommandContext* ctx_ = nullptr;
};

} // namespace

void add_layer_commands(CommandTable& table) {
    table.add("-layer", [] { return std::make_unique<LayerCommand>(); });
}

} // namespace tessaly::sim
