#!/usr/bin/python3
"""The Bob clip's body position at the sampled times: each axis a cubic Hermite segment between
its two keys (Clips/Bob.asset), evaluated with numpy."""
import sys

import numpy as np

P0, M0 = np.array([0.0, 0.0, 0.0]), np.array([1.0, 0.0, 0.0])
P1, M1 = np.array([1.0, 2.0, -1.0]), np.array([0.0, 3.0, 0.0])
DT = 1.0

for t in (float(a) for a in sys.argv[1:]):
    u = t / DT
    h00, h10, h01, h11 = 2 * u**3 - 3 * u**2 + 1, u**3 - 2 * u**2 + u, -2 * u**3 + 3 * u**2, u**3 - u**2
    p = h00 * P0 + h10 * DT * M0 + h01 * P1 + h11 * DT * M1
    print('%r %.9g %.9g %.9g' % (t, p[0], p[1], p[2]))
