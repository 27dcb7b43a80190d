#!/bin/sh
# Shows that check_layers.sh catches an upward include: on a copy of the
# product folders it must pass, and once base/ includes app/ it must fail
# and name the file.
#
#   check_layers_test.sh ROOT LAYER...
set -eu
root=$1
shift
check=$(dirname "$0")/check_layers.sh
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for layer in "$@"; do
  [ -d "$root/$layer" ] && cp -R "$root/$layer" "$copy/$layer"
done

if ! sh "$check" "$copy" "$@" >"$copy/out"; then
  echo "the copy of the tree fails already:"; cat "$copy/out"; exit 1
fi

mkdir -p "$copy/base"
printf '#include "app/claim_run.h"\n' >"$copy/base/planted.h"
if sh "$check" "$copy" "$@" >"$copy/out"; then
  echo "an include of app/ from base/ passed the check"; exit 1
fi
grep -q '^base/planted.h:1:' "$copy/out" || { echo "the report misses the file:"; cat "$copy/out"; exit 1; }
echo "caught: $(cat "$copy/out")"
