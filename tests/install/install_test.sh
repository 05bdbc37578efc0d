#!/bin/sh
# Installs the built program into a temporary prefix and runs it from an unrelated folder, as a user
# of the installed program would: the shipped example finds its catalogue and the city file in the
# prefix, a star file found nowhere is reported with the paths tried, and the program holds no path
# of the tree it was built in.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION [INSTRUMENTED]
# INSTRUMENTED (ON for a sanitizer build, whose checks carry source file names) skips the path check.
set -eu
cmake=$1 build=$2 source=$3 version=$4 instrumented=${5:-OFF}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)
prefix=$work/prefix
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/log" ] && { echo "--- program output:" >&2; cat -v "$work/log" >&2; }
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install"
for f in bin/vespra share/vespra/MAG6.DAT share/vespra/STARNAME.TXT share/vespra/DEEPSKY.TXT \
         share/vespra/SITELIST.CTY share/vespra/examples/orion.cfg share/man/man1/vespra.1.gz \
         share/applications/vespra.desktop share/icons/hicolor/scalable/apps/vespra.svg; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
# Runs the installed program headless, input at its end, output into $work/log.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME= \
        "$prefix/bin/vespra" --headless "$@" </dev/null >"$work/log" 2>&1
}

[ "$("$prefix/bin/vespra" --version)" = "Vespra $version" ] || fail "--version does not print Vespra $version"

# The shipped example, named by its installed path.
run --png out "$prefix/share/vespra/examples/orion.cfg" || fail "orion.cfg: exit status $?"
grep -q "9096 stars" "$work/log" || fail "orion.cfg: the catalogue's 9096 stars are not read"
[ -s out/map-001.png ] || fail "orion.cfg: no map-001.png"

# The site menu finds the shipped city file by its bare name and searches it.
cat >site.cfg <<CFG
Script=F2@F7
StarFile=MAG6.DAT
SiteName=Sydney
Lat=-33.87
Long=151.21
Zone=10
CFG
run site.cfg || fail "site.cfg: exit status $?"
grep -qF "City File name: " "$work/log" || fail "site.cfg: no site menu"
grep -qF "$prefix/share/vespra/SITELIST.CTY" "$work/log" || fail "site.cfg: the menu does not show the shipped city file"
grep -qF 'Found "Sydney, NSW"' "$work/log" || fail "site.cfg: the city search did not read the shipped file"

# A star file that exists nowhere: the message names both paths tried.
sed 's/^StarFile=.*/StarFile=NOSUCH.DAT/' "$prefix/share/vespra/examples/orion.cfg" >missing.cfg
run missing.cfg || fail "missing.cfg: exit status $?"
grep -qF "Star datafile \"NOSUCH.DAT\" not found in $work/elsewhere/NOSUCH.DAT or $prefix/share/vespra/NOSUCH.DAT" \
    "$work/log" || fail "missing.cfg: no message naming the paths tried"

# A copy in the current folder comes before the shipped one.
head -c $((28 * 11)) "$prefix/share/vespra/MAG6.DAT" >MAG6.DAT
sed 's/^Script=.*/Script=/' site.cfg >local.cfg
run local.cfg || fail "local.cfg: exit status $?"
grep -q " 10 stars\]" "$work/log" || fail "local.cfg: the current folder's catalogue is not used"

# No path of the build or source tree is compiled into the program's constants.
if [ "$instrumented" != ON ]; then
    objcopy -O binary --only-section=.rodata "$prefix/bin/vespra" "$work/rodata"
    for tree in "$source" "$build"; do
        ! grep -qF "$tree" "$work/rodata" || fail "the program holds the path $tree"
    done
fi
echo "install test passed"
