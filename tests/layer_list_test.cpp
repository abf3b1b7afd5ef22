// The layer list dialog's rules without a window: names typed for 追加, the protected names of
// 削除, ▲ and ▼, and the host dialogue that checks a name against the substitute host.
#include "host/host_link.h"
#include "layers/layer_list.h"
#include "platform/sim_desktop.h"
#include "sim_host/sim_host.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {
namespace {

using Names = std::vector<std::string>;

// Only the half-width space and the full-width space U+3000 are trimmed. Any run of either is
// removed from both ends, spaces between other characters stay, a tab is kept, and a name of
// spaces only becomes empty.
TEST(LayerName, TrimRemovesAnyMixOfHalfAndFullWidthSpacesAtBothEnds) {
    const struct {
        const char* name;
        const char* typed;
        const char* trimmed;
    } rows[] = {
        {"two half-width before, one full-width after", "  外形　", "外形"},
        {"mixed on both sides", "　 　外形 　 ", "外形"},
        {"inner spaces stay", " 外　形 ", "外　形"},
        {"spaces only", " 　 ", ""},
        {"tab is not a space", "\t外形", "\t外形"},
        {"nothing to trim", "外形", "外形"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(trim_layer_name(row.typed), row.trimmed);
    }
}

TEST(LayerName, NamesTheHostOrTheFileCannotTakeAreRefusedWithAMessage) {
    // A full-width space inside a name is accepted, although a half-width one is refused.
    // Half-width katakana, dots, hyphens, underscores and parentheses pass too.
    for (const char* accepted : {"外形", "0", "Layer-1_a", "ｶﾞｲｹｲ", "外　形", "A.B", "(隠れ線)"}) {
        SCOPED_TRACE(accepted);
        EXPECT_EQ(layer_name_problem(accepted), std::nullopt);
    }
    // Each message names the offending character inside 「」. A half-width space is shown as スペース, a
    // control character such as \r as 制御文字, and a character with no code page 932 encoding, such
    // as an emoji, as itself. An empty name gets its own prompt.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } refused[] = {
        {"empty", "", "画層名を入力して下さい。"},
        {"comma", "外,形", "画層名に使えない文字「,」があります。"},
        {"space", "外 形", "画層名に使えない文字「スペース」があります。"},
        {"less than", "a<b", "画層名に使えない文字「<」があります。"},
        {"greater than", "a>b", "画層名に使えない文字「>」があります。"},
        {"slash", "a/b", "画層名に使えない文字「/」があります。"},
        {"backslash", "a\\b", "画層名に使えない文字「\\」があります。"},
        {"double quote", "a\"b", "画層名に使えない文字「\"」があります。"},
        {"colon", "a:b", "画層名に使えない文字「:」があります。"},
        {"semicolon", "a;b", "画層名に使えない文字「;」があります。"},
        {"question mark", "a?b", "画層名に使えない文字「?」があります。"},
        {"asterisk", "a*b", "画層名に使えない文字「*」があります。"},
        {"bar", "a|b", "画層名に使えない文字「|」があります。"},
        {"equals", "a=b", "画層名に使えない文字「=」があります。"},
        {"back quote", "a`b", "画層名に使えない文字「`」があります。"},
        {"line break", "a\rb", "画層名に使えない文字「制御文字」があります。"},
        {"not in code page 932", "外形😀", "画層名に使えない文字「😀」があります。"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(layer_name_problem(row.text), row.message);
    }
}

TEST(LayerAdd, EveryTargetChecksTheNameOnlyLT2014SkipsTheHostAndTheList) {
    using Action = LayerAddPlan::Action;
    // The list already holds 外形. Outside LT 2014 the name is trimmed and then judged: an empty
    // name gives nothing, a listed name gives nothing but keeps the name, a forbidden character is
    // refused with its message, and anything else must be asked of the host. LT 2014 also refuses
    // an empty or forbidden name, but adds anything else unchecked with the notice, even a listed
    // name.
    const LayerList list({"現在層", "外形"});
    const std::string notice = "対象バージョンが LT 2014 では画層のチェックは行わずに追加します。";
    const struct {
        const char* name;
        const char* typed;
        const char* version;
        Action action;
        std::string plan_name;
        std::string message;
    } rows[] = {
        {"trimmed and asked", "  中心線　", "LT 2006", Action::ask_host, "中心線", ""},
        {"asked on LT 2000", "中心線", "LT 2000", Action::ask_host, "中心線", ""},
        {"spaces only", " 　", "LT 2006", Action::nothing, "", ""},
        {"nothing typed", "", "LT 2000", Action::nothing, "", ""},
        {"listed already", " 外形", "LT 2000", Action::nothing, "外形", ""},
        {"comma", "a,b", "2002", Action::refuse, "a,b", "画層名に使えない文字「,」があります。"},
        {"LT 2014 adds after its notice", "　中心線 ", "LT 2014", Action::add_unchecked, "中心線",
         notice},
        {"LT 2014 refuses an empty name", "", "LT 2014", Action::refuse, "",
         "画層名を入力して下さい。"},
        {"LT 2014 refuses a forbidden character", "a*", "LT 2014", Action::refuse, "a*",
         "画層名に使えない文字「*」があります。"},
        {"LT 2014 adds a listed name after its notice", "外形", "LT 2014", Action::add_unchecked,
         "外形", notice},
        {"LT 2014 refuses spaces only", " 　", "LT 2014", Action::refuse, "",
         "画層名を入力して下さい。"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // plan.name holds the trimmed text in every row, and message stays empty except for a
        // refusal or the LT 2014 notice.
        const LayerAddPlan plan = plan_layer_add(row.typed, list, row.version);
        EXPECT_EQ(plan.action, row.action);
        EXPECT_EQ(plan.name, row.plan_name);
        EXPECT_EQ(plan.message, row.message);
    }
}

TEST(LayerDelete, CurrentLayerAndEveryUsedNameAreProtected) {
    using Deleted = LayerList::Deleted;
    // The nine combos' texts; the second combo has no selection.
    const Names used{"外形", "", "破線", "", "", "", "", "", "ボルト"};
    // Index 0 is refused as the current layer. Any other name equal to a non-empty combo text is
    // refused as in use, wherever that combo sits, and a refused delete leaves the list unchanged.
    // Only 予備 appears in no combo.
    const struct {
        const char* name;
        int selected;
        Deleted result;
        Names after;
    } rows[] = {
        {"現在層", 0, Deleted::current_layer, {"現在層", "外形", "破線", "ボルト", "予備"}},
        {"used by the first combo",
         1,
         Deleted::in_use,
         {"現在層", "外形", "破線", "ボルト", "予備"}},
        {"used after a combo without a selection",
         2,
         Deleted::in_use,
         {"現在層", "外形", "破線", "ボルト", "予備"}},
        {"used by the last combo",
         3,
         Deleted::in_use,
         {"現在層", "外形", "破線", "ボルト", "予備"}},
        {"unused", 4, Deleted::deleted, {"現在層", "外形", "破線", "ボルト"}},
        {"nothing selected",
         -1,
         Deleted::nothing_selected,
         {"現在層", "外形", "破線", "ボルト", "予備"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh list is built for each row, so every row starts from the same five names.
        LayerList list({"現在層", "外形", "破線", "ボルト", "予備"}, used);
        list.select(row.selected);
        EXPECT_EQ(list.remove_selected(), row.result);
        EXPECT_EQ(list.names(), row.after);
    }
}

TEST(LayerDelete, NextItemOrTheNewLastItemIsSelected) {
    LayerList list({"現在層", "A", "B", "C"});
    EXPECT_EQ(list.selected(), 0); // the first item when the dialog opens
    list.select(1);
    EXPECT_EQ(list.remove_selected(), LayerList::Deleted::deleted);
    EXPECT_EQ(list.names(), (Names{"現在層", "B", "C"}));
    EXPECT_EQ(list.selected(), 1); // B, now where A was
    list.select(2);
    EXPECT_EQ(list.remove_selected(), LayerList::Deleted::deleted);
    EXPECT_EQ(list.selected(), 1); // the last item was deleted: the new last one
    EXPECT_EQ(list.names(), (Names{"現在層", "B"}));

    // A list of one item starts with it selected. Deleting it leaves an empty list with no
    // selection, so a further delete reports nothing_selected. A default-constructed list has no
    // selection.
    LayerList only({"A"});
    EXPECT_EQ(only.remove_selected(), LayerList::Deleted::deleted);
    EXPECT_TRUE(only.names().empty());
    EXPECT_EQ(only.selected(), -1);
    EXPECT_EQ(only.remove_selected(), LayerList::Deleted::nothing_selected);
    EXPECT_EQ(LayerList().selected(), -1);
}

TEST(LayerMove, UpAndDownMoveTheSelectedItemOnePlaceWithinTheList) {
    using Direction = LayerList::Direction;
    // A move at either end, or with nothing selected, returns false and changes nothing. Otherwise
    // the item swaps with its neighbour and the selection follows it. 現在層 at index 0 can be moved,
    // unlike when deleting.
    const struct {
        const char* name;
        int selected;
        Direction direction;
        bool moved;
        Names after;
        int selected_after;
    } rows[] = {
        {"up on the first", 0, Direction::up, false, {"現在層", "A", "B"}, 0},
        {"down on the last", 2, Direction::down, false, {"現在層", "A", "B"}, 2},
        {"up", 2, Direction::up, true, {"現在層", "B", "A"}, 1},
        {"down moves 現在層 too", 0, Direction::down, true, {"A", "現在層", "B"}, 1},
        {"nothing selected", -1, Direction::down, false, {"現在層", "A", "B"}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LayerList list({"現在層", "A", "B"});
        list.select(row.selected);
        EXPECT_EQ(list.move_selected(row.direction), row.moved);
        EXPECT_EQ(list.names(), row.after);
        EXPECT_EQ(list.selected(), row.selected_after);
    }
}

TEST(LayerList, AppendKeepsTheSelectionAndOutOfRangeSelectsNone) {
    LayerList list({"現在層"});
    // Appending leaves the selection on index 0. contains matches whole names only, so 外 is not
    // found. Selecting 2 in a list of two clears the selection instead of keeping the old one.
    list.append("外形");
    EXPECT_EQ(list.names(), (Names{"現在層", "外形"}));
    EXPECT_EQ(list.selected(), 0);
    EXPECT_TRUE(list.contains("外形"));
    EXPECT_FALSE(list.contains("外"));
    list.select(2);
    EXPECT_EQ(list.selected(), -1);
}

// The substitute host of one version with the layers 外形 and 作業, 作業 current.
struct HostBench {
    // The body fills the drawing, sets the link to the same version with LT 2014 delays of 5 and
    // 5, and records whether capture succeeded so each test can assert it first.
    explicit HostBench(const std::string& version) : host(desktop, {.version = version}) {
        host.drawing().add_layer({"外形"});
        host.drawing().add_layer({"作業"});
        host.drawing().set_current_layer("作業");
        link.apply_target_version(version);
        link.set_lt2014_delays(5, 5);
        captured = link.capture();
    }
    // desktop is declared first because members are built in declaration order, and both host and
    // link are constructed from it.
    SimDesktop desktop;
    sim::SimHost host;
    HostLink link{desktop};
    bool captured = false;
};

TEST(LayerHostCheck, KnownNameIsAcceptedAndThePreviousLayerIsCurrentAgain) {
    for (const char* version : {"LT 2000", "LT 2006", "2002", "2006"}) {
        SCOPED_TRACE(version);
        HostBench bench(version);
        ASSERT_TRUE(bench.captured);
        // For every listed version, asking about a known name must leave 作業 current on the host
        // and as the link's last set layer, and must return the host to its idle prompt.
        EXPECT_EQ(ask_host_for_layer(bench.link, "外形"), HostLayerAnswer::known);
        EXPECT_EQ(bench.host.drawing().current_layer(), "作業");
        EXPECT_EQ(bench.link.last_set_layer(), "作業");
        EXPECT_EQ(bench.host.prompt(), bench.host.idle_prompt());

        // An unknown name answers unknown, and the check must not create the layer on the host.
        EXPECT_EQ(ask_host_for_layer(bench.link, "無い画層"), HostLayerAnswer::unknown);
        EXPECT_EQ(bench.host.drawing().current_layer(), "作業");
        EXPECT_EQ(bench.host.drawing().find_layer("無い画層"), nullptr);
        EXPECT_EQ(bench.host.prompt(), bench.host.idle_prompt());
    }
}

TEST(LayerHostCheck, BusyOrSilentHostIsNotAskedToChangeLayers) {
    {
        SCOPED_TRACE("a command in progress");
        HostBench bench("LT 2000");
        ASSERT_TRUE(bench.captured);
        // Typing "id " leaves the host inside a command, so the answer is busy. Messages are
        // cleared first so the test can show that no desktop message was raised.
        bench.host.type("id ");
        bench.desktop.clear_messages();
        EXPECT_EQ(ask_host_for_layer(bench.link, "外形"), HostLayerAnswer::busy);
        EXPECT_TRUE(bench.desktop.messages().empty());
        EXPECT_EQ(bench.host.drawing().current_layer(), "作業");
    }
    {
        SCOPED_TRACE("the host has gone");
        HostBench bench("LT 2000");
        ASSERT_TRUE(bench.captured);
        // After the host closes, the answer is no_answer, again with no desktop message.
        bench.host.close();
        bench.desktop.clear_messages();
        EXPECT_EQ(ask_host_for_layer(bench.link, "外形"), HostLayerAnswer::no_answer);
        EXPECT_TRUE(bench.desktop.messages().empty());
    }
    {
        SCOPED_TRACE("the history cannot be read");
        HostBench bench("LT 2000");
        ASSERT_TRUE(bench.captured);
        // With the clipboard locked the answer is no_answer. The loop then checks that no line
        // containing "-layer s" reached the host's history, and 作業 stays current.
        bench.desktop.set_clipboard_locked(true);
        EXPECT_EQ(ask_host_for_layer(bench.link, "外形"), HostLayerAnswer::no_answer);
        EXPECT_EQ(bench.host.drawing().current_layer(), "作業");
        for (const std::string& line : bench.host.history())
            EXPECT_EQ(line.find("-layer s"), std::string::npos) << line;
    }
}

} // namespace
} // namespace tessaly
