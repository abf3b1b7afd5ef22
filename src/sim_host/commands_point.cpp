// "id": identifies one point, prints its coordinates and keeps it as LASTPOINT.
#include "sim_host/commands.h"
#include "sim_host/sim_host.h"

namespace tessaly::sim {
namespace {

class IdCommand final : public Command {
  public:
    void start(CommandContext& ctx) override {
        ctx_ = &ctx;
        ask();
    }

  private:
    void ask() {
        ctx_->ask_point(ctx_->wording()("点を指定: "),
                        [this](const PointAnswer& answer) { on_answer(answer); });
    }

    // Enter ends the command without touching LASTPOINT; a word that is not a point is reported
    // and asked again.
    void on_answer(const PointAnswer& answer) {
        if (!answer.point) {
            if (answer.word.empty()) return ctx_->finish();
            ctx_->print(ctx_->wording()("無効な点です。"));
            return ask();
        }
        const Point p = *answer.point;
        // The point is stored in LASTPOINT before it is printed, so a later "lastpoint" offers it.
        ctx_->variables().lastpoint = p;
        // Points here carry only x and y, so Z is always printed from 0.
        ctx_->print(ctx_->wording().fill("X = {}     Y = {}     Z = {}",
                                         {shown(p.x), shown(p.y), shown(0)}));
        ctx_->finish();
    }

    CommandContext* ctx_ = nullptr;
};

} // namespace

void add_point_commands(CommandTable& table) {
    table.add("id", [] { return std::make_unique<IdCommand>(); });
}

} // namespace tessaly::sim
