// The commands a person tries first on a CAD's command line: "u" takes back the last command,
// "erase" removes objects, "circle" draws one by centre and radius, "zoom e" shows the whole
// drawing, "help" and "?" list the commands. With them a person can draw what the palette's
// snaps look for (a circle for "cen " and "quad "), and take back a try.
#include "base/number.h"
#include "sim_host/commands.h"
#include "sim_host/sim_host.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tessaly::sim {
namespace {

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0) return distance(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// Counter-clockwise from `start` to `end` (degrees), as arcs run.
bool on_arc(double angle, double start, double end) {
    const auto norm = [](double a) { return a - 360.0 * std::floor(a / 360.0); };
    const double span = norm(end - start);
    return norm(angle - start) <= (span == 0 ? 360.0 : span);
}

double distance_to(const Entity& e, Point p) {
    switch (e.kind) {
        case EntityKind::line:
            return distance_to_segment(p, e.p1, e.p2);
        case EntityKind::circle:
            return std::abs(distance(p, e.p1) - e.radius);
        case EntityKind::arc: {
            const double angle = std::atan2(p.y - e.p1.y, p.x - e.p1.x) * 180.0 / std::numbers::pi;
            if (on_arc(angle, e.start_angle, e.end_angle))
                return std::abs(distance(p, e.p1) - e.radius);
            const auto end_point = [&](double a) {
                const double r = a * std::numbers::pi / 180.0;
                return Point{e.p1.x + e.radius * std::cos(r), e.p1.y + e.radius * std::sin(r)};
            };
            return std::min(distance(p, end_point(e.start_angle)),
                            distance(p, end_point(e.end_angle)));
        }
        case EntityKind::polyline: {
            double best = std::numeric_limits<double>::infinity();
            const std::size_t n = e.vertices.size();
            for (std::size_t i = 0; i + 1 < n; ++i)
                best = std::min(best, distance_to_segment(p, e.vertices[i], e.vertices[i + 1]));
            if (e.closed && n > 2)
                best = std::min(best, distance_to_segment(p, e.vertices[n - 1], e.vertices[0]));
            if (n == 1) best = distance(p, e.vertices[0]);
            return best;
        }
        case EntityKind::text:
        case EntityKind::point:
        case EntityKind::insert:
            return distance(p, e.p1);
    }
    return std::numeric_limits<double>::infinity();
}

std::optional<double> positive_number(const std::string& word) {
    const auto value = parse_real(word);
    if (!value || !std::isfinite(*value) || *value <= 0) return std::nullopt;
    return *value;
}

// "u": the drawing as it was before the last command that changed its objects.
class UndoCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        if (!ctx.undo()) ctx.print(ctx.wording()("元に戻す操作はありません。"));
        ctx.finish();
    }
    bool undoable() const override { return false; }
};

// "erase": the objects selected ("l" for the last one, "all", "p", or picked on screen).
class EraseCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx.ask_selection([&ctx](const std::vector<std::size_t>& selected) {
            if (!selected.empty()) ctx.drawing().erase_entities(selected);
            ctx.finish();
        });
    }
};

// "circle": centre, then radius (typed, or the distance to a second point).
class CircleCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask_centre();
    }

  private:
    void ask_centre() {
        ctx_->ask_point(ctx_->wording()("円の中心点を指定: "), [this](const PointAnswer& answer) {
            if (answer.point) {
                centre_ = *answer.point;
                return ask_radius();
            }
            if (answer.word.empty()) return ctx_->finish();
            ctx_->print(ctx_->wording()("無効な点です。"));
            ask_centre();
        });
    }

    void ask_radius() {
        ctx_->ask_point(ctx_->wording()("円の半径を指定: "), [this](const PointAnswer& answer) {
            std::optional<double> radius;
            if (answer.point) {
                const double r = distance(centre_, *answer.point);
                if (r > 0) radius = r;
            } else if (answer.word.empty()) {
                return ctx_->finish();
            } else {
                radius = positive_number(answer.word);
            }
            if (!radius) {
                ctx_->print(ctx_->wording()("値は正で 0 以外でなければなりません。"));
                return ask_radius();
            }
            Entity circle;
            circle.kind = EntityKind::circle;
            circle.layer = ctx_->drawing().current_layer();
            circle.p1 = centre_;
            circle.radius = *radius;
            ctx_->drawing().add_entity(std::move(circle));
            ctx_->finish();
        });
    }

    CommandContext* ctx_ = nullptr;
    Point centre_;
};

// "zoom": only 範囲 (E) and 全体 (A), which both show the whole drawing here.
class ZoomCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx.ask_word(ctx.wording()("窓の一端を指定、または [全体(A)/範囲(E)] <範囲>: "),
                     [&ctx](const std::string& word) {
                         if (word.empty() || is_keyword(word, {"E", "EXTENTS", "_E", "_EXTENTS",
                                                               "A", "ALL", "_A", "_ALL"}))
                             ++ctx.variables().zoom_extents_requests;
                         else
                             ctx.print(ctx.wording()(
                                 "このホストで使えるのは 範囲(E) と 全体(A) だけです。"));
                         ctx.finish();
                     });
    }
    bool undoable() const override { return false; }
};

// "help" and "?": the commands this host knows, several to a line.
class HelpCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        constexpr std::size_t per_line = 8;
        ctx.print(ctx.wording()("このホストで使えるコマンド:"));
        std::string line;
        std::size_t on_line = 0;
        for (const std::string& name : ctx.command_names()) {
            if (name == "?") continue;
            std::string lower = name;
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            line += "  " + lower;
            if (++on_line == per_line) {
                ctx.print(std::move(line));
                line.clear();
                on_line = 0;
            }
        }
        if (!line.empty()) ctx.print(std::move(line));
        ctx.print(
            ctx.wording()("Enter だけでは直前のコマンドを繰り返します。Esc で取り消します。"));
        ctx.finish();
    }
    bool undoable() const override { return false; }
};

} // namespace

std::optional<std::size_t> nearest_entity(const Drawing& drawing, Point at, double tolerance) {
    std::optional<std::size_t> best;
    double best_distance = tolerance;
    const std::vector<Entity>& entities = drawing.entities();
    // The newest first, so that of two objects on top of each other the one drawn last wins.
    for (std::size_t i = entities.size(); i-- > 0;) {
        const double d = distance_to(entities[i], at);
        if (d < best_distance || (!best && d <= best_distance)) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

void add_basic_commands(CommandTable& table) {
    table.add("u", [] { return std::make_unique<UndoCommand>(); });
    table.add("erase", [] { return std::make_unique<EraseCommand>(); });
    table.add("circle", [] { return std::make_unique<CircleCommand>(); });
    table.add("zoom", [] { return std::make_unique<ZoomCommand>(); });
    table.add("help", [] { return std::make_unique<HelpCommand>(); });
    table.add("?", [] { return std::make_unique<HelpCommand>(); });
}

} // namespace tessaly::sim
