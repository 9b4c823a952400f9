#!/usr/bin/env python3
"""Runs two builds of the game headless with the same options and compares their --dump-tree
output (the display tree and the sounds played) byte for byte.

  scripts/compare_dumps.py OLD_BINARY NEW_BINARY [--jobs N] [--quick]

The runs: every attack at a few moments and seeds, whole games from the title (with the
autopilot playing again), and random presses and tilts across the screens. Prints the runs that
differ and a count; exits 1 when any run differs or fails."""
import argparse
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def cases(quick):
    out = []
    seeds = [1, 7] if quick else [1, 7, 23]
    moments = [4, 11] if quick else [3, 7, 12, 20]
    for attack in range(1, 47):
        for seed in seeds:
            for t in moments:
                out.append(["--label", "play", "--autoplay", "--attack", str(attack), "--seed", str(seed),
                            "--run-for", str(t)])
    # Whole games, and the ones after them: "play again" on the result screen is pressed now
    # and then (a press that lands elsewhere is one more tap in the game).
    again = []
    for t in range(80, 260, 6):
        again += ["--press", "%d,700,370" % t]
    for seed in range(1, 6 if quick else 16):
        out.append(["--label", "play", "--autoplay", "--seed", str(seed), "--run-for", "260", *again])
        out.append(["--label", "play", "--autoplay", "--seed", str(seed + 100), "--run-for", "160"])
    rnd = random.Random(29)
    for i in range(20 if quick else 60):  # random presses and tilts, from the title on
        opts = ["--seed", str(rnd.randrange(1, 10000)), "--run-for", str(rnd.choice([20, 45, 90]))]
        if rnd.random() < 0.4:
            opts += ["--label", "play"]
        if rnd.random() < 0.3:
            opts.append("--autoplay")
        t = 0.0
        for _ in range(rnd.randrange(10, 60)):
            t += rnd.uniform(0.05, 2.0)
            if rnd.random() < 0.8:
                opts += ["--press", "%.3f,%.1f,%.1f" % (t, rnd.uniform(0, 800), rnd.uniform(0, 480))]
            else:
                opts += ["--tilt", "%.3f,%.2f" % (t, rnd.uniform(-1, 1))]
        out.append(opts)
    return out


def run(binary, opts, path):
    # Each run starts from saved data of its own, empty: both builds see the same.
    with tempfile.TemporaryDirectory(prefix="data-") as data:
        env = dict(os.environ, WHISKERBOP_DATA_DIR=data)
        r = subprocess.run([binary, "--headless", *opts, "--dump-tree", path], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600, env=env)
    return r.returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--quick", action="store_true")
    a = ap.parse_args()
    tmp = tempfile.mkdtemp(prefix="dumps-")
    all_cases = cases(a.quick)

    def one(i):
        opts = all_cases[i]
        pa, pb = os.path.join(tmp, "%d-old.json" % i), os.path.join(tmp, "%d-new.json" % i)
        ra, rb = run(a.old, opts, pa), run(a.new, opts, pb)
        if ra != rb:
            return i, "exit status %d against %d" % (ra, rb)
        if not os.path.exists(pa) or not os.path.exists(pb):
            return i, "no dump (status %d)" % ra
        with open(pa, "rb") as fa, open(pb, "rb") as fb:
            same = fa.read() == fb.read()
        if same:
            os.remove(pa)
            os.remove(pb)
            return i, None
        return i, "dumps differ (%s, %s)" % (pa, pb)

    bad = 0
    with ThreadPoolExecutor(a.jobs) as ex:
        for i, why in ex.map(one, range(len(all_cases))):
            if why:
                bad += 1
                print("DIFFERS:", " ".join(all_cases[i]), "--", why)
    print("%d of %d runs matched" % (len(all_cases) - bad, len(all_cases)))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
