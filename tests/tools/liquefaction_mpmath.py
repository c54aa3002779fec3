#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The liquefaction check against a transcription in mpmath.

The program's --liquefaction-csv of a table of profiles (CPT and SPT, two
magnitudes and sites, the water table high and low, the fines correlation's
C_FC, a cone with u_2 and its area ratio, an SPT's energy ratio, rod stick-up
and corrections, another threshold) is checked row by row against the
method written again here at 50 digits from its publications, sharing
nothing with the program but them:

  Boulanger R. W., Idriss I. M. (2014), CPT and SPT based liquefaction
  triggering procedures, Report UCD/CGM-14/01: r_d (eq. 2.3, Idriss 1999),
  CSR (2.2), MSF and MSF_max (2.18-2.19), K_sigma and C_sigma (2.16-2.17),
  q_c1N with C_N and m (2.13-2.15), q_c1Ncs (2.10-2.11), FC from I_c (2.25),
  CRR (2.24); the SPT's (3.1-3.7) with C_R of Youd et al. (2001);
  Robertson P. K., Wride C. E. (1998), I_c with the exponent n of 1, 0.5 and
  0.75 as Youd et al. (2001) set out;
  Iwasaki T. et al. (1982), I_L over the top 20 m (trapezoid rule between the
  readings) and its classes;
  NTC 2018 §7.11.3.4.2, the exclusion conditions.

Every number agrees to 1e-9 relative (the stresses, r_d, CSR and the
normalised resistances to 1e-12), and each row's liquefiable flag, I_L's
class and the verdict are the ones the numbers give. Each exclusion condition
is tripped by a profile of its own, and not by the others.

Usage: liquefaction_mpmath.py KORVANEL_STUDY. Exit 77 (skipped) where mpmath
is not installed.
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

try:
    import mpmath
    from mpmath import mp, mpf
except ImportError:
    sys.exit(77)

mp.dps = 50
PA = mpf("101.325")

PROJECT = """
[project]
name = "liquefaction"
[soil]
Gam1 = 18
Gam2 = 18.5
GamW = 10
omega = {omega}
ko = 0.5
ni = 0.3
Fi = 32
C = 0
Zw = {Zw}
[foundation]
B = 1.2
D = 0.8
[[load]]
name = "walls"
kind = "G1"
V = 120
[[load]]
name = "quake"
kind = "E"
V = 0
H = 10
[seismic]
ag = {ag}
F0 = 2.5
Tc_star = 0.3
subsoil = "{subsoil}"
topography = "T1"
[check]
code = "ntc2018"
[[layer]]
name = "upper"
material = "coarse"
thickness = 5
gamma = 18.5
gamma_sat = 19.5
Fi = 32
C = 0
E_oed = 20000
[[layer]]
name = "lower"
material = "coarse"
thickness = 15
gamma = 19
gamma_sat = 20.5
E_oed = 40000
[settlement]
s_adm = 0.05
[liquefaction]
Mw = {Mw}
{test} = "{file}"
{extra}
"""

LAYERS = [(mpf(5), mpf("18.5"), mpf("19.5")), (mpf(15), mpf(19), mpf("20.5"))]
GAM1, GAMW, D, B, FI = mpf(18), mpf(10), mpf("0.8"), mpf("1.2"), mpf(32)

CPT = ["depth,qc,fs,u2"] + [
    f"{z / 4:.2f},{q},{f},{u}" for z, q, f, u in [
        (2, "6.0", "40", "0"), (5, "7.5", "45", "15"), (9, "3.2", "22", "40"), (10, "3.3", "60", "45"),
        (13, "2.1", "70", "80"), (16, "4.4", "28", "60"), (20, "9.0", "50", "70"), (25, "14.0", "60", "90"),
        (30, "1.2", "45", "160"), (33, "18.5", "95", "110"), (40, "11.0", "140", "150"), (48, "25.0", "80", "200")]]
SPT = ["depth,N,FC"] + ["1.5,8,5", "3.0,6,12", "4.5,9,18", "6.0,14,8", "7.5,22,3", "9.0,30,2", "11,4,35", "13,45,0"]
DENSE = ["depth,qc,fs"] + [f"{z:.1f},25,30" for z in (2.5, 3.5, 4.5, 6, 8, 10, 12, 14, 16, 18, 20)]
SILTY = ["depth,qc,fs"] + [f"{z:.1f},20,320" for z in range(1, 21)]
DEEP_LOOSE = ["depth,qc,fs"] + [f"{z:.1f},{'3.5,20' if 8 <= z <= 12 else '20,100'}" for z in range(1, 21)]
DEEP_LOOSE_SPT = ["depth,N,FC"] + [f"{z},{n},{fc}" for z, n, fc in
                                   [(2.5, 25, 5), (5, 22, 8), (7.5, 6, 10), (10, 5, 12), (12.5, 7, 8), (15, 28, 5),
                                    (17.5, 30, 4), (20, 32, 3)]]
