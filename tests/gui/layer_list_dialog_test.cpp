// TForm2, the layer list dialog, opened from the menu item 画層 against the substitute host:
// adding with the host's check, deleting, moving, Ok into the nine combos and Cancel.
#include "gui/form_controls.h"
#include "gui/layer_list_dialog.h"
#include "gui/palette_texts.h"
#include "palette_fixture.h"
#include "settings/ini_file.h"

#include <QListWidget>

#include <functional>

namespace tessaly::testing {
namespace {

using Names = std::vector<std::string>;

// Object names of the nine layer combos that the dialog's list is taken from and that Ok fills.
const char* const kLayerCombos[] = {"ComboBox101", "ComboBox102", "ComboBox103",
                                    "ComboBox104", "ComboBox105", "ComboBox106",
                                    "ComboBox107", "ComboBox109", "ComboBox111"};

// The dialog's list rows as UTF-8, from top to bottom.
Names listed(const LayerListDialog& dialog) {
    Names names;
    for (int i = 0; i < dialog.list()->count(); ++i)
        names.push_back(form::utf8(dialog.list()->item(i)->text()));
    return names;
}

class LayerListMenu : public PaletteTest {
  protected:
    /// The host of that version with the layers 外形 and 作業 (current), captured, and the
    /// palette in settings mode with `layers` in its combos (each showing its first item).
    void start_captured(const char* version, const Names& layers = {"現在層"}) {
        // The host is started with the given version and given the layers 外形 and 作業, with 作業
        // current, so the add tests can check that the current layer comes back afterwards.
        start({.version = version});
        host_->drawing().add_layer({"外形"});
        host_->drawing().add_layer({"作業"});
        host_->drawing().set_current_layer("作業");
        // The link's target version and delays are set before the capture, which the ASSERT below
        // requires to succeed.
        link_.apply_target_version(version);
        link_.set_lt2014_delays(5, 5);
        palette_->palette_menu()->capture()->trigger();
        ASSERT_TRUE(link_.host_captured());
        // Settings mode is needed for 画層 to open at all, as the first menu test shows.
        palette_->palette_menu()->settings()->trigger();
        // Each combo is refilled, so the dialog opens with a known list and each combo shows its
        // first item.
        for (const char* name : kLayerCombos) {
            QComboBox* combo = control<QComboBox>(name);
            combo->clear();
            for (const std::string& layer : layers)
                combo->addItem(form::qt(layer));
            combo->setCurrentIndex(0);
        }
        // Messages from the start-up are dropped, so tests see only their own.
        dialogs_.messages.clear();
    }
    /// 画層 from the menu; `script` works the dialog as a person would and gives its result.
    /// False when the dialog did not open.
    bool open_layers(const std::function<int(LayerListDialog&)>& script) {
        bool opened = false;
        // `opened` turns true only when the menu action actually reaches the modal runner; the
        // script's return value becomes the dialog's result.
        palette_->set_modal_runner([&](QDialog& dialog) {
            opened = true;
            return script(static_cast<LayerListDialog&>(dialog));
        });
        palette_->palette_menu()->layers()->trigger();
        return opened;
    }
    static void type(LayerListDialog& dialog, const char* name) {
        dialog.name_edit()->setText(QString::fromUtf8(name));
    }
    static void select(LayerListDialog& dialog, int row) { dialog.list()->setCurrentRow(row); }

    // A missing combo gives an empty list rather than a crash.
    Names items(const char* name) const {
        Names texts;
        const auto* combo = control<QComboBox>(name);
        for (int i = 0; combo && i < combo->count(); ++i)
            texts.push_back(form::utf8(combo->itemText(i)));
        return texts;
    }
    std::string shown(const char* name) const {
        return form::utf8(control<QComboBox>(name)->currentText());
    }
    // Messages from the palette's scripted dialogs; `desktop_.messages()` holds the host side's
    // dialogue separately.
    std::vector<std::string> message_texts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& message : dialogs_.messages)
            texts.push_back(message.text);
        return texts;
    }
    // The list saved under 画層/一覧; empty when the file or key is absent.
    std::optional<std::string> saved_list() const {
        return ProfileDocument::load(folder_ / "tessaly.ini").document.value("画層", "一覧");
    }
};

