#!/usr/bin/env bash
# Fuzzes the library: builds every harness of tests/fuzz/ with clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, then runs each
# for SECONDS from a scratch copy of its committed corpus. Fails when any
# harness finds an input that shows a disagreement, a crash, undefined
# behaviour or a hang; the input is kept in build/fuzz/findings/<harness>/
# and the log shows what disagreed.
#
#   bash tests/fuzz/run.sh SECONDS [HARNESS...]
#
# from the project's root: all harnesses, or the ones named, one after the
# other. `run.sh 30` is the gate's stage; `run.sh 450` fuzzes the eight
# harnesses of x86-64 for about an hour. The build (build/fuzz) is kept
# between runs. An input found wrong goes into the committed corpus,
# tests/fuzz/corpus/<harness>/found-*, once the fault is fixed: the test
# suite replays it on every preset.
set -euo pipefail

if (($# < 1)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: bash tests/fuzz/run.sh SECONDS [HARNESS...]" >&2
    exit 2
fi
if [[ ! -f tests/fuzz/run.sh ]]; then
    echo "run.sh: run it from the project's root" >&2
    exit 2
fi
seconds=$1
shift
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
    harnesses=(kernels inline trigonometry state rotations predicates)
    # On x86-64 the inline harness comes in three copies, for the renderings
    # of -march=native, of AVX2 without AVX-512 and of the baseline's SSE2.
    if [[ $(uname -m) == x86_64 ]]; then
        harnesses=(kernels inline inline_avx2 inline_sse2 trigonometry state rotations predicates)
    fi
fi

build=${GEOMETRY_FUZZ_BUILD:-build/fuzz}
flags="-O2 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
start=$SECONDS
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    -DGEOMETRY_FUZZ=ON -DGEOMETRY_WERROR=ON -DGEOMETRY_STATIC_RUNTIME=OFF -DGEOMETRY_BUILD_DEMO=OFF \
    -DGEOMETRY_BUILD_EXAMPLES=OFF -DGEOMETRY_INSTALL=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
targets=()
for harness in "${harnesses[@]}"; do
    targets+=("fuzz_$harness")
done
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"
echo "run.sh: built in $((SECONDS - start)) s"

failed=()
for harness in "${harnesses[@]}"; do
    scratch=$build/corpus/$harness
    findings=$build/findings/$harness
    log=$build/$harness.log
    rm -rf "$scratch" "$findings"
    mkdir -p "$scratch" "$findings"
    cp tests/fuzz/corpus/"${harness%%_*}"/* "$scratch"/
    begun=$SECONDS
    # -timeout: an input that takes 10 s is a hang; -max_len: 64 doubles.
    if "$build/tests/fuzz_$harness" -max_total_time="$seconds" -timeout=10 -max_len=512 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$scratch" >"$log" 2>&1; then
        echo "run.sh: $harness clean ($((SECONDS - begun)) s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
    else
        echo "run.sh: $harness FOUND something ($((SECONDS - begun)) s); the log's end ($log):"
        grep -v '^#' "$log" | tail -n 40 | sed 's/^/    /'
        ls "$findings" | sed "s|^|    kept: $findings/|"
        failed+=("$harness")
    fi
done
echo "run.sh: $((SECONDS - start)) s in all"
if ((${#failed[@]})); then
    echo "run.sh: findings in: ${failed[*]}"
    exit 1
fi
