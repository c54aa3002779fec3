#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The bearing of a weaker layer below the first against mpmath.

Layered projects (sand over a clay with c_u and a drained strength, over a
looser sand; water above the base, within the equivalent strip and deep;
loads with H and M; with an earthquake) are checked by korvanel-study with
--combinations all. For every SLU and SLV row this script works the
equivalent-strip check again from the method as the README states it, at 50
digits, without the program's code:

- the depth the failure surface reaches: Prandtl's mechanism in the top
  layer, B cos(phi_d) e^((pi/4 + phi_d/2) tan phi_d) / (2 cos(pi/4 + phi_d/2)),
  at least 2B (phi_d = 0 in an undrained analysis);
- the layers checked: every one below the first whose strength is given,
  at any depth and whatever its strength against the top layer's (the
  failure depth is reported, not a cut-off); drained with phi_d = atan(tan
  phi / gamma_phi), c_d, and undrained with c_u,d where given;
- the strip: B_w = B - 2|e_d| + z, D_w = D + z, sigma_v the total overburden
  at D_w, E = max(0, V_d - Gam1 D B"), the vertical E + sigma_v B_w and |H_d|;
- its limit pressure, the lowest of the three columns: drained
  q' Nq i_q z_q + c Nc i_c z_c + B_w/2 gamma* N_gamma i_gamma z_gamma + u,
  with q' = sigma_v - u, Nq = e^(pi tan phi) tan^2(45 + phi/2), Nc = (Nq -
  1) cot phi, N_gamma = 2 (Nq + 1) tan phi, i_q = (1 - H/V)^2, i_gamma = (1 -
  H/V)^3, i_c = i_q - (1 - i_q) / (Nc tan phi), gamma* the layer's gamma
  (gamma_sat - gamma_w with the water above the strip's base, the mean of
  gamma and gamma - gamma_w over B_w with the water within it); undrained
  (pi + 2) c_u,d i_c z_c + sigma_v, i_c = (1 + sqrt(1 - H / (B_w c_u,d))) / 2;
  at the SLV z_q = z_gamma = (1 - k_h / tan phi)^0.35, z_c = 1 - 0.32 k_h;
- R = (Qlim - sigma_v) B_w / gamma_R, U = E / R; the highest U governs.

The row's layer_w, analysis_w and Uv_w must agree (U to 1e-9 relative), and
its verdict must be fail exactly when U_v, U_h or U_w exceeds 1 or cannot be
computed.

Usage: weaker_layer_mpmath.py KORVANEL_STUDY. Exit 77 (skipped) where mpmath
is not installed (Debian: python3-mpmath).
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

try:
    import mpmath as mp
except ImportError:
    print("mpmath is not installed (python3-mpmath): the weaker layer reference test is skipped")
    sys.exit(77)

mp.mp.dps = 50
study = sys.argv[1]
GAMMA_W = mp.mpf(10)
GAM1 = mp.mpf(18)

# Each project: [soil] Fi, Zw, B, D, loads, seismic, the layers (name,
# material, thickness, gamma, gamma_sat, Fi, C, cu), and the analysis.
SAND = ("sand", "coarse", 1.5, 19.0, 20.0, None, None, None)
projects = [
    dict(fi=32, zw=30, B=1.45, D=1.0, loads=[("G1", 150, 0, 0), ("G2", 38, 0, 0), ("Q", 42, 10, 12)],
         seismic=None, layers=[SAND[:2] + (2.0,) + SAND[3:], ("clay", "fine", 4.0, 18.0, 18.5, 22.0, 5.0, 30.0)]),
    dict(fi=34, zw=0.5, B=2.0, D=1.0, loads=[("G1", 300, 40, 30), ("Q", 80, 25, 20)], seismic=None,
         layers=[SAND, ("clay", "fine", 3.0, 18.0, 19.0, 24.0, 8.0, 45.0),
                 ("loose", "coarse", 5.0, 17.5, 19.0, 27.0, None, None)]),
    dict(fi=36, zw=4.0, B=2.5, D=1.2, loads=[("G1", 450, 30, 0), ("G2", 60, 0, 0), ("Q", 120, 0, 0)],
         seismic=(25, 15),
         layers=[SAND, ("loose", "coarse", 4.0, 18.0, 19.5, 28.0, None, None),
                 ("clay", "fine", 6.0, 18.0, 19.0, None, None, 60.0)]),
    dict(fi=30, zw=2.0, B=1.8, D=0.8, loads=[("G1", 260, 20, 10), ("G2", 40, 5, 0), ("Q", 60, 15, 10)],
         seismic=(30, 40),
         layers=[("sand", "coarse", 0.8, 19.0, 20.0, None, None, None),
                 ("clay", "fine", 2.0, 18.0, 18.8, 20.0, 4.0, 25.0),
                 ("silt", "fine", 3.0, 18.5, 19.5, 26.0, 2.0, None)]),
    dict(fi=33, zw=2.5, B=3.0, D=1.5, loads=[("G1", 500, 60, 40), ("G2", 80, 0, 0), ("Q", 100, 20, 0),
                                            ("Q2", 50, 30, 45)], seismic=None,
         layers=[("sand", "coarse", 2.0, 19.0, 20.0, None, None, None),
                 ("clay", "fine", 5.0, 18.0, 19.0, 23.0, 6.0, 40.0)]),
    dict(fi=35, zw=0.3, B=2.2, D=1.0, loads=[("G1", 420, 50, 20), ("Q", 90, 10, 15)], seismic=(20, 30),
         layers=[("sand", "coarse", 1.2, 19.0, 20.5, None, None, None),
                 ("silt", "fine", 4.0, 18.0, 19.2, 25.0, 3.0, None)]),
]


