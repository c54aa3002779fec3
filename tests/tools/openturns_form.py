#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""FORM of korvanel-study against OpenTURNS, an independent implementation.

The worked example with V = 700 kN/m, Fi normal(32, 2) and C normal(5, 2),
their standard normals correlated -0.5 (a normal copula). OpenTURNS runs its
own FORM (Abdo-Rackwitz) on the limit state QlimMin - Qese, which it gets from
korvanel-study's CSV of one point (every number printed to round-trip), so both
solve the same problem with different algorithms and different gradients.

Usage: openturns_form.py KORVANEL_STUDY CASE_FILE. Exit 77 (skipped) where
OpenTURNS is not installed (Debian: python3-openturns).
"""
import json
import subprocess
import sys
import tempfile

try:
    import openturns as ot
except ImportError:
    print("OpenTURNS is not installed (python3-openturns): the FORM reference test is skipped")
    sys.exit(77)

study, case = sys.argv[1], sys.argv[2]
fixed = ["--set", "V=700"]


def limit_state(x):
    out = subprocess.run([study, "sweep", case, *fixed, "--set", "Fi=%r" % x[0], "--set", "C=%r" % x[1], "--csv", "-"],
                         capture_output=True, text=True, check=True).stdout
    head, row = out.splitlines()[:2]
    cols = dict(zip(head.split(","), row.split(",")))
    lowest = min(float(cols[k]) for k in ("QlimIdeal", "QlimLoad", "QlimGround"))
    return [lowest - float(cols["Qese"])]


correlation = ot.CorrelationMatrix(2)
correlation[0, 1] = -0.5
inputs = ot.ComposedDistribution([ot.Normal(32, 2), ot.Normal(5, 2)], ot.NormalCopula(correlation))
event = ot.ThresholdEvent(ot.CompositeRandomVector(ot.PythonFunction(2, 1, limit_state), ot.RandomVector(inputs)),
                          ot.LessOrEqual(), 0.0)
solver = ot.AbdoRackwitz()
solver.setMaximumIterationNumber(200)
for tolerance in (solver.setMaximumAbsoluteError, solver.setMaximumRelativeError, solver.setMaximumResidualError,
                  solver.setMaximumConstraintError):
    tolerance(1e-10)
form = ot.FORM(solver, event, inputs.getMean())
form.run()
reference = form.getResult()
beta = reference.getHasoferReliabilityIndex()
point = list(reference.getPhysicalSpaceDesignPoint())
importance = list(reference.getImportanceFactors())

with tempfile.NamedTemporaryFile(suffix=".json") as output:
    subprocess.run([study, "reliability", case, *fixed, "--random", "Fi=normal(32,2)", "--random", "C=normal(5,2)",
                    "--correlation", "Fi,C=-0.5", "--form", "--samples", "0", "--json", output.name],
                   check=True, stdout=subprocess.DEVNULL)
    ours = json.load(open(output.name))["form"]

failures = []


def compare(what, value, expected, tolerance):
    good = abs(value - expected) <= tolerance * max(1.0, abs(expected))
    print("%-16s korvanel %.12g  OpenTURNS %.12g  %s" % (what, value, expected, "ok" if good else "DIFFERS"))
    if not good:
        failures.append(what)


if not ours["converged"]:
    failures.append("converged")
compare("beta", ours["beta"], beta, 1e-6)
compare("design point Fi", ours["design_point"]["Fi"], point[0], 1e-6)
compare("design point C", ours["design_point"]["C"], point[1], 1e-6)
compare("importance Fi", ours["importance"]["Fi"], importance[0], 1e-6)
compare("importance C", ours["importance"]["C"], importance[1], 1e-6)
sys.exit(1 if failures else 0)
