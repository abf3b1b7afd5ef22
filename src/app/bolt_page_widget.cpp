// TabSheet4 (ボルト): the bolt, nut and screw page's controls.
#include "app/bolt_page_widget.h"

#include "app/form_controls.h"
#include "app/text_fields.h"
#include "draw/page_layers.h"

namespace tessaly {

using namespace form;

namespace {

// The standard lengths of the default fastener, the M3 hexagon socket head bolt.
constexpr std::string_view kDefaultLengths = "5,6,8,10,12,16,20,25,30";

} // namespace

// Nominal names come from the screw hole table rows, in table order. The length list is "0"
// followed by the standard lengths.
BoltPageWidget::BoltPageWidget(const ScrewHoleTable& nominals, const BoltPanel& panel,
                               QWidget* parent)
    : PalettePage(parent), panel_(panel) {
    setObjectName(QStringLiteral("TabSheet4"));
    QStringList names;
    for (const ScrewHoleRow& row : nominals)
        names << qt(row.name);
    QStringList lengths{QStringLiteral("0")};
    // The loop stops at the first empty field comma_field returns. The nine lengths 5 to 30 follow
    // the leading 0, ten items in all.
    for (int i = 0;; ++i) {
        const std::string field = comma_field(kDefaultLengths, i);
        if (field.empty()) break;
        lengths << qt(field);
    }

    label(this, "", QStringLiteral("呼び"), kLeft, kLabelRow[0]);
    nominal_ = list_combo(this, "ComboBox6", names, 3, kLeft, kControlRow[0], kFullWidth);
    label(this, "", QStringLiteral("種類"), kLeft, kLabelRow[1]);
    side_ =
        check_box(this, "CheckBox7", QStringLiteral("側面"), false, kBesideLabel, kLabelRow[1] - 2);
    kind_ = list_combo(this, "ComboBox7",
                       {QStringLiteral("六角穴付ボルト"), QStringLiteral("六角ボルト"),
                        QStringLiteral("六角ナット"), QStringLiteral("なべ小ねじ"),
                        QStringLiteral("皿小ねじ"), QStringLiteral("丸皿小ねじ"),
                        QStringLiteral("トラス小ねじ"), QStringLiteral("バインド小ねじ"),
                        QStringLiteral("丸小ねじ"), QStringLiteral("止めねじ")},
                       0, kLeft, kControlRow[1], kFullWidth);
    length_label_ = label(this, "Label10", QStringLiteral("長さ"), kLeft, kLabelRow[2]);
    length_ = edit_combo(this, "ComboBox8", lengths, 1, kLeft, kControlRow[2], kHalfWidth);
    spring_washer_ =
        check_box(this, "CheckBox4", QStringLiteral("SW"), false, kSecondColumn, kLabelRow[2] - 2);
    washer_ =
        check_box(this, "CheckBox5", QStringLiteral("W"), false, kSecondColumn, kControlRow[2] + 2);
    label(this, "", QStringLiteral("実線／破線"), kLeft, kLabelRow[3]);
    line_style_ = list_combo(this, "ComboBox9",
                             {QStringLiteral("実線"), QStringLiteral("首下無し"),
                              QStringLiteral("首下破線"), QStringLiteral("破線")},
                             0, kLeft, kControlRow[3], kFullWidth);
    thirty_degrees_ =
        check_box(this, "CheckBox3", QStringLiteral("３０°"), false, kLeft, kCheckRow);
    explode_ =
        check_box(this, "CheckBox6", QStringLiteral("分解"), false, kSecondColumn, kCheckRow);
    // These start disabled, the state view_changed gives when 側面 is unchecked and the kind is
    // neither 六角ボルト nor 六角ナット.
    length_label_->setEnabled(false);
    length_->setEnabled(false);
    thirty_degrees_->setEnabled(false);

    // activated and clicked fire on user action only, not when code sets the index or check state.
    // Code that changes these controls must call view_changed itself, as activated() does.
    connect(nominal_, &QComboBox::activated, this, &BoltPageWidget::view_changed);
    connect(kind_, &QComboBox::activated, this, &BoltPageWidget::view_changed);
    connect(side_, &QCheckBox::clicked, this, &BoltPageWidget::view_changed);
}

// Each time the page becomes active, the field states are recomputed and the arrow mode is emitted
// again for this page's 側面.
void BoltPageWidget::activated() {
    view_changed();
}

// The field states and the arrow mode of ComboBox6Change; the size checks and the length list
// come with the bolt tables.
void BoltPageWidget::view_changed() {
    const QString kind = kind_->currentText();
    // The 30° option applies only to the hexagon bolt and the hexagon nut.
    thirty_degrees_->setEnabled(kind == QStringLiteral("六角ボルト") ||
                                kind == QStringLiteral("六角ナット"));
    // The two countersunk kinds take neither a spring washer nor a washer.
    const bool countersunk =
        kind == QStringLiteral("皿小ねじ") || kind == QStringLiteral("丸皿小ねじ");
    spring_washer_->setEnabled(!countersunk);
    washer_->setEnabled(!countersunk);
    // Example: 側面 checked with 六角ボルト enables the length, but with 六角ナット it stays disabled. With 側面
    // unchecked it is disabled for every kind.
    const bool has_length = side_->isChecked() && kind != QStringLiteral("六角ナット");
    length_label_->setEnabled(has_length);
    length_->setEnabled(has_length);
    // This is emitted on every call, even when 側面 has not changed.
    emit arrow_mode_requested(side_->isChecked());
}

PageRequest BoltPageWidget::request() const {
    // The panel's texts are copied now. The lambda captures choices by value, so it holds these
    // values rather than live widgets.
    BoltLayerChoices choices;
    choices.thick_layer = utf8(panel_.thick_layer->currentText());
    choices.colour_mode = panel_.colour_mode->isChecked();
    choices.thin_colour = utf8(panel_.thin_colour->currentText());
    choices.thin_layer = utf8(panel_.thin_layer->currentText());
    choices.hidden_colour = utf8(panel_.hidden_colour->currentText());
    choices.hidden_layer = utf8(panel_.hidden_layer->currentText());
    PageRequest request;
    request.layers = [choices](const std::string& current_layer) {
        return bolt_layers(choices, current_layer);
    };
    return request; // the bolt generator comes with the bolt tables
}

} // namespace tessaly