VERY_DENSE = ["depth,qc,fs"] + [f"{z:.1f},{q},{f}" for z, q, f in
                                [(2.5, 120, 300), (3, 150, 400), (4, 180, 450), (5, 60, 200)] +
                                [(6 + i, 40, 150) for i in range(15)]]
VERY_DENSE_SPT = ["depth,N,FC"] + [f"{z},{n},{fc}" for z, n, fc in
                                   [(2.5, 60, 2), (4, 80, 1), (6.5, 70, 0), (9, 40, 3), (12, 50, 5), (15, 45, 8),
                                    (18, 55, 2), (20, 60, 2)]]


def site_amax(ag, subsoil):
    ag = mpf(str(ag))
    rows = {"A": (1, 0, 1, 1), "B": (mpf("1.40"), mpf("0.40"), 1, mpf("1.20")),
            "C": (mpf("1.70"), mpf("0.60"), 1, mpf("1.50"))}
    a, b, low, high = rows[subsoil]
    ss = min(max(a - b * mpf("2.5") * ag, low), high) if subsoil != "A" else mpf(1)
    return ss * ag


def overburden(z, zw):
    total = GAM1 * min(z, D)
    top = D
    for thickness, gamma, gamma_sat in LAYERS:
        if top >= z:
            break
        bottom = min(top + thickness, z)
        dry = min(max(zw, top), bottom)
        total += gamma * (dry - top) + gamma_sat * (bottom - dry)
        top = bottom
    return total, total - GAMW * max(mpf(0), z - zw)


def fixed_point(start, step):
    x = start
    for _ in range(1000):
        nxt = step(x)
        if abs(nxt - x) < mpf(10) ** -40 * abs(x):
            return nxt
        x = nxt
    raise AssertionError("no fixed point")


def c_r(length):
    for bound, value in ((3, "0.75"), (4, "0.80"), (6, "0.85"), (10, "0.95")):
        if length < bound:
            return mpf(value)
    return mpf(1)


ZHANG = [  # Zhang, Robertson and Brachman (2002), Appendix A: (FS_L, the strain in % of q_c1Ncs)
    (mpf("0.5"), lambda q: 102 * q ** mpf("-0.82")),
    (mpf("0.6"), lambda q: 102 * q ** mpf("-0.82") if q <= 147 else 2411 * q ** mpf("-1.45")),
    (mpf("0.7"), lambda q: 102 * q ** mpf("-0.82") if q <= 110 else 1701 * q ** mpf("-1.42")),
    (mpf("0.8"), lambda q: 102 * q ** mpf("-0.82") if q <= 80 else 1690 * q ** mpf("-1.46")),
    (mpf("0.9"), lambda q: 102 * q ** mpf("-0.82") if q <= 60 else 1430 * q ** mpf("-1.48")),
    (mpf("1.0"), lambda q: 64 * q ** mpf("-0.93")),
    (mpf("1.1"), lambda q: 11 * q ** mpf("-0.65")),
    (mpf("1.2"), lambda q: mpf("9.7") * q ** mpf("-0.69")),
    (mpf("1.3"), lambda q: mpf("7.6") * q ** mpf("-0.71")),
    (mpf("2.0"), lambda q: mpf(0)),
]


def strain(cpt, fs, clean):
    # The reconsolidation's volumetric strain, a fraction.
    if fs >= 2:
        return mpf(0)
    if cpt:
        q = min(max(clean, mpf(33)), mpf(200))
        if fs <= ZHANG[0][0]:
            return ZHANG[0][1](q) / 100
        for (f0, e0), (f1, e1) in zip(ZHANG, ZHANG[1:]):
            if fs <= f1:
                return (e0(q) + (e1(q) - e0(q)) * (fs - f0) / (f1 - f0)) / 100
    # Idriss and Boulanger (2008), eqs. 94-96.
    dr = mpmath.sqrt(min(max(clean, 0), mpf(46)) / 46)
    d = max(dr, mpf("0.4"))
    fa = mpf("0.032") + mpf("4.7") * d - 6 * d * d
    limit = max(mpf(0), mpf("1.859") * (mpf("1.1") - dr) ** 3)
    gamma = limit if fs <= fa else min(limit, mpf("0.035") * (2 - fs) * (1 - fa) / (fs - fa))
    return mpf("1.5") * mpmath.exp(-mpf("2.5") * dr) * min(mpf("0.08"), gamma)


