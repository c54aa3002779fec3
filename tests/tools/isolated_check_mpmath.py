#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The project check of an isolated footing against a transcription in mpmath.

The program's CSV of examples/column-footing.toml, and of variants of it, is
checked row by row: for every SLU and SLV combination the actions are formed
again here from the project file's load cases and the row's load factors,
then the whole check at 50 digits from the published formulas:

  e_B = M_B,d / V_d, e_L = M_L,d / V_d, B' = B - 2|e_B|, L' = L - 2|e_L|, the
  smaller called B' (EN 1997-1:2004 Annex D), A' = B' L';
  Vesic (1975) or EN 1997-1 Annex D.4 for the bearing factors, the shape and
  (Vesic, on request) depth factors, the inclination factors with
  m = m_L cos^2 theta + m_B sin^2 theta; undrained, Annex D.3;
  under SLV the kinematic factors of Paolucci and Pecker (1997),
  z_q = z_gamma = (1 - k_h / tan phi)^0.35, z_c = 1 - 0.32 k_h, with
  k_h = beta_s S_S S_T a_g (NTC 2018 §7.11.3.5.2, beta_s = 0.38);
  R_v,d = Q_lim A' / gamma_R, U_v = V_d / R_v,d;
  sliding on E_h,d = sqrt(H_B,d^2 + H_L,d^2): R_h,d = V_d tan(phi_d) /
  gamma_R (drained), A' c_u,d / gamma_R at most 0.4 V_d (undrained).
Each of e_B, e_L, B', L', A', Q_lim, R_v, U_v, E_h, R_h, U_h agrees to 1e-12
relative, and the verdict is the one the numbers give.

On layers (sand over a weaker silty clay over gravel) the weaker layer is
checked on the equivalent rectangle (B' + z) x (L' + z) at D + z, with
E_w = V_d - Gam1 D A', V_w = E_w + sigma_v B_w L_w and R_w = (Q_lim,w -
sigma_v) B_w L_w / gamma_R (U_w to 1e-12); and every SLE row's settlement
under its effective footing: q_net = V / A' - Gam1 D, the influence depth
where the vertical stress under the centre reaches 0.2 sigma'_v0, and the
oedometric settlements, immediate (coarse layers, to that depth) and of
consolidation (the fine layer it reaches, under the quasi-permanent
combination that consolidates most), with the stress from the quadrature of
Boussinesq's point load over the rectangle (to 1e-9).

Usage: isolated_check_mpmath.py KORVANEL_STUDY SOURCE_DIR. Exit 77
(skipped) where mpmath or tomllib is missing.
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
    import tomllib
except ImportError:
    sys.exit(77)

mp.dps = 50

# The resistance factors, bearing and sliding: NTC 2018 Tab. 6.4.I (R3) and
# Tab. 7.11.II (SLV); EN 1997-1 Tab. A.5 (R1) of design approach 1.
GAMMA_R = {"NTC2018": (mpf("2.3"), mpf("1.1")), "SLV": (mpf("2.3"), mpf("1.1")), "EC7": (mpf(1), mpf(1))}
# The soil's partial factors (phi as tan, cu): M1, and M2 of DA1's second
# combination (DA1-2, A2 M2 R1).
SOIL = {"M1": (mpf(1), mpf(1)), "M2": (mpf("1.25"), mpf("1.4"))}


def rad(deg):
    return deg * mpmath.pi / 180


