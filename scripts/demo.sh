#!/usr/bin/env bash
# The main job, end to end: sets up the machine, builds what it runs (emctool
# and the receiver simulator), makes the demo practice in demo/practice,
# starts the receiver simulator on a pseudo-terminal, points the demo
# receiver's port COM1 at it, sends the demo practice's primary claims to it
# and fetches the reports the simulator made from them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh emctool receiver_sim
rm -rf demo/practice demo/registry.ini demo/mailbox demo/receiver.out
mkdir -p demo/mailbox
build/tools/emctool init-practice demo/practice --demo-claims 200 --seed 1
echo "Demo practice ready in demo/practice"

# Both ends run their clocks 20 times faster than a real modem session: at
# the real clock (--speed 1 on both) the same upload takes about two minutes,
# nearly all of it the pauses the receiver's dialogue asks for (ten seconds
# before each download and after each file).
speed=20
# The demo practice's receiver record logs on as S0093271 with RB4471QX.
build/tools/receiver_sim --speed "$speed" --id S0093271 --password RB4471QX \
  --mailbox demo/mailbox --transcript demo/receiver-transcript.jsonl >demo/receiver.out &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -s demo/receiver.out ] && break
  sleep 0.1
done
pty=$(head -n 1 demo/receiver.out)
echo "Receiver simulator answers on $pty"
printf '[Software\\Orvane\\EMC\\Ports]\nCOM1=%s\n' "$pty" >demo/registry.ini

echo
echo "Send Primary Claims to RIR1 and receive the reports:"
build/tools/emctool send-primary RIR1 demo/practice --yes --registry demo/registry.ini \
  --speed "$speed"
kill "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
trap - EXIT

emc=demo/practice/RIR1/EMC
echo
echo "Where everything went:"
echo "  the claim file as the receiver got it:  $(ls demo/mailbox/uploads/* 2>/dev/null | head -n 1)"
echo "  the sent file, archived:                $emc/RIR11.OLD"
echo "  its match file:                         $(ls "$emc"/*.TCH 2>/dev/null | head -n 1)"
echo "  the files received, as numbered:        $(ls "$emc"/ANSI*.RPT 2>/dev/null | tr '\n' ' ')"
echo "  the text reports filed from them:       $(ls "$emc"/RIR1[0-9]*.RPT 2>/dev/null | tr '\n' ' ')"
echo "  acknowledgements (997/TA1):             $(ls "$emc"/ACK*.RPT 2>/dev/null | tr '\n' ' ')"
echo "  claim status (277):                     $(ls "$emc"/277*.RPT 2>/dev/null | tr '\n' ' ')"
echo "  remittance (835):                       $(ls demo/practice/RIR1/ERA/*.ERA 2>/dev/null | tr '\n' ' ')"
echo "  the receiver's activity file:           $emc/ACTIVITY.TXT"
echo "  the receiver's side of the dialogue:    demo/receiver-transcript.jsonl"
echo "The demo receiver is in test mode (\"Transmission Mode\" TEST), so the claims"
echo "are archived as sent but not marked as billed."
