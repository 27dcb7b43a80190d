#!/usr/bin/env bash
# Sets up the machine, builds, makes the demo practice in demo/practice and
# runs the main job on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
rm -rf demo/practice
mkdir -p demo
build/tools/emctool init-practice demo/practice --demo-claims 200 --seed 1
echo "Demo practice ready in demo/practice"
