#!/bin/sh
# The user folders of the tests CTest runs: each CTest run has a folder of its own under ROOT,
# named after the ctest process (its id and start time), so two runs in one build folder at once
# neither share nor remove each other's folders.
#
#   user_folders.sh run ROOT TEST COMMAND [ARGUMENT...]
#     runs the command with XDG_DATA_HOME and XDG_CACHE_HOME in ROOT/run-<ctest>/TEST
#   user_folders.sh prune ROOT
#     removes every folder under ROOT but those of runs whose ctest is still running
# CTest starts each test itself, so the test's parent process is the run's ctest.
set -eu

# "<pid>-<start time in clock ticks>" of a running process; empty when there is none.
process_key() {
  stat=$(cat "/proc/$1/stat" 2> /dev/null) || return 0
  key_pid=$1
  # The fields after the command name, which may hold spaces and parentheses; the start time
  # is field 22, the 20th of these.
  set -f
  set -- ${stat##*) }
  set +f
  [ $# -ge 20 ] || return 0
  eval "key_start=\${20}"
  echo "$key_pid-$key_start"
}

case "${1:-}" in
run)
  [ $# -ge 4 ] || { echo "usage: user_folders.sh run ROOT TEST COMMAND [ARGUMENT...]" >&2; exit 2; }
  root=$2
  test=$3
  shift 3
  key=$(process_key "$PPID")
  [ -n "$key" ] || { echo "user_folders.sh: cannot read the run's process $PPID" >&2; exit 2; }
  folder="$root/run-$key/$test"
  XDG_DATA_HOME="$folder/data"
  XDG_CACHE_HOME="$folder/caches"
  export XDG_DATA_HOME XDG_CACHE_HOME
  exec "$@"
  ;;
prune)
  [ $# -eq 2 ] || { echo "usage: user_folders.sh prune ROOT" >&2; exit 2; }
  root=$2
  [ -d "$root" ] || exit 0
  for entry in "$root"/* "$root"/.[!.]*; do
    [ -e "$entry" ] || continue
    name=${entry##*/}
    case "$name" in
    run-*-*)
      pid=${name#run-}
      pid=${pid%%-*}
      case "$pid" in
      '' | *[!0-9]*) ;;
      *) [ "$(process_key "$pid")" = "${name#run-}" ] && continue ;;
      esac
      ;;
    esac
    rm -rf "$entry"
  done
  ;;
*)
  echo "usage: user_folders.sh run ROOT TEST COMMAND... | prune ROOT" >&2
  exit 2
  ;;
esac
