// The layer list dialog's rules without a window: the list and its selection, the names that
// may not be deleted, moving, and what 追加 does with a typed name on each target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class HostLink;

inline constexpr std::string_view layer_current_undeletable_message = "現在層は削除できません。";
inline constexpr std::string_view layer_in_use_message =
    "この画層は使用されています。削除できません。";
inline constexpr std::string_view layer_name_empty_message = "画層名を入力して下さい。";

/// The notice of 追加 on a target whose layers are not checked with the host.
std::string unchecked_layer_notice(std::string_view target_version);

/// The names of the layer list dialog, its selection, and the names the nine layer combos use.
class LayerList {
  public:
    enum class Deleted {
        nothing_selected, ///< no item selected: nothing happens
        deleted,          ///< the next item (or the new last one) is selected
        current_layer,    ///< "現在層" is never deleted
        in_use,           ///< a layer combo shows the name
    };
    enum class Direction { up, down };

    /// `names` as ComboBox101 holds them, the first one selected; `used` the texts of the nine
    /// layer combos (empty for a combo without a selection).
    explicit LayerList(std::vector<std::string> names = {}, std::vector<std::string> used = {});

    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& used() const { return used_; }
    /// The selected index; -1 for none.
    int selected() const { return selected_; }
    /// Selects an item; an index outside the list selects none.
    void select(int index);

    /// True when an item equals `name` exactly.
    bool contains(std::string_view name) const;
    /// True when one of the layer combos shows `name`; every combo counts, also those after
    /// a combo without a selection.
    bool in_use(std::string_view name) const;

    /// Adds the name at the end; the selection stays.
    void append(std::string name);
    /// 削除: deletes the selected item unless it is "現在層" or in use.
    Deleted remove_selected();
    /// ▲ / ▼: moves the selected item one place; false (nothing moved) without a selection, for
    /// the first item up and for the last item down.
    bool move_selected(Direction direction);

  private:
    std::vector<std::string> names_;
    std::vector<std::string> used_;
    int selected_ = -1;
};

/// Removes half-width and full-width spaces, in any mix, from both ends.
std::string trim_layer_name(std::string_view typed);

/// Why `name` (trimmed) cannot be a layer name, as a message for the user; nothing when it
/// can. Refused: the empty name; "," (the list separator); the characters the host forbids in
/// layer names, < > / \ " : ; ? * | = and `; the space, which would end the name typed after
/// "-layer s "; control characters; characters code page 932 lacks.
std::optional<std::string> layer_name_problem(std::string_view name);

/// What 追加 does with the typed text.
struct LayerAddPlan {
    enum class Action {
        nothing,       ///< the name is listed already
        refuse,        ///< `message` says why
        add_unchecked, ///< show `message` (the notice), then add `name`
        ask_host,      ///< add `name` only when the host knows the layer
    };
    Action action = Action::nothing;
    std::string name;    ///< the trimmed name; the dialog's field shows it
    std::string message; ///< refuse: the reason; add_unchecked: the notice
};

/// Given the typed text, the list and the target version, we return what 追加 does: every
/// target trims the name and refuses one the host or the file cannot take. "LT 2014" adds it
/// after its notice without asking the host, even when it is listed already (an empty name is
/// refused there); every other target does nothing for spaces only or a listed name, and
/// asks the host otherwise.
LayerAddPlan plan_layer_add(std::string_view typed, const LayerList& list,
                            std::string_view target_version);

/// The host's answer to "is there such a layer?".
enum class HostLayerAnswer {
    known,     ///< the host made it current; the previous layer is current again
    unknown,   ///< the host refused the name
    no_answer, ///< the host is gone or did not tell its current layer: nothing was tried
    busy,      ///< the host is in the middle of a command: nothing was typed
};

/// Tries `name` as the host's current layer and makes the previous current layer current
/// again whatever the answer.
HostLayerAnswer ask_host_for_layer(HostLink& link, std::string_view name);

} // namespace tessaly
