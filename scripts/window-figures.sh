#!/usr/bin/env bash
# The window's resident memory, threads and CPU share of one core at 800x480 under a virtual X
# server (Xvfb, whose OpenGL is Mesa's llvmpipe: a machine without a GPU), on the title and
# during the first two parties of a game steered by the autopilot.
#   scripts/window-figures.sh [path/to/whiskerbop] [attack]
# Needs Debian's xvfb. The CPU share is the game's own user and system time over the windows.
set -euo pipefail
bin=${1:-build/app/whiskerbop}
attack=${2:-9}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display WHISKERBOP_DATA_DIR=$work/data
now() { date +%s.%N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# run NAME T0 T1 [T0 T1 ...] -- ARGS: the figures over the windows [T0, T1] (seconds from the start).
run() {
  local name=$1; shift
  local wins=()
  while [ "$1" != "--" ]; do wins+=("$1"); shift; done
  shift
  "$bin" --seed 1 --run-for $((${wins[-1]} + 2)) "$@" >"$work/$name.log" 2>&1 &
  local pid=$! start; start=$(now)
  local used=0 secs=0 rss=0 threads=0
  for ((i = 0; i < ${#wins[@]}; i += 2)); do
    while awk -v a="$(now)" -v s="$start" -v t="${wins[i]}" 'BEGIN { exit !(a - s < t) }'; do sleep 0.05; done
    local c0 s0; c0=$(ticks $pid); s0=$(now)
    while awk -v a="$(now)" -v s="$start" -v t="${wins[i + 1]}" 'BEGIN { exit !(a - s < t) }'; do
      local r t; r=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status); t=$(awk '/^Threads/ {print $2}' /proc/$pid/status)
      ((r > rss)) && rss=$r; ((t > threads)) && threads=$t
      sleep 0.5
    done
    used=$((used + $(ticks $pid) - c0)); secs=$(awk -v a="$(now)" -v b="$s0" -v c="$secs" 'BEGIN { print c + a - b }')
  done
  wait $pid || true
  awk -v n="$name" -v r="$rss" -v t="$threads" -v u="$used" -v hz="$(getconf CLK_TCK)" -v s="$secs" \
    'BEGIN { printf "%-6s %6.1f MiB resident  %2d threads  %5.2f %% of a core over %.0f s\n", n, r / 1024, t, 100 * u / hz / s, s }'
}

run title 5 25 --
run party 11 21 29 39 -- --label play --autoplay --attack "$attack"
