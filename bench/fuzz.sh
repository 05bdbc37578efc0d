#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, address and undefined-behaviour sanitizers)
# in build-fuzz/ and runs each for a bounded time, in parallel, seeded from the shipped files. Prints per
# target the executions, the crashes (a crash, a sanitizer report or a leak) and the hangs (an input
# slower than 1 s, or one that ran past the time limit), then where their inputs were kept.
# Usage: bench/fuzz.sh [-t seconds per target] [-r runs per target] [-j parallel targets] [target...]
#        (FUZZ_BUILD=folder builds elsewhere than build-fuzz/)
#        defaults: 1200 s, 10000000 runs, 6 targets at a time, every target.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=1200 runs=10000000 jobs=6
while getopts "t:r:j:" opt; do
    case $opt in
        t) secs=$OPTARG ;;
        r) runs=$OPTARG ;;
        j) jobs=$OPTARG ;;
        *) sed -n '2,8p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
build=${FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -DVESPRA_FUZZ=ON >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in "$build"/fuzz_*; do targets+=("${f##*/fuzz_}"); done
fi
work=$(cd "$build" && pwd)/fuzz-work  # the build folder may be given relative or absolute

# Seeds: the shipped files each target reads, small ones whole and the large ones in slices.
slice() {  # slice FILE FIRST COUNT: line 1 (the equinox record) and COUNT lines from FIRST
    sed -n "1p;${2},$(($2 + $3 - 1))p" "$1"
}
seed() {
    local t=$1 d=$work/$1/seeds
    rm -rf "$d" && mkdir -p "$d"
    case $t in
        config) cp examples/*.cfg "$d"/ ;;
        elements)
            cp examples/elements.txt "$d"/examples.txt
            cp tests/sgp/fixtures/bare.txt tests/sgp/fixtures/elements.txt "$d"/
            cp tests/menu/fixtures/sats.txt tests/tracks/fixtures/allsats.txt "$d"/
            head -n 60 bench/data/sgp4_sets.txt >"$d"/sgp4_sets.txt
            cp tests/tracks/fixtures/omm_sets.* "$d"/ ;;
        omm_csv) cp tests/tracks/fixtures/omm_sets.csv "$d"/ ;;
        omm_xml)  # documents of one to three objects, to stay within the input length
            python3 - "$d" tests/tracks/fixtures/omm_sets.xml examples/gps.xml <<'PY'
import re, sys
out = sys.argv[1]
for path in sys.argv[2:]:
    text = open(path).read()
    objects = re.findall(r' <omm .*?</omm>\n', text, re.S)
    head, tail = text[:text.index(' <omm ')], text[text.rindex('</omm>') + 7:]
    for k in range(0, len(objects), 3):
        name = '%s/%s_%d.xml' % (out, path.split('/')[-1].split('.')[0], k)
        open(name, 'w').write(head + ''.join(objects[k:k + 3]) + tail)
        open(name.replace('.xml', '_1.xml'), 'w').write(head + objects[k] + tail)
PY
            ;;
        omm_json) cp tests/tracks/fixtures/omm_sets.json "$d"/ ;;
        update_body)
            cp examples/elements.txt tests/sgp/fixtures/elements.txt "$d"/
            cp tests/tracks/fixtures/omm_sets.csv tests/tracks/fixtures/omm_sets.json "$d"/ ;;
        starnames | deepsky)
            local file=data/STARNAME.TXT
            [ "$t" = deepsky ] && file=data/DEEPSKY.TXT
            for first in 2 300 1200 2500; do slice "$file" "$first" 25 >"$d/slice_$first"; done ;;
        catalogue)
            for rec in 0 1000 5000; do
                { printf '\x14'
                  dd if=data/MAG6.DAT bs=28 skip="$rec" count=100 status=none
                  dd if=data/MAG6.IDX bs=5 skip="$rec" count=20 status=none; } >"$d/records_$rec"
            done
            dd if=data/MAG6.DAT bs=28 count=30 status=none >"$d/no_index" ;;
        land)
            cp examples/horizon.txt "$d"/
            python3 -c 'import struct,sys; sys.stdout.buffer.write(b"".join(struct.pack("<hhh",c,la,lo) for c,la,lo in [(10,2040,-7080),(10,2046,-7070),(3,2050,-7060),(10,2060,-7050),(11,2070,-7040),(11,2080,-7030)]))' >"$d"/binary ;;
        rocket) cp examples/rocket.txt "$d"/ && cp tests/tracks/fixtures/rocket_*.txt "$d"/ ;;
        city) cp examples/SITELIST.CTY "$d"/examples.cty && cp tests/menu/fixtures/SITELIST.CTY "$d"/tests.cty ;;
        script)
            grep -h '^Script=' examples/*.cfg | cut -d= -f2- | sort -u | split -l 1 - "$d"/script_
            printf 'F3@y@ESC' >"$d"/keys && printf 'F7@F1@ENT@Fx@ENT' >"$d"/lines ;;
        terminal)
            printf '\033[A\033[15~\033OP\033[[B' >"$d"/keys
            printf 'abc\r\033[1;5C\033O2Q\303\251\033' >"$d"/mixed
            printf 'line one\nline \342\226\221two\r\n' >"$d"/lines ;;
    esac
}

run() {
    local t=$1 d=$work/$1 len=4096
    mkdir -p "$d/corpus" "$d/artifacts"
    rm -f "$d"/artifacts/*
    # -timeout kills an input after 10 s (a hang); -report_slow_units keeps every input of 1 s or more.
    "$build/fuzz_$t" -runs="$runs" -max_total_time="$secs" -timeout=10 -report_slow_units=1 -max_len="$len" \
        -print_final_stats=1 -artifact_prefix="$d/artifacts/" "$d/corpus" "$d/seeds" >"$d/log" 2>&1 || true
}

for t in "${targets[@]}"; do seed "$t"; done
export -f run
export build work runs secs
start=$(date +%s)
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'
end=$(date +%s)

printf '\n%-10s %12s %10s %8s %8s %6s  %s\n' target executions exec/s crashes hangs secs stopped
for t in "${targets[@]}"; do
    d=$work/$t
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$d/log" | grep -o '[0-9]*$' | tail -1)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$d/log" | grep -o '[0-9]*$' | tail -1)
    took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$d/log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' | tail -1)
    crashes=$(find "$d/artifacts" -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'deadly-*' | wc -l)
    hangs=$(find "$d/artifacts" -name 'timeout-*' -o -name 'slow-unit-*' | wc -l)
    why=done
    grep -q 'ERROR: libFuzzer\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error' "$d/log" && why=fault
    printf '%-10s %12s %10s %8s %8s %6s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$crashes" "$hangs" "${took:-?}" "$why"
done
echo
echo "wall time $((end - start)) s; logs, corpora and the inputs of faults under $work/<target>/"
