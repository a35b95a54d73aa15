#!/usr/bin/env bash
# scripts/run.sh as a user would meet it: under sudo, as root without sudo, and
# as a plain user. The install and group steps run for real in a mount
# namespace whose /etc and /usr/local are copies; install-deps, the build and
# the program are stand-ins (the program's stand-in writes who it runs as).
#   RunScriptTest.sh SOURCE_DIR BUILT_HELPER
set -euo pipefail
src=$1
helper=$2
if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
  echo "skipped: needs root and mount namespaces"
  exit 77
fi
if [ -z "${ORV_IN_MOUNT_NS:-}" ]; then
  ORV_IN_MOUNT_NS=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 0755 "$tmp"
cp -a /etc "$tmp/etc"
mount --bind "$tmp/etc" /etc
mount -t tmpfs tmpfs /usr/local

tree=$tmp/tree
mkdir -p "$tree/scripts" "$tree/platform/netadmin" "$tree/build/platform/netadmin" "$tree/build/app"
cp "$src/scripts/run.sh" "$tree/scripts/"
cp "$src/platform/netadmin/grant.txt" "$tree/platform/netadmin/"
cp "$helper" "$tree/build/platform/netadmin/orv-netadmin"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
built_by=$tmp/built-by
printf '#!/bin/sh\nid -un >>"%s"\n' "$built_by" >"$tree/scripts/build.sh"
ran=$tmp/ran
cat >"$tree/build/app/orvcfgui" <<STUB
#!/bin/sh
{ id -un; id -nG; echo "\$HOME"; echo "\$*"; } >"$ran"
STUB
chmod -R a+rX "$tree"
chmod a+x "$tree/scripts/"*.sh "$tree/build/app/orvcfgui"
touch "$ran" "$built_by"
chmod 0666 "$ran" "$built_by"

useradd -m -d "$tmp/home" orvtest
# The tree is the user's, as after a clone and a build of theirs.
chown -R orvtest "$tree"
installed=$(awk '$1 == "setcap" { print $NF }' "$tree/platform/netadmin/grant.txt")
[ "$installed" = /usr/local/libexec/orv-netadmin ]

failures=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}
installed_right() {
  [ "$(stat -c '%U:%G %a' "$installed")" = "root:orvcfg 750" ] &&
    getcap "$installed" | grep -q 'cap_net_admin=ep' &&
    cmp -s "$installed" "$tree/build/platform/netadmin/orv-netadmin"
}
line() { sed -n "$1p" "$ran"; }

# Under sudo: installs, admits the invoking user, starts the program as that
# user with the new group in force.
: >"$ran"
SUDO_USER=orvtest bash "$tree/scripts/run.sh" --trace
check "installed root:orvcfg 0750 with its capability" installed_right
check "the invoking user is a member" bash -c "id -nG orvtest | tr ' ' '\n' | grep -qx orvcfg"
check "the program ran as the invoking user" [ "$(line 1)" = orvtest ]
check "with the group in force" bash -c "sed -n 2p '$ran' | tr ' ' '\n' | grep -qx orvcfg"
check "with the user's home and the arguments" [ "$(line 3) $(line 4)" = "$tmp/home --trace" ]
check "the user's tree was built by its owner, not by root" [ "$(cat "$built_by")" = orvtest ]

# A rebuild leaves the installed copy alone; the next run installs the new build.
before=$(sha256sum <"$installed")
printf 'x' >>"$tree/build/platform/netadmin/orv-netadmin"
check "a rebuild does not touch the installed copy" [ "$(sha256sum <"$installed")" = "$before" ]
: >"$ran"
SUDO_USER=orvtest bash "$tree/scripts/run.sh"
check "the next run installs the new build with its capability" installed_right
check "and starts the program as the user again" [ "$(line 1)" = orvtest ]

# As root without sudo: no program as root.
: >"$ran"
if env -u SUDO_USER bash "$tree/scripts/run.sh" 2>"$tmp/err"; then status=0; else status=$?; fi
check "root without SUDO_USER is refused" [ "$status" -ne 0 ]
check "and the program did not start" [ ! -s "$ran" ]
check "with a reason" grep -q "does not run as root" "$tmp/err"

# A plain user without sudo rights: the commands are printed, the program starts.
: >"$ran"
runuser -u orvtest -- env -u SUDO_USER bash "$tree/scripts/run.sh" 2>"$tmp/err" || true
check "a plain user gets the install command printed" \
  grep -qx "  sudo install -D -o root -g orvcfg -m 0750 build/platform/netadmin/orv-netadmin $installed" "$tmp/err"
check "and the program runs as that user" [ "$(line 1)" = orvtest ]

echo "$failures failed"
[ "$failures" -eq 0 ]