// Builds the dialog directly, with no palette, and checks its name, title, size and each control's
// name, geometry and caption.
TEST(LayerListDialogForm, HasTheFormsControls) {
    SimDesktop desktop;
    HostLink link(desktop);
    ScriptedDialogs dialogs;
    LayerListDialog dialog(link, dialogs);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TForm2"));
    EXPECT_EQ(form::utf8(dialog.windowTitle()), "画層");
    EXPECT_EQ(dialog.size(), QSize(279, 230));
    const struct {
        QWidget* widget;
        const char* name;
        const char* caption;
        QRect geometry;
    } rows[] = {
        {dialog.list(), "ListBox1", "", {8, 8, 217, 153}},
        {dialog.name_edit(), "Edit1", "", {8, 168, 217, 25}},
        {dialog.add_button(), "Button1", "追加", {232, 168, 41, 25}},
        {dialog.delete_button(), "Button2", "削除", {232, 72, 41, 25}},
        {dialog.up_button(), "Button3", "▲", {232, 8, 41, 25}},
        {dialog.down_button(), "Button4", "▼", {232, 40, 41, 25}},
        {dialog.ok_button(), "Button5", "Ok", {184, 200, 41, 25}},
        {dialog.cancel_button(), "Button6", "ｷｬﾝｾﾙ", {232, 200, 41, 25}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->objectName().toStdString(), row.name);
        EXPECT_EQ(row.widget->geometry(), row.geometry);
        if (auto* button = qobject_cast<QPushButton*>(row.widget)) {
            EXPECT_EQ(form::utf8(button->text()), row.caption);
        }
    }
    // Opened without blocking, so Ok and ｷｬﾝｾﾙ can be clicked and the result read right away.
    dialog.open();
    dialog.ok_button()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.open();
    dialog.cancel_button()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LayerListMenu, OpensOnlyInSettingsModeWithThePalettesListAndTheCapture) {
    // Without settings mode the menu item does not open the dialog; each `settings()` trigger
    // toggles the mode, so the three attempts give closed, open, closed.
    open_palette(); // no host: 追加 stays disabled
    const auto script = [](LayerListDialog& dialog) {
        // The list mirrors the palette's combos and opens with the first row selected and an empty
        // name field.
        EXPECT_EQ(listed(dialog), Names{"現在層"});
        EXPECT_EQ(dialog.list()->currentRow(), 0);
        EXPECT_FALSE(dialog.add_button()->isEnabled());
        EXPECT_TRUE(dialog.name_edit()->text().isEmpty());
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(open_layers(script));
    palette_->palette_menu()->settings()->trigger();
    EXPECT_TRUE(open_layers(script));
    palette_->palette_menu()->settings()->trigger();
    EXPECT_FALSE(open_layers(script));

    // The captured start refills the combos, so the list now shows both names and 追加 is enabled.
    start_captured("LT 2000", {"外形", "現在層"});
    EXPECT_TRUE(open_layers([](LayerListDialog& dialog) {
        EXPECT_EQ(listed(dialog), (Names{"外形", "現在層"}));
        EXPECT_EQ(dialog.list()->currentRow(), 0);
        EXPECT_TRUE(dialog.add_button()->isEnabled());
        return int(QDialog::Rejected);
    }));
}

TEST_F(LayerListMenu, AddTriesTheTrimmedNameWithTheHostAndRestoresTheCurrentLayer) {
    start_captured("LT 2006");
    bool checked_while_busy = false;
    EXPECT_TRUE(open_layers([&](LayerListDialog& dialog) {
        // Half-width and full-width spaces are trimmed on both sides, leaving 外形, which the
        // drawing has, so it is added and the field is emptied.
        type(dialog, "  外形　");
        dialog.add_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形"}));
        EXPECT_TRUE(dialog.name_edit()->text().isEmpty());
        EXPECT_EQ(host_->drawing().current_layer(), "作業");

        // A name the drawing does not have: not added, the field keeps it, no message. The
        // host's refusal is answered with escapes, and the dialog waits between them.
        desktop_.set_event_pump([&] {
            if (checked_while_busy || !dialog.busy()) return;
            checked_while_busy = true;
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
            dialog.accept(); // neither Ok nor the close box ends the host dialogue
            dialog.reject();
            EXPECT_TRUE(dialog.busy());
        });
        // After trimming the name is one the drawing lacks, so the host refuses it.
        type(dialog, " 無い画層");
        dialog.add_button()->click();
        // The pump is cleared so later adds do not run the check again.
        desktop_.set_event_pump({});
        EXPECT_TRUE(checked_while_busy);
        // The `accept()` made during the host dialogue left no accepted result.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形"}));
        EXPECT_EQ(form::utf8(dialog.name_edit()->text()), "無い画層");
        EXPECT_EQ(host_->drawing().current_layer(), "作業");
        EXPECT_EQ(host_->drawing().find_layer("無い画層"), nullptr);
        EXPECT_TRUE(dialogs_.messages.empty());

        // Listed already, spaces only, or refused: no host dialogue at all, and a message
        // only for a refused name.
        desktop_.clear_messages();
        // 外形 is listed already and the next is spaces only, both dropped silently; the other two
        // contain a space and a comma, each refused with a message and none asked of the host.
        for (const char* name : {"外形", " 　 ", "外 形", "外形,中心線"}) {
            type(dialog, name);
            dialog.add_button()->click();
        }
        EXPECT_TRUE(desktop_.messages().empty());
        EXPECT_EQ(message_texts(),
                  (std::vector<std::string>{"画層名に使えない文字「スペース」があります。",
                                            "画層名に使えない文字「,」があります。"}));
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形"}));
        return int(QDialog::Accepted);
    }));
    // Ok replaces each combo's items with the list, and each keeps showing 現在層.
    for (const char* combo : kLayerCombos) {
        SCOPED_TRACE(combo);
        EXPECT_EQ(items(combo), (Names{"現在層", "外形"}));
        EXPECT_EQ(shown(combo), "現在層");
    }
    EXPECT_EQ(saved_list(), "現在層,外形"); // saved at Ok, before the palette closes
}

// Closing and restarting the host after the capture makes 追加 capture again before asking; with the
// host closed the capture fails with its own message.
TEST_F(LayerListMenu, AddCapturesAgainWhenTheHostWasStartedAgainSinceTheCapture) {
    start_captured("LT 2006");
    host_->close();
    // A new host object with the same version, which the dialog only reaches by capturing again.
    host_ = std::make_unique<sim::SimHost>(desktop_, sim::HostOptions{.version = "LT 2006"});
    host_->drawing().add_layer({"外形"});
    EXPECT_TRUE(open_layers([&](LayerListDialog& dialog) {
        type(dialog, "外形");
        dialog.add_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形"}));

        // Closed and not started again: the capture's own message, nothing added.
        host_->close();
        type(dialog, "作業");
        dialog.add_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形"}));
        return int(QDialog::Rejected);
    }));
    // Only the capture's message is shown, once, for the attempt while the host was closed.
    EXPECT_EQ(message_texts(), std::vector<std::string>{std::string(capture_failed_message)});
}

// For LT 2014 every add of a non-empty name shows an information notice and then adds without any
// host dialogue, duplicates included.
TEST_F(LayerListMenu, LT2014AddsAfterItsNoticeWithoutAskingTheHost) {
    start_captured("LT 2014");
    desktop_.clear_messages();
    EXPECT_TRUE(open_layers([&](LayerListDialog& dialog) {
        // Trimmed as elsewhere, so 新規 is added without spaces.
        type(dialog, "　新規 ");
        dialog.add_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "新規"}));
        EXPECT_TRUE(dialog.name_edit()->text().isEmpty());
        // An empty name is refused before the notice, so the three messages run notice, request
        // for a name, notice.
        type(dialog, "");
        dialog.add_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "新規"}));
        // A listed name is added again after the notice: this version checks nothing.
        type(dialog, "新規");
        dialog.add_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "新規", "新規"}));
        return int(QDialog::Rejected);
    }));
    EXPECT_TRUE(desktop_.messages().empty());
    const std::string notice = "対象バージョンが LT 2014 では画層のチェックは行わずに追加します。";
    ASSERT_EQ(dialogs_.messages.size(), 3u);
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::information);
    EXPECT_EQ(dialogs_.messages[0].text, notice);
    EXPECT_EQ(dialogs_.messages[1].text, "画層名を入力して下さい。");
    EXPECT_EQ(dialogs_.messages[2].text, notice);
}

