#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest under Xvfb.
# Network tests make their own namespaces (root, or unprivileged user namespaces).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
dir=build
if [ "${ORV_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
fi
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 LANG=C.UTF-8
cd "$dir"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE bench "$@"
