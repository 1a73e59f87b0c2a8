#!/usr/bin/env bash
# Prints which source folders include which (tests, benchmarks, fuzzers and samples left out),
# then the folders from the lowest layer up; fails when two folders include each other.
set -euo pipefail
cd "$(dirname "$0")/.."
edges=$(git ls-files '*.h' '*.cpp' | grep -vE '^(tests|bench|fuzz|samples)/' | grep / | while read -r file; do
  from=${file%%/*}
  { grep -oE '^#include "[^"/]+/' "$file" || true; } | sed -E 's/#include "([^/]+)\//\1/' | while read -r to; do
    [ "$to" != "$from" ] && echo "$from $to"
  done
done | sort -u)
echo "$edges" | awk '{ to[$1] = to[$1] " " $2 } END { for (f in to) print f " ->" to[f] }' | sort
# tsort lists each folder after the ones that include it; reversed, the lowest layer comes first.
if ! order=$(echo "$edges" | tsort 2>/tmp/include-graph.$$); then
  cat /tmp/include-graph.$$ >&2; rm -f /tmp/include-graph.$$
  echo "The folders include each other in a cycle." >&2
  exit 1
fi
rm -f /tmp/include-graph.$$
echo "layers, lowest first: $(echo "$order" | tac | tr '\n' ' ')"
