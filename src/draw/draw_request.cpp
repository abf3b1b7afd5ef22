// The request behind the palette's Draw, arrow and corner buttons.
#include "draw/draw_request.h"

namespace tessaly {
namespace {

// Clears the running flag and unlocks the palette on every way out, exceptions included.
class RequestScope {
  public:
    RequestScope(bool& running, const std::function<void(bool)>& set_ui_enabled)
        : running_(running), set_ui_enabled_(set_ui_enabled) {
        running_ = true;
        if (set_ui_enabled_) set_ui_enabled_(false);
    }
    ~RequestScope() {
        running_ = false;
        if (set_ui_enabled_) set_ui_enabled_(true);
    }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

  private:
    bool& running_;
    const std::function<void(bool)>& set_ui_enabled_;
};

// Runs the page's last step when the request leaves the host part, however it leaves.
class AfterScope {
  public:
    AfterScope(const std::function<void(bool)>& after, const bool& generated)
        : after_(after), generated_(generated) {}
    ~AfterScope() {
        if (!after_) return;
        try {
            after_(generated_);
        } catch (...) {
            // A destructor must not throw; the step only tidies up.
        }
    }
    AfterScope(const AfterScope&) = delete;
    AfterScope& operator=(const AfterScope&) = delete;

  private:
    const std::function<void(bool)>& after_;
    const bool& generated_;
};

// Refusals of what cannot be drawn are information; any other refusal (an unwritable folder, a
// name the host cannot take) is an error the user must see.
PageMessage::Kind refusal_kind(std::string_view text) {
    return text.ends_with("は描けません。") ? PageMessage::Kind::information
                                            : PageMessage::Kind::critical;
}

} // namespace

PageGenerator block_generator(BlockBuilder build) {
    return [build = std::move(build)](HostLink& link, std::string_view direction,
                                      const struct_dxf_layer& layers) -> std::string {
        const BlockPlan plan = build(direction, layers);
        return link.insert_dxf_block(plan.name, plan.entities, plan.angle, plan.explode, plan.point)
            .error;
    };
}

PageRefusalCheck block_refusal_check(BlockBuilder build) {
    return [build = std::move(build)](HostLink& link, std::string_view direction,
                                      const struct_dxf_layer& layers) -> std::string {
        const BlockPlan plan = build(direction, layers);
        return link.check_block(plan.name, plan.entities, plan.point);
    };
}

std::string direction_of_caption(std::string_view caption) {
    if (caption == "作図") return "↓";
    return std::string(caption);
}

DrawDispatcher::DrawDispatcher(HostLink& link, Desktop& desktop, DrawRequestHooks hooks)
    : link_(link), desktop_(desktop), hooks_(std::move(hooks)) {}

DrawOutcome DrawDispatcher::run(std::string_view caption, const PageRequest& page) {
    // Host waits pump messages, so a click can arrive while a request is in a wait.
    if (running_ || !page.generate) return DrawOutcome::ignored;
    RequestScope scope(running_, hooks_.set_ui_enabled);
    // A check that ends the request silently (a cancelled file dialog) has no text.
    const auto show = [this](const PageMessage& message) {
        if (hooks_.show_message && !message.text.empty()) hooks_.show_message(message);
    };

    // A host closed since the capture (or closed and started again) is captured afresh
    // rather than found busy through a prompt window that is no longer there.
    if (!link_.captured_windows_exist()) {
        if (!hooks_.capture || !hooks_.capture()) return DrawOutcome::not_captured;
    }
    const std::string direction = direction_of_caption(caption);

    if (link_.read_prompt() != link_.idle_prompt()) {
        show({PageMessage::Kind::confirmation, std::string(busy_message)});
        return DrawOutcome::busy;
    }
    if (page.directed_check) {
        if (const auto message = page.directed_check(direction, link_.target_version())) {
            show(*message);
            return DrawOutcome::check_failed;
        }
    }
    if (page.check) {
        if (const auto message = page.check()) {
            show(*message);
            return DrawOutcome::check_failed;
        }
    }

    // The page's own last step runs on every way out from here, exceptions included.
    bool generated = false;
    const AfterScope after(page.after, generated);

    if (page.refusal) {
        // With a stand-in for the current layer: the host is not asked before this passes.
        const std::string stand_in =
            link_.last_set_layer().empty() ? std::string("0") : link_.last_set_layer();
        const struct_dxf_layer layers = page.layers ? page.layers(stand_in) : struct_dxf_layer{};
        const std::string refusal = page.refusal(link_, direction, layers);
        if (!refusal.empty()) {
            show({PageMessage::Kind::critical, refusal});
            return DrawOutcome::refused;
        }
    }

    std::string refusal;
    bool aborted = false;
    {
        // One operation for the host part: an abort raised in any of its waits stays raised
        // until the request ends, and the user's clipboard comes back once, at its end.
        HostLink::Operation operation(link_);
        const std::string current_layer = link_.read_current_layer();
        aborted = link_.abort_requested();
        if (!aborted && !current_layer.empty()) {
            const struct_dxf_layer layers =
                page.layers ? page.layers(current_layer) : struct_dxf_layer{};
            // Keys meant for the drawing (Esc, object snaps) must reach the host.
            desktop_.bring_to_foreground(link_.host_main_window());
            generated = true;
            refusal = page.generate(link_, direction, layers);
        }
        // The operation ends here: after an abort the host's command is ended first.
        if (aborted) {
            if (!link_.host_did_not_answer()) return DrawOutcome::aborted;
        } else if (current_layer.empty() && !link_.host_did_not_answer()) {
            return DrawOutcome::no_layer;
        }
    }
    if (link_.host_did_not_answer()) {
        show({PageMessage::Kind::critical, std::string(host_not_answering_message)});
        return DrawOutcome::no_answer;
    }
    if (aborted) return DrawOutcome::aborted;
    if (!refusal.empty()) {
        show({refusal_kind(refusal), refusal});
        return DrawOutcome::refused;
    }
    return DrawOutcome::done;
}

} // namespace tessaly
