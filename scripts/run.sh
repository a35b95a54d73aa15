#!/usr/bin/env bash
# Installs what is missing, builds, grants the network helper its one
# capability, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# Static neighbour entries and host routes need CAP_NET_ADMIN. The program runs
# unprivileged; only orv-netadmin holds the capability. Every build relinks it,
# which drops the capability, so it is granted again here when we may.
helper=build/platform/netadmin/orv-netadmin
if [ "$(id -u)" -eq 0 ]; then
  setcap cap_net_admin+ep "$helper"
elif sudo -n true 2>/dev/null; then
  sudo setcap cap_net_admin+ep "$helper"
else
  echo "note: without root or sudo rights $helper gets no CAP_NET_ADMIN;" \
       "devices outside this host's subnets stay unreachable." \
       "Grant it with: sudo setcap cap_net_admin+ep $helper" >&2
fi

exec build/app/orvcfgui "$@"
