#!/usr/bin/env bash
# Installs what is missing, builds the normal (gcc) and the sanitizer (clang)
# configuration, runs every test headless in both, then gives each fuzzer,
# built by the sanitizer configuration, a short run.
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
. scripts/setup.sh
vantrel_install_packages
vantrel_use_ccache "$root"

jobs=$(vantrel_jobs)
vantrel_test_environment "$root"

# Where the time goes: each phase's wall time and the processor time (user +
# system) of the programs it ran, printed at the end.
phase_lines=()
phase_clock=$(date +%s.%N)
phase_cpu=0
phase_times=$(mktemp)
trap 'rm -f "$phase_times"' EXIT
# Sets children_cpu to the processor seconds of every finished child so far
# (bash's times, which a command substitution's subshell would not see).
children_cpu=0
read_children_cpu() {
  times >"$phase_times"
  children_cpu=$(tail -n 1 "$phase_times" |
    awk '{ n = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); n += p[1] * 60 + p[2] } printf "%.1f", n }')
}
phase_done() {
  local now
  now=$(date +%s.%N)
  read_children_cpu
  phase_lines+=("$(awk -v name="$1" -v w="$now" -v w0="$phase_clock" -v c="$children_cpu" -v c0="$phase_cpu" \
    'BEGIN { printf "time: %-22s wall %7.1f s, processor %8.1f s (%.1f min)", name, w - w0, c - c0, (c - c0) / 60 }')")
  phase_clock=$now
  phase_cpu=$children_cpu
}

status=0
passed_total=0
failed_total=0

build_and_test() {
  local name=$1
  shift
  echo "=== $name: configure and build"
  vantrel_configure "build/$name" "$@"
  cmake --build "build/$name" -j "$jobs"
  phase_done "$name build"
  echo "=== $name: tests"
  local log="build/$name/ctest-summary.log"
  ctest --test-dir "build/$name" -j "$jobs" --output-on-failure "${ctest_select[@]}" | tee "$log" || status=1
  # Totals for the closing line: "N% tests passed, F tests failed out of T".
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    failed_total=$((failed_total + BASH_REMATCH[1]))
    passed_total=$((passed_total + BASH_REMATCH[2] - BASH_REMATCH[1]))
  else
    status=1
  fi
  phase_done "$name ctest"
}

# Whether a run's log shows a leak checker that could not run at all (its
# own fatal error, not a leak), no sanitizer report, and every test passed
# but for tests whose only fault was that: a test that runs the sanitized
# game as a program of its own fails when the game's leak check ends it so.
leak_check_could_not_run() {
  grep -q 'LeakSanitizer has encountered a fatal error' "$1" && grep -q '^\[==========\] .* ran\.' "$1" &&
    ! grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:' "$1" &&
    awk '/^\[ RUN      \]/ { fault = 0 }
         /LeakSanitizer has encountered a fatal error/ { fault = 1 }
         /^\[  FAILED  \] .* \([0-9]+ ms\)$/ && !fault { other = 1 }
         END { exit other }' "$1"
}

# Every test executable once more as a whole, its tests in a shuffled order in
# one process: a test that leans on what an earlier one left behind (a global,
# the working folder, the log's observer) fails here, where CTest's one process
# per test would not show it. The sanitizer configuration splits each
# executable into a few such processes (GoogleTest's shards), so its slowest
# one does not run alone for long. Runs go side by side; each counts as one
# test in the totals. VANTREL_SHUFFLE_SEED repeats an order. A third argument
# is a GoogleTest filter for the runs.
run_whole_binaries() {
  local name=$1 shards=$2 filter=${3:-*}
  local seed=${VANTREL_SHUFFLE_SEED:-$((RANDOM % 10000 + 1))}
  local logs="build/$name/whole-runs"
  rm -rf "$logs"
  mkdir -p "$logs"
  echo "=== $name: each test executable whole, shuffled (seed $seed, $shards shard(s) each)"
  local runs=() binary shard
  for binary in "build/$name/tests/"*_tests; do
    [ -x "$binary" ] || continue
    for ((shard = 0; shard < shards; shard++)); do
      runs+=("$(basename "$binary") $shard")
    done
  done
  printf '%s\n' "${runs[@]}" |
    xargs -P "$jobs" -L 1 sh -c 'cd "$0/tests" && GTEST_TOTAL_SHARDS="$1" GTEST_SHARD_INDEX="$6" \
      ./"$5" --gtest_shuffle --gtest_random_seed="$2" --gtest_filter="$4" >"$3/$5.$6.log" 2>&1; echo $? >"$3/$5.$6.rc"' \
      "build/$name" "$shards" "$seed" "$root/$logs" "$filter"
  local run
  for run in "${runs[@]}"; do
    set -- $run
    local log="$logs/$1.$2.log" rerun="cd build/$name/tests && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$2 ./$1 --gtest_shuffle --gtest_random_seed=$seed --gtest_filter='$filter'"
    local tries=0
    while [ "$(cat "$logs/$1.$2.rc" 2>/dev/null)" != 0 ] && leak_check_could_not_run "$log" && [ "$tries" -lt 3 ]; do
      # Every test passed, but a leak check at exit did not run (the test
      # program's own, or that of a game a test ran): clang 14's
      # LeakSanitizer stops the process's threads from a tracer thread, which
      # now and then faults itself ("Tracer caught signal 11"), on a loaded
      # machine twice in a row too. Up to three more runs, so the leak check
      # is made; any other failure counts at once.
      tries=$((tries + 1))
      echo "whole: $1 (shard $2): every test passed, but LeakSanitizer's tracer failed at an exit; running it again ($tries)"
      mv "$log" "$log.$tries"
      local again=0
      (cd "build/$name/tests" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$2 ./"$1" --gtest_shuffle \
        --gtest_random_seed="$seed" --gtest_filter="$filter") >"$log" 2>&1 || again=$?
      echo "$again" >"$logs/$1.$2.rc"
    done
    if [ "$(cat "$logs/$1.$2.rc" 2>/dev/null)" = 0 ]; then
      passed_total=$((passed_total + 1))
      echo "whole: $1 (shard $2) ok, $(grep -m1 -oE '[0-9]+ tests? from' "$log" | cut -d' ' -f1) tests"
    else
      failed_total=$((failed_total + 1))
      status=1
      echo "whole: $1 (shard $2) FAILED; again with: $rerun"
      grep -E '^\[  FAILED  \]|Failure|ERROR|Sanitizer' "$log" | head -n 20 || true
      tail -n 20 "$log" || true
    fi
  done
  phase_done "$name whole runs"
}