def bearing(p, B, L, D, V, HB, HL, eB, eL, phi, c, cu, method, depth, z):
    bp, lp = B - 2 * abs(eB), L - 2 * abs(eL)
    turned = lp < bp
    if turned:
        bp, lp, HB, HL = lp, bp, HL, HB
    area = bp * lp
    ratio = bp / lp
    H = mpmath.sqrt(HB * HB + HL * HL)
    q = p["Gam1"] * D
    if cu is not None:
        nc = mpmath.pi + 2
        sc = 1 + mpf("0.2") * ratio
        ic = (1 + mpmath.sqrt(1 - H / (area * cu))) / 2
        return bp, lp, area, nc * cu * sc * ic * z[2] + q, H
    t = mpmath.tan(rad(phi))
    s = mpmath.sin(rad(phi))
    nq = mpmath.exp(mpmath.pi * t) * (1 + s) / (1 - s)
    nc = (nq - 1) / t
    if method == "vesic":
        ng = 2 * (nq + 1) * t
        sq, sg, sc = 1 + ratio * t, 1 - mpf("0.4") * ratio, 1 + ratio * nq / nc
    else:
        ng = 2 * (nq - 1) * t
        sq, sg = 1 + ratio * s, 1 - mpf("0.3") * ratio
        sc = (sq * nq - 1) / (nq - 1)
    dq = dc = mpf(1)
    if depth:
        k = D / B if D <= B else mpmath.atan(D / B)
        dq = 1 + 2 * t * (1 - s) ** 2 * k
        dc = dq - (1 - dq) / (nc * t)
    m_l = (2 + lp / bp) / (1 + lp / bp)
    m_b = (2 + bp / lp) / (1 + bp / lp)
    if H == 0:
        m = m_b
    else:
        m = m_l * (abs(HL) / H) ** 2 + m_b * (abs(HB) / H) ** 2
    base = 1 - H / (V + area * c / t)
    iq, ig = base ** m, base ** (m + 1)
    ic = iq - (1 - iq) / (nc * t)
    # The water table below B under the base in every variant: q and gamma
    # are the soil's own.
    assert p["Zw"] >= D + B
    qlim = c * nc * sc * dc * ic * z[2] + q * nq * sq * dq * iq * z[0] + bp * p["Gam2"] * ng * sg * ig * z[1] / 2
    return bp, lp, area, qlim, H


def point_load_stress(q, bp, lp, z):
    """Boussinesq's point load 3 q z^3 / (2 pi R^5) over the rectangle, under its centre."""
    f = lambda x, y: 3 * q * z ** 3 / (2 * mpmath.pi * (x * x + y * y + z * z) ** mpf("2.5"))
    # 25 digits: the tolerance is 1e-9.
    with mp.workdps(25):
        return 4 * mpmath.quad(f, [0, bp / 2], [0, lp / 2])


def point_load_stress_integral(q, bp, lp, z1, z2):
    """The same stress integrated over depth z1..z2: in closed form in z for
    each point load (the integral of 3 z^3 / (2 pi (r^2 + z^2)^(5/2)) is
    (3 / (4 pi)) (-2 u^(-1/2) + (2/3) r^2 u^(-3/2)), u = r^2 + z^2), then
    by quadrature over the rectangle."""
    def g(x, y):
        r2 = x * x + y * y
        def antiderivative(z):
            u = r2 + z * z
            return 3 * (-2 / mpmath.sqrt(u) + 2 * r2 / (3 * u * mpmath.sqrt(u))) / (4 * mpmath.pi)
        return antiderivative(z2) - antiderivative(z1)
    with mp.workdps(25):
        return 4 * q * mpmath.quad(g, [0, bp / 2], [0, lp / 2])


def overburden(soil, layers, D, z):
    """sigma'_v0 at z below the base: Gam1 D, then the layers (water deep)."""
    sigma, top = soil["Gam1"] * D, mpf(0)
    for layer in layers:
        bottom = min(top + layer["thickness"], z)
        if bottom <= top:
            break
        assert soil["Zw"] - D >= bottom
        sigma += layer["gamma"] * (bottom - top)
        top = bottom
    return sigma


