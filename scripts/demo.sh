#!/usr/bin/env bash
# Sets up the machine, builds, makes the demo practice in demo/practice and
# runs the main job on it: "Send Primary Claims" for the receiver RIR1, which
# leaves the claim file to send and its match file in the receiver's EMC
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
rm -rf demo/practice demo/registry.ini
mkdir -p demo
build/tools/emctool init-practice demo/practice --demo-claims 200 --seed 1
echo "Demo practice ready in demo/practice"
echo
echo "Send Primary Claims to RIR1:"
build/tools/emctool send-primary RIR1 demo/practice --yes --registry demo/registry.ini
echo
echo "The claim file to send is demo/practice/RIR1/EMC/RIR1.XMT (one segment after"
echo "another, each ended by \"~\"); the .TCH file beside it is the same file with"
echo "one labelled segment a line."
