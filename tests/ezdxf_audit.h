// The DXF tests' independent reader: the ezdxf scripts of tests/tools run under /usr/bin/python3
// (Debian's python3-ezdxf), their exit code and all they printed caught.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

namespace tessaly::ezdxf_audit {

/// Why the scripts cannot run here, or nothing: they need /usr/bin/python3 and popen.
inline std::optional<std::string> unavailable() {
#if defined(_WIN32)
    return "the reader check runs /usr/bin/python3";
#else
    if (!std::filesystem::exists("/usr/bin/python3"))
        return "/usr/bin/python3 is missing, so ezdxf cannot run";
    return std::nullopt;
#endif
}

/// One model-space entity as tests/tools/dxf_audit.py describes it, in file order.
struct Expected {
    std::string type;
    std::string layer;
    std::string linetype; ///< "" when the entity has no group 6 (TEXT, POINT)
    int colour;           ///< 256: no group 62 (by layer)
    std::string extra;    ///< further JSON members, or ""
};

/// `text` as a JSON string.
inline std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

/// The expected file of dxf_audit.py: the entities, and the layers and texts that must come
/// back intact.
inline std::string expected_json(const std::vector<Expected>& entities,
                                 const std::vector<std::string>& layers,
                                 const std::vector<std::string>& texts) {
    std::ostringstream out;
    const auto list = [&out](const std::vector<std::string>& items) {
        for (std::size_t i = 0; i < items.size(); ++i)
            out << (i ? ", " : "") << json_string(items[i]);
    };
    out << "{\"layers\": [";
    list(layers);
    out << "], \"texts\": [";
    list(texts);
    out << "], \"entities\": [\n";
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const Expected& e = entities[i];
        out << (i ? ",\n" : "") << "{\"type\": " << json_string(e.type)
            << ", \"layer\": " << json_string(e.layer)
            << ", \"linetype\": " << json_string(e.linetype) << ", \"color\": " << e.colour
            << e.extra << "}";
    }
    out << "]}\n";
    return out.str();
}

/// What one script did.
struct ScriptRun {
    bool exited = false; ///< it ended by exiting, not by a signal
    int exit_code = -1;
    std::string output;              ///< standard output and error
    std::optional<std::string> skip; ///< set when ezdxf cannot be imported: why the test skips
};

/// Runs tests/tools/`script` with `args`, each in single quotes.
inline ScriptRun run_script(std::string_view script, const std::vector<std::string>& args) {
    ScriptRun run;
#if defined(_WIN32)
    (void)script;
    (void)args;
#else
    std::string command =
        "/usr/bin/python3 '" TESSALY_TEST_TOOLS_DIR "/" + std::string(script) + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        run.output = "cannot run " + command;
        return run;
    }
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exited = WIFEXITED(status);
    if (!run.exited) return run;
    run.exit_code = WEXITSTATUS(status);
    // The scripts exit with 3 when ezdxf cannot be imported.
    if (run.exit_code == 3)
        run.skip =
            "/usr/bin/python3 cannot import ezdxf (Debian package python3-ezdxf): " + run.output;
#endif
    return run;
}

} // namespace tessaly::ezdxf_audit