def weaker_layer(soil, layers, B, L, D, V, HB, HL, eB, eL, phi_top, tan_factor, gamma_rv, method, z):
    """The governing weaker layer's (name, U_w, sigma_v, B_w, L_w, Q_lim,w)."""
    top_layer = layers[0]
    best = None
    depth = mpf(top_layer["thickness"])
    for layer in layers[1:]:
        zl = depth
        depth += layer["thickness"]
        # Every layer below the first that gives its strength, at any depth.
        if "Fi" not in layer:
            continue
        along_b, along_l = B - 2 * abs(eB) + zl, L - 2 * abs(eL) + zl
        sigma = overburden(soil, layers, D, zl)
        e_w = max(0, V - soil["Gam1"] * D * (B - 2 * abs(eB)) * (L - 2 * abs(eL)))
        bw, lw = min(along_b, along_l), max(along_b, along_l)
        v_w = e_w + sigma * bw * lw
        phi = mpmath.degrees(mpmath.atan(mpmath.tan(rad(layer["Fi"])) / tan_factor))
        strip = dict(soil, Gam1=sigma / (D + zl), Gam2=layer["gamma"])
        zz = z(phi)
        _, _, _, qlim, _ = bearing(strip, along_b, along_l, D + zl, v_w, HB, HL, 0, 0, phi, layer.get("C", 0), None,
                                   method, False, zz)
        u = e_w / ((qlim - sigma) * bw * lw / gamma_rv)
        if best is None or u > best[1]:
            best = (layer["name"], u, sigma, bw, lw, qlim)
    return best


def settlement_checks(rows, soil, layers, D, fraction, loads_of):
    """Every SLE row's q_net, influence depth and oedometric settlements."""
    faults = 0

    def stress_integral(q, bp, lp, z1, z2):
        return point_load_stress_integral(q, bp, lp, z1, z2)

    def consolidation(row):
        q = mpf(row["V_d"]) / (mpf(row["B_eff"]) * mpf(row["L_eff"])) - soil["Gam1"] * D
        s, top = mpf(0), mpf(0)
        for layer in layers:
            bottom = top + layer["thickness"]
            if layer["material"] == "fine":
                s += stress_integral(q, mpf(row["B_eff"]), mpf(row["L_eff"]), top, bottom) / layer["E_oed"]
            top = bottom
        return s

    quasi = [r for r in rows if r["combination"].startswith("SLE-quasi-permanent")]
    s_c = max(consolidation(r) for r in quasi)
    for row in rows:
        bp, lp = mpf(row["B_eff"]), mpf(row["L_eff"])
        q = mpf(row["V_d"]) / (bp * lp) - soil["Gam1"] * D
        z_inf = mpf(row["z_influence"])
        s_i, top = mpf(0), mpf(0)
        for layer in layers:
            bottom = min(top + layer["thickness"], z_inf)
            if bottom > top and layer["material"] == "coarse":
                s_i += stress_integral(q, bp, lp, top, bottom) / layer["E_oed"]
            top += layer["thickness"]
        expected = {"q_net": q, "s_immediate": s_i, "s_consolidation": s_c, "s_total": s_i + s_c}
        for column, value in expected.items():
            if abs(mpf(row[column]) - value) > mpf("1e-9") * abs(value):
                faults += 1
                print(f"{row['combination']}: {column} = {row[column]}, expected {mpmath.nstr(value, 17)}")
        # The influence depth: the stress under the centre is the fraction of
        # the overburden there.
        stress = point_load_stress(q, bp, lp, z_inf)
        if abs(stress - fraction * overburden(soil, layers, D, z_inf)) > mpf("1e-9") * stress:
            faults += 1
            print(f"{row['combination']}: z_influence = {row['z_influence']}: the stress there is "
                  f"{mpmath.nstr(stress, 12)}, not {fraction} sigma'_v0")
    return len(rows), faults