def toml(p):
    text = ("[soil]\nGam1 = 18\nGam2 = %r\nGamW = 10\nomega = 0\nko = 0.5\nni = 0.3\nFi = %r\nC = 0\nZw = %r\n"
            "[foundation]\nB = %r\nD = %r\n" % (p["layers"][0][3], p["fi"], p["zw"], p["B"], p["D"]))
    for name, v, h, m in p["loads"]:
        kind = name if name in ("G1", "G2") else "Q"
        text += "[[load]]\nname = \"%s\"\nkind = \"%s\"\nV = %r\nH = %r\nM = %r\n" % (name, kind, v, h, m)
        if kind == "Q":
            text += "category = \"B\"\n"
    if p["seismic"]:
        text += ("[[load]]\nname = \"E\"\nkind = \"E\"\nV = 0\nH = %r\nM = %r\n[seismic]\nag = 0.2\nF0 = 2.4\n"
                 "Tc_star = 0.3\nsubsoil = \"C\"\ntopography = \"T1\"\n" % p["seismic"])
    text += "[check]\ncode = \"ntc2018\"\n"
    for i, (name, material, h, g, gs, fi, c, cu) in enumerate(p["layers"]):
        text += ("[[layer]]\nname = \"%s\"\nmaterial = \"%s\"\nthickness = %r\ngamma = %r\ngamma_sat = %r\n"
                 % (name, material, h, g, gs))
        text += "E_oed = 30000\n" if material == "coarse" else "E_oed = 5000\n"
        if i == 0:
            text += "Fi = %r\n" % p["fi"]
        if i > 0 and fi is not None:
            text += "Fi = %r\n" % fi
        if i > 0 and c is not None:
            text += "C = %r\n" % c
        if i > 0 and cu is not None:
            text += "cu = %r\n" % cu
    return text + "[settlement]\ns_adm = 0.05\n"


def rows_of(p):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "p.toml")
        with open(path, "w") as f:
            f.write(toml(p))
        out = subprocess.run([study, "check", path, "--combinations", "all"], capture_output=True, text=True,
                             check=True).stdout
    return [r for r in csv.DictReader(io.StringIO(out)) if r["kind"] in ("SLU", "SLV")]


def rad(deg):
    return mp.mpf(deg) * mp.pi / 180


def total_stress(p, z):
    """The total vertical stress at depth z below the base."""
    d, zw = mp.mpf(p["D"]), mp.mpf(p["zw"])
    sigma = GAM1 * d  # Gam1 is the total unit weight above the base
    top = mp.mpf(0)
    for name, material, h, g, gs, fi, c, cu in p["layers"]:
        bottom = min(top + mp.mpf(h), mp.mpf(z))
        if bottom <= top:
            break
        dry_bottom = min(max(zw - d, top), bottom)
        sigma += mp.mpf(g) * (dry_bottom - top) + mp.mpf(gs) * (bottom - dry_bottom)
        top += mp.mpf(h)
    return sigma


