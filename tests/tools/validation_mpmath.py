#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The reference values of the calculation report's validation annex.

Each example case is computed here again from the engineering formulas
(Vesic's factors, the three water-table positions, the load and ground
factors, the rigidity index), with mpmath at 50 significant digits and no
intermediate rounding: an independent computation that shares nothing with
the program but the formulas.

  validation_mpmath.py            prints the table of references (C++ rows)
  validation_mpmath.py FILE.cpp   checks that the rows in FILE.cpp match

Exit status 77 (skipped) when mpmath is not installed.
"""
import re
import sys

try:
    import mpmath as mp
except ImportError:
    print("python3-mpmath is not installed: skipped")
    sys.exit(77)

mp.mp.dps = 50

# The inputs of examples/*.txt, in the calculator's order:
# Gam1 Gam2 GamW omega ko ni ecc V H Fi Zw B D C BsuL
CASES = {
    "worked-example": "18.5 18.5 10 4 0.45 0.35 0.1 550 50 32 10 2 1.5 0 0",
    "dry-sand": "18 19 10 0 0.5 0.3 0 500 0 30 10 2 1 0 0",
    "cohesive-soil": "19 20 10 0 0.6 0.35 0 300 0 20 10 1.5 1 10 0",
    "water-within-b": "18 19 10 0 0.5 0.3 0.2 500 50 30 2 2 1 0 0",
    "water-above-base": "18 19 10 0 0.5 0.3 0 500 0 30 0.5 2 1 0 0",
    "inclined-ground": "18 19 10 10 0.5 0.3 0.2 500 50 30 10 2 1.5 10 0.5",
}
QUANTITIES = ["QlimIdeal", "QlimLoad", "QlimGround", "Qese", "IrCrit", "Ir"]


def rad(deg):
    return deg * mp.pi / 180


def compute(text):
    (g1, g2, gw, om, ko, ni, ecc, V, H, fi, zw, B, D, C, bl) = [mp.mpf(v) for v in text.split()]
    sphi, tphi = mp.sin(rad(fi)), mp.tan(rad(fi))
    kp = (1 + sphi) / (1 - sphi)
    nq = mp.e ** (mp.pi * tphi) * kp
    nc = (nq - 1) / tphi if C != 0 else mp.mpf(0)
    ng = 2 * (nq + 1) * tphi
    # The water table: deep (Zw >= D + B), within B below the base, above it.
    if zw < D:
        water = "above"
    elif D + B <= zw:
        water = "deep"
    else:
        water = "within"
    if water == "above":
        q = g1 * zw + (g1 - gw) * (D - zw)
        gam = g2 - gw
        extra = (D - zw) * gw
    else:
        q = g1 * D
        gam = g2 if water == "deep" else ((zw - D) * g2 + (g2 - gw) * (B - (zw - D))) / B
        extra = 0
    r = {}
    r["QlimIdeal"] = q * nq + C * nc + B * gam * ng / 2 + extra
    bred = B - 2 * ecc
    m = (2 + bl) / (1 + bl)
    tt = H / V
    iq = (1 - tt) ** m
    ig = (1 - tt) ** (m + 1)
    ic = iq - (1 - iq) / (nc * tphi) if C != 0 else mp.mpf(0)
    r["QlimLoad"] = q * nq * iq + C * nc * ic + bred * gam * ng * ig / 2 + extra
    bq = mp.cos(rad(om)) * (1 - mp.tan(rad(om))) ** 2
    bc = bq - (1 - bq) / (nc * tphi) if C != 0 else mp.mpf(0)
    bg = bq / mp.cos(rad(om))
    r["QlimGround"] = q * nq * iq * bq + C * nc * ic * bc + bred * gam * ng * ig * bg / 2 + extra
    r["Qese"] = V / B
    r["IrCrit"] = mp.e ** ((mp.mpf("3.3") - mp.mpf("0.45") * bl) / mp.tan(rad(45 - fi / 2))) / 2
    # The effective vertical stress at D + B/2, the modulus and the index.
    if zw < D:
        sv = g1 * zw + (g1 - gw) * (D - zw) + (g2 - gw) * B / 2
    elif D + B / 2 <= zw:
        sv = g1 * D + g2 * B / 2
    else:
        sv = g1 * D + (zw - D) * g2 + (g2 - gw) * (B / 2 - (zw - D))
    sm = (sv + sv * ko) / 2
    E = 3500 * mp.sqrt(sm)
    G = E / (2 * (1 + ni))
    r["Ir"] = G / (C + sm * tphi)
    return r


def rows():
    for name, text in CASES.items():
        r = compute(text)
        for quantity in QUANTITIES:
            yield name, quantity, mp.nstr(r[quantity], 20, strip_zeros=False)


def main():
    if len(sys.argv) == 1:
        for name, quantity, value in rows():
            print('    {"%s", "%s", "%s"},' % (name, quantity, value))
        return 0
    source = open(sys.argv[1], encoding="utf-8").read()
    found = {(n, q): v for n, q, v in re.findall(r'\{"([a-z-]+)", "([A-Za-z]+)", "([0-9.e+-]+)"\}', source)}
    expected = {(n, q): v for n, q, v in rows()}
    faults = 0
    for key, value in expected.items():
        if key not in found:
            print("missing reference: %s %s" % key)
            faults += 1
        elif mp.mpf(found[key]) != mp.mpf(value):
            print("%s %s: %s in the source, %s from mpmath" % (key[0], key[1], found[key], value))
            faults += 1
    for key in found:
        if key not in expected:
            print("unexpected reference: %s %s" % key)
            faults += 1
    print("%d references checked, %d faults" % (len(expected), faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
