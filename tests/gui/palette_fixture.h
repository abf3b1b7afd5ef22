// A palette on a simulated desktop beside the substitute host, with scripted dialogs and a
// folder of its own.
#pragma once

#include "gui/button_cluster.h"
#include "gui/page_control.h"
#include "gui/palette_menu.h"
#include "gui/palette_window.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "scripted_dialogs.h"
#include "sim_host/sim_host.h"
#include "tables/screw_hole_table.h"

#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::testing {

namespace fs = std::filesystem;

class PaletteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("tessaly-palette-") + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = fs::temp_directory_path() / name;
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        palette_.reset();
        host_.reset();
        fs::remove_all(folder_);
    }

    /// The substitute host of that version and the palette beside it.
    void start(sim::HostOptions options = {}) {
        host_ = std::make_unique<sim::SimHost>(desktop_, options);
        open_palette();
    }
    /// The palette alone, on a desktop without a host.
    void open_palette() {
        link_.set_block_folders({folder_});
        palette_ = std::make_unique<PaletteWindow>(PaletteEnvironment{
            link_, desktop_, dialogs_, table_, folder_ / "tessaly", [this](const fs::path& file) {
                opened_.push_back(file);
                return true;
            }});
    }

    template <class Widget = QWidget> Widget* control(const char* name) const {
        auto* widget = palette_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* button(int number) const { return palette_->buttons()->button(number); }

    /// Clicks the tab with that caption, as the user chooses a page.
    void show_page(const char* caption) {
        PageControl* pages = palette_->pages();
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->caption(i) == QString::fromUtf8(caption)) {
                pages->tab(i)->click();
                return;
            }
        }
        ADD_FAILURE() << "no page " << caption;
    }
    /// Picks the item in a list combo as the user does (the change handler runs).
    static void choose(QComboBox* combo, const char* text) {
        const int index = combo->findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    /// Adds a layer to a layer combo's list and selects it, as the layer list would.
    static void use_layer(QComboBox* combo, const char* layer) {
        combo->addItem(QString::fromUtf8(layer));
        combo->setCurrentIndex(combo->count() - 1);
    }

    /// The command texts the palette typed into the host (copy-data), in order.
    std::vector<std::string> typed() const {
        std::vector<std::string> texts;
        for (const SimMessage& m : desktop_.messages())
            if (m.kind == SimMessage::Kind::copy_data) texts.push_back(m.bytes);
        return texts;
    }

    bool locked() const {
        for (int number = 1; number <= 9; ++number)
            if (!button(number)->isHidden()) return false;
        return !palette_->palette_menu()->menu()->menuAction()->isEnabled() &&
               !palette_->pages()->isEnabled();
    }

    SimDesktop desktop_;
    std::unique_ptr<sim::SimHost> host_;
    HostLink link_{desktop_};
    ScriptedDialogs dialogs_;
    ScrewHoleTable table_ = builtin_screw_hole_table();
    std::unique_ptr<PaletteWindow> palette_;
    fs::path folder_;
    std::vector<fs::path> opened_;
};

} // namespace tessaly::testing