def check(path, toml_text, binary):
    project = tomllib.loads(toml_text)
    soil = {k: mpf(str(v)) for k, v in project["soil"].items()}
    f = project["foundation"]
    B, L, D = mpf(str(f["B"])), mpf(str(f["L"])), mpf(str(f["D"]))
    loads = {l["name"]: l for l in project["load"]}
    uplift = mpf(0)
    code = project["check"].get("code", "ntc2018")
    method = project["check"].get("bearing_method", "vesic" if code == "ntc2018" else "en1997-annex-d")
    depth = f.get("depth_factors", False)
    kh = mpf(0)
    if "seismic" in project:
        s = project["seismic"]
        ss = min(max(mpf("1.4") - mpf("0.4") * mpf(str(s["F0"])) * mpf(str(s["ag"])), 1), mpf("1.2"))
        assert s["subsoil"] == "B" and s["topography"] == "T1"
        kh = mpf("0.38") * ss * mpf(str(s["ag"]))
    if "thickness" in f:
        t = mpf(str(f["thickness"]))
        concrete, cover = 25 * t * B * L, soil["Gam1"] * (D - t) * B * L
        weight = concrete + cover
        # The water's uplift on the base, with the weight's factor (sliding).
        uplift = soil["GamW"] * max(D - soil["Zw"], 0) * B * L
        loads["footing-weight"] = {"V": weight}
        # The footing's inertia k_h W with each seismic load case, along its
        # direction, at the weight's centroid.
        arm = (concrete * t / 2 + cover * (t + (D - t) / 2)) / weight
        for l in project["load"]:
            if l["kind"] != "E":
                continue
            hb, hl = mpf(str(l.get("H_B", 0))), mpf(str(l.get("H_L", 0)))
            direction = l.get("direction")
            if direction == "B":
                ub, ul = (mpf(-1) if hb < 0 else mpf(1)), mpf(0)
            elif direction == "L":
                ub, ul = mpf(0), mpf(1)
            elif hb != 0 or hl != 0:
                ub, ul = hb / mpmath.sqrt(hb * hb + hl * hl), hl / mpmath.sqrt(hb * hb + hl * hl)
            else:
                ub, ul = mpf(1), mpf(0)
            loads[l["name"]] = dict(l, H_B=hb + kh * weight * ub, H_L=hl + kh * weight * ul,
                                    M_B=mpf(str(l.get("M_B", 0))) + kh * weight * arm * ub,
                                    M_L=mpf(str(l.get("M_L", 0))) + kh * weight * arm * ul)
    layers = [{k: (mpf(str(v)) if isinstance(v, (int, float)) else v) for k, v in l.items()}
              for l in project.get("layer", [])]
    out = subprocess.run([binary, "check", path, "--csv", "-", "--combinations", "all"], capture_output=True,
                         text=True)
    if out.returncode != 0:
        raise AssertionError(path + ": status " + str(out.returncode) + ": " + out.stderr)
    faults = checked = 0
    rows = list(csv.DictReader(io.StringIO(out.stdout)))
    if layers:
        n, bad = settlement_checks([r for r in rows if r["kind"] == "SLE"], soil, layers, D, mpf("0.2"), None)
        checked += n
        faults += bad
    for row in rows:
        if row["kind"] not in ("SLU", "SLV"):
            continue
        factors = dict(item.split("=") for item in row["factors"].split())
        sums = {}
        for key in ("V", "H_B", "H_L", "M_B", "M_L"):
            sums[key] = sum(mpf(factors[n]) * mpf(str(loads[n].get(key, 0))) for n in factors)
        V = sums["V"]
        eB, eL = sums["M_B"] / V, sums["M_L"] / V
        name = row["combination"]
        family = "SLV" if row["kind"] == "SLV" else ("EC7" if name.startswith("DA1-") else "NTC2018")
        gamma_rv, gamma_rh = GAMMA_R[family]
        tan_factor, cu_factor = SOIL["M2" if name.startswith("DA1-2") else "M1"]
        phi = mpmath.degrees(mpmath.atan(mpmath.tan(rad(soil["Fi"])) / tan_factor))
        undrained = row["analysis"] == "undrained"
        cu = soil["cu"] / cu_factor if undrained else None
        k = kh if row["kind"] == "SLV" else mpf(0)
        if undrained:
            z = (mpf(1), mpf(1), 1 - mpf("0.32") * k)
        else:
            zq = (1 - k / mpmath.tan(rad(phi))) ** mpf("0.35")
            z = (zq, zq, 1 - mpf("0.32") * k)
        bp, lp, area, qlim, H = bearing(soil, B, L, D, V, sums["H_B"], sums["H_L"], eB, eL, phi, soil["C"], cu,
                                        method, depth, z)
        rv = qlim * area / gamma_rv
        pressing = V - mpf(factors.get("footing-weight", "0")) * uplift
        if undrained:
            rh = min(area * cu / gamma_rh, mpf("0.4") * pressing)
        else:
            rh = pressing * mpmath.tan(rad(phi)) / gamma_rh
        expected = {"e_d": eB, "e_L_d": eL, "B_eff": bp, "L_eff": lp, "A_eff": area, "Qlim_d": qlim,
                    "Rv_d": rv, "Uv": V / rv, "Eh_d": H, "Rh_d": rh, "Uh": H / rh, "V_d": V}
        for column, value in expected.items():
            got = mpf(row[column])
            if abs(got - value) > mpf("1e-12") * abs(value):
                faults += 1
                print(f"{path}: {name} {row['analysis']}: {column} = {row[column]}, expected {mpmath.nstr(value, 17)}")
        u_w = None
        if layers:
            def kinematic(phi_layer):
                zq = (1 - k / mpmath.tan(rad(phi_layer))) ** mpf("0.35")
                return (zq, zq, 1 - mpf("0.32") * k)
            found = weaker_layer(soil, layers, B, L, D, V, sums["H_B"], sums["H_L"], eB, eL, phi, tan_factor,
                                 gamma_rv, method, kinematic)
            if found is None:
                faults += 1
                print(f"{path}: {name}: no weaker layer found")
            else:
                layer_name, u_w, sigma, bw, lw, qlim_w = found
                for column, value in {"Uv_w": u_w, "sigma_v_w": sigma, "B_w": bw, "L_w": lw,
                                      "Qlim_w_d": qlim_w}.items():
                    if abs(mpf(row[column]) - value) > mpf("1e-12") * abs(value):
                        faults += 1
                        print(f"{path}: {name}: {column} = {row[column]}, expected {mpmath.nstr(value, 17)}")
                if row["layer_w"] != layer_name:
                    faults += 1
                    print(f"{path}: {name}: layer_w = {row['layer_w']}, expected {layer_name}")
        verdict = "pass" if V / rv <= 1 and H / rh <= 1 and (u_w is None or u_w <= 1) else "fail"
        if row["check"] != verdict:
            faults += 1
            print(f"{path}: {name}: check {row['check']}, expected {verdict}")
        checked += 1
    return checked, faults


