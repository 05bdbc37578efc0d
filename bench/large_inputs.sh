#!/usr/bin/env bash
# Peak memory and time of the program loading large element files: a 359 MB OMM JSON file (an array of
# 763,000 objects) and an OMM CSV file with one line of 10 MB of commas. Each is named by a satellite
# map's configuration, whose first slot loads from it; /usr/bin/time -v gives the peak resident size,
# printed with its ratio to the file's size.
# Usage: bench/large_inputs.sh [build folder]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build}")/vespra
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
obj = {"OBJECT_NAME": "ISS (ZARYA)", "OBJECT_ID": "1998-067A", "EPOCH": "2024-01-01T12:00:00.000000",
       "MEAN_MOTION": 15.5, "ECCENTRICITY": 0.0005, "INCLINATION": 51.64, "RA_OF_ASC_NODE": 100.0,
       "ARG_OF_PERICENTER": 90.0, "MEAN_ANOMALY": 270.0, "EPHEMERIS_TYPE": 0, "CLASSIFICATION_TYPE": "U",
       "NORAD_CAT_ID": 25544, "ELEMENT_SET_NO": 999, "REV_AT_EPOCH": 12345, "BSTAR": 0.0001,
       "MEAN_MOTION_DOT": 0.00001, "MEAN_MOTION_DDOT": 0}
text = json.dumps(obj, indent=4)
with open(work + "/big.json", "w") as f:
    f.write("[\n")
    size, n = 0, 0
    while size < 359 * 1024 * 1024:
        f.write((",\n" if n else "") + text)
        size += len(text) + 2
        n += 1
    f.write("\n]\n")
header = ",".join(obj)
row = ",".join(str(v) for v in obj.values())
with open(work + "/line.csv", "w") as f:
    f.write(header + "\n" + row + "\n" + "," * (10 * 1024 * 1024) + "\n")
PY

for file in big.json line.csv; do
    cat > "$work/run.cfg" <<CFG
Script=F10
StarFile=MAG6.DAT
EphemFile=$work/$file
SiteName=Boulder
Lat=40.015
Long=-105.27
Alt=1655
Zone=-7
MapDate=1/1/2024
MapTime=12:00:00
Projection=Stereographic
PlotMode=Satellite
MinIdx=1
MaxIdx=1
SatName(1)=ISS (ZARYA)
SatJD(1)=2460311.0
SatDur(1)=60
CFG
    /usr/bin/time -v "$exe" --headless --png "$work/png" "$work/run.cfg" </dev/null >/dev/null 2>"$work/time.txt"
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    bytes=$(stat -c %s "$work/$file")
    [ -f "$work/png/map-001.png" ] || echo "$file: no map was drawn" >&2
    rm -rf "$work/png"
    awk -v f="$file" -v kb="$kb" -v b="$bytes" -v w="$wall" \
        'BEGIN { printf "%s: %.1f MB, peak resident %.1f MB (%.2f x the file), %s\n", f, b / 1048576, kb / 1024, kb * 1024 / b, w }'
done
