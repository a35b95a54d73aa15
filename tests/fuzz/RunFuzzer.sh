#!/usr/bin/env bash
# One fuzz test of `ctest -L fuzz`: runs a libFuzzer program for a bounded time
# from its seed folders, afresh each time. New inputs and any finding go to a
# work folder in the build, never into the tree; the log keeps libFuzzer's
# final figures.
#   RunFuzzer.sh PROGRAM SECONDS WORKDIR SEEDDIR...
set -euo pipefail
program=$1 seconds=$2 work=$3
shift 3
seeds=()
for d in "$@"; do
  [ -d "$d" ] && seeds+=("$d")
done
rm -rf "$work"
mkdir -p "$work/corpus"
"$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "${seeds[@]}" 2>&1 | tee "$work/log" | tail -n 40