# The normal configuration runs every test alone (CTest's process per test)
# and then every executable whole. It builds only the content tools the tests
# run; the others are built by hand or by play.sh's build (VANTREL_ALL_TOOLS).
ctest_select=()
build_and_test normal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_BENCH=OFF -DVANTREL_ALL_TOOLS=OFF
run_whole_binaries normal 1
# The sanitizer configuration is clang's: its libraries, compiled once with
# the sanitizers and libFuzzer's coverage, serve the test programs and the
# fuzzers alike. It runs its GoogleTest tests only in the whole runs: a
# process of its own for each of them would start the sanitizers, SDL and the
# software renderer nine hundred times, most of the configuration's cost.
# CTest runs the rest (the desktop run).
ctest_select=(-LE gtest)
build_and_test sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON -DVANTREL_BENCH=OFF -DVANTREL_ALL_TOOLS=OFF
run_whole_binaries sanitize 3

# Fuzzers: a short bounded run each; a longer run is made by hand with
#   build/sanitize/tests/fuzz/fuzz_<name> -max_total_time=3600 tests/fuzz/corpus/<name>
# (fuzz_content with -timeout=120 -rss_limit_mb=4096 -max_len=196 -len_control=0).
fuzz_seconds=${VANTREL_FUZZ_SECONDS:-20}
for source in tests/fuzz/fuzz_*.cpp; do
  [ -e "$source" ] || continue
  fuzzer=$(basename "$source" .cpp)
  program="build/sanitize/tests/fuzz/$fuzzer"
  corpus="tests/fuzz/corpus/${fuzzer#fuzz_}"
  work=$(mktemp -d)
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  echo "=== fuzz: $fuzzer for ${fuzz_seconds}s"
  # The content fuzzer starts the whole game for each input: it judges its
  # frames by processor time itself, and gets a roomier whole-input limit.
  # Its seeds are only the 4-byte header, and at a few inputs a second the
  # lengths would grow too slowly to reach any rewrite: allow whole inputs
  # (the header and 24 rewrites of 8 bytes) from the start.
  limits=(-timeout=10 -rss_limit_mb=2048)
  [ "$fuzzer" = fuzz_content ] && limits=(-timeout=120 -rss_limit_mb=4096 -max_len=196 -len_control=0)
  if ! "$program" -max_total_time="$fuzz_seconds" "${limits[@]}" \
       -print_final_stats=0 -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    kept="build/sanitize/fuzz-artifacts/$fuzzer"
    mkdir -p "$kept"
    cp "$work"/crash-* "$work"/oom-* "$work"/timeout-* "$work"/leak-* "$kept"/ 2>/dev/null || true
    echo "fuzz: $fuzzer FAILED (inputs kept in $kept)"; grep -v '^#' "$work/log" | tail -n 40; status=1
  else
    echo "fuzz: $fuzzer ok ($(grep -c . "$work/log") lines of output)"
  fi
  rm -rf "$work"
done
phase_done "fuzzers"

# The content fuzzer's plain mode: the shipped content with numbers rewritten,
# played in the sanitizer configuration (fuzz_content above is its libFuzzer form).
if [ -x build/sanitize/tests/content_plain ]; then
  echo "=== fuzz: content_plain for ${fuzz_seconds}s (sanitizer configuration)"
  if ! (cd build/sanitize/tests && ./content_plain "$fuzz_seconds"); then
    echo "fuzz: content_plain FAILED (its input is kept in build/sanitize/tests)"; status=1
  fi
fi

phase_done "content_plain"
printf '%s\n' "${phase_lines[@]}"
echo "time: all phases, processor $(awk -v c="$children_cpu" 'BEGIN { printf "%.1f", c / 60 }') min"
if [ "$status" -ne 0 ]; then
  echo "test.sh: FAILED"
else
  echo "test.sh: all passed"
fi
echo "$passed_total passed, $failed_total failed"
exit "$status"
