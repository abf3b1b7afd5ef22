// TabSheet8 (ＸＹ座標): the XY coordinate import page's controls.
#pragma once

#include "draw/xy_data.h"
#include "gui/dialogs.h"
#include "gui/palette_page.h"
#include "platform/desktop.h"

#include <QCheckBox>
#include <QComboBox>

#include <filesystem>

namespace tessaly {

class XyPageWidget : public PalettePage {
    Q_OBJECT

  public:
    explicit XyPageWidget(QWidget* parent = nullptr);

    /// Draw button only.
    void activated() override;
    PageRequest request() const override;
    /// The controls as plain values.
    XyPage page() const;
    /// Where the data comes from (the clipboard, OpenDialog1) and the coordinate file between
    /// the check and the generator. Until set, the page draws nothing.
    void set_environment(Desktop* desktop, Dialogs* dialogs,
                         std::filesystem::path coordinate_file) {
        desktop_ = desktop;
        dialogs_ = dialogs;
        coordinate_file_ = std::move(coordinate_file);
    }
    QCheckBox* closed() const { return closed_; }           ///< CheckBox9
    QCheckBox* coordinates() const { return coordinates_; } ///< CheckBox10

    QComboBox* source() const { return source_; } ///< ComboBox10
    QComboBox* kind() const { return kind_; }     ///< ComboBox11

  private:
    QComboBox* source_;
    QCheckBox* coordinates_;
    QComboBox* kind_;
    QCheckBox* closed_;
    Desktop* desktop_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    std::filesystem::path coordinate_file_;
};

} // namespace tessaly
