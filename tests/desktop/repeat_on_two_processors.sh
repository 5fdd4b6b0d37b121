#!/usr/bin/env bash
# Runs the desktop runs again and again on two processors shared with two busy
# processes, as a small or loaded machine runs them, and counts the failures.
#
#   repeat_on_two_processors.sh <processors> <count> <build folder> [<test name pattern>]
#     Each test CTest lists in the build folder whose name matches the pattern
#     (a CTest regular expression, DesktopRun by default), <count> times in a
#     row, one test after the other.
#   repeat_on_two_processors.sh <processors> <count> -- <desktop_run.sh arguments...>
#     desktop_run.sh itself, <count> times, with these arguments.
#
# <processors> is a list for taskset, such as 0,1: the runs and the two busy
# processes are all held to it. Repetitions side by side want disjoint lists
# (0,1 and 2,3). The environment is test.sh's. Each failed run's output is
# kept in VANTREL_REPEAT_KEEP (a new temporary folder by default), named at
# the end. Each run is told on standard error as it ends, with the time the
# machine held the program off the processors where it did; a line a test on
# standard output tells its runs, failures, seconds a run (mean, least, most)
# and the runs so held; the exit status is 1 when any run failed.
set -uo pipefail
usage() {
  echo "usage: repeat_on_two_processors.sh <processors> <count> <build folder> [<test name pattern>]" >&2
  echo "       repeat_on_two_processors.sh <processors> <count> -- <desktop_run.sh arguments...>" >&2
  exit 2
}
[ $# -ge 3 ] || usage
processors=$1 count=$2
shift 2
[[ $count =~ ^[1-9][0-9]*$ ]] || usage
taskset -c "$processors" true || usage
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/setup.sh"
vantrel_test_environment "$root"

keep=${VANTREL_REPEAT_KEEP:-$(mktemp -d)}
mkdir -p "$keep"
busy=()
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
}
trap stop_busy EXIT
for _ in 1 2; do
  taskset -c "$processors" sh -c 'while :; do :; done' &
  busy+=($!)
done

names=() commands=()
if [ "$1" = -- ]; then
  shift
  [ $# -ge 1 ] || usage
  names+=("desktop_run.sh $*")
  commands+=("$(printf '%q ' "$root/tests/desktop/desktop_run.sh" "$@")")
else
  build=$(realpath "$1")
  pattern=${2:-DesktopRun}
  while read -r name; do
    names+=("$name")
    commands+=("$(printf '%q ' ctest --test-dir "$build" --verbose -R "^${name//./\\.}\$")")
  done < <(ctest --test-dir "$build" -N -R "$pattern" | sed -n 's/^ *Test *#[0-9]*: //p')
  [ ${#names[@]} -gt 0 ] || { echo "repeat: no test in $build matches '$pattern'" >&2; exit 2; }
fi

failed_any=0
for i in "${!names[@]}"; do
  name=${names[$i]} failures=0 times=() held_runs=0
  for run in $(seq "$count"); do
    start=$(date +%s.%N)
    taskset -c "$processors" bash -c "${commands[$i]}" >"$keep/run.log" 2>&1
    said=$?
    times+=("$(awk -v from="$start" -v to="$(date +%s.%N)" 'BEGIN { printf "%.2f", to - from }')")
    if [ "$said" -ne 0 ]; then
      failures=$((failures + 1))
      mv "$keep/run.log" "$keep/${name//[^A-Za-z0-9.]/_}.run$run.log"
      echo "repeat: $name failed in run $run (status $said): $keep/${name//[^A-Za-z0-9.]/_}.run$run.log" >&2
    else
      # The desktop run tells the stretches in which the machine held the
      # program off the processors; they are not counted against it.
      held=$(sed -n 's/.*held off the processors for \([0-9.]*\) s.*/\1/p' "$keep/run.log" |
        awk '{ s += $1 } END { if (NR) printf " (held off the processors %.1f s in %d waits)", s, NR }')
      [ -z "$held" ] || held_runs=$((held_runs + 1))
      echo "repeat: $name passed run $run of $count in ${times[-1]} s$held" >&2
    fi
  done
  rm -f "$keep/run.log"
  [ "$failures" -eq 0 ] || failed_any=1
  printf '%s\n' "${times[@]}" | awk -v name="$name" -v runs="$count" -v failures="$failures" -v cpus="$processors" \
    -v held="$held_runs" '
    { sum += $1; if (NR == 1 || $1 < least) least = $1; if ($1 > most) most = $1 }
    END { printf "%s: %d runs on processors %s beside two busy processes, %d failed, %.1f s a run (%.1f to %.1f)%s\n",
                 name, runs, cpus, failures, sum / runs, least, most,
                 held ? sprintf(", %d passed after the program was held off the processors", held) : "" }'
done
[ "$failed_any" -eq 0 ] || echo "repeat: the failed runs' output is in $keep" >&2
[ -n "${VANTREL_REPEAT_KEEP:-}" ] || [ "$failed_any" -ne 0 ] || rm -rf "$keep"
exit "$failed_any"
