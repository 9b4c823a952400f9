#!/usr/bin/env python3
"""What the player hears, measured.

Captures the mixed output of a whole game (seed 1, autoplay) through SDL's disk audio driver under
a virtual X server (the window runs in real time), renders every sound recipe alone with the
game's synthesiser (tools/sound_render) and prints:

  - the loudness of every recipe (its loudest 400 ms, K-weighted) against the theme's,
  - the loudness of the theme alone, of the chime stream and of the whole captured mix,
  - the peak of the capture,
  - the hard cuts: stops of a sound that jump over a step above -30 dBFS.

The theme alone, the chime stream and the stops are rebuilt from the game's sound log and the
renders, at the gain the mixer gives a sound of volume 1 and with the mixer's stop (both as
sound_render reports them; a stop that fades jumps over nothing). A chime, "nya", coin-drop or fish-drop sound is stopped when the next one of its
kind starts, as the game does.

  scripts/measure-audio.py [--build build] [--seconds 75] [--seed 1] [--keep DIR] [--reuse DIR]

Loudness is in LUFS of one channel (the game is mono on both channels), after ITU-R BS.1770:
K-weighting, 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU under the mean.
Needs Debian's xvfb; plain python3, no extra packages.
"""

import argparse
import array
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import wave

RATE = 44100
FULL = 32768.0


def db(x):
    return 20 * math.log10(max(x, 1e-12))


def biquad(x, b0, b1, b2, a0, a1, a2):
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def k_weighted(x, fs=RATE):
    # The two stages of the K filter, designed for the sample rate.
    g, q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
    a = 10 ** (g / 40)
    w = 2 * math.pi * fc / fs
    al, c, sa = math.sin(w) / (2 * q), math.cos(w), math.sqrt(a)
    x = biquad(x, a * ((a + 1) + (a - 1) * c + 2 * sa * al), -2 * a * ((a - 1) + (a + 1) * c),
               a * ((a + 1) + (a - 1) * c - 2 * sa * al), (a + 1) - (a - 1) * c + 2 * sa * al,
               2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - 2 * sa * al)
    q, fc = 0.5003270373253953, 38.13547087613982
    w = 2 * math.pi * fc / fs
    al, c = math.sin(w) / (2 * q), math.cos(w)
    return biquad(x, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al)


def block_powers(x):
    """Mean squares of the K-weighted 400 ms blocks every 100 ms (a short sound counts as one
    block padded with silence)."""
    k = k_weighted(x)
    n, hop = int(0.4 * RATE), int(0.1 * RATE)
    sq = [0.0]
    for v in k:
        sq.append(sq[-1] + v * v)
    if len(k) <= n:
        return [sq[-1] / n]
    return [(sq[s + n] - sq[s]) / n for s in range(0, len(k) - n + 1, hop)]


def lufs(p):
    return -0.691 + 10 * math.log10(max(p, 1e-20))


def integrated(x):
    blocks = [p for p in block_powers(x) if lufs(p) > -70]
    if not blocks:
        return -math.inf
    gate = lufs(sum(blocks) / len(blocks)) - 10
    kept = [p for p in blocks if lufs(p) > gate]
    return lufs(sum(kept) / len(kept))


def loudest(x):
    return lufs(max(block_powers(x)))


def read_wav(path):
    with wave.open(path) as w:
        a = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        a.byteswap()
    return [v / FULL for v in a]


def tool_figures(out):
    """The mixer's gain for a sound at volume 1 and its stop ramp, as sound_render reports them
    (a mixer without either: unity gain, a hard stop)."""
    gain = re.search(r"voice_gain_db=(-?[\d.]+)", out)
    ramp = re.search(r"stop_ramp_ms=([\d.]+)", out)
    return (10 ** (float(gain.group(1)) / 20) if gain else 1.0), (float(ramp.group(1)) if ramp else 0.0)


GROUPS = [re.compile(p) for p in (r"^KirariSound\d?$", r"^NyaSound$", r"^CoinSound2$", r"^FishUpSound$")]


def group_of(symbol):
    for i, g in enumerate(GROUPS):
        if g.match(symbol):
            return i
    return None


