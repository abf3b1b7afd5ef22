// Drawing commands: "line" (segments from point to point, typed points in every form),
// "text" and "-text" (single-line text by start or right end point, height, rotation and
// content), and "change" (a selected text's place, style, height, rotation and content).
#include "base/number.h"
#include "sim_host/commands.h"
#include "sim_host/sim_host.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tessaly::sim {
namespace {

// A typed angle or height; nothing for an empty or unreadable answer.
std::optional<double> typed_real(const std::string& answer) {
    // An empty answer gives nothing, so callers can tell Enter (take the offered value) from a
    // typed one; for a non-empty answer, an empty result from parse_real marks text that did not
    // read as a number.
    if (answer.empty()) return std::nullopt;
    return parse_real(answer);
}

/// "line": from the first point to each next one; Enter ends it.
class LineCommand final : public Command {
  public:
    // Enter at the first point ends the command with no line. Any other word that is not a point
    // is reported, and the first point is asked again by calling start once more, which only sets
    // ctx_ to the same context again.
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ctx_->ask_point(ctx_->wording()("始点を指定: "), [this](const PointAnswer& answer) {
            if (!answer.point) {
                if (answer.word.empty()) return ctx_->finish();
                ctx_->print(ctx_->wording()("無効な点です。"));
                return start(*ctx_);
            }
            // last_ holds the point the next segment starts from.
            last_ = *answer.point;
            ask_next();
        });
    }

  private:
    void ask_next() {
        ctx_->ask_point(ctx_->wording()("次の点を指定 または [元に戻す(U)]: "),
                        [this](const PointAnswer& answer) { on_next(answer); });
    }

    void on_next(const PointAnswer& answer) {
        if (!answer.point) {
            if (answer.word.empty()) return ctx_->finish();
            ctx_->print(ctx_->wording()("無効な点です。"));
            return ask_next();
        }
        // Each accepted point closes one segment from last_ and becomes the new last_, so points
        // A, B, C give the lines A–B and B–C. Enter at any next prompt ends the command and keeps
        // the lines already added.
        Entity line;
        line.kind = EntityKind::line;
        // The line goes on whichever layer is current when its end point is given.
        line.layer = ctx_->drawing().current_layer();
        line.p1 = last_;
        line.p2 = *answer.point;
        ctx_->drawing().add_entity(std::move(line));
        last_ = *answer.point;
        ask_next();
    }

    // Set by start before the first prompt; every callback captures this and reaches the host only
    // through ctx_.
    CommandContext* ctx_ = nullptr;
    Point last_;
};

