#!/bin/sh
# Runs a test program from a folder of its own that holds a "styles" folder beside it, as the
# installed program finds its styles and start-up picture:
#   beside_the_styles.sh <styles folder> <program> [arguments...]
set -eu
styles=$1
program=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A hard link keeps the program's own name and costs no copy; another file system needs a copy.
ln "$program" "$dir/" 2>/dev/null || cp "$program" "$dir/"
cp -R "$styles" "$dir/styles"
"$dir/$(basename "$program")" "$@"
