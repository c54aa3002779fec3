#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The engine's rectangular footing against a transcription with mpmath.

The bearing resistance of a rectangular footing under a vertical load and
horizontal loads in both directions is written again here at 50 digits from
the published formulas, sharing nothing with the program but them:

  Vesic A. S. (1975), "Bearing capacity of shallow foundations", in Winterkorn
  and Fang (eds), Foundation Engineering Handbook, ch. 3: N_gamma = 2 (N_q + 1)
  tan phi; s_q = 1 + (B'/L') tan phi, s_gamma = 1 - 0.4 B'/L',
  s_c = 1 + (B'/L') N_q / N_c; the depth factors after Brinch Hansen (1970),
  d_q = 1 + 2 tan phi (1 - sin phi)^2 k, k = D/B up to 1 and atan(D/B)
  beyond, d_gamma = 1, d_c = d_q - (1 - d_q) / (N_c tan phi); the load
  inclination i_q = (1 - H / (V + A' c cot phi))^m, i_gamma = (...)^(m + 1),
  i_c = i_q - (1 - i_q) / (N_c tan phi), m = m_L cos^2 theta + m_B sin^2 theta;
  the ground slope b_q = cos w (1 - tan w)^2, b_gamma = b_q / cos w,
  b_c = b_q - (1 - b_q) / (N_c tan phi);
  EN 1997-1:2004 Annex D.4: N_gamma = 2 (N_q - 1) tan phi, s_q = 1 + (B'/L')
  sin phi, s_gamma = 1 - 0.3 B'/L', s_c = (s_q N_q - 1) / (N_q - 1), no depth
  factors, the same inclination factors;
  with B' = B - 2|e_B|, L' = L - 2|e_L| (the smaller called B'), A' = B' L',
  and the water table's three positions as the calculator takes them over B.

The table spans square, 1:2, 1:5 and 1:1000 footings, drained with and
without cohesion, biaxial eccentricity, loads inclined at 0, 30 and 90
degrees to the length, the water deep, within B and above the base, a slope,
and both methods with and without depth factors; and the undrained analysis
of EN 1997-1 Annex D.3 (N_c = pi + 2, s_c = 1 + 0.2 B'/L', i_c = (1 +
sqrt(1 - H / (A' c_u))) / 2, the strip's b_c) on the same shapes and angles.
Every field agrees to 1e-12 relative (a factor that is 0 by convention,
without cohesion, exactly).

Usage: rectangular_mpmath.py RECTANGULAR_CASES. Exit 77 (skipped) where
mpmath is not installed (Debian: python3-mpmath).
"""
import subprocess
import sys

try:
    import mpmath as mp
except ImportError:
    print("mpmath is not installed (python3-mpmath): the rectangular footing reference test is skipped")
    sys.exit(77)

mp.mp.dps = 50


def rad(deg):
    return deg * mp.pi / 180


def reference(method, depth, g1, g2, gw, om, fi, zw, B, D, C, L, V, HB, HL, eB, eL):
    (g1, g2, gw, om, fi, zw, B, D, C, L, V, HB, HL, eB, eL) = [
        mp.mpf(x) for x in (g1, g2, gw, om, fi, zw, B, D, C, L, V, HB, HL, eB, eL)]
    s, t = mp.sin(rad(fi)), mp.tan(rad(fi))
    cohesion = C != 0
    nq = mp.e ** (mp.pi * t) * mp.tan(rad(45 + fi / 2)) ** 2
    nc = (nq - 1) / t if cohesion else mp.mpf(0)
    ng = 2 * (nq + 1) * t if method == "vesic" else 2 * (nq - 1) * t
    bp, lp = B - 2 * abs(eB), L - 2 * abs(eL)
    turned = lp < bp
    if turned:
        bp, lp, HB, HL = lp, bp, HL, HB
    ap = bp * lp
    ratio = bp / lp
    if method == "vesic":
        sq, sg = 1 + ratio * t, 1 - mp.mpf("0.4") * ratio
        sc = 1 + ratio * nq / nc if cohesion else mp.mpf(0)
    else:
        sq, sg = 1 + ratio * s, 1 - mp.mpf("0.3") * ratio
        sc = (sq * nq - 1) / (nq - 1) if cohesion else mp.mpf(0)
    dq, dg = mp.mpf(1), mp.mpf(1)
    if depth and method == "vesic":
        k = D / B if D / B <= 1 else mp.atan(D / B)
        dq = 1 + 2 * t * (1 - s) ** 2 * k
    dc = (dq - (1 - dq) / (nc * t) if depth and method == "vesic" else mp.mpf(1)) if cohesion else mp.mpf(0)
    H = mp.sqrt(HB ** 2 + HL ** 2)
    mB = (2 + ratio) / (1 + ratio)
    mL = (2 + 1 / ratio) / (1 + 1 / ratio)
    m = mB if H == 0 else mL * (abs(HL) / H) ** 2 + mB * (abs(HB) / H) ** 2
    base = 1 - H / (V + ap * C / t) if cohesion else 1 - H / V
    iq, ig = base ** m, base ** (m + 1)
    ic = iq - (1 - iq) / (nc * t) if cohesion else mp.mpf(0)
    w = rad(om)
    bq = mp.cos(w) * (1 - mp.tan(w)) ** 2
    bg = bq / mp.cos(w)
    bc = bq - (1 - bq) / (nc * t) if cohesion else mp.mpf(0)
    # The water table: deep (Zw >= D + B), within B below the base, above it.
    if zw < D:
        q, gam, extra = g1 * zw + (g1 - gw) * (D - zw), g2 - gw, (D - zw) * gw
    elif D + B <= zw:
        q, gam, extra = g1 * D, g2, mp.mpf(0)
    else:
        q, gam, extra = g1 * D, ((zw - D) * g2 + (g2 - gw) * (B - (zw - D))) / B, mp.mpf(0)
    qlim = C * nc * sc * dc * ic * bc + q * nq * sq * dq * iq * bq + bp * gam * ng * sg * dg * ig * bg / 2 + extra
    return {"Bp": bp, "Lp": lp, "Ap": ap, "turned": mp.mpf(1 if turned else 0), "Nq": nq, "Nc": nc, "Ng": ng,
            "sq": sq, "sc": sc, "sg": sg, "dq": dq, "dc": dc, "dg": dg, "H": H, "m": m, "iq": iq, "ic": ic, "ig": ig,
            "bq": bq, "bc": bc, "bg": bg, "Qlim": qlim, "Qese": V / ap}


def undrainedReference(g1, L, D, B, cu, om, V, HB, HL, eB, eL):
    """EN 1997-1 Annex D.3: (pi + 2) cu sc ic bc + gamma_1 D, with
    sc = 1 + 0.2 B'/L', ic = (1 + sqrt(1 - H / (A' cu))) / 2 and the strip's
    bc = 1 - 2 omega / (pi + 2)."""
    (g1, L, D, B, cu, om, V, HB, HL, eB, eL) = [mp.mpf(x) for x in (g1, L, D, B, cu, om, V, HB, HL, eB, eL)]
    bp, lp = B - 2 * abs(eB), L - 2 * abs(eL)
    turned = lp < bp
    if turned:
        bp, lp = lp, bp
    ap = bp * lp
    nc = mp.pi + 2
    sc = 1 + mp.mpf("0.2") * bp / lp
    H = mp.sqrt(HB ** 2 + HL ** 2)
    ic = (1 + mp.sqrt(1 - H / (ap * cu))) / 2
    bc = 1 - 2 * rad(om) / nc
    one, zero = mp.mpf(1), mp.mpf(0)
    return {"Bp": bp, "Lp": lp, "Ap": ap, "turned": mp.mpf(1 if turned else 0), "Nq": zero, "Nc": nc, "Ng": zero,
            "sq": one, "sc": sc, "sg": one, "dq": one, "dc": one, "dg": one, "H": H, "m": zero, "iq": one, "ic": ic,
            "ig": one, "bq": one, "bc": bc, "bg": one, "Qlim": nc * cu * sc * ic * bc + g1 * D, "Qese": V / ap}


def cases():
    soil = {"sand": (18, 19, 9.81, 0, 32, 20, 0), "silty": (18, 19, 9.81, 0, 27, 20, 12),
            "slope": (18, 19, 9.81, 8, 30, 20, 5)}
    out = []
    for method in ("vesic", "annex-d"):
        for depth in (0, 1):
            for name, (g1, g2, gw, om, fi, zw, c) in soil.items():
                for B, L, D in ((2, 2, 1), (2, 4, 1.5), (1.5, 7.5, 2.5), (2, 2000, 1)):
                    for degrees in (0, 30, 90):  # the load's angle to the length
                        H = 60
                        HL, HB = H * mp.cos(rad(degrees)), H * mp.sin(rad(degrees))
                        for eB, eL in ((0, 0), (0.15, 0.25)):
                            out.append((method, depth, g1, g2, gw, om, fi, zw, B, D, c, L, 900,
                                        mp.nstr(HB, 17), mp.nstr(HL, 17), eB, eL))
    # Undrained: c_u 60 kPa, each shape and angle, eccentric, on a slope.
    for B, L, D in ((2, 2, 1), (2, 4, 1.5), (1.5, 7.5, 2.5), (2, 2000, 1)):
        for degrees in (0, 30, 90):
            HL, HB = 60 * mp.cos(rad(degrees)), 60 * mp.sin(rad(degrees))
            for om, eB, eL in ((0, 0, 0), (6, 0.15, 0.25)):
                out.append(("undrained", 0, 19, 19, 9.81, om, 0, 20, B, D, 60, L, 700,
                            mp.nstr(HB, 17), mp.nstr(HL, 17), eB, eL))
    # The water within B and above the base; a footing turned by its
    # eccentricities (L - 2 e_L < B - 2 e_B).
    out.append(("vesic", 1, 18, 20, 9.81, 0, 30, 2.5, 2, 1.5, 0, 3, 800, 30, 20, 0.1, 0.1))
    out.append(("annex-d", 0, 18, 20, 9.81, 0, 30, 0.5, 2, 1.5, 4, 3, 800, 30, 20, 0.1, 0.1))
    out.append(("vesic", 0, 18, 20, 9.81, 0, 30, 20, 2, 1, 0, 2.2, 800, 40, 10, 0.05, 0.4))
    return out


def main():
    table = cases()
    text = "".join(" ".join(str(x) for x in c) + "\n" for c in table)
    run = subprocess.run([sys.argv[1]], input=text, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        print(run.stderr)
        return 1
    lines = run.stdout.splitlines()
    if len(lines) != len(table):
        print("expected %d lines, got %d" % (len(table), len(lines)))
        return 1
    faults = 0
    worst = mp.mpf(0)
    for c, line in zip(table, lines):
        words = line.split()
        if words[0] == "failure":
            print("failed: %s: %s" % (c, line))
            faults += 1
            continue
        program = {words[i]: mp.mpf(words[i + 1]) for i in range(0, len(words), 2)}
        if c[0] == "undrained":
            (_, _, g1, _, _, om, _, _, B, D, cu, L, V, HB, HL, eB, eL) = c
            expected = undrainedReference(g1, L, D, B, cu, om, V, HB, HL, eB, eL)
        else:
            expected = reference(*c)
        for key, value in expected.items():
            got = program[key]
            if value == 0:
                ok = got == 0
            else:
                deviation = abs(got - value) / abs(value)
                worst = max(worst, deviation)
                ok = deviation <= mp.mpf("1e-12")
            if not ok:
                print("%s %s: program %s, mpmath %s" % (c, key, mp.nstr(got, 20), mp.nstr(value, 20)))
                faults += 1
    print("%d cases, %d faults, largest relative deviation %s" % (len(table), faults, mp.nstr(worst, 3)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
