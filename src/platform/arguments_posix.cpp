// POSIX programs receive their arguments as the bytes the user typed: UTF-8 here.
#include "platform/arguments.h"

namespace tessaly {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace tessaly