def rebuild(log, renders, gain, ramp_ms, keep, length):
    """The sounds of the log whose symbols `keep` accepts, mixed; returns the mix and the cuts
    (the step each stop jumps over)."""
    mix = [0.0] * length
    ramp = int(round(ramp_ms * RATE / 1000))
    cuts = []
    events = [e for e in log if keep(e["symbol"]) and e["symbol"] in renders]
    for i, e in enumerate(events):
        pcm = renders[e["symbol"]]
        start = int(round(e["time"] * RATE))
        loops = e.get("loops", 0)
        total = len(pcm) * (1 if loops <= 1 else min(loops, 10000))
        end = start + total
        g = group_of(e["symbol"])
        if g is not None:
            for later in events[i + 1:]:
                if group_of(later["symbol"]) == g:
                    stop = int(round(later["time"] * RATE))
                    if stop < end:
                        end = stop
                        cut = pcm[(stop - start) % len(pcm)] * gain * e["volume"]
                        cuts.append(abs(cut) if ramp == 0 else 0.0)
                    break
        v = gain * e["volume"]
        for t in range(start, min(end + ramp, length)):
            f = 1.0 if t < end else 1.0 - (t - end + 1) / ramp
            mix[t] += pcm[(t - start) % len(pcm)] * v * f
    return mix, cuts


def capture(args, work):
    display = ":%d" % (150 + random.randrange(100))
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=os.path.join(work, "capture.raw"), WHISKERBOP_DATA_DIR=os.path.join(work, "data"))
        subprocess.run([os.path.join(args.build, "app", "whiskerbop"), "--label", "play", "--autoplay", "--seed",
                        str(args.seed), "--run-for", str(args.seconds), "--dump-tree", os.path.join(work, "tree.json"),
                        "--assets", args.assets], env=env, check=True, stdout=subprocess.DEVNULL)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return read_capture(work)


def read_capture(work):
    raw = array.array("h")
    with open(os.path.join(work, "capture.raw"), "rb") as f:
        raw.frombytes(f.read())
    if sys.byteorder == "big":
        raw.byteswap()
    with open(os.path.join(work, "tree.json")) as f:
        log = json.load(f)["sounds"]
    return raw, log


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--assets", default="assets")
    ap.add_argument("--seconds", type=float, default=75)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="keep the capture, log and renders in this directory")
    ap.add_argument("--reuse", help="take the capture and log kept in this directory instead of playing a game")
    args = ap.parse_args()
    work = args.keep or tempfile.mkdtemp()
    os.makedirs(os.path.join(work, "renders"), exist_ok=True)

    out = subprocess.run([os.path.join(args.build, "tools", "sound_render"), args.assets, os.path.join(work, "renders")],
                         check=True, capture_output=True, text=True).stdout
    gain, ramp_ms = tool_figures(out)
    renders = {f[:-4]: read_wav(os.path.join(work, "renders", f)) for f in os.listdir(os.path.join(work, "renders"))}
    theme_pcm = renders["ThemeSongSound"]
    theme_alone = integrated([v * gain for v in theme_pcm * 3])
    theme_loudest = loudest([v * gain for v in theme_pcm * 3])

    print("recipe loudness (loudest 400 ms, at volume 1) against the theme's (%.1f LUFS):" % theme_loudest)
    for name in sorted(renders):
        if name in ("ThemeSongSound", "MuonSound"):
            continue
        pcm = renders[name]
        peak = max(abs(v) for v in pcm) * gain
        print("  %-20s %+5.1f LU  peak %6.1f dBFS" % (name, loudest([v * gain for v in pcm]) - theme_loudest, db(peak)))

    raw, log = capture(args, work) if not args.reuse else read_capture(args.reuse)
    mono = [(raw[i] + raw[i + 1]) / (2 * FULL) for i in range(0, len(raw) - 1, 2)]
    length = int(max(e["time"] for e in log) * RATE) + RATE * 2
    chimes, chime_cuts = rebuild(log, renders, gain, ramp_ms, lambda s: s.startswith("KirariSound"), length)
    _, all_cuts = rebuild(log, renders, gain, ramp_ms, lambda s: group_of(s) is not None, length)
    hard = [c for c in all_cuts if c > 10 ** (-30 / 20)]
    minutes = args.seconds / 60

    print()
    print("capture: %.1f s of the window's output, seed %d" % (len(mono) / RATE, args.seed))
    print("  theme alone      %6.1f LUFS" % theme_alone)
    print("  chime stream     %6.1f LUFS  (%+.1f LU over the theme)" % (integrated(chimes), integrated(chimes) - theme_alone))
    whole = integrated(mono)
    print("  whole mix        %6.1f LUFS  (%+.1f LU over the theme)" % (whole, whole - theme_alone))
    print("  peak             %6.1f dBFS" % db(max(abs(v) for v in mono)))
    print("  stops            %d (%.0f a minute), hard cuts above -30 dBFS: %d, largest %s" %
          (len(all_cuts), len(all_cuts) / minutes, len(hard), "%.1f dBFS" % db(max(hard)) if hard else "none"))
    print("  mixer: gain %.1f dB for volume 1, stop ramp %.1f ms" % (db(gain), ramp_ms))


if __name__ == "__main__":
    main()
