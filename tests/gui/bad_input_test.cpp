// Bad values typed into every field of every page, each of the page's buttons pressed: the
// page's message before anything reaches the host, or a drawing of finite numbers; the palette
// usable again after every press.
#include "../bad_values.h"
#include "draw/page_controls.h"
#include "gui/bolt_page_widget.h"
#include "gui/centre_line_page_widget.h"
#include "gui/screw_hole_page_widget.h"
#include "palette_fixture.h"
#include "platform/cp932.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cctype>
#include <cmath>
#include <functional>

namespace tessaly::testing {
namespace {

using bad_input::bad_values;
using bad_input::BadValue;

// A field of a page and how a person's typing reaches it.
struct Field {
    const char* name;
    std::function<void(const QString&)> type;
    bool free_text = false; ///< its text is drawn as typed (a label), so may reach the host
};

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool finite(sim::Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

class PaletteBadInput : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        start();
        // A line for the chamfer label's first pick.
        sim::Entity line;
        line.p1 = {0, 0};
        line.p2 = {20, 40};
        host_->drawing().add_entity(line);
        dialogs_.on_message = [this](const ShownMessage&) {
            if (!typed_at_message_) typed_at_message_ = host_->typed_log().size();
        };
    }

    Field line_edit(const char* name, bool free_text = false) {
        QLineEdit* edit = control<QLineEdit>(name);
        return {name, [edit](const QString& text) { edit->setText(text); }, free_text};
    }

    /// A layer combo given the value as a hand-edited settings file would list it.
    Field layer_combo(const char* name) {
        QComboBox* combo = control<QComboBox>(name);
        return {name, [combo](const QString& text) { use_layer(combo, text.toUtf8().constData()); },
                true};
    }

    /// Types every bad value into each field in turn (the others keep their defaults) and
    /// presses each button the page shows.
    void run_page(const char* caption, const std::vector<Field>& fields,
                  const std::function<void()>& prepare = {}) {
        show_page(caption);
        if (prepare) prepare();
        for (const Field& field : fields) {
            for (const BadValue& value : bad_values()) {
                SCOPED_TRACE(std::string(caption) + " " + field.name + " " + value.name);
                field.type(QString::fromUtf8(value.text));
                for (int number = 1; number <= 9; ++number) {
                    QPushButton* b = button(number);
                    if (b->isHidden() || !b->isEnabled()) continue;
                    press(b, field, value);
                }
            }
        }
    }

