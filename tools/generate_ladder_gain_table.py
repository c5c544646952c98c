#!/usr/bin/env python3
"""Writes dsp/tables/ladder_gain_table.cpp, the 200-entry resonance gain curve of the tuned ladder.

The curve falls smoothly through the knots below (entry index: value); the entries between them
are filled by the monotone interpolation of table_generation.py, so it never overshoots and falls
wherever its knots fall. Values are rounded to six decimals. Entry 199 is not part of the curve:
it is a 0 that the tuned ladder reads only with weight 0, at the top of its tuning range.

Usage: generate_ladder_gain_table.py [output path]   (default: dsp/tables/ladder_gain_table.cpp)
"""

import sys

sys.dont_write_bytecode = True
from table_generation import monotone_table, render_table, write_source  # noqa: E402

CURVE_KNOTS = {0: 0.999969, 50: 0.641235, 100: 0.445892, 150: 0.327911, 198: 0.25375}
GUARD_ENTRY = (199, 0.0)
TABLE_SIZE = 200


def build_table():
    table = monotone_table(CURVE_KNOTS, TABLE_SIZE)
    table[GUARD_ENTRY[0]] = GUARD_ENTRY[1]
    return [round(v, 6) for v in table]


def render(table):
    return render_table("generate_ladder_gain_table.py", "dsp/tables/ladder_gain_table.h",
                        "const float ladderGainTable[ladderGainTableSize]", table)


def main():
    table = build_table()
    last = GUARD_ENTRY[0] - 1
    for i in range(last):
        if not table[i] > table[i + 1]:
            sys.exit("curve does not fall between entries %d and %d" % (i, i + 1))
    write_source("dsp/tables/ladder_gain_table.cpp", render(table))


if __name__ == "__main__":
    main()
