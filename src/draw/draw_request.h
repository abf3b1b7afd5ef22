// The request behind the palette's Draw, arrow and corner buttons, without a window: capture,
// idle check, page checks, layer record, lock, generator, unlock.
#pragma once

#include "draw/block_plan.h"
#include "dxf/dxf_writer.h"
#include "host/host_link.h"
#include "platform/desktop.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

/// The message of a request that finds the host in the middle of a command.
inline constexpr std::string_view busy_message =
    "ＡｕｔｏＣＡＤには他のコマンドが入力されています。";

/// Draws through the host with the direction and the layer record. Returns a message for the
/// user when the request had to be refused; empty otherwise (a cancelled pick included).
using PageGenerator = std::function<std::string(HostLink& link, std::string_view direction,
                                                const struct_dxf_layer& layers)>;

/// Builds one block from the direction and the layer record.
using BlockBuilder =
    std::function<BlockPlan(std::string_view direction, const struct_dxf_layer& layers)>;

/// A generator that builds one block and has the host insert it; the insertion's refusal is
/// the message.
PageGenerator block_generator(BlockBuilder build);

/// The refusals of a generator that need no host (a name, path or text the host could not
/// take): the message, or empty. The layer record holds a stand-in for the current layer,
/// since the check runs before the host is asked for it.
using PageRefusalCheck = std::function<std::string(HostLink& link, std::string_view direction,
                                                   const struct_dxf_layer& layers)>;

/// The refusal check of block_generator(build): the block it would build, checked as the
/// insertion would check it.
PageRefusalCheck block_refusal_check(BlockBuilder build);

/// What one page contributes to a request. The page fills it from its controls when the
/// button is pressed, so a request reads its inputs once, before anything waits.
struct PageRequest {
    /// The page checks: the first failure's message. Empty: the page has no checks.
    std::function<std::optional<PageMessage>()> check;
    /// The layer record for the host's current layer. Empty: an empty record.
    std::function<struct_dxf_layer(const std::string& current_layer)> layers;
    /// Empty: the page draws nothing yet, and its buttons do nothing.
    PageGenerator generate;
    /// The checks that depend on the pressed button and the target version; they run before
    /// `check`. Empty: none.
    std::function<std::optional<PageMessage>(std::string_view direction,
                                             std::string_view target_version)>
        directed_check;
    /// Runs once the page checks passed, however the request ends, after the host part (and
    /// after the user's clipboard came back); `generated` tells whether the generator ran.
    /// Empty: nothing to do.
    std::function<void(bool generated)> after;
    /// Runs before the first host command, so that a refusal types nothing. Empty: none.
    PageRefusalCheck refusal;
};

/// What a request needs of the palette.
struct DrawRequestHooks {
    /// set_ui_enabled: false hides the request buttons and disables the menu and the pages.
    std::function<void(bool enabled)> set_ui_enabled;
    /// Shows a message box and returns when the user has closed it.
    std::function<void(const PageMessage& message)> show_message;
    /// The capture of the menu entry 捕捉, which shows its own failure message; true when the
    /// host can be talked to.
    std::function<bool()> capture;
};

/// How a request ended.
enum class DrawOutcome {
    ignored,      ///< another request was running, or the page draws nothing yet
    not_captured, ///< the capture failed (it showed its message)
    busy,         ///< the host was not idle; the busy message was shown
    check_failed, ///< a page check failed; its message was shown
    no_layer,     ///< the host did not tell its current layer
    aborted,      ///< Esc or closing the palette stopped the request before the generator
    refused,      ///< the generator refused; its message was shown
    no_answer,    ///< the host did not take typed text in time; the request was aborted
    done,         ///< the generator ran (the user may have cancelled inside it)
};

/// The direction a button caption stands for: "作図" is "↓", every other caption itself.
std::string direction_of_caption(std::string_view caption);

/// Runs draw requests one at a time against one host link.
class DrawDispatcher {
  public:
    DrawDispatcher(HostLink& link, Desktop& desktop, DrawRequestHooks hooks);

    /// One press of a Draw, arrow or corner button with that caption on the page. The palette
    /// is locked before the first host call and unlocked however the request ends (an
    /// exception from a hook or the generator is let through after the unlock). A press
    /// while a request runs (from inside one of its waits) is ignored.
    DrawOutcome run(std::string_view caption, const PageRequest& page);

    /// True while a request runs.
    bool running() const { return running_; }

  private:
    HostLink& link_;
    Desktop& desktop_;
    DrawRequestHooks hooks_;
    bool running_ = false;
};

} // namespace tessaly
