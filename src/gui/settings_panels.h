// The six settings panels below the palette's normal area, seen only in settings mode: layer
// choices and reference values per page.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <vector>

namespace tessaly {

struct ScrewHolePanel {
    QGroupBox* box;          ///< GroupBox101
    QComboBox* thick_layer;  ///< ComboBox101 太線画層
    QComboBox* thin_layer;   ///< ComboBox102 細線画層
    QComboBox* hidden_layer; ///< ComboBox103 破線画層
    QComboBox* centre_layer; ///< ComboBox104 中心線画層
    QLineEdit* overhang;     ///< Edit101 ＋α
};

struct FinishPanel {
    QGroupBox* box;   ///< GroupBox102
    QComboBox* layer; ///< ComboBox105 画層
    QLineEdit* size;  ///< Edit102 サイズ
};

struct ChamferPanel {
    QGroupBox* box;         ///< GroupBox103
    QComboBox* layer;       ///< ComboBox106 画層
    QLineEdit* text_height; ///< Edit103 文字高さ
};

struct BoltPanel {
    QGroupBox* box;              ///< GroupBox104
    QComboBox* thick_layer;      ///< ComboBox107 太線画層
    QRadioButton* colour_mode;   ///< RadioButton101 色
    QRadioButton* layer_mode;    ///< RadioButton102 画層
    QLabel* thin_colour_label;   ///< Label111
    QComboBox* thin_colour;      ///< ComboBox108 細線色
    QLabel* thin_layer_label;    ///< Label112
    QComboBox* thin_layer;       ///< ComboBox109 細線画層
    QLabel* hidden_colour_label; ///< Label113
    QComboBox* hidden_colour;    ///< ComboBox110 破線色
    QLabel* hidden_layer_label;  ///< Label114
    QComboBox* hidden_layer;     ///< ComboBox111 破線画層
    QCheckBox* full_thread;      ///< CheckBox101 全ねじ
};

struct KeywayPanel {
    QGroupBox* box;             ///< GroupBox105
    QComboBox* fit;             ///< ComboBox203 形式
    QPlainTextEdit* tolerances; ///< Memo201 許容差
};

struct RingGroovePanel {
    QGroupBox* box;             ///< GroupBox106
    QCheckBox* first_column;    ///< CheckBox252 １欄優先
    QPlainTextEdit* tolerances; ///< Memo251 許容差
};

class SettingsPanels : public QObject {
    Q_OBJECT

  public:
    /// Where the panels lie: just below the normal client area.
    static constexpr int kTop = 424;
    static constexpr int kWidth = 113;
    static constexpr int kHeight = 217;

    /// Builds the six panels on `client`, all hidden.
    explicit SettingsPanels(QWidget* client);

    const ScrewHolePanel& screw_hole() const { return screw_hole_; }
    const FinishPanel& finish() const { return finish_; }
    const ChamferPanel& chamfer() const { return chamfer_; }
    const BoltPanel& bolt() const { return bolt_; }
    const KeywayPanel& keyway() const { return keyway_; }
    const RingGroovePanel& ring_groove() const { return ring_groove_; }

    /// The nine layer combos, ComboBox101 to ComboBox107, ComboBox109 and ComboBox111.
    std::vector<QComboBox*> layer_combos() const;

    /// Hides every panel, then shows `panel` (none for nullptr).
    void show_only(QGroupBox* panel);

  private:
    void build_screw_hole(QWidget* client);
    void build_finish(QWidget* client);
    void build_chamfer(QWidget* client);
    void build_bolt(QWidget* client);
    void build_keyway(QWidget* client);
    void build_ring_groove(QWidget* client);

    ScrewHolePanel screw_hole_{};
    FinishPanel finish_{};
    ChamferPanel chamfer_{};
    BoltPanel bolt_{};
    KeywayPanel keyway_{};
    RingGroovePanel ring_groove_{};
};

} // namespace tessaly
