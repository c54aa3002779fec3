#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The elastic settlement of korvanel-study against mpmath quadrature.

Projects of one and of three coarse-grained layers, and of a clay with its
undrained modulus E_u between two sands, checked by the elastic and
oedometric methods: for
each SLE row, the program's s_immediate against an mpmath integration (tanh-sinh,
50 digits) of the plane-strain strain (1+nu)/E [(1-nu) dsigma_z - nu dsigma_x],
with Boussinesq's stresses under the centre of the strip written again here,
from the base to the row's z_influence, layer by layer; the clay's undrained
part at nu = 0.5 over its whole thickness (its top lies above z_influence). They agree to 1e-10
relative. The clay's consolidation (E_oed over its whole thickness, under the
quasi-permanent combination it consolidates most under), s_total and the
verdict s_total <= s_adm are checked on every row too. The stresses themselves are checked at a few depths against the
program's own closed-form integral (the oedometric method, whose settlement is
that integral over E_oed).

Usage: settlement_mpmath.py KORVANEL_STUDY. Exit 77 (skipped) where mpmath is
not installed (Debian: python3-mpmath).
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
    print("mpmath is not installed (python3-mpmath): the settlement reference test is skipped")
    sys.exit(77)

mp.mp.dps = 50
study = sys.argv[1]
# name, thickness, gamma, gamma_sat, E, nu, E_oed, and E_u for a fine layer
profiles = [[("sand", 2.0, 19.0, 20.0, 30000.0, 0.3, 40000.0, None),
             ("silt", 3.0, 18.0, 19.0, 12000.0, 0.35, 15000.0, None),
             ("gravel", 10.0, 20.0, 21.0, 80000.0, 0.25, 95000.0, None)],
            [("sand", 12.0, 19.0, 20.0, 25000.0, 0.3, 33000.0, None)],
            [("sand", 1.5, 19.0, 20.0, 30000.0, 0.3, 40000.0, None),
             ("clay", 4.0, 18.0, 19.0, None, None, 6000.0, 9000.0),
             ("gravel", 10.0, 20.0, 21.0, 80000.0, 0.25, 95000.0, None)]]
base = """[soil]
Gam1 = 18
Gam2 = 19
GamW = 9.81
omega = 0
ko = 0.5
ni = 0.3
Fi = 32
C = 0
Zw = 3
[foundation]
B = 2.2
D = 1.2
[[load]]
name = "G1"
kind = "G1"
V = 350
[[load]]
name = "Q1"
kind = "Q"
category = "B"
V = 120
H = 20
h = 1.0
[check]
code = "ntc2018"
[settlement]
s_adm = 0.05
methods = ["elastic", "oedometric"]
"""


def rows_of(layers):
    project = base
    for name, h, g, gs, E, nu, eoed, eu in layers:
        if eu is None:
            project += "[[layer]]\nname = \"%s\"\nmaterial = \"coarse\"\nthickness = %r\ngamma = %r\n" \
                       "gamma_sat = %r\nE = %r\nnu = %r\nE_oed = %r\n" % (name, h, g, gs, E, nu, eoed)
        else:
            project += "[[layer]]\nname = \"%s\"\nmaterial = \"fine\"\nthickness = %r\ngamma = %r\n" \
                       "gamma_sat = %r\nE_oed = %r\nE_u = %r\n" % (name, h, g, gs, eoed, eu)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "p.toml")
        with open(path, "w") as f:
            f.write(project)
        out = subprocess.run([study, "check", path, "--combinations", "all"], capture_output=True, text=True,
                             check=True).stdout
    return [r for r in csv.DictReader(io.StringIO(out)) if r["kind"] == "SLE"]


def dsigma(q, width, z):
    a = mp.mpf(width) / 2
    alpha = 2 * mp.atan(a / z) if z > 0 else mp.pi
    return q / mp.pi * (alpha + mp.sin(alpha)), q / mp.pi * (alpha - mp.sin(alpha))