def sigma_coefficient(denominator):
    # C_sigma = 1 / denominator <= 0.3, the limit holding where the
    # denominator is small or negative.
    if denominator * mpf("0.3") <= 1:
        return mpf("0.3")
    return 1 / denominator


def expected(case):
    cpt = case["test"] == "cpt"
    o = case["options"]
    M, zw = mpf(str(case["Mw"])), mpf(str(case["Zw"]))
    amax = site_amax(case["ag"], case["subsoil"])
    fs_min = mpf(str(o.get("fs_min", "1.25")))
    rows = []
    for line in case["lines"][1:]:
        f = [mpf(x) for x in line.split(",")]
        z = f[0]
        sv, sve = overburden(z, zw)
        r = {"depth": z, "sigma_v": sv, "sigma_v_eff": sve, "saturated": z > zw}
        r["r_d"] = mpmath.exp(-mpf("1.012") - mpf("1.126") * mpmath.sin(z / mpf("11.73") + mpf("5.133")) +
                              (mpf("0.106") + mpf("0.118") * mpmath.sin(z / mpf("11.28") + mpf("5.142"))) * M)
        r["CSR"] = mpf("0.65") * sv / sve * amax * r["r_d"]
        susceptible = True
        if cpt:
            a = mpf(str(o.get("area_ratio", "0.8")))
            qt = f[1] * 1000 + (1 - a) * (f[3] if len(f) > 3 else 0)
            fs = f[2]

            def ic_of(n):
                Q = (qt - sv) / PA * (PA / sve) ** n
                F = fs / (qt - sv) * 100
                return mpmath.sqrt((mpf("3.47") - mpmath.log10(Q)) ** 2 + (mpf("1.22") + mpmath.log10(F)) ** 2)
            ic = ic_of(1)
            if ic <= mpf("2.6"):
                ic = ic_of(mpf("0.5"))
                if ic > mpf("2.6"):
                    ic = ic_of(mpf("0.75"))
            susceptible = ic < mpf("2.6")
            fc = min(max(80 * (ic + mpf(str(o.get("C_FC", "0")))) - 137, 0), 100)
            fines = mpmath.exp(mpf("1.63") - mpf("9.7") / (fc + 2) - (mpf("15.7") / (fc + 2)) ** 2)

            def step(cs):
                m = mpf("1.338") - mpf("0.249") * min(max(cs, 21), 254) ** mpf("0.264")
                cn = min(mpf("1.7"), (PA / sve) ** m)
                q1n = cn * qt / PA
                return q1n + (mpf("11.9") + q1n / mpf("14.6")) * fines
            cs = fixed_point(qt / PA, step)
            m = mpf("1.338") - mpf("0.249") * min(max(cs, 21), 254) ** mpf("0.264")
            cn = min(mpf("1.7"), (PA / sve) ** m)
            pen = cn * qt / PA
            r.update({"q_t": qt, "I_c": ic, "FC": fc, "C_N": cn, "q_c1N": pen, "q_c1Ncs": cs})
            crr = mpmath.exp(cs / 113 + (cs / 1000) ** 2 - (cs / 140) ** 3 + (cs / 137) ** 4 - mpf("2.80"))
            msf_max = min(mpf("2.2"), mpf("1.09") + (cs / 180) ** 3)
            c_sigma = sigma_coefficient(mpf("37.3") - mpf("8.27") * cs ** mpf("0.264"))
            dense = fc <= 5 and pen > 180
        else:
            er = mpf(str(o.get("energy_ratio", "60")))
            n60 = f[1] * er / 60 * mpf(str(o.get("CB", "1"))) * c_r(z + mpf(str(o.get("rod_stick_up", "0")))) * \
                mpf(str(o.get("CS", "1")))
            fc = f[2]
            delta = mpmath.exp(mpf("1.63") + mpf("9.7") / (fc + mpf("0.01")) - (mpf("15.7") / (fc + mpf("0.01"))) ** 2)

            def step(cs):
                m = mpf("0.784") - mpf("0.0768") * mpmath.sqrt(min(cs, 46))
                return min(mpf("1.7"), (PA / sve) ** m) * n60 + delta
            cs = fixed_point(n60 + delta, step)
            m = mpf("0.784") - mpf("0.0768") * mpmath.sqrt(min(cs, 46))
            cn = min(mpf("1.7"), (PA / sve) ** m)
            pen = cn * n60
            r.update({"N60": n60, "FC": fc, "C_N": cn, "N1_60": pen, "N1_60cs": cs})
            crr = mpmath.exp(cs / mpf("14.1") + (cs / 126) ** 2 - (cs / mpf("23.6")) ** 3 + (cs / mpf("25.4")) ** 4 -
                             mpf("2.8"))
            msf_max = min(mpf("2.2"), mpf("1.09") + (cs / mpf("31.5")) ** 2)
            c_sigma = sigma_coefficient(mpf("18.9") - mpf("2.55") * mpmath.sqrt(cs))
            dense = fc <= 5 and pen > 30
        msf = 1 + (msf_max - 1) * (mpf("8.64") * mpmath.exp(-M / 4) - mpf("1.325"))
        k_sigma = min(mpf("1.1"), 1 - c_sigma * mpmath.log(sve / PA))
        r.update({"MSF": msf, "K_sigma": k_sigma, "CRR": crr, "FS_L": crr * msf * k_sigma / r["CSR"]})
        r["susceptible"], r["dense"] = susceptible, dense
        r["liquefiable"] = r["saturated"] and susceptible and not dense and not r["FS_L"] >= fs_min
        r["e_v"] = strain(cpt, r["FS_L"], cs) if r["saturated"] and susceptible else mpf(0)
        rows.append(r)
    il = mpf(0)
    for a, b in zip(rows, rows[1:]):
        if b["depth"] > 20:
            break

        def fw(p):
            f = 1 - p["FS_L"] if p["saturated"] and p["susceptible"] and p["FS_L"] < 1 else 0
            return f * (10 - p["depth"] / 2)
        il += (b["depth"] - a["depth"]) * (fw(a) + fw(b)) / 2
    saturated = [r for r in rows if r["saturated"] and r["susceptible"]]
    level = case.get("omega", 0) == 0
    # Coverage: every saturated depth from the water table (or the base) to
    # 20 m (or the layers' bottom), no gap longer than max_gap.
    top = max(zw, D)
    bottom = min(D + sum(l[0] for l in LAYERS), mpf(20))
    gap = mpf(str(o.get("max_gap", "0.2" if cpt else "3")))
    covered = True
    if top < bottom:
        depths = [r["depth"] for r in rows if r["depth"] > top]
        last = top
        for z in depths:
            if z - last > gap and last < bottom:
                covered = False
            last = z
            if z >= bottom:
                break
        if last < bottom and bottom - last > gap:
            covered = False
    # The reconsolidation settlement from the cover's top to its bottom,
    # each reading standing for the depth half-way to its neighbours.
    settlement = mpf(0)
    for i, r in enumerate(rows):
        lo = r["depth"] if i == 0 else (r["depth"] + rows[i - 1]["depth"]) / 2
        hi = r["depth"] if i + 1 == len(rows) else (r["depth"] + rows[i + 1]["depth"]) / 2
        lo, hi = max(lo, top), min(hi, bottom)
        if hi > lo:
            settlement += r["e_v"] * (hi - lo)
    # NTC 2018 §7.11.3.4.2: four circumstances; M < 5 is not one of them.
    conditions = [amax < mpf("0.1"), level and zw > 15,
                  covered and bool(saturated) and all(r["dense"] for r in saturated)]
    verdict = next((f"excluded:{k + 1}" for k, c in enumerate(conditions) if c), None)
    if verdict is None:
        t = mpmath.tan(FI * mpmath.pi / 180)
        theta = mpmath.pi / 4 + FI * mpmath.pi / 360
        reach = max(2 * B, B * mpmath.cos(FI * mpmath.pi / 180) * mpmath.exp(theta * t) / (2 * mpmath.cos(theta)))
        base, reach_bottom = D, D + reach
        s_adm = mpf(str(o.get("s_adm", "0.05")))
        verdict = "not-covered" if not covered else "settlement" if settlement > s_adm else "pass"
        for i, r in enumerate(rows):
            lo = r["depth"] if i == 0 else (r["depth"] + rows[i - 1]["depth"]) / 2
            hi = r["depth"] if i + 1 == len(rows) else (r["depth"] + rows[i + 1]["depth"]) / 2
            if r["liquefiable"] and lo <= reach_bottom and hi >= base:
                verdict = "fail"
    klass = "very-low" if il <= 0 else "low" if il <= 5 else "high" if il <= 15 else "very-high"
    return rows, il, klass, verdict, settlement


