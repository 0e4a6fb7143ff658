# Sourced by the compare-*.sh scripts.
#
#   run_both_builds OUT ROUNDS MIN_TIME PROGRAM [TARGET...]
#
# Builds bench/ (the TARGETs, or everything) twice, in the default Release
# build (build/bench-release) and with -O3 -march=native
# (build/bench-native), then runs PROGRAM of the two builds in turn for
# ROUNDS rounds, three repetitions each with the benchmarks randomly
# interleaved, each run's results in OUT/BUILD-ROUND.json (OUT emptied
# first). BENCHMARK_FILTER, when set, runs only the benchmarks whose names
# match it (Google Benchmark's --benchmark_filter).
run_both_builds() {
    local out=$1 rounds=$2 min_time=$3 program=$4
    shift 4
    local build round
    local -A flags=([release]="" [native]="-O3 -march=native")
    local target=()
    (($# == 0)) || target=(--target "$@")
    mkdir -p "$out"
    rm -f "$out"/*.json
    for build in release native; do
        cmake -S "$root/bench" -B "$root/build/bench-$build" -DCMAKE_BUILD_TYPE=Release \
            "-DCMAKE_CXX_FLAGS=${flags[$build]}" >/dev/null
        cmake --build "$root/build/bench-$build" "${target[@]}" >/dev/null
    done
    for ((round = 1; round <= rounds; ++round)); do
        for build in release native; do
            "$root/build/bench-$build/$program" --benchmark_repetitions=3 \
                --benchmark_enable_random_interleaving=true --benchmark_min_time="$min_time" \
                ${BENCHMARK_FILTER:+"--benchmark_filter=$BENCHMARK_FILTER"} \
                --benchmark_format=json --benchmark_out="$out/$build-$round.json" >/dev/null 2>&1
        done
    done
}
