// TForm6 (文字取得) and TForm7 (ブロック引出線): the text tools' windows. They copy their
// controls into the text tools' options and show what comes back.
#pragma once

#include "gui/dialogs.h"
#include "host/host_link.h"
#include "text_tools/text_list.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tessaly {

class TextAcquisitionWindow : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 113;
    static constexpr int kClientHeight = 588;

    /// `export_path`: the export file beside the program (its path with ".dxf").
    TextAcquisitionWindow(HostLink& link, Desktop& desktop, Dialogs& dialogs,
                          std::filesystem::path export_path, QWidget* parent = nullptr);

    /// The replacement rows, as the settings file holds them.
    void set_rows(const std::array<ReplacementRow, 3>& rows);
    std::array<ReplacementRow, 3> rows() const;
    /// The controls as the text tools take them.
    TextToolOptions options() const;
    /// The memo's text with CR LF line ends, as the clipboard gets it.
    std::string memo_text() const;
    /// True while 取得 runs.
    bool running() const { return running_; }

    /// Button1Click.
    void acquire();

    QCheckBox* text_check() const { return text_; }              ///< CheckBox1
    QCheckBox* leader_check() const { return leader_; }          ///< CheckBox2
    QCheckBox* dimension_check() const { return dimension_; }    ///< CheckBox3
    QCheckBox* exact_check() const { return exact_; }            ///< CheckBox4
    QCheckBox* append_check() const { return append_; }          ///< CheckBox5
    QLineEdit* search_edit() const { return search_; }           ///< Edit1
    QComboBox* sort_combo() const { return sort_; }              ///< ComboBox2
    QLineEdit* tolerance_x_edit() const { return tolerance_x_; } ///< Edit2
    QLineEdit* tolerance_y_edit() const { return tolerance_y_; } ///< Edit3
    QComboBox* separator_combo() const { return separator_; }    ///< ComboBox1
    QPushButton* acquire_button() const { return button_; }      ///< Button1
    QPlainTextEdit* memo() const { return memo_; }               ///< Memo1

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    /// ComboBox2Change.
    void sort_changed();

    HostLink& link_;
    Desktop& desktop_;
    Dialogs& dialogs_;
    std::filesystem::path export_path_;
    bool running_ = false;

    QCheckBox* text_ = nullptr;
    QCheckBox* leader_ = nullptr;
    QCheckBox* dimension_ = nullptr;
    QCheckBox* exact_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* sort_ = nullptr;
    QLabel* tolerance_x_label_ = nullptr;
    QLabel* tolerance_y_label_ = nullptr;
    QLineEdit* tolerance_x_ = nullptr;
    QLineEdit* tolerance_y_ = nullptr;
    QComboBox* separator_ = nullptr;
    std::array<QCheckBox*, 3> row_checks_{};
    std::array<QLineEdit*, 3> row_sources_{};
    std::array<QLineEdit*, 3> row_targets_{};
    QPushButton* button_ = nullptr;
    QCheckBox* append_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

class BlockLeaderWindow : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 113;
    static constexpr int kClientHeight = 443;

    BlockLeaderWindow(HostLink& link, Desktop& desktop, Dialogs& dialogs,
                      QWidget* parent = nullptr);

    /// Button1Click.
    void run();
    bool running() const { return running_; }

    QCheckBox* leader_check() const { return leader_; } ///< CheckBox1
    QCheckBox* edit_check() const { return edit_; }     ///< CheckBox2
    QPushButton* run_button() const { return button_; } ///< Button1
    QLineEdit* name_edit() const { return name_; }      ///< Edit1

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    HostLink& link_;
    Desktop& desktop_;
    Dialogs& dialogs_;
    bool running_ = false;

    QCheckBox* leader_ = nullptr;
    QCheckBox* edit_ = nullptr;
    QPushButton* button_ = nullptr;
    QLineEdit* name_ = nullptr;
};

} // namespace tessaly
