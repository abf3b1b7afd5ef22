// The palette's only menu, ヘルプ(&H), and its items.
#include "gui/palette_menu.h"

namespace tessaly {

// The bar is the QObject parent, so this object is deleted with the menu bar. Items and separators
// are added in the order they appear.
PaletteMenu::PaletteMenu(QMenuBar* bar) : QObject(bar) {
    menu_ = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    menu_->setObjectName(QStringLiteral("menu_help"));
    help_ = item("menu_help_help", "ヘルプ(&H)");
    separator("menu_help_dmy1");
    settings_ = item("menu_help_sett", "設定(&S)");
    settings_->setCheckable(true);
    layers_ = item("menu_help_gaso", "画層(&G)");
    // The layer item starts disabled; it is enabled elsewhere, as the header notes.
    layers_->setEnabled(false);
    separator("menu_help_dmy3");
    capture_ = item("menu_help_catc", "捕捉(&C)");
    capture_info_ = item("menu_help_info", "捕捉情報(&I)");
    capture_info_->setCheckable(true);
    target_version_ = item("menu_help_trgt", "対象バージョン(&T)");
    separator("menu_help_dmy4");
    dimension_list_ = item("menu_help_jis", "寸法一覧(&J)");
    separator("menu_help_dmy5");
    text_tool_ = item("menu_help_moji", "文字取得(&M)");
    block_leader_ = item("menu_help_blck", "ブロック引出線(&B)");
    separator("menu_help_dmy6");
    version_ = item("menu_help_vers", "バージョン情報(&A)");
}

// Captions are converted from UTF-8, since they hold Japanese text, while the object names are
// plain Latin-1.
QAction* PaletteMenu::item(const char* name, const char* caption) {
    QAction* action = menu_->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void PaletteMenu::separator(const char* name) {
    menu_->addSeparator()->setObjectName(QString::fromLatin1(name));
}

void PaletteMenu::set_enabled(bool enabled) {
    // Both the menu's entry in the bar and the menu itself are switched, so neither the bar click
    // nor a shortcut can open it while locked.
    menu_->menuAction()->setEnabled(enabled);
    menu_->setEnabled(enabled);
}

} // namespace tessaly
