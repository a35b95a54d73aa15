#!/usr/bin/env bash
# Builds the libFuzzer programs of tests/fuzz with clang (ASan and UBSan) in
# build-fuzz/, runs every one (or the named ones) for SECONDS at once from its
# seeds, and prints each one's runs and final coverage (libFuzzer's cov and ft).
# A finding fails the run; its input is kept in build-fuzz/fuzz-runs/ENTRY/.
#   scripts/fuzz.sh [SECONDS] [ENTRY...]    SECONDS defaults to 60
#   scripts/fuzz.sh --seeds                 writes tests/fuzz/corpus anew
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --seeds ]; then
  scripts/install-deps.sh
  scripts/build.sh
  rm -rf tests/fuzz/corpus
  build/tests/fuzz/fuzz_corpus_gen tests/fuzz/corpus
  echo "seeds: $(find tests/fuzz/corpus -type f | wc -l) files in tests/fuzz/corpus"
  exit 0
fi
scripts/install-deps.sh clang-14 libclang-rt-14-dev

seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

dir=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DORV_FUZZ=ON -DORV_BUILD_GUI=OFF \
  -DORV_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$dir" -j "$(nproc)"

filter=()
if [ $# -gt 0 ]; then
  names=$(printf '|%s' "$@")
  filter=(-R "^fuzz_(${names:1})\$")
fi
entries=$(cd "$dir" && ctest -N -L fuzz "${filter[@]}" | grep -c 'Test *#' || true)
[ "$entries" -gt 0 ] || { echo "no such fuzz entry: $*" >&2; exit 2; }
echo "fuzzing $entries entries for ${seconds} s each, all at once"
status=0
(cd "$dir" && ctest -L fuzz "${filter[@]}" -j "$entries" --output-on-failure) >"$dir/fuzz-ctest.log" 2>&1 ||
  status=$?

printf '%-18s %10s %7s %7s  %s\n' entry runs cov ft result
for log in "$dir"/fuzz-runs/*/log; do
  name=$(basename "$(dirname "$log")")
  if [ $# -gt 0 ] && ! [[ " $* " == *" $name "* ]]; then
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  result=ok
  if grep -qE '^==[0-9]+==ERROR|^fuzz check failed|^SUMMARY: |ALARM: working on the last Unit' "$log"; then
    result="FINDING (see $log)"
  fi
  printf '%-18s %10s %7s %7s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
[ $status -eq 0 ] || echo "ctest reported failures: $dir/fuzz-ctest.log"
exit $status