CASES = [
    {"name": "cpt-m6-C", "test": "cpt", "lines": CPT, "Mw": 6.0, "ag": 0.25, "subsoil": "C", "Zw": 2, "options": {}},
    {"name": "cpt-m7-B-u2", "test": "cpt", "lines": CPT, "Mw": 7.0, "ag": 0.18, "subsoil": "B", "Zw": 1.1,
     "options": {"area_ratio": "0.75", "C_FC": "0.29", "fs_min": "1.1"}},
    {"name": "cpt-cfc-low", "test": "cpt", "lines": CPT, "Mw": 5.5, "ag": 0.3, "subsoil": "A", "Zw": 4,
     "options": {"C_FC": "-0.29"}},
    {"name": "spt", "test": "spt", "lines": SPT, "Mw": 6.5, "ag": 0.22, "subsoil": "C", "Zw": 2,
     "options": {"energy_ratio": "72", "rod_stick_up": "1.2", "CB": "1.05", "CS": "1.1"}},
    {"name": "spt-defaults", "test": "spt", "lines": SPT, "Mw": 7.5, "ag": 0.15, "subsoil": "B", "Zw": 0.5,
     "options": {}},
    # A magnitude below 5 excludes nothing under NTC 2018.
    {"name": "m-below-5", "test": "spt", "lines": SPT, "Mw": 4.8, "ag": 0.25, "subsoil": "C", "Zw": 2,
     "options": {}, "verdict": "fail"},
    # Each exclusion condition tripped, the others not.
    {"name": "excluded-1", "test": "spt", "lines": SPT, "Mw": 6.0, "ag": 0.06, "subsoil": "B", "Zw": 2,
     "options": {}, "verdict": "excluded:1"},
    {"name": "excluded-2", "test": "cpt", "lines": CPT, "Mw": 6.0, "ag": 0.25, "subsoil": "C", "Zw": 15.5,
     "options": {}, "verdict": "excluded:2"},
    # On a slope the deep water table does not exclude the check, and a CPT
    # that stops above the water covers none of the depths to check.
    {"name": "slope-not-excluded-2", "test": "cpt", "lines": CPT, "Mw": 6.0, "ag": 0.25, "subsoil": "C",
     "Zw": 15.5, "omega": 5, "options": {}, "verdict": "not-covered"},
    {"name": "excluded-3", "test": "cpt", "lines": DENSE, "Mw": 6.0, "ag": 0.25, "subsoil": "C", "Zw": 2,
     "options": {"max_gap": "2"}, "verdict": "excluded:3"},
    # The same dense sand with the default gap of a CPT: the readings do not
    # cover the depths, so they exclude nothing.
    {"name": "dense-not-covered", "test": "cpt", "lines": DENSE, "Mw": 6.0, "ag": 0.25, "subsoil": "C", "Zw": 2,
     "options": {}, "verdict": "not-covered"},
    # A loose sand below the footing's reach: its reconsolidation settles it
    # beyond the 5 cm admitted.
    {"name": "deep-loose-settlement", "test": "cpt", "lines": DEEP_LOOSE, "Mw": 6.5, "ag": 0.25, "subsoil": "C",
     "Zw": 2, "options": {"max_gap": "1"}, "verdict": "settlement"},
    {"name": "deep-loose-spt", "test": "spt", "lines": DEEP_LOOSE_SPT, "Mw": 6.5, "ag": 0.25, "subsoil": "C",
     "Zw": 2, "options": {}},
    {"name": "covered-pass", "test": "cpt", "lines": SILTY, "Mw": 6.0, "ag": 0.25, "subsoil": "C", "Zw": 2,
     "options": {"max_gap": "1"}, "verdict": "pass"},
    # Readings so dense that C_sigma's denominator turns small and negative.
    {"name": "very-dense", "test": "cpt", "lines": VERY_DENSE, "Mw": 6.0, "ag": 0.25, "subsoil": "C", "Zw": 2,
     "options": {"max_gap": "1"}},
    {"name": "very-dense-spt", "test": "spt", "lines": VERY_DENSE_SPT, "Mw": 6.0, "ag": 0.25, "subsoil": "C",
     "Zw": 2, "options": {}},
    {"name": "not-excluded", "test": "spt", "lines": SPT, "Mw": 5.0, "ag": 0.1, "subsoil": "A", "Zw": 15,
     "options": {}, "verdict": "not-covered"},
]

