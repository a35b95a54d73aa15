#!/usr/bin/env bash
# Installs what is missing, builds, grants the network helper its one
# capability for the members of the tool's group, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# Static neighbour entries and host routes need CAP_NET_ADMIN. The program runs
# unprivileged; only orv-netadmin holds the capability, and only the members of
# the group orvcfg may run it. Every build relinks it, which drops the group,
# the mode and the capability, so all three are set again here when we may (a
# change of group would drop the capability, hence this order).
helper=build/platform/netadmin/orv-netadmin
group=orvcfg
user=${SUDO_USER:-$(id -un)}

in_group() { id -nG "$@" | tr ' ' '\n' | grep -qx "$group"; }
relogin_note() {
  echo "note: $user is in the group $group, which takes effect at $user's next login" \
       "(until then devices outside this host's subnets stay unreachable)." >&2
}

# Runs each step as it is, or through the command given (sudo).
grant() {
  "$@" groupadd -f -r "$group"
  "$@" chgrp "$group" "$helper"
  "$@" chmod 0750 "$helper"
  "$@" setcap cap_net_admin+ep "$helper"
  [ "$user" = root ] && return
  if ! in_group "$user"; then
    "$@" usermod -a -G "$group" "$user"
    relogin_note
  elif [ -z "${SUDO_USER:-}" ] && ! in_group; then
    relogin_note  # a member since this login began
  fi
}

if [ "$(id -u)" -eq 0 ]; then
  grant
elif sudo -n true 2>/dev/null; then
  grant sudo
else
  echo "note: without root or sudo rights $helper gets no CAP_NET_ADMIN;" \
       "devices outside this host's subnets stay unreachable. To let $user reach them, run:" >&2
  for c in "groupadd -f -r $group" "chgrp $group $helper" "chmod 0750 $helper" \
           "setcap cap_net_admin+ep $helper" "usermod -a -G $group \"$user\""; do
    echo "  sudo $c" >&2
  done
  echo "and log in again." >&2
fi

exec build/app/orvcfgui "$@"
