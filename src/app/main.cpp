// tessaly: the palette beside the CAD host; on Linux beside the substitute host.
#include "app/screenshot.h"
#include "app/substitute_session.h"
#include "gui/palette_window.h"
#include "gui/platform_viewer.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_translations.h"
#include "host/block_file.h"
#include "host/host_link.h"
#include "platform/sim_desktop.h"
#include "settings/palette_settings.h"
#include "sim_host/sim_host.h"
#include "sim_host/view/sim_host_view.h"
#include "tables/screw_hole_table.h"

#ifdef _WIN32
#include "platform/win32_desktop.h"
#endif

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tessaly;

const char* const usage =
    "使い方: tessaly [--host=sim|desktop]\n"
    "Usage: tessaly [--host=sim|desktop]\n"
    "\n"
    "  --host=sim      代替 CAD ホストの横でパレットを使います（Linux の既定）\n"
    "                  the palette beside the substitute CAD host (default on Linux)\n"
    "  --host=desktop  デスクトップの CAD に入力します（Windows の既定）\n"
    "                  the palette types into the CAD on the desktop (default on Windows)\n"
    "  --screenshot=FILE\n"
    "                  説明書用の画面写真: 代替 CAD ホストにねじ穴を一つ描き、二つのウィンドウを\n"
    "                  PNG に保存して終わります（scripts/screenshot が使います）\n"
    "                  documentation screenshot: draws one screw hole on the substitute host,\n"
    "                  saves both windows as a PNG and quits (used by scripts/screenshot)\n"
    "  --quit-after-first-frame\n"
    "                  起動時間の計測用: 窓を一度描いたら終わります（scripts/bench-startup）\n"
    "                  start-up timing: quits once the windows are painted "
    "(scripts/bench-startup)\n";

enum class HostChoice { sim, desktop };

/// The host named on the command line; nothing (with a message) for an unknown host. Other
/// arguments are Qt's own (-platform, -style, ...) and left to it.
std::optional<HostChoice> parse_arguments(int argc, char** argv, bool& help) {
#ifdef _WIN32
    HostChoice choice = HostChoice::desktop;
#else
    HostChoice choice = HostChoice::sim;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--host=sim") {
            choice = HostChoice::sim;
        } else if (argument == "--host=desktop") {
            choice = HostChoice::desktop;
        } else if (argument.starts_with("--host")) {
            std::fprintf(stderr, "tessaly: 不明なホストです / unknown host: %s\n%s",
                         argument.c_str(), usage);
            return std::nullopt;
        }
    }
    return choice;
}

std::filesystem::path to_path(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

/// Where block files may go: beside the executable, else the user's own folder.
std::vector<std::filesystem::path> block_folders(const std::filesystem::path& executable) {
    std::filesystem::path per_user;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!data.isEmpty()) {
        const QString blocks = QDir(data).filePath(QStringLiteral("blocks"));
        QDir().mkpath(blocks);
        per_user = to_path(blocks);
    }
    return block_folder_candidates(executable.parent_path(), per_user);
}

/// The host version the settings file beside the executable names ("LT 2000" without one).
std::string saved_target_version() {
    const std::filesystem::path executable = to_path(QCoreApplication::applicationFilePath());
    return load_target_version(ProfileDocument::load(settings_path_for(executable)).document);
}

/// Runs the palette on a desktop until it is closed.
/// `substitute_host` and `substitute_desktop` are given on the substitute host's desktop only.
int run_palette(QApplication& app, Desktop& desktop, const std::string& target_version,
                sim::SimHost* substitute_host, SimDesktop* substitute_desktop) {
    const std::filesystem::path executable = to_path(QCoreApplication::applicationFilePath());
    HostLink link(desktop);
    link.apply_target_version(target_version);
    link.set_block_folders(block_folders(executable));
    ScrewHoleTable screw_hole_table = builtin_screw_hole_table();
    QtDialogs dialogs;

    PaletteWindow palette(PaletteEnvironment{link, desktop, dialogs, screw_hole_table, executable,
                                             &open_in_text_viewer});
    dialogs.set_owner(&palette);
    QObject::connect(&palette, &PaletteWindow::closed, &app, &QCoreApplication::quit);
    palette.show(); // where the settings file put it

    // The substitute host's window goes beside the palette; closing it closes the host and
    // the palette with it.
    std::unique_ptr<sim::SimHostWindow> host_window;
    if (substitute_host && substitute_desktop) {
        host_window = std::make_unique<sim::SimHostWindow>(*substitute_host, *substitute_desktop);
        join_substitute_host(palette, *substitute_host, *host_window);
        host_window->show();
        host_window->place_beside(palette.frameGeometry());
        if (const auto file = screenshot_option(QCoreApplication::arguments()))
            schedule_screenshot(palette, *substitute_host, *host_window, *file);
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--quit-after-first-frame"))) {
        // Once the loop has taken the show events: paint every window, then leave. A window
        // without a screen to show on (offscreen) is never exposed, so repaint() would paint
        // nothing; grab() paints the window and every visible child as the screen would.
        QTimer::singleShot(0, &app, [&] {
            palette.grab();
            if (host_window) host_window->grab();
            QCoreApplication::quit();
        });
    }

    return app.exec();
}

int run_substitute_host(QApplication& app) {
    // The substitute host plays the version the palette will look for.
    const std::string version = saved_target_version();
    SimDesktop desktop(SimDesktop::Clock::real);
    sim::HostOptions options;
    options.version = version;
    options.cancel_when_script_empty = false; // a person picks the points
    sim::SimHost host(desktop, options);

    // Host waits pump the desktop, and the desktop pumps Qt, so both windows stay alive during
    // a wait. While no wait runs, a timer pumps the desktop instead; neither pump starts the
    // other inside itself.
    bool qt_pump_running = false;
    bool timer_pump_running = false;
    desktop.set_event_pump([&] {
        if (timer_pump_running) return;
        qt_pump_running = true;
        QCoreApplication::processEvents();
        qt_pump_running = false;
    });
    QTimer idle_pump;
    QObject::connect(&idle_pump, &QTimer::timeout, [&] {
        if (qt_pump_running) return;
        timer_pump_running = true;
        desktop.pump_messages();
        timer_pump_running = false;
    });
    idle_pump.start(20);
    return run_palette(app, desktop, version, &host, &desktop);
}

int run_desktop_host([[maybe_unused]] QApplication& app) {
#ifdef _WIN32
    Win32Desktop desktop;
    return run_palette(app, desktop, "LT 2000", nullptr, nullptr);
#else
    return 1; // refused in main before any window
#endif
}

} // namespace

int main(int argc, char** argv) {
    bool help = false;
    const auto choice = parse_arguments(argc, argv, help);
    if (!choice) return 2;
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
#ifndef _WIN32
    if (*choice == HostChoice::desktop) {
        std::fputs(
            "tessaly: --host=desktop は Windows でだけ使えます。Linux では --host=sim（既定）で"
            "代替 CAD ホストを使って下さい。\n"
            "tessaly: --host=desktop needs Windows, where the CAD host runs. On Linux use "
            "--host=sim (the default) for the substitute host.\n",
            stderr);
        return 1;
    }
#endif
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaly"));
    install_palette_fonts();
    install_qt_translations(app);
    try {
        return *choice == HostChoice::sim ? run_substitute_host(app) : run_desktop_host(app);
    } catch (const std::exception& error) {
        // Shown like any other error; the program then ends normally.
        std::fprintf(stderr, "tessaly: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), QString::fromUtf8(error.what()));
        return 0;
    }
}
