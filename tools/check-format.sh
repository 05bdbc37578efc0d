#!/bin/sh
# Checks that the C++ sources of src/, tests/ and bench/ are laid out as .clang-format says, with
# clang-format 14 (Debian package clang-format). Prints each place clang-format would change and exits
# with status 1 if there is one. With --fix it rewrites the files in place instead.
# Usage: tools/check-format.sh [--fix]   (CLANG_FORMAT names another clang-format binary)
set -eu
cd "$(dirname "$0")/.."

cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
    for name in clang-format-14 clang-format; do
        if command -v "$name" >/dev/null 2>&1; then cf=$name; break; fi
    done
fi
if [ -z "$cf" ]; then
    echo "check-format: clang-format not found (Debian package clang-format)" >&2
    exit 2
fi
# Another major version lays some constructs out differently; the style is set for version 14.
case "$("$cf" --version)" in
    *"version 14."*) ;;
    *) echo "check-format: $cf is not clang-format 14: $("$cf" --version)" >&2; exit 2 ;;
esac

files=$(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086  # the file names hold no blanks
    "$cf" -i --style=file $files
    exit 0
fi
# shellcheck disable=SC2086
if "$cf" --dry-run -Werror --style=file $files; then
    echo "check-format: $(echo "$files" | wc -l) files follow .clang-format"
else
    echo "check-format: the files above differ from .clang-format; tools/check-format.sh --fix lays them out" >&2
    exit 1
fi
