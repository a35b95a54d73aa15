#!/usr/bin/env bash
# Installs what is missing, builds, installs the network helper for the
# members of the tool's group, and starts the program (never as root).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(pwd -P)

# As root everything below (the package step, the build, grant.txt's commands,
# the program) would run on the word of whoever owns the tree and of SUDO_USER:
# only root's own tree or that of the user under whose sudo it runs, and only a
# SUDO_USER that names a user of this system.
if [ "$(id -u)" -eq 0 ]; then
  if [ -n "${SUDO_USER:-}" ]; then
    entry=$(getent passwd -- "$SUDO_USER" || true)
    if [ "${entry%%:*}" != "$SUDO_USER" ]; then
      printf 'error: SUDO_USER (%q) is not the name of a user of this system; nothing done.\n' \
        "$SUDO_USER" >&2
      exit 1
    fi
  fi
  owner=$(stat -c %U -- "$tree")
  if [ "$owner" != root ] && [ "$owner" != "${SUDO_USER:-}" ]; then
    echo "error: $tree belongs to $owner, not to root${SUDO_USER:+ or to $SUDO_USER}:" \
         "run scripts/run.sh as $owner, or under $owner's sudo; nothing done." >&2
    exit 1
  fi
fi

scripts/install-deps.sh
# The tree's owner builds it: a run as root (under sudo) leaves no root-owned
# files in a user's tree.
owner=$(stat -c %U -- "$tree")
if [ "$(id -u)" -eq 0 ] && [ "$owner" != root ]; then
  runuser -u "$owner" -- scripts/build.sh
else
  scripts/build.sh
fi

# Static neighbour entries and host routes need CAP_NET_ADMIN. The program runs
# unprivileged; only the installed orv-netadmin holds the capability, and only
# the members of the tool's group may run it. The commands that install it and
# admit a user are those of grant.txt, with its words BUILT and USER filled in.
grant_file=platform/netadmin/grant.txt
built=$tree/build/platform/netadmin/orv-netadmin
group=$(awk '$1 == "groupadd" { print $NF }' "$grant_file")
installed=$(awk '$1 == "setcap" { print $NF }' "$grant_file")
user=${SUDO_USER:-$(id -un)}

in_group() { id -nG -- "$@" | tr ' ' '\n' | grep -qx -- "$group"; }
relogin_note() {
  echo "note: $user is in the group $group, which takes effect at $user's next login" \
       "(until then devices outside this host's subnets stay unreachable)." >&2
}

# Calls $1 with the words of each of grant.txt's commands (comments and blank
# lines left out), BUILT and USER replaced; with $2, only the command that
# starts with that word.
each_grant() {
  local words i
  while read -r -a words; do
    [ ${#words[@]} -eq 0 ] && continue
    [[ ${words[0]} == \#* ]] && continue
    [ -n "${2:-}" ] && [ "${words[0]}" != "$2" ] && continue
    for i in "${!words[@]}"; do
      case ${words[i]} in
        BUILT) words[i]=$built ;;
        USER) words[i]=$user ;;
      esac
    done
    "$1" "${words[@]}" </dev/null
  done < "$grant_file"
}

# Runs one command, through sudo when run_with is set; the membership only
# when it is needed.
run_with=
grant_step() {
  if [ "$1" = usermod ]; then
    if [ "$user" = root ] || in_group "$user"; then
      return
    fi
    admitted=1
  fi
  $run_with "$@"
}
print_step() {
  printf '  sudo'
  printf ' %q' "$@"
  printf '\n'
}

admitted=0
if [ "$(id -u)" -eq 0 ]; then
  each_grant grant_step
elif sudo -n true 2>/dev/null; then
  run_with=sudo
  each_grant grant_step
elif [ ! -e "$installed" ]; then
  echo "note: the network helper is not installed (that needs root or sudo rights);" \
       "devices outside this host's subnets stay unreachable. To let $user reach them, run:" >&2
  each_grant print_step >&2
  echo "and log in again." >&2
elif ! in_group "$user"; then
  echo "note: the network helper $installed is installed, but $user is not in the group" \
       "$group (adding needs root or sudo rights); devices outside this host's subnets stay" \
       "unreachable. To admit $user, run:" >&2
  each_grant print_step usermod >&2
  echo "and log in again." >&2
fi

if [ "$(id -u)" -eq 0 ]; then
  if [ -z "${SUDO_USER:-}" ] || [ "$SUDO_USER" = root ]; then
    echo "note: installed the network helper $installed for the group $group, with its" \
         "capability; admitted no user (root needs none). To admit one, run as root:" \
         "usermod -a -G $group -- NAME" >&2
    echo "error: the program does not run as root; run scripts/run.sh as the user who uses it" \
         "(under sudo it starts the program as that user)." >&2
    exit 1
  fi
  # runuser takes the groups from the group file, so the membership just made
  # is in force for this run already.
  exec runuser -u "$SUDO_USER" -- build/app/orvcfgui "$@"
fi
if [ "$admitted" = 1 ] || { in_group "$user" && ! in_group; }; then
  relogin_note
fi
exec build/app/orvcfgui "$@"
