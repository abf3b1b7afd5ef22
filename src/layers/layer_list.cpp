// The layer list dialog's rules: the list, the protected names, the name checks and the host
// dialogue of 追加.
#include "layers/layer_list.h"

#include "draw/page_layers.h"
#include "host/host_link.h"
#include "platform/cp932.h"

#include <algorithm>

namespace tessaly {
namespace {

constexpr std::string_view kFullWidthSpace = "　"; // U+3000
constexpr std::string_view kUncheckedTarget = "LT 2014";
// The host refuses these in a layer name; the comma separates the names in the settings file.
constexpr std::string_view kForbidden = "<>/\\\":;?*|=`,";

// The UTF-8 character starting at `offset`.
std::string_view character_at(std::string_view text, std::size_t offset) {
    std::size_t end = offset + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(offset, end - offset);
}

std::string forbidden_message(std::string_view character) {
    return "画層名に使えない文字「" + std::string(character) + "」があります。";
}

} // namespace

std::string unchecked_layer_notice(std::string_view target_version) {
    return "対象バージョンが " + std::string(target_version) +
           " では画層のチェックは行わずに追加します。";
}

LayerList::LayerList(std::vector<std::string> names, std::vector<std::string> used)
    : names_(std::move(names)), used_(std::move(used)), selected_(names_.empty() ? -1 : 0) {}

void LayerList::select(int index) {
    selected_ = index >= 0 && index < static_cast<int>(names_.size()) ? index : -1;
}

bool LayerList::contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

bool LayerList::in_use(std::string_view name) const {
    return !name.empty() && std::find(used_.begin(), used_.end(), name) != used_.end();
}

void LayerList::append(std::string name) {
    names_.push_back(std::move(name));
}

LayerList::Deleted LayerList::remove_selected() {
    if (selected_ < 0) return Deleted::nothing_selected;
    const std::string& name = names_[static_cast<std::size_t>(selected_)];
    if (name == current_layer_choice) return Deleted::current_layer;
    if (in_use(name)) return Deleted::in_use;
    names_.erase(names_.begin() + selected_);
    select(std::min(selected_, static_cast<int>(names_.size()) - 1));
    return Deleted::deleted;
}

bool LayerList::move_selected(Direction direction) {
    if (selected_ < 0) return false;
    const int target = direction == Direction::up ? selected_ - 1 : selected_ + 1;
    if (target < 0 || target >= static_cast<int>(names_.size())) return false;
    std::swap(names_[static_cast<std::size_t>(selected_)],
              names_[static_cast<std::size_t>(target)]);
    selected_ = target;
    return true;
}

std::string trim_layer_name(std::string_view typed) {
    for (;;) {
        if (typed.starts_with(' ')) {
            typed.remove_prefix(1);
        } else if (typed.starts_with(kFullWidthSpace)) {
            typed.remove_prefix(kFullWidthSpace.size());
        } else if (typed.ends_with(' ')) {
            typed.remove_suffix(1);
        } else if (typed.ends_with(kFullWidthSpace)) {
            typed.remove_suffix(kFullWidthSpace.size());
        } else {
            return std::string(typed);
        }
    }
}

std::optional<std::string> layer_name_problem(std::string_view name) {
    if (name.empty()) return std::string(layer_name_empty_message);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return forbidden_message("制御文字");
        if (c == ' ') return forbidden_message("スペース");
        if (kForbidden.find(c) != std::string_view::npos)
            return forbidden_message(std::string_view(&c, 1));
    }
    // The name is typed into the host and stored in the settings file, both in code page 932.
    cp932::CodecError error;
    if (!cp932::from_utf8(name, &error))
        return forbidden_message(character_at(name, std::min(error.offset, name.size() - 1)));
    return std::nullopt;
}

LayerAddPlan plan_layer_add(std::string_view typed, const LayerList& list,
                            std::string_view target_version) {
    LayerAddPlan plan;
    plan.name = trim_layer_name(typed);
    const bool unchecked = target_version == kUncheckedTarget;
    if (plan.name.empty() && !unchecked) {
        // Nothing typed but spaces: the button just does nothing.
        plan.action = LayerAddPlan::Action::nothing;
    } else if (auto problem = layer_name_problem(plan.name)) {
        plan.action = LayerAddPlan::Action::refuse;
        plan.message = std::move(*problem);
    } else if (unchecked) {
        // On this version the name is not tried with the host and not compared with the
        // list; the notice tells the user.
        plan.action = LayerAddPlan::Action::add_unchecked;
        plan.message = unchecked_layer_notice(target_version);
    } else if (list.contains(plan.name)) {
        plan.action = LayerAddPlan::Action::nothing;
    } else {
        plan.action = LayerAddPlan::Action::ask_host;
    }
    return plan;
}

HostLayerAnswer ask_host_for_layer(HostLink& link, std::string_view name) {
    HostLink::Operation operation(link);
    // A host that shows no prompt at all has gone; one in the middle of a command would take
    // "-layer" as that command's input.
    const std::string prompt = link.read_prompt();
    if (prompt.empty()) return HostLayerAnswer::no_answer;
    if (prompt != link.idle_prompt()) return HostLayerAnswer::busy;
    const std::string previous = link.read_current_layer();
    if (previous.empty()) return HostLayerAnswer::no_answer;
    const bool known = link.set_current_layer(name);
    link.set_current_layer(previous);
    return known ? HostLayerAnswer::known : HostLayerAnswer::unknown;
}

} // namespace tessaly