/// "text" and "-text": names the current style, then asks the start point (or "J" and "R" for
/// the right end point), the height, the rotation and the text. "text" asks for further lines
/// until an empty one; "-text" takes one line.
class TextCommand final : public Command {
  public:
    // one_line_ is true for "-text", which ends after the first line of content.
    explicit TextCommand(bool one_line) : one_line_(one_line) {}

    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        const SystemVariables& v = ctx_->variables();
        // The height shown is the current TEXTSIZE, which is also the height offered later at the
        // height prompt.
        ctx_->print(ctx_->wording().fill("現在の文字スタイル: \"{}\"  文字高さ: {}",
                                         {v.textstyle, shown(v.textsize)}));
        ask_start();
    }

  private:
    const Wording& w() const { return ctx_->wording(); }

    void ask_start() {
        ctx_->ask_point(w()("文字列の始点を指定 または [位置合わせ(J)/スタイル(S)]: "),
                        [this](const PointAnswer& answer) {
                            if (answer.point) {
                                at_ = *answer.point;
                                return ask_height();
                            }
                            if (answer.word.empty()) return ctx_->finish();
                            // "J" leads to the justification prompt; Enter finishes without adding
                            // text; any other word is reported and the start point is asked again.
                            if (is_keyword(answer.word, {"J", "_J"})) return ask_justification();
                            ctx_->print(w()("無効な点です。"));
                            ask_start();
                        });
    }

    void ask_justification() {
        ctx_->ask_word(w()("オプションを入力 [左(L)/右(R)]: "), [this](const std::string& answer) {
            // "R" switches to placing by the right end point. "L" returns to the start point
            // prompt with right_ left false, so left placement stays the default.
            if (is_keyword(answer, {"R", "_R"})) {
                right_ = true;
                return ctx_->ask_point(w()("文字列の右端点を指定: "),
                                       [this](const PointAnswer& a) { on_end_point(a); });
            }
            if (is_keyword(answer, {"L", "_L"})) return ask_start();
            ctx_->print(w()("無効なオプションです。"));
            ask_justification();
        });
    }

    // Handled like the start point, but the answer is taken as the right end point, and a re-ask
    // stays on this prompt instead of going back to the start point.
    void on_end_point(const PointAnswer& answer) {
        if (!answer.point) {
            if (answer.word.empty()) return ctx_->finish();
            ctx_->print(w()("無効な点です。"));
            return ctx_->ask_point(w()("文字列の右端点を指定: "),
                                   [this](const PointAnswer& a) { on_end_point(a); });
        }
        at_ = *answer.point;
        ask_height();
    }

    void ask_height() {
        // offered is captured by value, so the default shown in the prompt is the one applied on
        // Enter.
        const double offered = ctx_->variables().textsize;
        ctx_->ask_word(w().fill("高さを指定 <{}>: ", {shown(offered)}),
                       [this, offered](const std::string& answer) {
                           const auto value = typed_real(answer);
                           // Enter takes offered. A typed answer must read as a number above zero,
                           // so "0", "-2" or "abc" print the message and ask again, while "3" sets
                           // height_ to 3.
                           if (!answer.empty() && !(value && *value > 0)) {
                               ctx_->print(w()("正の値が必要です。"));
                               return ask_height();
                           }
                           height_ = value.value_or(offered);
                           ask_rotation();
                       });
    }

    void ask_rotation() {
        ctx_->ask_word(w()("文字列の角度を指定 <0>: "), [this](const std::string& answer) {
            const auto value = typed_real(answer);
            // Any readable number is taken, negative or over 360 included; Enter gives 0 degrees.
            if (!answer.empty() && !value) {
                ctx_->print(w()("角度が必要です。"));
                return ask_rotation();
            }
            rotation_ = value.value_or(0);
            ask_content();
        });
    }

    void ask_content() {
        ctx_->ask_text(w()("文字列を入力: "), [this](const std::string& answer) {
            // An empty line ends the command; at the first content prompt this means no text
            // entity is added at all.
            if (answer.empty()) return ctx_->finish();
            Entity text;
            text.kind = EntityKind::text;
            text.layer = ctx_->drawing().current_layer();
            // p1 and p2 both hold the typed point; right_aligned tells whether it is the start or
            // the right end.
            text.p1 = at_;
            text.p2 = at_;
            text.right_aligned = right_;
            text.height = height_;
            text.rotation = rotation_;
            text.text = answer;
            text.style = ctx_->variables().textstyle;
            ctx_->drawing().add_entity(std::move(text));
            // Writing the height back into TEXTSIZE makes it the height offered the next time text
            // is placed.
            ctx_->variables().textsize = height_;
            if (one_line_) return ctx_->finish();
            // The next line goes below this one, as the host's text command continues.
            const double a = rotation_ / 180.0 * std::numbers::pi;
            // Worked: height 3 gives step 5; with rotation 0, at_ moves from (10, 20) to (10, 15),
            // and with rotation 90 it moves to (15, 20), one step across the rotated baseline.
            const double step = height_ * 5.0 / 3.0;
            at_ = {at_.x + step * std::sin(a), at_.y - step * std::cos(a)};
            ask_content();
        });
    }

    CommandContext* ctx_ = nullptr;
    bool one_line_;
    bool right_ = false;
    // The point of the line being entered; each further line moves it by one step, while height_,
    // rotation_ and right_ stay as first given.
    Point at_;
    double height_ = 0;
    double rotation_ = 0;
};

