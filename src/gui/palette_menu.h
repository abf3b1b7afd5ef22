// The palette's only menu, ヘルプ(&H), and its items.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

namespace tessaly {

class PaletteMenu : public QObject {
    Q_OBJECT

  public:
    /// Adds the menu and its items, in their order, to `bar`.
    explicit PaletteMenu(QMenuBar* bar);

    QMenu* menu() const { return menu_; } ///< menu_help
    QAction* help() const { return help_; }
    QAction* settings() const { return settings_; } ///< checkable
    QAction* layers() const { return layers_; }     ///< disabled outside settings mode
    QAction* capture() const { return capture_; }
    QAction* capture_info() const { return capture_info_; } ///< checkable
    QAction* target_version() const { return target_version_; }
    QAction* dimension_list() const { return dimension_list_; }
    QAction* text_tool() const { return text_tool_; }
    QAction* block_leader() const { return block_leader_; }
    QAction* version() const { return version_; }

    /// Enables or disables the whole menu (the request lock).
    void set_enabled(bool enabled);

  private:
    QAction* item(const char* name, const char* caption);
    void separator(const char* name);

    QMenu* menu_;
    QAction* help_;
    QAction* settings_;
    QAction* layers_;
    QAction* capture_;
    QAction* capture_info_;
    QAction* target_version_;
    QAction* dimension_list_;
    QAction* text_tool_;
    QAction* block_leader_;
    QAction* version_;
};

} // namespace tessaly
