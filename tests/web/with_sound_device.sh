#!/usr/bin/env bash
# Runs a command with a sound device of its own: a PulseAudio server with a
# null sink, in a runtime folder of its own, started before the command and
# stopped after it, whatever the command's end. Browsers then have an output
# to run their audio on (Firefox's audio context stays suspended for good
# without one), and nothing of the tester's own sound setup is touched.
#
#   tests/web/with_sound_device.sh COMMAND [ARGUMENT...]
set -euo pipefail

runtime=$(mktemp -d "${TMPDIR:-/tmp}/pakumo-sound.XXXXXX")
stop() {
  if [ -s "$runtime/pulse/pid" ]; then
    local pid
    pid=$(cat "$runtime/pulse/pid")
    kill "$pid" 2>/dev/null || true
    # Gone within five seconds, or made to go.
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap stop EXIT

export XDG_RUNTIME_DIR="$runtime"
export PULSE_SERVER="unix:$runtime/pulse/native"
# -n: none of the system's own configuration; as root PulseAudio says it is
# not meant for root, and runs all the same.
pulseaudio --daemonize=yes -n --use-pid-file=yes --exit-idle-time=-1 --disallow-exit \
  --load="module-null-sink sink_name=pakumo_tests" --load="module-native-protocol-unix" \
  --log-target=file:"$runtime/pulse.log" 2>/dev/null
for _ in $(seq 50); do [ -S "$runtime/pulse/native" ] && break; sleep 0.1; done
if [ ! -S "$runtime/pulse/native" ]; then
  echo "with_sound_device: PulseAudio did not start:" >&2
  cat "$runtime/pulse.log" >&2 || true
  exit 1
fi
"$@"
