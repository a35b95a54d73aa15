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

# A SUDO_USER that is no user name of this system is refused before anything
# runs: not an option for usermod, not a number, not a name nobody has.
rm -f "$installed"
for bad in -G --help 65534 "orvtest x" no-such-user; do
  : >"$ran"
  : >"$built_by"
  if SUDO_USER=$bad bash "$tree/scripts/run.sh" 2>"$tmp/err"; then status=0; else status=$?; fi
  check "SUDO_USER '$bad' is refused" [ "$status" -ne 0 ]
  check "with the reason" grep -q "is not the name of a user of this system; nothing done" "$tmp/err"
  check "and nothing built, installed or started for '$bad'" \
    bash -c "[ ! -s '$built_by' ] && [ ! -s '$ran' ] && [ ! -e '$installed' ]"
done

# As root in a tree that is neither root's nor SUDO_USER's: nothing runs on the
# tree owner's word (its grant.txt, its build) nor as the invoking user.
useradd -M -d "$tmp/other" orvother
: >"$ran"
: >"$built_by"
if SUDO_USER=orvother bash "$tree/scripts/run.sh" 2>"$tmp/err"; then status=0; else status=$?; fi
check "another user's tree is refused under sudo" [ "$status" -ne 0 ]
check "naming its owner" grep -q "belongs to orvtest, not to root or to orvother" "$tmp/err"
if env -u SUDO_USER bash "$tree/scripts/run.sh" 2>"$tmp/err"; then status=0; else status=$?; fi
check "and as root without sudo" [ "$status" -ne 0 ]
check "naming its owner again" grep -q "belongs to orvtest, not to root:" "$tmp/err"
check "nothing built, installed or started in another user's tree" \
  bash -c "[ ! -s '$built_by' ] && [ ! -s '$ran' ] && [ ! -e '$installed' ]"

# As root without sudo in root's own tree: it installs the helper, says so, and
# starts no program as root.
chown -R root "$tree"
: >"$ran"
if env -u SUDO_USER bash "$tree/scripts/run.sh" 2>"$tmp/err"; then status=0; else status=$?; fi
check "root without SUDO_USER is refused" [ "$status" -ne 0 ]
check "and the program did not start" [ ! -s "$ran" ]
check "with a reason" grep -q "does not run as root" "$tmp/err"
check "after saying what it did" grep -q "installed the network helper $installed for the group orvcfg" "$tmp/err"
check "what it did is done" installed_right
chown -R orvtest "$tree"

# A plain user without sudo rights: what is missing is told apart, the commands
# to run are printed with absolute paths, and the program starts.
plain_run() {
  : >"$ran"
  runuser -u orvtest -- env -u SUDO_USER bash "$tree/scripts/run.sh" 2>"$tmp/err" || true
}
install_line="  sudo install -D -o root -g orvcfg -m 0750 -- $tree/build/platform/netadmin/orv-netadmin $installed"
usermod_line="  sudo usermod -a -G orvcfg -- orvtest"
rm -f "$installed"
plain_run
check "without the helper: it says it is not installed" grep -q "the network helper is not installed" "$tmp/err"
check "and prints the install command with absolute paths" grep -qxF -- "$install_line" "$tmp/err"
check "and the membership" grep -qxF -- "$usermod_line" "$tmp/err"
check "and the program runs as that user" [ "$(line 1)" = orvtest ]
install -D -o root -g orvcfg -m 0750 "$tree/build/platform/netadmin/orv-netadmin" "$installed"
setcap cap_net_admin+ep "$installed"
gpasswd -d orvtest orvcfg >/dev/null
plain_run
check "with the helper but not the group: it says so" \
  grep -q "orv-netadmin is installed, but orvtest is not in the group orvcfg" "$tmp/err"
check "and prints the membership alone" bash -c "grep -qxF -- '$usermod_line' '$tmp/err' && ! grep -q 'sudo install' '$tmp/err'"
check "and not that the helper is missing" bash -c "! grep -q 'not installed' '$tmp/err'"
check "and the program runs" [ "$(line 1)" = orvtest ]
usermod -a -G orvcfg -- orvtest
plain_run
check "with both: no command to run" bash -c "! grep -q 'sudo ' '$tmp/err'"
check "and the program runs with the group" bash -c "sed -n 2p '$ran' | tr ' ' '\n' | grep -qx orvcfg"

# A package missing on a system without sudo: run the command as root (no
# "sudo: command not found").
if [ -e /usr/bin/sudo ]; then mount --bind /dev/null /usr/bin/sudo; fi
if runuser -u orvtest -- bash "$src/scripts/install-deps.sh" orv-no-such-package >"$tmp/out" 2>&1; then
  status=0
else
  status=$?
fi
check "a missing package without sudo fails" [ "$status" -eq 1 ]
check "saying to run the command as root" \
  grep -qF "this system has no sudo: run as root:" "$tmp/out"
check "the command" grep -qF "apt-get install -y --no-install-recommends orv-no-such-package" "$tmp/out"
check "not that sudo is missing as a command" bash -c "! grep -q 'command not found' '$tmp/out'"

echo "$failures failed"
[ "$failures" -eq 0 ]
