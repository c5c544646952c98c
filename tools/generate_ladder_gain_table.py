#!/usr/bin/env python3
"""Writes dsp/tables/ladder_gain_table.cpp, the 200-entry resonance gain curve of the tuned ladder.

The curve falls smoothly through the knots below (entry index: value); the entries between them
are filled by the same monotone piecewise-cubic Hermite interpolation as the fuzz curve (see
generate_fuzz_table.py), so it never overshoots and falls wherever its knots fall. Values are
rounded to six decimals. Entry 199 is not part of the curve: it is a 0 that the tuned ladder reads
only with weight 0, at the top of its tuning range.

Usage: generate_ladder_gain_table.py [output path]   (default: dsp/tables/ladder_gain_table.cpp)
"""

import os
import sys

sys.dont_write_bytecode = True
from generate_fuzz_table import monotone_table, render_table  # noqa: E402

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
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "dsp", "tables", "ladder_gain_table.cpp")
    table = build_table()
    last = GUARD_ENTRY[0] - 1
    for i in range(last):
        if not table[i] > table[i + 1]:
            sys.exit("curve does not fall between entries %d and %d" % (i, i + 1))
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(render(table))


if __name__ == "__main__":
    main()