// Row 0 is refused as the current layer; rows 1 and 2 are refused because a combo shows them; only
// 予備 can go.
TEST_F(LayerListMenu, DeleteProtectsTheCurrentLayerAndEveryNameInUse) {
    start_captured("LT 2000", {"現在層", "外形", "破線", "予備"});
    control<QComboBox>("ComboBox101")->setCurrentIndex(1);  // 外形
    control<QComboBox>("ComboBox102")->setCurrentIndex(-1); // no selection
    // An unselected combo ahead of it does not stop the check from finding 破線 in ComboBox111.
    control<QComboBox>("ComboBox111")->setCurrentIndex(2);  // 破線, after the empty one
    EXPECT_TRUE(open_layers([&](LayerListDialog& dialog) {
        for (int row : {0, 1, 2}) {
            select(dialog, row);
            dialog.delete_button()->click();
        }
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形", "破線", "予備"}));
        select(dialog, 3);
        dialog.delete_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形", "破線"}));
        // After the last row is deleted, the selection moves to the new last row.
        EXPECT_EQ(dialog.list()->currentRow(), 2); // the new last item
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(message_texts(), (std::vector<std::string>{
                                   "現在層は削除できません。",
                                   "この画層は使用されています。削除できません。",
                                   "この画層は使用されています。削除できません。",
                               }));
    for (const ShownMessage& message : dialogs_.messages)
        EXPECT_EQ(message.kind, MessageKind::information);
}

// Ok reorders every combo to the list's new order, and each combo keeps showing the same name at
// its new index.
TEST_F(LayerListMenu, OkKeepsEachCombosNameSelectedWhereverItMoved) {
    start_captured("LT 2000", {"現在層", "外形", "中心線"});
    control<QComboBox>("ComboBox101")->setCurrentIndex(2);  // 中心線
    control<QComboBox>("ComboBox104")->setCurrentIndex(-1); // no selection
    EXPECT_TRUE(open_layers([&](LayerListDialog& dialog) {
        // The list opens on row 0, so ▲ there and ▼ on the last row move nothing.
        dialog.up_button()->click(); // the first item: nothing moves
        select(dialog, 2);
        dialog.down_button()->click(); // the last item: nothing moves
        EXPECT_EQ(listed(dialog), (Names{"現在層", "外形", "中心線"}));
        dialog.up_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"現在層", "中心線", "外形"}));
        EXPECT_EQ(dialog.list()->currentRow(), 1);
        select(dialog, 0);
        dialog.down_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"中心線", "現在層", "外形"}));
        return int(QDialog::Accepted);
    }));
    for (const char* combo : kLayerCombos)
        EXPECT_EQ(items(combo), (Names{"中心線", "現在層", "外形"})) << combo;
    // ComboBox101 showed 中心線, which moved from index 2 to 0; ComboBox104 stays unselected, and
    // ComboBox105 keeps 現在層.
    EXPECT_EQ(control<QComboBox>("ComboBox101")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>("ComboBox104")->currentIndex(), -1);
    EXPECT_EQ(shown("ComboBox105"), "現在層");
    EXPECT_EQ(saved_list(), "中心線,現在層,外形");
}

