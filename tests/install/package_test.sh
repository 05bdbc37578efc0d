#!/bin/sh
# Builds the Debian package into a temporary folder and checks it as a user of the package would see
# it: the files it holds, dependencies on the runtime libraries, lintian without errors or warnings,
# the desktop entry valid and the manual page rendered without warnings.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1 source=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/vespra_*.deb)
dpkg-deb -c "$deb" >"$work/contents"
for f in usr/bin/vespra usr/share/vespra/MAG6.DAT usr/share/vespra/SITELIST.CTY \
         usr/share/vespra/examples/orion.cfg usr/share/man/man1/vespra.1.gz \
         usr/share/applications/vespra.desktop usr/share/icons/hicolor/scalable/apps/vespra.svg \
         usr/share/doc/vespra/copyright usr/share/doc/vespra/changelog.gz; do
    grep -q " \./$f\$" "$work/contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libpng16-16 libcairo2 libpugixml1v5; do
    echo "$depends" | grep -q "$lib " || fail "Depends lacks $lib: $depends"
done

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }

desktop-file-validate "$source/docs/vespra.desktop" || fail "desktop-file-validate"
warnings=$(MANWIDTH=80 man --warnings -l "$build/man/vespra.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"
MANWIDTH=80 man -l "$build/man/vespra.1" 2>/dev/null | grep -q "EXIT STATUS" || fail "man page does not render"
echo "package test passed"
