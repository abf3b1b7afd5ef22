// The program's command-line arguments as UTF-8, whatever the system's code page.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

/// argv as UTF-8 texts. On Windows argv arrives in the ANSI code page, which would garble
/// Japanese control names and values, so the wide command line is read instead.
std::vector<std::string> program_arguments(int argc, char** argv);

} // namespace tessaly
