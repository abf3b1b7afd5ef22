// System commands: the history to the clipboard, and the system variables the palette sets.
#include "base/number.h"
#include "sim_host/commands.h"
#include "sim_host/sim_host.h"

namespace tessaly::sim {
namespace {

/// "copyhist": the whole history, its own echo included, onto the clipboard as text.
class CopyHistory final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx.end_line();
        std::string text;
        for (const std::string& line : ctx.history()) {
            if (!text.empty()) text += "\r\n";
            text += line;
        }
        if (!ctx.desktop().set_clipboard_text(text))
            ctx.print(
                ctx.wording()("クリップボードを開けないので、ヒストリをコピーできませんでした。"));
        ctx.finish();
    }
};

/// An integer system variable: "NAME の新しい値を入力 <value>: "; Enter keeps the value.
class IntegerVariable final : public Command {
  public:
    IntegerVariable(std::string name, int SystemVariables::*value, int min, int max)
        : name_(std::move(name)), value_(value), min_(min), max_(max) {}

    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask();
    }

  private:
    void ask() {
        const int current = ctx_->variables().*value_;
        ctx_->ask_word(
            ctx_->wording().fill("{} の新しい値を入力 <{}>: ", {name_, std::to_string(current)}),
            [this](const std::string& answer) { on_answer(answer); });
    }

    void on_answer(const std::string& answer) {
        if (answer.empty()) return ctx_->finish();
        const auto value = parse_int(answer);
        if (!value) {
            ctx_->print(ctx_->wording()("整数値が必要です。"));
            return ask();
        }
        if (*value < min_ || *value > max_) {
            ctx_->print(ctx_->wording().fill("値は {} から {} の範囲で指定してください。",
                                             {std::to_string(min_), std::to_string(max_)}));
            return ask();
        }
        ctx_->variables().*value_ = *value;
        ctx_->finish();
    }

    CommandContext* ctx_ = nullptr;
    std::string name_;
    int SystemVariables::*value_;
    int min_;
    int max_;
};

/// "lastpoint": shows the point between "<" and ">"; Enter keeps it, a typed point sets it.
/// A value prompt, not a point prompt: it waits for no pick.
class LastPoint final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask();
    }

  private:
    void ask() {
        const Point p = ctx_->variables().lastpoint;
        ctx_->ask_word(ctx_->wording().fill("LASTPOINT の新しい値を入力 <{},{},{}>: ",
                                            {shown(p.x), shown(p.y), shown(0)}),
                       [this](const std::string& answer) { on_answer(answer); });
    }

    void on_answer(const std::string& answer) {
        if (answer.empty()) return ctx_->finish();
        const auto point = parse_point(answer, ctx_->variables().lastpoint);
        if (!point) {
            ctx_->print(ctx_->wording()("2D または 3D の点が必要です。"));
            return ask();
        }
        ctx_->variables().lastpoint = *point;
        ctx_->finish();
    }

    CommandContext* ctx_ = nullptr;
};

} // namespace

void add_system_commands(CommandTable& table) {
    table.add("copyhist", [] { return std::make_unique<CopyHistory>(); });
    table.add("filedia", [] {
        return std::make_unique<IntegerVariable>("FILEDIA", &SystemVariables::filedia, 0, 1);
    });
    table.add("qaflags", [] {
        return std::make_unique<IntegerVariable>("QAFLAGS", &SystemVariables::qaflags, 0, 32767);
    });
    table.add("lastpoint", [] { return std::make_unique<LastPoint>(); });
}

} // namespace tessaly::sim
