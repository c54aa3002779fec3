#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The reference values of the calculation report's validation annex.

Each example case is computed here again from the engineering formulas
(Vesic's factors, the three water-table positions, the load and ground
factors, the rigidity index), with mpmath at 50 significant digits and no
intermediate rounding: an independent computation that shares nothing with
the program but the formulas. So are the capabilities a report may use on
top of them: the kinematic factors of an earthquake (Paolucci and Pecker
1997, as NTC 2018 C7.11.5.3.1 gives them), the undrained analysis (Prandtl
with Brinch Hansen's factors), and the combinations of a project's load
cases under NTC 2018 (eq. 2.5.1 to 2.5.5, Tab. 2.6.I, 2.5.I), enumerated
here from the code's rules in exact fractions.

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
    r.update(q=q, gam=gam, extra=extra, nq=nq, nc=nc, ng=ng, iq=iq, ic=ic, ig=ig, bq=bq, bc=bc, bg=bg, bred=bred,
             tphi=tphi, C=C, B=B)
    return r


KINEMATIC_KH = mp.mpf("0.15")


def kinematic(text, kh):
    """The three limit pressures with z_q = z_gamma = (1 - k_h / tan phi)^0.35
    on the overburden and self-weight terms and z_c = 1 - 0.32 k_h on the
    cohesion term."""
    r = compute(text)
    zq = (1 - kh / r["tphi"]) ** mp.mpf("0.35")
    zc = 1 - mp.mpf("0.32") * kh
    q, gam, C, B, bred, extra = r["q"], r["gam"], r["C"], r["B"], r["bred"], r["extra"]
    out = {"zq": zq, "zc": zc}
    out["QlimIdeal"] = q * r["nq"] * zq + C * r["nc"] * zc + B * gam * r["ng"] * zq / 2 + extra
    out["QlimLoad"] = (q * r["nq"] * zq * r["iq"] + C * r["nc"] * zc * r["ic"] +
                       bred * gam * r["ng"] * zq * r["ig"] / 2 + extra)
    out["QlimGround"] = (q * r["nq"] * zq * r["iq"] * r["bq"] + C * r["nc"] * zc * r["ic"] * r["bc"] +
                         bred * gam * r["ng"] * zq * r["ig"] * r["bg"] / 2 + extra)
    return out


UNDRAINED_CU = mp.mpf(60)


def undrained(text, cu):
    """phi = 0: N_c = pi + 2, i_c = (1 + sqrt(1 - H / (B'' c_u))) / 2,
    b_c = 1 - 2 omega / (pi + 2), s_c = 1 + 0.2 B'' / L, q = gamma_1 D."""
    (g1, g2, gw, om, ko, ni, ecc, V, H, fi, zw, B, D, C, bl) = [mp.mpf(v) for v in text.split()]
    nc = mp.pi + 2
    bred = B - 2 * ecc
    ic = (1 + mp.sqrt(1 - H / (bred * cu))) / 2
    bc = 1 - 2 * rad(om) / nc
    sc = 1 + mp.mpf("0.2") * bred / (B / bl) if bl != 0 else mp.mpf(1)
    q = g1 * D
    return {"Ic": ic, "Bc": bc, "QlimIdeal": nc * cu + q, "QlimLoad": nc * cu * sc * ic + q,
            "QlimGround": nc * cu * sc * ic * bc + q}


def combinations():
    """The load cases of examples/footing-seismic.toml under NTC 2018 (A1):
    each family's distinct sets of load factors, by the code's rules, with
    the largest and smallest V_d."""
    from fractions import Fraction as F
    from itertools import product
    # name: (kind, V, psi0, psi1, psi2)
    loads = [("G1", "G1", 200, None), ("G2", "G2", 60, None), ("office", "Q", 80, (F("0.7"), F("0.5"), F("0.3"))),
             ("wind", "Q", 0, (F("0.6"), F("0.2"), F(0))), ("E", "E", 0, None)]
    gamma = {"G1": (F("1.3"), F(1)), "G2": (F("1.5"), F("0.8"))}  # Tab. 2.6.I, A1: unfavourable, favourable
    gq = F("1.5")
    qs = [i for i, l in enumerate(loads) if l[1] == "Q"]
    families = {"SLU": set(), "SLV": set(), "SLE": set()}
    for g1, g2 in product(gamma["G1"], gamma["G2"]):
        # Each variable action leading in turn (eq. 2.5.1), the others with
        # psi_0 or absent; or none at all.
        for lead in qs + [None]:
            options = []
            for i in qs:
                options.append([gq] if i == lead else [gq * loads[i][3][0], F(0)] if lead is not None else [F(0)])
            for qf in product(*options):
                families["SLU"].add((g1, g2) + tuple(qf) + (F(0),))
    for sense in (F(1), F(-1)):  # eq. 2.5.5: G + E + psi_2 Q
        for qf in product(*[[loads[i][3][2], F(0)] for i in qs]):
            families["SLV"].add((F(1), F(1)) + tuple(qf) + (sense,))
    for lead in qs:  # eq. 2.5.2 (characteristic) and 2.5.3 (frequent)
        for qf in product(*[[F(1)] if i == lead else [loads[i][3][0], F(0)] for i in qs]):
            families["SLE"].add((F(1), F(1)) + tuple(qf) + (F(0),))
        for qf in product(*[[loads[i][3][1]] if i == lead else [loads[i][3][2], F(0)] for i in qs]):
            families["SLE"].add((F(1), F(1)) + tuple(qf) + (F(0),))
    for qf in product(*[[loads[i][3][2], F(0)] for i in qs]):  # eq. 2.5.4
        families["SLE"].add((F(1), F(1)) + tuple(qf) + (F(0),))
    out = {}
    for family, sets in families.items():
        vd = [sum(f * l[2] for f, l in zip(factors, loads)) for factors in sets]
        out["count" + family] = mp.mpf(len(sets))
        out["VdMax" + family] = mp.mpf(max(vd).numerator) / max(vd).denominator
        out["VdMin" + family] = mp.mpf(min(vd).numerator) / min(vd).denominator
    return out


def settlements():
    """A strip of width 2a = 2.2 m under q = 150 kPa on sand (2 m; E 30000,
    nu 0.3, E_oed 40000), silt (3 m; 12000, 0.35, 15000) and gravel (80000,
    0.25, 95000), to 6.6 m below the base: the elastic plane-strain strain
    (1 + nu) / E [(1 - nu) dsigma_z - nu dsigma_x] and the oedometric one
    dsigma_z / E_oed integrated by quadrature, with Boussinesq's stresses
    under the centre (Poulos and Davis 1974, 3.1), in mm."""
    q, a, depth = mp.mpf(150), mp.mpf("1.1"), mp.mpf("6.6")
    layers = [(2, 30000, "0.3", 40000), (3, 12000, "0.35", 15000), (10, 80000, "0.25", 95000)]

    def alpha(z):
        return 2 * mp.atan(a / z)

    def dsz(z):
        return q / mp.pi * (alpha(z) + mp.sin(alpha(z)))

    def dsx(z):
        return q / mp.pi * (alpha(z) - mp.sin(alpha(z)))

    elastic = oedometric = mp.mpf(0)
    top = mp.mpf(0)
    for thickness, E, nu, Eoed in layers:
        bottom = min(top + thickness, depth)
        if bottom > top:
            E, nu, Eoed = mp.mpf(E), mp.mpf(nu), mp.mpf(Eoed)
            elastic += mp.quad(lambda z: (1 + nu) / E * ((1 - nu) * dsz(z) - nu * dsx(z)), [top, bottom])
            oedometric += mp.quad(lambda z: dsz(z) / Eoed, [top, bottom])
        top += thickness
    return {"sElastic": elastic * 1000, "sOedometric": oedometric * 1000}


def form():
    """FORM on the worked example's sliding with V normal(550, 55): the limit
    state g = V tan(phi) - H is linear in V, so FORM's beta is exact,
    (550 tan 32 - 50) / (55 tan 32), and the design point V* = H / tan 32."""
    t = mp.tan(rad(mp.mpf(32)))
    return {"beta": (550 * t - 50) / (55 * t), "designV": 50 / t}


def capabilityRows():
    yield "kinematic-worked-example", kinematic(CASES["worked-example"], KINEMATIC_KH), \
        ["zq", "zc", "QlimIdeal", "QlimLoad", "QlimGround"]
    yield "undrained-inclined-ground", undrained(CASES["inclined-ground"], UNDRAINED_CU), \
        ["Ic", "Bc", "QlimIdeal", "QlimLoad", "QlimGround"]
    yield "settlement-three-layers", settlements(), ["sElastic", "sOedometric"]
    yield "form-worked-example-sliding", form(), ["beta", "designV"]
    yield "combinations-footing-seismic", combinations(), \
        [k + f for f in ("SLU", "SLV", "SLE") for k in ("count", "VdMax", "VdMin")]


def rows():
    for name, text in CASES.items():
        r = compute(text)
        for quantity in QUANTITIES:
            yield name, quantity, mp.nstr(r[quantity], 20, strip_zeros=False)
    for name, r, quantities in capabilityRows():
        for quantity in quantities:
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