def integral(layers, q, width, depth, integrand):
    """The coarse layers' part, from the base to `depth`."""
    total, top = mp.mpf(0), mp.mpf(0)
    for name, h, g, gs, E, nu, eoed, eu in layers:
        bottom = min(top + h, mp.mpf(depth))
        if bottom > top and eu is None:
            total += mp.quad(lambda z: integrand(z, E, nu, eoed), [top, bottom])
        top += h
    return total


def undrained(layers, q, width, depth):
    """The clays' undrained part, nu = 0.5: each fine layer whose top lies
    above `depth` over its whole thickness."""
    total, top = mp.mpf(0), mp.mpf(0)
    for name, h, g, gs, E, nu, eoed, eu in layers:
        if eu is not None and top < depth:
            total += mp.quad(lambda z: mp.mpf("0.75") / eu * (dsigma(q, width, z)[0] - dsigma(q, width, z)[1]),
                             [top, top + h])
        top += h
    return total


def consolidation(layers, q, width):
    """The fine layers' consolidation, E_oed over each whole thickness (each
    top lies within the influence depth here)."""
    total, top = mp.mpf(0), mp.mpf(0)
    for name, h, g, gs, E, nu, eoed, eu in layers:
        if eu is not None:
            total += mp.quad(lambda z: dsigma(q, width, z)[0] / eoed, [top, top + h])
        top += h
    return total


failed = 0
checked = 0
verdicts = 0
for layers in profiles:
    rows = rows_of(layers)
    # The consolidation load: of the quasi-permanent combinations, the one
    # the clays consolidate most under.
    consolidated = max([consolidation(layers, mp.mpf(r["q_net"]), mp.mpf(r["Bred"])) for r in rows
                        if r["combination"].startswith("SLE-quasi-permanent")] + [mp.mpf(0)])
    for r in rows:
        q, width, depth = mp.mpf(r["q_net"]), mp.mpf(r["Bred"]), mp.mpf(r["z_influence"])
        if r["method"] == "elastic":
            def strain(z, E, nu, eoed):
                sz, sx = dsigma(q, width, z)
                return (1 + nu) / E * ((1 - nu) * sz - nu * sx)
            expected = integral(layers, q, width, depth, strain)
        else:
            expected = integral(layers, q, width, depth, lambda z, E, nu, eoed: dsigma(q, width, z)[0] / eoed)
        expected += undrained(layers, q, width, depth)
        got = mp.mpf(r["s_immediate"])
        error = abs(got - expected) / expected
        checked += 1
        if error > mp.mpf("1e-10"):
            failed = 1
            print("%d layers, %s %s: korvanel-study %s, mpmath %s (relative %s)" % (
                len(layers), r["combination"], r["method"], got, mp.nstr(expected, 17), mp.nstr(error, 3)))
        # The consolidation, the total and the verdict.
        got_c = mp.mpf(r["s_consolidation"])
        if abs(got_c - consolidated) > mp.mpf("1e-10") * max(consolidated, mp.mpf("1e-3")):
            failed = 1
            print("%d layers, %s %s: consolidation korvanel-study %s, mpmath %s" % (
                len(layers), r["combination"], r["method"], got_c, mp.nstr(consolidated, 17)))
        total = expected + consolidated
        passes = total <= mp.mpf(r["s_adm"])
        if abs(total - mp.mpf(r["s_adm"])) > mp.mpf("1e-9") * total:
            verdicts += 1
            if (r["check"] == "pass") != passes:
                failed = 1
                print("%d layers, %s %s: verdict %s, s = %s mm" % (len(layers), r["combination"], r["method"],
                                                                  r["check"], mp.nstr(total * 1000, 8)))
print("%d SLE rows against mpmath quadrature, %d verdicts" % (checked, verdicts))
sys.exit(failed if checked >= 18 else 1)
