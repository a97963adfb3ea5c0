#!/usr/bin/env bash
# The long checks, too long for every test run: a million random games of the rules under
# ASan + UBSan with the invariants checked after every step, ten million inputs for the
# results file's fuzz target, a long random soak of the real Linux game under Xvfb with a
# new seed each time, and the About box opened and closed ten thousand times on Qt.
#
#   scripts/long-checks.sh            all four
#   scripts/long-checks.sh games      only the games (also: fuzz, soak, about)
#
# QUENMIRE_SOAK_GAMES (games a level, 166667: a million over the six levels),
# QUENMIRE_FUZZ_INPUTS (10000000), QUENMIRE_SOAK_CLICKS (3000) and QUENMIRE_ABOUT_SHOWINGS
# (10000) change the amounts; QUENMIRE_SOAK_SEED repeats a soak.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
scripts/ensure-packages.sh packages-build.txt packages-test.txt

what=${1:-all}
jobs=$(nproc)
games=${QUENMIRE_SOAK_GAMES:-166667}
inputs=${QUENMIRE_FUZZ_INPUTS:-10000000}
clicks=${QUENMIRE_SOAK_CLICKS:-3000}
seed=${QUENMIRE_SOAK_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
showings=${QUENMIRE_ABOUT_SHOWINGS:-10000}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Optimised with the sanitizers: the same checks as the sanitizer preset, many times faster.
build=build/long
if [[ $what == all || $what == games || $what == fuzz ]]; then
  echo "== Sanitizer build for the long checks ($build)"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DQUENMIRE_WERROR=ON -DQUENMIRE_BUILD_QT=OFF -DQUENMIRE_BUILD_BENCH=OFF -DQUENMIRE_FUZZ=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target property_test results_fuzz
fi

# The files the games and the fuzz target write go to memory when it can be had.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quenmire-long-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fast_tmp=$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "$scratch")

failed=0

if [[ $what == all || $what == games ]]; then
  echo "== $((games * 6)) random games, every level in a process of its own"
  pids=()
  for level in 0 1 2 3 4 5; do
    QUENMIRE_SOAK_GAMES=$games TMPDIR=$fast_tmp "$build/shell/property_test" \
      --gtest_filter="EveryLevel/RandomGames.KeepTheRulesInvariants/$level" \
      >"$scratch/games-$level.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "level $((i + 4)): $games games, invariants held"
    else
      echo "level $((i + 4)): FAILED"; tail -30 "$scratch/games-$i.log"; failed=1
    fi
  done
fi

if [[ $what == all || $what == fuzz ]]; then
  workers=$(( jobs > 1 ? jobs - 1 : 1 ))
  each=$(( (inputs + workers - 1) / workers ))
  echo "== $((each * workers)) fuzz inputs for the results file, $workers processes of $each"
  mkdir -p "$scratch/corpus" "$scratch/artifacts"
  pids=()
  for i in $(seq 1 "$workers"); do
    TMPDIR=$fast_tmp "$build/results/results_fuzz" -runs="$each" -seed="$i" -max_len=9000 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/artifacts/" "$scratch/corpus" >"$scratch/fuzz-$i.log" 2>&1 &
    pids+=($!)
  done
  done_runs=0
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/fuzz-$((i + 1)).log")
      done_runs=$((done_runs + ${n:-0}))
    else
      echo "fuzz process $((i + 1)): FAILED"; tail -40 "$scratch/fuzz-$((i + 1)).log"; failed=1
    fi
  done
  if compgen -G "$scratch/artifacts/*" >/dev/null; then
    echo "findings:"; ls "$scratch/artifacts"; cp -r "$scratch/artifacts" "$root/build/long-findings"
    failed=1
  fi
  echo "fuzz: $done_runs inputs run"
fi

if [[ $what == all || $what == soak || $what == about ]]; then
  # The game and its Qt tests as the linux preset builds them, in a folder of their own.
  cmake -S . -B build/long-game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENMIRE_WERROR=ON \
    -DQUENMIRE_BUILD_TESTS=ON -DQUENMIRE_BUILD_BENCH=OFF >/dev/null
  cmake --build build/long-game -j "$jobs" --target Quenmire qt_about_stress_test
fi

if [[ $what == all || $what == soak ]]; then
  echo "== $clicks random clicks on the real game under Xvfb, seed $seed"
  mask=$(sed -n 's/^QUENMIRE_RESULTS_MASK:STRING=//p' build/long-game/CMakeCache.txt)
  if ! QUENMIRE_BINARY=build/long-game/Quenmire QUENMIRE_RESULTS_MASK=$mask \
       QUENMIRE_SOAK_CLICKS=$clicks QUENMIRE_SOAK_SEED=$seed \
       /usr/bin/python3 tests/faults/soak_test.py; then
    failed=1
  fi
fi

if [[ $what == all || $what == about ]]; then
  echo "== the About box opened and closed $showings times"
  if ! (cd "$scratch" && QT_QPA_PLATFORM=offscreen QUENMIRE_ABOUT_SHOWINGS=$showings \
        "$root/build/long-game/platform/qt/qt_about_stress_test" >"$scratch/about.log" 2>&1); then
    echo "about: FAILED"; tail -30 "$scratch/about.log"; failed=1
  else
    echo "about: $showings showings, nothing left behind"
  fi
fi

if [[ $failed != 0 ]]; then
  echo "long checks: FAILED"
  exit 1
fi
echo "long checks: all held"
