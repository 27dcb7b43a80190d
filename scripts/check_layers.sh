#!/bin/sh
# Fails when a product folder includes a folder above it.
#
#   check_layers.sh ROOT LAYER...
#
# The layers are named bottom to top, as in EMC_LAYERS of the top
# CMakeLists.txt. A file in a layer may include its own layer and those
# listed before it; every `#include "<layer>/..."` of a layer listed after it
# is reported as file:line and the script exits 1.
set -eu
root=$1
shift

status=0
rank=0
for layer in "$@"; do
  rank=$((rank + 1))
  [ -d "$root/$layer" ] || continue
  # The layers above this one, as one alternation for grep.
  above=$(
    n=0
    for other in "$@"; do
      n=$((n + 1))
      [ "$n" -gt "$rank" ] && printf '%s\n' "$other"
    done | paste -sd'|' -
  )
  [ -n "$above" ] || continue
  found=$(cd "$root" && grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($above)/" \
            --include='*.h' --include='*.cpp' "$layer" || true)
  if [ -n "$found" ]; then
    printf '%s\n' "$found" | sed "s|\$| (includes a layer above $layer/)|"
    status=1
  fi
done
exit $status
