#!/usr/bin/env bash
# Names, one a line and sorted, the tests of a ctest log (run with --repeat until-pass:2) that
# passed only on their second run. ctest's result lines read "[i/n] Test #k: NAME .....   Passed"
# or "....***Failed" (or another "***" outcome); a name with a "***" line and then a "Passed" one
# needed its second run.
#   scripts/second_runs.sh LOG
set -euo pipefail
awk '/Test +#[0-9]+: / {
    line = $0
    sub(/^.*Test +#[0-9]+: /, "", line)
    split(line, word, " ")
    if ($0 ~ /\*\*\*/) failed[word[1]] = 1
    else if ($0 ~ / Passed / && (word[1] in failed)) print word[1]
  }' "$1" | sort -u
