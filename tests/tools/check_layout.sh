#!/usr/bin/env bash
# Fails when a file includes across the layers: Qt outside the Qt folders, or the core reaching up.
set -euo pipefail
src="${1:-$(dirname "$0")/../../src}"
cd "$src"
status=0
qt=$(grep -rlE '#include <Q[A-Za-z]' --include='*.h' --include='*.cpp' . \
     | grep -vE '^\./(gui|sim_host/view|app)/' || true)
if [ -n "$qt" ]; then echo "Qt included outside gui/, sim_host/view/ and app/:"; echo "$qt"; status=1; fi
up=$(grep -rlE '#include "(gui|cli|app)/' --include='*.h' --include='*.cpp' \
     base settings platform dxf tables draw host layers sim_host $(ls -d text_tools 2>/dev/null) \
     | grep -v '^sim_host/view/' || true)
if [ -n "$up" ]; then echo "core files including gui/, cli/ or app/:"; echo "$up"; status=1; fi
exit $status