TEST_F(LayerListMenu, CancelDropsEveryEditAndTheNextOpeningStartsAfresh) {
    start_captured("LT 2000", {"現在層", "予備"});
    // Add 外形, delete 予備, then move 外形 down on row 0: the list ends as 外形, 現在層 before cancelling.
    const auto edit_and_cancel = [&](LayerListDialog& dialog) {
        EXPECT_EQ(listed(dialog), (Names{"現在層", "予備"}));
        type(dialog, "外形");
        dialog.add_button()->click();
        select(dialog, 1);
        dialog.delete_button()->click();
        select(dialog, 0);
        dialog.down_button()->click();
        EXPECT_EQ(listed(dialog), (Names{"外形", "現在層"}));
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(open_layers(edit_and_cancel));
    // The second opening sees the original list again, so the first opening's edits were not kept
    // by the dialog.
    EXPECT_TRUE(open_layers(edit_and_cancel));
    for (const char* combo : kLayerCombos) {
        EXPECT_EQ(items(combo), (Names{"現在層", "予備"})) << combo;
        EXPECT_EQ(shown(combo), "現在層") << combo;
    }
    // The host's current layer is still 作業 after the adds, and nothing was saved.
    EXPECT_EQ(host_->drawing().current_layer(), "作業");
    EXPECT_FALSE(fs::exists(folder_ / "tessaly.ini"));
}

} // namespace
} // namespace tessaly::testing
