#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 s) on a copy of
# its seed corpus, under a virtual X server for those that open windows. Any finding fails
# the run. scripts/fuzz.sh SECONDS [TARGET...] runs only the targets named.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds="${1:-60}"
shift || true

# target:corpus:what, one a line.
targets=(
  "component_text_fuzz:text:component text reader"
  "component_binary_fuzz:binary:component binary reader"
  "style_file_fuzz:style_file:style file reader"
  "picture_fuzz:picture:codec's picture reader"
  "pathdata_text_fuzz:pathdata_text:path text reader"
  "path_binary_fuzz:path_binary:binary Path property"
  "wide_strings_fuzz:wide_strings:wide string list's LoadFromStream"
  "uri_list_fuzz:uri_list:text/uri-list drop parser"
  "style_text_fuzz:style_text:style text through a style container"
  "scene_binary_fuzz:scene_binary:binary scene tree reader"
  "style_icon_fuzz:style_icon:style file with its pictures and a composed icon"
  "form_text_fuzz:form_text:form text read into a real window"
  "clipboard_picture_fuzz:clipboard_picture:clipboard's picture decoding"
  "design_paste_fuzz:design_paste:scene tree pasted or loaded into a design scene"
  "property_text_fuzz:property_text:text typed into the property inspector"
  "memo_text_fuzz:memo_text:memo's text and lines under pasted text and edits"
  "style_folders_fuzz:style_folders:styles folders listed, edited, added to and deleted from"
  "main_window_picture_fuzz:main_window_picture:picture taken through the main window to the saved icons"
)
# The targets that open windows run under a virtual X server.
windowed=(form_text_fuzz style_folders_fuzz main_window_picture_fuzz)
selected=()
for t in "${targets[@]}"; do
  name="${t%%:*}"
  if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$name"; then selected+=("$t"); fi
done
[ ${#selected[@]} -gt 0 ] || { echo "No such fuzz target: $*" >&2; exit 2; }

build=build/fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX_BUILD_FUZZ=ON -DKX_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
# Every library, the program and the tools are compiled with clang too, unless only some targets
# are asked for.
if [ $# -eq 0 ]; then
  cmake --build "$build" -j "${KX_JOBS:-$(nproc)}"
else
  cmake --build "$build" -j "${KX_JOBS:-$(nproc)}" --target "${selected[@]%%:*}"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export NO_AT_BRIDGE=1
# run_fuzzer TARGET CORPUS WHAT
run_fuzzer() {
  local work="$build/corpus-$2"
  rm -rf "$work"
  mkdir -p "$work"
  cp fuzz/corpus/"$2"/* "$work"/
  echo "Fuzzing the $3 for ${seconds}s"
  local run=()
  if printf '%s\n' "${windowed[@]}" | grep -qx "$1"; then
    run=(xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24")
  fi
  "${run[@]}" "$build/fuzz/$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/$1-" "$work" 2>&1 | tail -n 12
}
for t in "${selected[@]}"; do
  IFS=: read -r name corpus what <<<"$t"
  run_fuzzer "$name" "$corpus" "$what"
done
echo "Fuzzing found nothing"