def strip_limit(p, layer, analysis, bw, dw, sigma, V, H, phi_factor, kh):
    name, material, h, g, gs, fi, c, cu = layer
    zw = mp.mpf(p["zw"])
    u = GAMMA_W * max(mp.mpf(0), dw - zw)
    if analysis == "undrained":
        cud = mp.mpf(cu)
        if H > bw * cud:
            return None
        ic = (1 + mp.sqrt(1 - H / (bw * cud))) / 2
        zc = 1 - mp.mpf("0.32") * kh
        ideal = (mp.pi + 2) * cud * zc + sigma
        return min(ideal, (mp.pi + 2) * cud * ic * zc + sigma)
    phid = mp.atan(mp.tan(rad(fi)) / phi_factor)
    cd = mp.mpf(c or 0)
    t = mp.tan(phid)
    nq = mp.exp(mp.pi * t) * mp.tan(mp.pi / 4 + phid / 2) ** 2
    nc = (nq - 1) / t if cd != 0 else mp.mpf(0)
    ng = 2 * (nq + 1) * t
    if kh >= t:
        return None
    zq = (1 - kh / t) ** mp.mpf("0.35")
    zc = 1 - mp.mpf("0.32") * kh
    # A load inclined at 45 degrees or more has no inclination factors: the
    # check fails (H>=V).
    if H >= V:
        return None
    tan_theta = H / V
    iq = (1 - tan_theta) ** 2
    ig = (1 - tan_theta) ** 3
    ic = iq - (1 - iq) / (nc * t) if cd != 0 else mp.mpf(0)
    # The unit weight of the wedge: the water table above the strip's base,
    # within B_w below it, or deeper.
    if zw < dw:
        gstar = mp.mpf(gs) - GAMMA_W
    elif zw >= dw + bw:
        gstar = mp.mpf(g)
    else:
        dry = zw - dw
        gstar = (dry * mp.mpf(g) + (mp.mpf(g) - GAMMA_W) * (bw - dry)) / bw
    q = sigma - u
    ideal = q * nq * zq + cd * nc * zc + bw / 2 * gstar * ng * zq + u
    loaded = q * nq * iq * zq + cd * nc * ic * zc + bw / 2 * gstar * ng * ig * zq + u
    return min(ideal, loaded)


def failure_depth(b, phi):
    phi = rad(phi)
    theta = mp.pi / 4 + phi / 2
    return max(2 * b, b * mp.cos(phi) * mp.exp(theta * mp.tan(phi)) / (2 * mp.cos(theta)))


def expected_weaker(p, r):
    b, d = mp.mpf(p["B"]), mp.mpf(p["D"])
    vd, hd = mp.mpf(r["V_d"]), abs(mp.mpf(r["H_d"]))
    e = abs(mp.mpf(r["e_d"])) if r["e_d"] else mp.mpf(0)
    kh = mp.mpf(r["k_h"]) if r["k_h"] else mp.mpf(0)
    effective = b - 2 * e
    if effective <= 0:
        return None
    phi_factor = mp.mpf(1)  # NTC 2018 M1
    best = None
    z = mp.mpf(p["layers"][0][2])
    for layer in p["layers"][1:]:
        name, material, h, g, gs, fi, c, cu = layer
        if fi is not None or cu is not None:
            bw, dw = effective + z, d + z
            sigma = total_stress(p, z)
            E = max(mp.mpf(0), vd - GAM1 * d * effective)
            for analysis in (["drained"] if fi is not None else []) + (["undrained"] if cu is not None else []):
                qlim = strip_limit(p, layer, analysis, bw, dw, sigma, E + sigma * bw, hd, phi_factor, kh)
                u = mp.inf
                if qlim is not None and qlim - sigma > 0:
                    u = E / ((qlim - sigma) * bw / mp.mpf("2.3"))
                if best is None or u > best[2]:
                    best = (name, analysis, u)
        z += mp.mpf(h)
    return best


failed = 0
checked = 0
for p in projects:
    for r in rows_of(p):
        if r["analysis"] != "drained":
            continue
        want = expected_weaker(p, r)
        got = (r["layer_w"], r["analysis_w"], r["Uv_w"])
        label = "%s %s" % (p["layers"][1][0], r["combination"])
        checked += 1
        if want is None:
            if r["layer_w"]:
                failed = 1
                print("%s: korvanel-study checks %s, no layer expected" % (label, r["layer_w"]))
            continue
        name, analysis, u = want
        if (name, analysis) != got[:2]:
            failed = 1
            print("%s: korvanel-study %s/%s, expected %s/%s (U %s)" % (label, got[0], got[1], name, analysis,
                                                                    mp.nstr(u, 10)))
            continue
        if u == mp.inf:
            if got[2] != "" or r["check"] != "fail":
                failed = 1
                print("%s: no resistance expected, korvanel-study U_w %s, %s" % (label, got[2], r["check"]))
            continue
        error = abs(mp.mpf(got[2]) - u) / u
        if error > mp.mpf("1e-9"):
            failed = 1
            print("%s: U_w korvanel-study %s, mpmath %s (relative %s)" % (label, got[2], mp.nstr(u, 17),
                                                                        mp.nstr(error, 3)))
        others = [mp.mpf(r[k]) for k in ("Uv", "Uh") if r[k] != ""]
        fails = u > 1 or len(others) < 2 or any(x > 1 for x in others) or r["failed_at"] != ""
        if (r["check"] == "fail") != fails:
            failed = 1
            print("%s: verdict %s, U_w %s, U_v/U_h %s" % (label, r["check"], mp.nstr(u, 6), others))
print("%d SLU and SLV rows against the equivalent strip worked with mpmath" % checked)
sys.exit(failed if checked >= 40 else 1)