EXACT = {"depth", "sigma_v", "sigma_v_eff", "r_d", "CSR", "q_t", "N60"}


def main():
    study = sys.argv[1]
    faults = rows_checked = 0
    with tempfile.TemporaryDirectory() as folder:
        for case in CASES:
            test_file = os.path.join(folder, case["name"] + ".csv")
            with open(test_file, "w", encoding="utf-8") as f:
                f.write("\n".join(case["lines"]) + "\n")
            extra = "\n".join(f"{k} = {v}" for k, v in case["options"].items())
            text = PROJECT.format(omega=case.get("omega", 0), Zw=case["Zw"], ag=case["ag"], subsoil=case["subsoil"], Mw=case["Mw"],
                                  test=case["test"], file=os.path.basename(test_file), extra=extra)
            project = os.path.join(folder, case["name"] + ".toml")
            with open(project, "w", encoding="utf-8") as f:
                f.write(text)
            out = subprocess.run([study, "check", project, "--csv", "/dev/null", "--liquefaction-csv", "-"],
                                 capture_output=True, text=True)
            if out.returncode != 0:
                print(f"{case['name']}: status {out.returncode}: {out.stderr}")
                faults += 1
                continue
            got = list(csv.DictReader(io.StringIO(out.stdout)))
            rows, il, klass, verdict, settlement = expected(case)
            if len(got) != len(rows):
                print(f"{case['name']}: {len(got)} rows, expected {len(rows)}")
                faults += 1
                continue
            if case.get("verdict") and verdict != case["verdict"]:
                print(f"{case['name']}: the transcription's verdict {verdict}, the case is for {case['verdict']}")
                faults += 1
            for g, r in zip(got, rows):
                rows_checked += 1
                computed = r["saturated"] and r["sigma_v_eff"] > 0
                for column, value in r.items():
                    if column not in g or isinstance(value, bool):
                        continue
                    if not computed and column not in ("depth", "sigma_v", "sigma_v_eff", "r_d", "e_v"):
                        if g[column] != "":
                            print(f"{case['name']} z={g['depth']}: {column} = {g[column]}, expected empty")
                            faults += 1
                        continue
                    # A reading too dense for CRR (and FS_L) to be a number is
                    # written as its class; a clay-like one has no FS_L.
                    if column in ("CRR", "FS_L") and value > mpf("1.7976931348623157e308"):
                        if g[column] != "dense":
                            print(f"{case['name']} z={g['depth']}: {column} = {g[column]}, expected dense")
                            faults += 1
                        continue
                    if column == "FS_L" and not r["susceptible"]:
                        if g[column] != "not-susceptible":
                            print(f"{case['name']} z={g['depth']}: FS_L = {g[column]}, expected not-susceptible")
                            faults += 1
                        continue
                    tolerance = mpf("1e-12") if column in EXACT else mpf("1e-9")
                    if abs(mpf(g[column]) - value) > tolerance * abs(value):
                        print(f"{case['name']} z={g['depth']}: {column} = {g[column]}, "
                              f"expected {mpmath.nstr(value, 17)}")
                        faults += 1
                if (g["liquefiable"] == "1") != r["liquefiable"]:
                    print(f"{case['name']} z={g['depth']}: liquefiable {g['liquefiable']}")
                    faults += 1
                if abs(mpf(g["s_liq"]) - settlement) > mpf("1e-9") * max(settlement, mpf("1e-3")):
                    print(f"{case['name']}: s_liq {g['s_liq']}, expected {mpmath.nstr(settlement, 12)}")
                    faults += 1
                    break
                if abs(mpf(g["I_L"]) - il) > mpf("1e-9") * max(il, 1) or g["class"] != klass or g["verdict"] != verdict:
                    print(f"{case['name']}: I_L {g['I_L']} {g['class']} {g['verdict']}, expected "
                          f"{mpmath.nstr(il, 12)} {klass} {verdict}")
                    faults += 1
                    break
    print(f"{rows_checked} readings of {len(CASES)} profiles checked against mpmath, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
