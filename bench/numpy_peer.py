#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The peer of korvanel-study's Monte Carlo: the worked example's limit state
transcribed in NumPy, vectorised, in double precision, the way a user who
writes NumPy would compute it.

Fi ~ normal(32, 2) degrees and V ~ normal(550, 55) kN/m, the other inputs as
examples/worked-example.txt gives them (the water table deep, C = 0, a strip):
Vesic's factors, the three limit pressures (ideal; eccentric and inclined
load; inclined ground) and the failure Qese >= QlimMin. Prints the samples,
the failures, the seconds and the samples per second.

  bench/numpy_peer.py [SAMPLES [SEED]]     (default 10^7 samples, seed 1)
"""
import math
import sys
import time

import numpy as np

GAM1, GAM2, OMEGA, ECC, H, B, D = 18.5, 18.5, 4.0, 0.1, 50.0, 2.0, 1.5
BATCH = 1_000_000


def failures(fi_deg, v):
    phi = np.radians(fi_deg)
    s = np.sin(phi)
    t = np.tan(phi)
    kp = (1 + s) / (1 - s)
    nq = np.exp(math.pi * t) * kp
    ng = 2 * (nq + 1) * t  # Nc = 0: no cohesion
    q = GAM1 * D  # the water table is deep: no submerged weights
    ideal = q * nq + 0.5 * B * GAM2 * ng
    bred = B - 2 * ECC
    base = 1 - H / v
    iq = base * base  # m = 2 for a strip
    ig = iq * base
    omega = math.radians(OMEGA)
    bq = math.cos(omega) * (1 - math.tan(omega)) ** 2
    bg = bq / math.cos(omega)
    load = q * nq * iq + 0.5 * bred * GAM2 * ng * ig
    ground = q * nq * iq * bq + 0.5 * bred * GAM2 * ng * ig * bg
    lowest = np.minimum(np.minimum(ideal, load), ground)
    return int(np.count_nonzero(v / B >= lowest))


def main():
    samples = int(sys.argv[1]) if len(sys.argv) > 1 else 10_000_000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = np.random.default_rng(seed)
    start = time.perf_counter()
    failed = 0
    left = samples
    while left > 0:
        n = min(BATCH, left)
        fi = 32 + 2 * rng.standard_normal(n)
        v = 550 + 55 * rng.standard_normal(n)
        failed += failures(fi, v)
        left -= n
    seconds = time.perf_counter() - start
    print(f"numpy: {samples} samples, {failed} failures, {seconds:.3f} s, {samples / seconds:.0f} samples/s")


if __name__ == "__main__":
    main()
