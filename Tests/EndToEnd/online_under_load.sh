#!/usr/bin/env bash
# By hand, not in CI: keeps every core of the machine busy (one spinning process per core, at the
# tests' own priority) and meanwhile runs the tests of the `online` label RUNS times in a row
# (default 5), stopping at the first failing run; then stops the load. Prints each run's result,
# time and the load average it met.
#   Tests/EndToEnd/online_under_load.sh [RUNS]
# KORVA_BUILD_DIR names the build (default build), KORVA_JOBS the tests run at once (default 1).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}"
runs="${1:-5}"
jobs="${KORVA_JOBS:-1}"
cores="$(nproc)"

spinners=()
stop_load() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${spinners[@]}"; do wait "$pid" 2>/dev/null; done
  spinners=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$cores"); do
  bash -c 'while :; do :; done' &
  spinners+=("$!")
done
echo "online_under_load: $cores spinning processes started"

status=0
for run in $(seq "$runs"); do
  started=$SECONDS
  ctest --test-dir "$build" -L online -j "$jobs" --output-on-failure > "$build/online-under-load-$run.log" 2>&1
  result=$?
  read -r load1 load5 _ < /proc/loadavg
  summary="$(grep -E 'tests passed|tests failed' "$build/online-under-load-$run.log" | tail -1)"
  echo "online_under_load: run $run of $runs: status $result in $((SECONDS - started)) s, load $load1 (5 min $load5): $summary"
  if [ "$result" != 0 ]; then
    status=1
    grep -E '^\s+[0-9]+ - ' "$build/online-under-load-$run.log"
    echo "online_under_load: see $build/online-under-load-$run.log"
    break
  fi
done
exit $status
