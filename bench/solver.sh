#!/usr/bin/env bash
# The room search (`roomescape check --solve`) against its yardstick: the same search as built
# from an earlier revision (default cb0641b), run interleaved on the same machine, on every
# core and on two cores. Checks that both print the same states and walkthroughs, and prints
# the median wall time and peak resident memory of each with the ratios.
#
#   bench/solver.sh [RUNS] [REVISION]     (run from the source tree; builds build/default first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
rev=${2:-cb0641b}
new=build/default/app/roomescape
yard_src=build/solver-yardstick/src
yard_bin=build/solver-yardstick/build
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --build --preset default -j 4 --target roomescape >/dev/null
if [ ! -x "$yard_bin/app/roomescape" ] || [ "$(cat build/solver-yardstick/rev 2>/dev/null)" != "$rev" ]; then
    rm -rf build/solver-yardstick && mkdir -p "$yard_src"
    git archive "$rev" | tar -x -C "$yard_src"
    cmake -S "$yard_src" -B "$yard_bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRE_BUILD_TESTS=OFF -DRE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$yard_bin" -j 4 >/dev/null
    echo "$rev" > build/solver-yardstick/rev
fi
old=$yard_bin/app/roomescape
assets=build/default/assets

# One run: wall seconds and peak KiB on stdout, the search's report in $out/$name.txt.
one() {
    local name=$1 bin=$2 cpus=$3
    local pin=()
    [ "$cpus" = all ] || pin=(taskset -c "$cpus")
    /usr/bin/time -f "%e %M" -o "$out/time" "${pin[@]}" "$bin" check --solve --assets "$assets" \
        > "$out/$name.txt"
    cat "$out/time"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

cores=$(nproc)
two=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | sed 's/-.*//' | head -1)
two="$two,$((two + 1))"
printf "%-22s %10s %10s %10s %12s %12s\n" "cores" "old s" "new s" "speed-up" "old MiB" "new MiB"
for cpus in all "$two"; do
    : > "$out/old_t"; : > "$out/new_t"; : > "$out/old_m"; : > "$out/new_m"
    for ((r = 0; r < runs; r++)); do
        read -r t m < <(one old "$old" "$cpus"); echo "$t" >> "$out/old_t"; echo "$m" >> "$out/old_m"
        read -r t m < <(one new "$new" "$cpus"); echo "$t" >> "$out/new_t"; echo "$m" >> "$out/new_m"
        if ! diff -q <(sed 1d "$out/old.txt") <(sed 1d "$out/new.txt") >/dev/null; then
            echo "the two searches differ:"; diff <(sed 1d "$out/old.txt") <(sed 1d "$out/new.txt") | head
            exit 1
        fi
    done
    ot=$(median < "$out/old_t"); nt=$(median < "$out/new_t")
    om=$(median < "$out/old_m"); nm=$(median < "$out/new_m")
    label=$([ "$cpus" = all ] && echo "all ($cores)" || echo "2 (cpus $cpus)")
    printf "%-22s %10.2f %10.2f %9.1fx %12.0f %12.0f\n" "$label" "$ot" "$nt" \
        "$(echo "$ot / $nt" | bc -l)" "$(echo "$om / 1024" | bc -l)" "$(echo "$nm / 1024" | bc -l)"
    echo "    every run, old: $(tr '\n' ' ' < "$out/old_t")  new: $(tr '\n' ' ' < "$out/new_t")  (load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "same states and walkthroughs in every run: $(grep -m1 states "$out/new.txt")"
