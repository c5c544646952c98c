#!/usr/bin/env python3
"""Writes dsp/tables/fuzz_transfer_table.cpp, the 513-entry transfer curve of the FUZZ engine.

The curve is defined by the knots below (entry index: value); the entries between knots are filled
by the monotone interpolation of table_generation.py, so the curve rises wherever its knots rise.
Values are rounded to six decimals. Entry 512 is not part of the curve: it only guards the
interpolation at y = 1.

Usage: generate_fuzz_table.py [output path]   (default: dsp/tables/fuzz_transfer_table.cpp)
"""

import sys

sys.dont_write_bytecode = True
from table_generation import monotone_table, render_table, write_source  # noqa: E402

CURVE_KNOTS = {
    0: -0.988682, 1: -0.987793, 16: -0.966766, 32: -0.939727, 48: -0.909791,
    64: -0.876845, 80: -0.840288, 96: -0.799950, 112: -0.755068, 128: -0.705182,
    144: -0.649595, 160: -0.585544, 176: -0.514007, 192: -0.431714, 208: -0.337715,
    224: -0.231045, 240: -0.112705, 250: -0.034800, 251: -0.026929, 252: -0.019058,
    253: -0.011187, 254: -0.003420, 255: 0.0, 256: 0.001333, 257: 0.002665,
    258: 0.003998, 259: 0.010531, 260: 0.018365, 261: 0.026198, 262: 0.034032,
    272: 0.112931, 288: 0.236449, 304: 0.349791, 320: 0.448938, 336: 0.534034,
    352: 0.606625, 368: 0.669243, 384: 0.722957, 400: 0.770322, 416: 0.812374,
    432: 0.849556, 448: 0.882956, 464: 0.912916, 480: 0.940057, 496: 0.963891,
    504: 0.974450, 508: 0.979010, 509: 0.980095, 510: 0.980730, 511: 0.980730,
}
GUARD_ENTRY = (512, 0.0)
TABLE_SIZE = 513


def build_table():
    table = monotone_table(CURVE_KNOTS, TABLE_SIZE)
    table[GUARD_ENTRY[0]] = GUARD_ENTRY[1]
    return [round(v, 6) for v in table]


def render(table):
    return render_table("generate_fuzz_table.py", "dsp/tables/fuzz_transfer_table.h",
                        "const float fuzzTransferTable[fuzzTransferTableSize]", table)


def main():
    table = build_table()
    for i in range(510):
        if not table[i] < table[i + 1]:
            sys.exit("curve does not rise between entries %d and %d" % (i, i + 1))
    write_source("dsp/tables/fuzz_transfer_table.cpp", render(table))


if __name__ == "__main__":
    main()