/// "change": after the selection and the change point (Enter), each selected text in turn:
/// its place, style, height, rotation and content; Enter keeps each. Other objects stay.
class ChangeCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ctx_->ask_selection([this](const std::vector<std::size_t>& selected) {
            // Only text entities are kept, in selection order, and other selected objects are
            // ignored. An empty selection ends at once, while a selection with no texts still asks
            // for the change point and then ends in next_text.
            for (std::size_t i : selected)
                if (ctx_->drawing().entities()[i].kind == EntityKind::text) texts_.push_back(i);
            if (selected.empty()) return ctx_->finish();
            // The change point answer is not read: a point, a word or Enter all move on to the
            // first text.
            ctx_->ask_point(w()("変更点を指定 または [プロパティ(P)]: "),
                            [this](const PointAnswer&) { next_text(); });
        });
    }

  private:
    const Wording& w() const { return ctx_->wording(); }

    // Every prompt edits the copy in edited_; the drawing changes only when ask_content writes it
    // back, so a re-ask leaves the drawing untouched.
    Entity& text() { return edited_; }

    void next_text() {
        // at_ indexes texts_; once it passes the last text, the command finishes.
        if (at_ >= texts_.size()) return ctx_->finish();
        edited_ = ctx_->drawing().entities()[texts_[at_]];
        ctx_->ask_point(w()("新しい文字の挿入位置を指定 <変更なし>: "),
                        [this](const PointAnswer& answer) {
                            // Enter or a word keeps the old place; a point moves both p1 and p2.
                            if (answer.point) {
                                text().p1 = *answer.point;
                                text().p2 = *answer.point;
                            }
                            ask_style();
                        });
    }

    void ask_style() {
        ctx_->ask_word(w().fill("新しい文字スタイルを入力 <{}>: ", {text().style}),
                       [this](const std::string& answer) {
                           if (!answer.empty()) {
                               // Only names that known_style accepts are taken; Enter keeps the
                               // text's current style.
                               if (!known_style(answer)) {
                                   ctx_->print(
                                       w().fill("文字スタイル {} が見つかりません。", {answer}));
                                   return ask_style();
                               }
                               text().style = answer;
                           }
                           ask_height();
                       });
    }

    void ask_height() {
        ctx_->ask_word(w().fill("新しい高さを指定 <{}>: ", {shown(text().height)}),
                       [this](const std::string& answer) {
                           const auto value = typed_real(answer);
                           // Same rule as the text command's height: Enter keeps the current
                           // height, and a typed value must be above zero.
                           if (!answer.empty() && !(value && *value > 0)) {
                               ctx_->print(w()("正の値が必要です。"));
                               return ask_height();
                           }
                           if (value) text().height = *value;
                           ask_rotation();
                       });
    }

    void ask_rotation() {
        ctx_->ask_word(w().fill("新しい回転角度を指定 <{}>: ", {shown(text().rotation)}),
                       [this](const std::string& answer) {
                           const auto value = typed_real(answer);
                           if (!answer.empty() && !value) {
                               ctx_->print(w()("角度が必要です。"));
                               return ask_rotation();
                           }
                           // A readable number replaces the rotation and Enter keeps it;
                           // unreadable words are asked again.
                           if (value) text().rotation = *value;
                           ask_content();
                       });
    }

    void ask_content() {
        ctx_->ask_text(w().fill("新しい文字列を入力 <{}>: ", {text().text}),
                       [this](const std::string& answer) {
                           if (!answer.empty()) text().text = answer;
                           // The edited copy replaces the original at its drawing index, then at_
                           // moves on, so each selected text is visited once.
                           ctx_->drawing().replace_entity(texts_[at_], edited_);
                           ++at_;
                           next_text();
                       });
    }

    // The styles this host has: the standard one and the current one.
    bool known_style(const std::string& name) const {
        // A name is accepted when same_name matches either "Standard" or the current TEXTSTYLE
        // value.
        return same_name(name, "Standard") || same_name(name, ctx_->variables().textstyle);
    }

    CommandContext* ctx_ = nullptr;
    // Drawing indices of the selected texts, filled once in start.
    std::vector<std::size_t> texts_;
    std::size_t at_ = 0;
    Entity edited_;
};

} // namespace

// Each factory call makes a fresh command object; "text" and "-text" share one class and differ
// only in one_line.
void add_draw_commands(CommandTable& table) {
    table.add("line", [] { return std::make_unique<LineCommand>(); });
    table.add("text", [] { return std::make_unique<TextCommand>(false); });
    table.add("-text", [] { return std::make_unique<TextCommand>(true); });
    table.add("change", [] { return std::make_unique<ChangeCommand>(); });
}

} // namespace tessaly::sim
