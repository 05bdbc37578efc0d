#!/bin/sh
# Redraws the README's pictures with the built program: each example map's screen as its PNG, and where
# the example writes a plot file, that file as hp2xx draws it, turned by 180 degrees (the plotter's axes
# being the screen's turned); the Orion SVG, the satellite PDF and an A4 page; a map at 1920 x 1440; the
# label-placement comparisons; and the window (a menu and a map) under a virtual X server (Xvfb, xdotool,
# ImageMagick's import).
# Run from the top of the tree after building: tools/make_pictures.sh [build/vespra]
set -eu
vespra=$(realpath "${1:-build/vespra}")
top=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$top/data" "$work/data"
ln -s "$top/examples" "$work/examples"
mkdir "$work/out"

# map NAME CONFIG TARGET [OPTION...]: draws CONFIG (a copy, so a map menu script can be added) and copies
# its PNG; the options go to the program.
map() {
    cfg="$work/$1.cfg"
    cp "$2" "$cfg"
    grep -q '^Script=' "$cfg" || echo 'Script=F10' >> "$cfg"
    name=$1 target=$3
    shift 3
    (cd "$work" && "$vespra" --headless --png "png-$name" "$@" "$name.cfg" </dev/null >/dev/null 2>&1) || true
    cp "$work/png-$name/map-001.png" "$target"
}
# plot PLOTFILE TARGET: the plot file as hp2xx draws it, turned upright.
plot() {
    hp2xx -q -m png -f "$work/plot.png" "$1"
    convert "$work/plot.png" -rotate 180 "$2"
}

for name in sky_orion sky_polar sky_moonrise satellites rocket land gps; do
    map "$name" "examples/$name.cfg" "examples/pictures/$name.png"
done
for name in sky_orion sky_polar sky_moonrise satellites rocket land; do
    [ -f "$work/out/$name.plt" ] && plot "$work/out/$name.plt" "examples/pictures/${name}_hpgl.png"
done
for name in rectangular polar stereographic; do
    map "$name" "examples/$name.cfg" "docs/map-$name.png"
done

# The rectangular map's plot file, and the Orion map as SVG and the satellite map as PDF.
with_plot() {
    cfg="$work/$1-plot.cfg"
    grep -v '^HPGL' "examples/$1.cfg" > "$cfg"
    printf 'HPGL=On\nHPGLFile=out/%s\n' "$2" >> "$cfg"
    grep -q '^Script=' "$cfg" || echo 'Script=F10' >> "$cfg"
    (cd "$work" && "$vespra" --headless "$1-plot.cfg" </dev/null >/dev/null 2>&1) || true
}
with_plot rectangular rectangular.plt
plot "$work/out/rectangular.plt" docs/plot-rectangular.png
with_plot sky_orion sky_orion.svg
cp "$work/out/sky_orion.svg" examples/pictures/sky_orion.svg
with_plot satellites satellites.pdf
pdftoppm -png -r 100 -singlefile "$work/out/satellites.pdf" "$work/satellites_pdf"
cp "$work/satellites_pdf.png" examples/pictures/satellites_pdf.png

# A printed page: Orion with its constellation figures on A4, as PDF.
{ grep -v -e '^HPGL' -e '^Script' examples/orion.cfg; printf 'HPGL=On\nHPGLFile=out/orion_a4.pdf\nPageSize=A4\nConstellations=On\nScript=F10\n'; } \
    > "$work/orion-a4.cfg"
(cd "$work" && "$vespra" --headless orion-a4.cfg </dev/null >/dev/null 2>&1) || true
pdftoppm -png -r 100 -singlefile "$work/out/orion_a4.pdf" "$work/orion_a4"
cp "$work/orion_a4.png" examples/pictures/orion_a4_pdf.png

# The same map at 1920 x 1440 beside its 640 x 480 picture.
map orion640 examples/orion.cfg examples/pictures/orion_640.png
map orion1920 examples/orion.cfg examples/pictures/orion_1920.png --png-size 1920x1440

# Label placement off and on.
labels() {
    for mode in Off On; do
        { grep -v -e '^Declutter' "examples/$1.cfg"; echo "Declutter=$mode"; } > "$work/source-$1-$mode.cfg"
        lower=$(echo "$mode" | tr 'A-Z' 'a-z')
        map "labels-$1-$mode" "$work/source-$1-$mode.cfg" "docs/labels-$1-$lower.png"
    done
}
labels stereographic
labels orion

# The window under Xvfb at twice the page: the main menu, and a map with the mouse's read-out.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
    display=:$((90 + $$ % 9))
    Xvfb "$display" -screen 0 1280x960x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    { grep -v '^Script' examples/orion.cfg; } > "$work/w.cfg"
    for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    (cd "$work" && DISPLAY=$display "$vespra" w.cfg </dev/null >/dev/null 2>&1) &
    run=$!
    win=$(DISPLAY=$display xdotool search --sync --name '^Vespra' | head -1)
    sleep 1
    DISPLAY=$display xdotool key --window "$win" Return
    sleep 1
    DISPLAY=$display import -window root docs/window-menu.png
    DISPLAY=$display xdotool key --window "$win" F10
    sleep 4
    DISPLAY=$display xdotool mousemove --window "$win" 560 300 click 1
    sleep 1
    DISPLAY=$display import -window root docs/window-map.png
    kill "$run" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
else
    echo "Xvfb, xdotool or ImageMagick missing: the window pictures are not redrawn" >&2
fi
echo "pictures redrawn"
