#!/usr/bin/env bash
# The corpus regression test of one fuzz target: every input of its corpus once, no fuzzing. An input the
# known-failures list names (a crash whose fix has not landed yet) is run alone and must still fail; once
# it passes, its line has to leave the list, so the list never hides a fixed crash's regression.
# usage: run_corpus.sh FUZZER CORPUS_DIR KNOWN_FAILURES_FILE REPOSITORY_ROOT
set -euo pipefail
fuzzer=$1
corpus=$(realpath "$2")
list=$3
root=$(realpath "$4")

# Each input alone gets this long; a slower one counts as a hang.
limits=(-timeout=30 -rss_limit_mb=2048)

known=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  line=$(printf '%s' "$line" | tr -d '[:space:]')
  [ -n "$line" ] || continue
  if [ ! -f "$root/$line" ]; then
    echo "error: $list names $line, which is not a file" >&2
    exit 1
  fi
  path=$(realpath "$root/$line")
  if [ "$(dirname "$path")" = "$corpus" ]; then known+=("$path"); fi
done <"$list"

is_known() {
  local k
  for k in "${known[@]}"; do [ "$k" = "$1" ] && return 0; done
  return 1
}

inputs=()
for f in "$corpus"/*; do
  [ -f "$f" ] || continue
  is_known "$(realpath "$f")" || inputs+=("$f")
done
if [ ${#inputs[@]} -eq 0 ]; then
  echo "error: no inputs in $corpus" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
echo "== ${#inputs[@]} inputs of $corpus"
if ! "$fuzzer" "${limits[@]}" "${inputs[@]}" >"$log" 2>&1; then
  cat "$log"
  echo "FAILED: an input of $corpus crashes $(basename "$fuzzer") (the last 'Running:' line above names it)"
  status=1
fi

for k in "${known[@]}"; do
  if "$fuzzer" "${limits[@]}" "$k" >"$log" 2>&1; then
    echo "FAILED: the known failure ${k#"$root"/} passes now: remove its line from ${list#"$root"/}"
    status=1
  else
    echo "== known failure, still failing: ${k#"$root"/}"
  fi
done
[ $status -eq 0 ] && echo "== passed"
exit $status
