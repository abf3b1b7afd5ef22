// TForm4, the dimension list window: opened modally from 寸法一覧 on the screw-hole and bolt
// pages with the core's text, centred in the work area, in a font whose cells the list counts.
#include "gui/dimension_list_window.h"
#include "gui/form_controls.h"
#include "palette_fixture.h"
#include "platform/cp932.h"
#include "tables/dimension_list.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <optional>

namespace tessaly::testing {
namespace {

// What the window showed while it was open.
struct Seen {
    std::string text;
    std::string title;
    bool modal = false;
    bool read_only = false;
    QPoint position;
    QSize size;
};

class DimensionListWindowTest : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        open_palette();
    }

    DimensionListWindow& window() const { return *palette_->dimension_list_window(); }

    /// Chooses 寸法一覧 on the page with that caption. The palette's modal runner really runs
    /// the dialog, which notes what it shows and closes itself once its event loop turns.
    /// Nothing when no dialog was run.
    std::optional<Seen> open_from_menu(const char* caption) {
        show_page(caption);
        std::optional<Seen> seen;
        palette_->set_modal_runner([&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &window());
            QTimer::singleShot(0, &dialog, [&] {
                seen = Seen{window().list_text(),
                            form::utf8(window().windowTitle()),
                            QApplication::activeModalWidget() == &window(),
                            window().memo()->isReadOnly(),
                            window().pos(),
                            window().size()};
                dialog.reject();
            });
            return dialog.exec();
        });
        palette_->palette_menu()->dimension_list()->trigger();
        EXPECT_FALSE(window().isVisible());
        return seen;
    }
};

TEST_F(DimensionListWindowTest, OpensOnTheScrewHoleAndBoltPagesWithTheirTables) {
    const struct {
        const char* page;
        std::string text;
    } rows[] = {
        {"ボルト", bolt_dimension_list(table_, palette_->fastener_tables())},
        {"ねじ穴", screw_hole_dimension_list(table_)}, // replaces the bolt page's text
    };
    palette_->move(40, 30);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        const std::optional<Seen> seen = open_from_menu(row.page);
        ASSERT_TRUE(seen.has_value()) << "not opened";
        EXPECT_EQ(seen->text, row.text);
        EXPECT_EQ(seen->title, "寸法一覧");
        EXPECT_TRUE(seen->modal);
        EXPECT_TRUE(seen->read_only);
        // Centred where it was made, not moved to the palette: the whole window is on the
        // screen.
        EXPECT_EQ(seen->size, QSize(area.width() / 2, area.height() / 2));
        EXPECT_EQ(seen->position, QPoint(area.left() + area.width() / 2 - seen->size.width() / 2,
                                         area.top() + area.height() / 2 - seen->size.height() / 2));
        EXPECT_TRUE(area.contains(QRect(seen->position, seen->size)));
    }
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(DimensionListWindowTest, ScrewHoleListShowsTheLiveTable) {
    table_[3].d0 = 2.55; // as the settings file may set it
    const std::optional<Seen> seen = open_from_menu("ねじ穴");
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, screw_hole_dimension_list(table_));
    EXPECT_NE(seen->text.find("M3  , 3.00 , 2.55 ,"), std::string::npos) << seen->text;
}

TEST_F(DimensionListWindowTest, OtherPagesHaveNoList) {
    for (const char* page : {"面取寸法", "仕上", "キー溝", "止め輪溝", "中心線", "ＸＹ座標"}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(open_from_menu(page).has_value());
    }
}

// The list pads its columns by CP932 bytes: every character must take as many cells as it has
// bytes, so that each line is exactly as wide as its byte count.
TEST_F(DimensionListWindowTest, FontGivesDoubleByteCharactersTwoCells) {
    const QFont font = window().memo()->font();
    const QFontInfo info(font);
#ifndef _WIN32
    if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic")))
        GTEST_SKIP() << "IPAGothic is not installed (Debian: fonts-ipafont-gothic); the list "
                        "font falls back to "
                     << info.family().toStdString();
#endif
    EXPECT_EQ(info.pixelSize(), DimensionListWindow::kFontPixels);
    // Fixed pitch in the list's sense: one cell for every single-byte character, two for a
    // double-byte one. (IPAGothic is a dual-width font, which QFontInfo::fixedPitch() does not
    // count as fixed, so the cells are measured instead.)
    const QFontMetrics metrics(font);
    const int cell = metrics.horizontalAdvance(QStringLiteral("a"));
    ASSERT_GT(cell, 0);
    for (char c = ' '; c <= '~'; ++c)
        EXPECT_EQ(metrics.horizontalAdvance(QChar::fromLatin1(c)), cell) << "'" << c << "'";
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("あ")), 2 * cell)
        << info.family().toStdString();

    const std::string text = bolt_dimension_list(table_, palette_->fastener_tables()) +
                             screw_hole_dimension_list(table_);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        SCOPED_TRACE(line);
        EXPECT_EQ(metrics.horizontalAdvance(form::qt(line)),
                  static_cast<int>(cp932::byte_length(line)) * cell);
        start = end + 2;
    }
}

} // namespace
} // namespace tessaly::testing