    void press(QPushButton* b, const Field& field, const BadValue& value) {
        const std::string caption = b->text().toStdString();
        SCOPED_TRACE(caption);
        const std::size_t typed_before = host_->typed_log().size();
        const std::size_t messages_before = dialogs_.messages.size();
        const std::size_t entities_before = host_->drawing().entities().size();
        typed_at_message_.reset();
        // Two picks on the line, one above the other: every page's points are there.
        host_->queue_pick({10, 20});
        host_->queue_pick({10, 60});
        b->click();

        const DrawOutcome outcome = palette_->last_outcome();
        EXPECT_TRUE(outcome == DrawOutcome::check_failed || outcome == DrawOutcome::refused ||
                    outcome == DrawOutcome::done)
            << static_cast<int>(outcome);
        if (outcome == DrawOutcome::check_failed) {
            ASSERT_GT(dialogs_.messages.size(), messages_before);
            EXPECT_FALSE(dialogs_.messages.back().text.empty());
        }
        if (outcome == DrawOutcome::check_failed) {
            ASSERT_TRUE(typed_at_message_.has_value());
            EXPECT_EQ(*typed_at_message_, typed_before) << "typed before the message";
        }
        // The picks are on the line and one above the other, so no refusal here depends on
        // the host: each is found before the host is asked anything.
        if (outcome == DrawOutcome::refused) {
            ASSERT_TRUE(typed_at_message_.has_value());
            EXPECT_EQ(*typed_at_message_, typed_before)
                << "refused after typing: " << dialogs_.messages.back().text;
        }

        // Nothing typed carries the bad value or a number that is not one.
        for (std::size_t i = typed_before; i < host_->typed_log().size(); ++i) {
            const std::string& text = host_->typed_log()[i];
            const std::string low = lower(text);
            EXPECT_TRUE(cp932::from_utf8(text).has_value()) << text;
            if (field.free_text) continue;
            EXPECT_EQ(low.find("nan"), std::string::npos) << text;
            EXPECT_EQ(low.find("inf"), std::string::npos) << text;
            // Words and marks of the values, never a number the page may have read.
            const bool word = value.text.find_first_of("ab\\\xF0") != std::string::npos;
            if (word) {
                EXPECT_EQ(text.find(value.text), std::string::npos) << text;
            }
        }
        const auto& entities = host_->drawing().entities();
        for (std::size_t i = entities_before; i < entities.size(); ++i) {
            const sim::Entity& e = entities[i];
            EXPECT_TRUE(finite(e.p1) && finite(e.p2) && std::isfinite(e.radius) &&
                        std::isfinite(e.height) && std::isfinite(e.rotation))
                << "entity " << i;
            for (const sim::Point& p : e.vertices)
                EXPECT_TRUE(finite(p)) << "entity " << i;
            EXPECT_TRUE(is_valid_layer_name(e.layer)) << "layer \"" << e.layer << "\"";
        }
        for (const sim::Layer& layer : host_->drawing().layers())
            EXPECT_TRUE(is_valid_layer_name(layer.name)) << "layer \"" << layer.name << "\"";

        // The palette and the host are ready for the next press.
        EXPECT_FALSE(palette_->request_running());
        EXPECT_TRUE(palette_->pages()->isEnabled());
        EXPECT_TRUE(palette_->palette_menu()->menu()->menuAction()->isEnabled());
        EXPECT_FALSE(locked());
        EXPECT_EQ(host_->prompt(), host_->idle_prompt());
        EXPECT_TRUE(fs::is_empty(folder_)) << "a block file left behind";
    }

    /// Ticks a check box of the page as a person does, so that the fields it enables are read.
    static void tick(QWidget* page, const char* name) {
        auto* box = page->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        if (!box->isChecked()) box->click();
    }

    std::optional<std::size_t> typed_at_message_;
};

TEST_F(PaletteBadInput, ScrewHole) {
    // The side view reads the depths, the centre line its extension.
    run_page("ねじ穴",
             {line_edit("Edit1"), line_edit("Edit2"), line_edit("Edit101"),
              layer_combo("ComboBox101"), layer_combo("ComboBox104")},
             [this] {
                 tick(palette_->screw_hole_page(), "CheckBox2");
                 tick(palette_->screw_hole_page(), "CheckBox1");
             });
}

TEST_F(PaletteBadInput, Bolt) {
    QComboBox* length = control<QComboBox>("ComboBox8");
    // The side view reads the length.
    run_page("ボルト",
             {{"ComboBox8", [length](const QString& t) { length->setEditText(t); }},
              layer_combo("ComboBox107")},
             [this] { tick(palette_->bolt_page(), "CheckBox7"); });
}

TEST_F(PaletteBadInput, Chamfer) {
    run_page("面取寸法",
             {line_edit("Edit3", true), line_edit("Edit103"), layer_combo("ComboBox106")});
}

TEST_F(PaletteBadInput, Finish) {
    run_page("仕上", {line_edit("Edit102"), layer_combo("ComboBox105")});
}

TEST_F(PaletteBadInput, Keyway) {
    run_page("キー溝", {line_edit("Edit201")});
    // The top views read the length.
    run_page("キー溝", {line_edit("Edit202")},
             [this] { choose(control<QComboBox>("ComboBox201"), "上面（両丸形）"); });
}

TEST_F(PaletteBadInput, RingGroove) {
    run_page("止め輪溝", {line_edit("Edit251")});
}

TEST_F(PaletteBadInput, CentreLine) {
    run_page("中心線", {line_edit("Edit4"), line_edit("Edit101"), layer_combo("ComboBox104")},
             [this] { tick(palette_->centre_line_page(), "CheckBox8"); });
}

TEST_F(PaletteBadInput, XyDataOnTheClipboard) {
    run_page("ＸＹ座標", {{"clipboard", [this](const QString& t) {
                               desktop_.set_clipboard_text(t.toStdString());
                           }}});
}

} // namespace
} // namespace tessaly::testing