# Sand (the bearing soil) over a weaker silty clay over gravel, the water
# deep.
LAYERS = """
[[layer]]
name = "sand"
material = "coarse"
thickness = 1.5
gamma = 19
gamma_sat = 20
Fi = 32
C = 0
E_oed = 30000

[[layer]]
name = "silty-clay"
material = "fine"
thickness = 4
gamma = 18.5
gamma_sat = 19.5
Fi = 26
C = 8
E_oed = 6000

[[layer]]
name = "gravel"
material = "coarse"
thickness = 10
gamma = 20
gamma_sat = 21
E_oed = 60000

[settlement]
s_adm = 0.05
"""


def main():
    binary, source = sys.argv[1], sys.argv[2]
    with open(os.path.join(source, "examples", "column-footing.toml"), encoding="utf-8") as f:
        example = f.read()
    without_seismic = example[:example.index("[[load]]\nname = \"quake-B\"")] + "[check]\n"
    variants = {
        "example": example,
        "depth-factors": example.replace("thickness = 0.6", "thickness = 0.6\ndepth_factors = true"),
        "annex-d": example.replace('code = "ntc2018"', 'code = "ntc2018"\nbearing_method = "en1997-annex-d"'),
        "ec7-da1": without_seismic + 'code = "ec7-da1"\n',
        "undrained": example.replace("Zw = 8", "Zw = 8\ncu = 90").replace('code = "ntc2018"',
                                                                           'code = "ntc2018"\nanalysis = "both"'),
        "square-cohesion": example.replace("L = 2.5", "L = 2.0").replace("C = 0", "C = 12"),
        "layers": example + LAYERS,
    }
    total = faults = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, text in variants.items():
            path = os.path.join(folder, name + ".toml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            n, bad = check(path, text, binary)
            if n == 0:
                print(f"{name}: no combination checked")
                bad += 1
            total += n
            faults += bad
    print(f"{total} combinations checked against mpmath, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
