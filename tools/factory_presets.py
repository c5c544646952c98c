#!/usr/bin/env python3
"""Writes the factory preset files under resources/presets from the table below.

    tools/factory_presets.py [preset folder]     (default: resources/presets beside this tool)

Every preset starts from the clean init and names only what it changes, in the units the editor
shows: engine names and their three knobs (0..1), band gains and INPUT/OUTPUT in dB, frequencies in
Hz, MIX in %, ATTACK and DECAY as 0..100, feedback AMOUNT in dB. The files are written exactly as
the plug-in's XML writer lays them out (CR LF, 60-character wrap, 17-blank continuation lines), with
each normalised value stored as the full decimal expansion of its 32-bit float. The OUTPUT levels
are set with the preset report (resources/presets/REPORT.md), which also shows what each change does.
"""

import math
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN
from pathlib import Path

ENGINES = ["THRU", "FUZZ", "SATURATE", "DISTORT", "CLIP", "WARP", "DEGRADE", "RINGMOD",
           "X NOISE", "OCTAVER", "WAVY", "RECTIFY", "TUBE CLIP", "NERD RAGE"]
FILTERS = ["4P LP", "3P LP", "2P LP", "4P HP", "2P HP", "4P BP", "NOTCH", "MS20 LP",
           "MS20 HP", "MS20 BP", "914 BP", "FILTERPOD", "BYPASS"]
MODES = ["MULTIBAND", "SERIES"]

TAG = "Zarvi3PresetFile"
DESIGNER_A = "Designer/Dex Harlan"
DESIGNER_B = "Designer/Juno Marsh"

# The clean init, by parameter index, as normalised values.
CLEAN_INIT = [1, 0, 0, 0.87, 1, 0, 0, 0.87, 1, 0, 0, 0.87, 1, 0, 0.86, 0.905, 0, 0, 0, 0, 1,
              0.58239448, 0.72598165, 1, 1, 1, 0, 0, 0, 0, 1]

BAND_KNOBS = {"low": 0, "mid": 4, "high": 8}
BAND_GAINS = {"low": 3, "mid": 7, "high": 11}
BAND_ACTIVE = {"low": 23, "mid": 24, "high": 25}
BAND_ENGINE = {"low": 27, "mid": 28, "high": 29}


def linear(value, low, high):
    return (value - low) / (high - low)


def logarithmic(hz, low, high):
    return math.log(hz / low) / math.log(high / low)


def choice(name, names):
    return names.index(name) / (len(names) - 1)


def preset(title, folder, version="3.0.001", name=None, mode="MULTIBAND", low=None, mid=None,
           high=None, gains=None, off=(), xover=None, filter=None, input=None, output=None,
           komp=0.0, feedback=None, mix=100):
    """One preset. low/mid/high: (engine, knob 1, knob 2, knob 3); gains: dict band -> dB;
    off: bands switched off; xover: (LO Hz, HI Hz); filter: (type, Hz, resonance);
    feedback: (AMOUNT dB, ATTACK 0..100, DECAY 0..100)."""
    values = list(CLEAN_INIT)
    for band, setting in (("low", low), ("mid", mid), ("high", high)):
        if setting is None:
            continue
        engine, *knobs = setting
        values[BAND_ENGINE[band]] = choice(engine, ENGINES)
        for k, knob in enumerate(knobs):
            values[BAND_KNOBS[band] + k] = knob
    for band, db in (gains or {}).items():
        values[BAND_GAINS[band]] = linear(db, -80, 12)
    for band in off:
        values[BAND_ACTIVE[band]] = 0
    if xover is not None:
        values[22] = logarithmic(xover[0], 100, 1000)
        values[21] = logarithmic(xover[1], 1000, 10000)
    if filter is not None:
        kind, hz, resonance = filter
        values[30] = choice(kind, FILTERS)
        values[12] = logarithmic(hz, 40, 20000)
        values[13] = resonance
    if input is not None:
        values[14] = linear(input, -40, 6)
    if output is not None:
        values[15] = linear(output, -60, 6)
    values[16] = komp
    if feedback is not None:
        amount, attack, decay = feedback
        values[17] = linear(amount, -100, 6)
        values[18] = attack / 100
        values[19] = decay / 100
    values[20] = mix / 100
    values[26] = choice(mode, MODES)
    return {"path": f"{folder}/{title}.vnpreset", "name": name or title, "version": version,
            "values": values}


F, A, B, U = "Factory", DESIGNER_A, DESIGNER_B, "User"

PRESETS = [
    # Factory
    preset("00 - Clean Init", F, name="01 - Clean Init"),
    preset("01 - Mild Tubey Warmth", F, low=("TUBE CLIP", 0.30, 0.30, 0.60),
           mid=("TUBE CLIP", 0.25, 0.35, 0.50), high=("TUBE CLIP", 0.10, 0.40, 0.30),
           filter=("2P HP", 40, 0.0), output=-8.9),
    preset("02 - Bus Glue", F, low=("SATURATE", 0.0), mid=("SATURATE", 0.0), high=("SATURATE", 0.0),
           gains={"low": 0, "mid": -6, "high": -14}, komp=0.30, output=-10.2),
    preset("03 - Ringbass", F, low=("RINGMOD", 0.90, 0.45, 0.20), gains={"low": 2},
           xover=(250, 3823), output=0.2),
    preset("04 - Half An Octave", F, low=("OCTAVER", 0.50, 0.80, 0.0), gains={"low": 0, "high": 3},
           xover=(100, 3823), filter=("2P LP", 6500, 0.0), output=-1.5),
    preset("05 - Wavy Rage", F, mode="SERIES", high=("WAVY", 0.45, 0.12),
           mid=("NERD RAGE", 0.014, 0.30, 0.85), gains={"low": -4, "mid": -6, "high": -10}, output=-6.8),
    preset("06 - Chunky Rage", F, mode="SERIES", high=("DEGRADE", 0.85, 0.20, 0.0),
           mid=("NERD RAGE", 0.02, 0.30, 0.90), low=("SATURATE", 0.30),
           gains={"low": 0, "mid": 0, "high": 0}, output=-16.3),
    preset("07 - Midshipman", F, mid=("DISTORT", 0.45, 0.80), gains={"low": -4, "mid": -3, "high": -4},
           xover=(400, 2800), output=-0.4),
    preset("08 - Loop Warmer", F, low=("SATURATE", 0.05), mid=("SATURATE", 0.10),
           gains={"low": -10, "mid": -8}, filter=("3P LP", 10000, 0.10), komp=0.20, output=-8.4),
    preset("09 - Add A Wash", F, high=("NERD RAGE", 0.05, 0.10, 0.85), mid=("X NOISE", 0.50, 0.90, 0.20),
           gains={"low": 3, "high": 3}, feedback=(-40, 40, 60), filter=("2P HP", 150, 0.0), komp=0.10,
           output=-5.8),
    preset("10 - A Little Shifty", F, mid=("RINGMOD", 0.30, 0.55, 0.0), high=("WARP", 0.10),
           gains={"mid": 0.5, "high": -11}, output=-2.0),
    preset("11 - Instant Jeep Beat", F, low=("OCTAVER", 0.45, 1.0, 0.0), gains={"low": 3.5, "high": -4},
           xover=(100, 3823), filter=("4P LP", 5000, 0.15), komp=0.20, output=-7.2),
    preset("12 - Headhunter", F, low=("DISTORT", 0.30, 0.60), mid=("CLIP", 0.55, 0.45, 0.45),
           high=("DISTORT", 0.60, 0.40), gains={"low": -6, "mid": -6, "high": -6},
           filter=("4P HP", 90, 0.10), komp=0.25, output=-9.7),
    preset("13 - Sticky Saturation", F, low=("SATURATE", 0.40), mid=("SATURATE", 0.35),
           high=("SATURATE", 0.25), gains={"low": -8, "mid": -12, "high": -9}, komp=0.25, output=-11.2),
    preset("14 - This And That", F, low=("FUZZ", 0.10), mid=("RECTIFY", 0.30, 0.40),
           high=("DEGRADE", 0.15, 0.28, 0.05), gains={"low": -10, "mid": 2},
           filter=("FILTERPOD", 4000, 0.20), output=-6.9),
    preset("15 - FuzzPlusPlusPlus", F, mode="SERIES", low=("FUZZ", 0.0), mid=("FUZZ", 0.0),
           high=("FUZZ", 0.08),
           gains={"low": -7.5, "mid": -7.5, "high": -7.5}, filter=("4P LP", 5000, 0.10), output=-13.4),
    preset("16 - Electric Company", F, mid=("RINGMOD", 0.85, 0.025, 1.0),
           high=("X NOISE", 0.90, 0.50, 0.60), gains={"high": 0}, filter=("MS20 HP", 120, 0.10), output=-1.0),
    preset("17 - Fries With That", F, high=("DEGRADE", 0.20, 0.34, 0.25), mid=("X NOISE", 0.60, 0.85, 0.70),
           filter=("2P HP", 90, 0.05), output=-2.6),
    preset("18 - Nicely Pegged", F, low=("CLIP", 0.30, 0.60, 0.60), mid=("CLIP", 0.35, 0.55, 0.55),
           high=("CLIP", 0.25, 0.50, 0.50), gains={"low": 0, "mid": 2, "high": -4},
           komp=0.30, output=-10.6),
    preset("19 - SuperSat", F, mode="SERIES", high=("SATURATE", 0.0), mid=("SATURATE", 0.0),
           low=("DISTORT", 0.30, 0.50), gains={"low": -12, "mid": -14, "high": -14},
           filter=("4P LP", 8000, 0.10), output=-12.8),
    preset("20 - Waffle Stomper", F, low=("SATURATE", 0.20), mid=("FUZZ", 0.40),
           high=("CLIP", 0.40, 0.50, 0.50), gains={"low": -12, "mid": -16, "high": -14},
           filter=("MS20 LP", 6000, 0.10), output=-7.8),

    # First designer: drums, guitars, voices
    preset("Boom Kick", A, low=("OCTAVER", 0.70, 1.0, 0.0), mid=("SATURATE", 0.0),
           gains={"low": 4, "mid": -14, "high": -3}, xover=(150, 4500), komp=0.30, output=-7.2),
    preset("Coffee Can Snare", A, low=("THRU",), mid=("CLIP", 0.50, 0.50, 0.50),
           gains={"low": -12, "mid": -3, "high": -6}, filter=("914 BP", 1200, 0.20), xover=(300, 5000),
           mix=55, output=-4.15),
    preset("DI Guitar Helper", A, version="3.0.002", low=("SATURATE", 0.0),
           mid=("SATURATE", 0.30),
           high=("SATURATE", 0.10), gains={"low": -8, "mid": -8, "high": -12},
           filter=("2P LP", 4500, 0.20), xover=(200, 3000), output=-8.4),
    preset("Make Snares Better", A, mid=("DISTORT", 0.45, 0.30), high=("WARP", 0.05),
           gains={"high": -10}, filter=("2P HP", 120, 0.10), komp=0.35, output=-8.3),
    preset("Megaphone Vox", A, mid=("SATURATE", 0.30), off=("low", "high"),
           gains={"mid": -5}, filter=("MS20 BP", 1200, 0.10), xover=(200, 4000), komp=0.2, output=-9.0),
    preset("METAAAAAAAAAL!", A, version="3.0.002", mode="SERIES", high=("TUBE CLIP", 0.30, 0.20, 1.0),
           mid=("FUZZ", 0.10), low=("DISTORT", 1.0, 0.50), gains={"low": -12, "mid": -18, "high": -16},
           filter=("NOTCH", 1000, 0.05), output=-15.5),
    preset("Mosquito War", A, high=("RINGMOD", 1.0, 1.0, 0.35), mid=("RINGMOD", 0.8, 0.9, 0.0),
           off=("low",), filter=("4P HP", 150, 0.25), xover=(150, 3823), gains={"mid": 6, "high": 6}, output=1.4),
    preset("OMG BEST VOCAL EVER", A, mid=("TUBE CLIP", 0.20, 0.50, 0.45),
           gains={"mid": -4, "high": 0}, filter=("MS20 HP", 150, 0.0), komp=0.40, output=-7.4),
    preset("Sorry I Broke Your Snare", A, mid=("DEGRADE", 0.40, 0.28, 0.30), high=("CLIP", 0.60, 0.35, 0.35),
           gains={"high": -3}, komp=0.25, output=-10.3),
    preset("Spring!", A, version="3.0.002", mid=("WAVY", 0.30, 0.35), gains={"mid": -22},
           filter=("4P BP", 2200, 0.85),
           feedback=(-3, 0, 100), mix=45, output=-2.8),
    preset("Violent Guitar", A, mode="SERIES", high=("FUZZ", 0.15), mid=("CLIP", 0.30, 0.40, 0.40),
           gains={"low": -14, "mid": -16, "high": -16}, filter=("3P LP", 5000, 0.10), output=-7.3),
    preset("Yavin Communication", A, mid=("DEGRADE", 0.50, 0.28, 0.10), high=("X NOISE", 0.50, 0.40, 0.10),
           off=("low",), gains={"mid": 0, "high": 0}, input=6, filter=("4P BP", 1100, 0.10),
           xover=(100, 3000), komp=0.35, output=-5.2),
    preset("Your Bass Sucks", A, version="3.0.002", low=("OCTAVER", 0.15, 0.0, 1.0),
           mid=("RECTIFY", 0.30, 0.50), gains={"low": -2, "mid": 0}, xover=(250, 3823), komp=0.20, output=-3.3),

    # Second designer: mix-bus colour and broken things
    preset("A Broken Rooftop", B, version="3.0.002", mode="SERIES", high=("DEGRADE", 0.35, 0.28, 0.0),
           mid=("RINGMOD", 0.50, 0.30, 0.50), filter=("2P LP", 6000, 0.10), input=-3, output=3.2),
    preset("Angry old Drums", B, version="3.0.002", low=("SATURATE", 0.05), mid=("CLIP", 0.50, 0.45, 0.45),
           high=("DEGRADE", 0.10, 0.30, 0.0), gains={"low": -7, "mid": -5, "high": -4}, komp=0.30, output=-10.2),
    preset("Blended Dirt", B, version="3.0.002", low=("DISTORT", 0.40, 1.0), mid=("DISTORT", 0.40, 1.0),
           high=("DISTORT", 0.40, 0.80), gains={"low": 12, "mid": 8, "high": -3}, feedback=(-22, 20, 40),
           output=-13.8),
    preset("careful its a scratch", B, version="3.0.002", high=("X NOISE", 1.0, 0.92, 0.0),
           mid=("X NOISE", 0.80, 0.60, 0.0), gains={"high": 0}, filter=("2P LP", 5000, 0.0), output=-3.2),
    preset("Geek Glitches", B, version="3.0.002", low=("NERD RAGE", 0.02, 0.20, 0.85),
           mid=("NERD RAGE", 0.03, 0.20, 0.85), high=("NERD RAGE", 0.02, 0.20, 0.85),
           feedback=(-24, 30, 30), gains={"low": 6, "mid": 4, "high": 6}, output=-7),
    preset("Grinding Mids", B, version="3.0.002", mid=("FUZZ", 0.30), gains={"mid": -22, "low": 0, "high": 3},
           xover=(400, 2500), output=-1.6),
    preset("Hard Face Crack", B, version="3.0.002", mode="SERIES", high=("CLIP", 0.30, 0.50, 0.50),
           mid=("TUBE CLIP", 0.40, 0.80, 0.80), gains={"low": 0, "mid": -3, "high": -3},
           filter=("4P HP", 60, 0.0), feedback=(-10, 10, 20), output=-14.5),
    preset("Hollow Tin Pipes", B, version="3.0.002", mid=("RINGMOD", 0.45, 0.35, 0.0), gains={"mid": 2},
           filter=("NOTCH", 1100, 0.60), feedback=(-12, 10, 30), output=-0.5),
    preset("last radio on earth", B, version="3.0.002", mid=("SATURATE", 0.20),
           high=("X NOISE", 0.45, 0.60, 0.10),
           off=("low",), gains={"mid": -2, "high": -3}, filter=("FILTERPOD", 1100, 0.10), xover=(300, 3000), komp=0.2,
           output=-8.7),
    preset("Low Muddy Bottom Blends", B, version="3.0.002", low=("SATURATE", 0.10),
           gains={"low": -5}, xover=(300, 3823), filter=("2P LP", 8000, 0.15),
           feedback=(-6, 30, 60), output=-6.2),
    preset("Mix Room Romper", B, version="3.0.002", low=("TUBE CLIP", 0.20, 0.30, 0.60),
           mid=("SATURATE", 0.0),
           gains={"low": -2, "mid": -11}, filter=("2P HP", 40, 0.0), komp=0.15, output=-7.6),
    preset("Mixing the power in", B, version="3.0.002", low=("FUZZ", 0.0), mid=("FUZZ", 0.05),
           high=("FUZZ", 0.05), gains={"low": -5, "mid": -7, "high": 1}, komp=0.20, output=-8.8),
    preset("Punch For Punch", B, version="3.0.002", low=("SATURATE", 0.0), mid=("DISTORT", 0.40, 0.30),
           gains={"low": -4, "high": -14}, xover=(200, 3823), komp=0.40, output=-8.25),
    preset("Shoving Lead", B, version="3.0.002", mid=("FUZZ", 0.20), high=("DISTORT", 0.60, 0.40),
           gains={"low": -2, "mid": -16, "high": -14}, filter=("MS20 LP", 7000, 0.40), output=-2),
    preset("So Much on the Board", B, version="3.0.002", low=("OCTAVER", 0.70, 0.80, 0.20),
           mid=("WAVY", 0.25, 0.30), high=("RINGMOD", 0.60, 0.70, 0.30), gains={"low": 1, "mid": -11, "high": 0},
           xover=(150, 3000), feedback=(-12, 20, 20), output=-1.5),
    preset("Stupid Robot Ass", B, version="3.0.002", mid=("RINGMOD", 1.0, 0.15, 0.90),
           high=("DEGRADE", 0.30, 0.28, 0.0), gains={"low": -3, "mid": 3, "high": -3}, output=0.3),
    preset("Support the Ugly", B, version="3.0.002", low=("FUZZ", 0.50), mid=("DEGRADE", 0.30, 0.28, 0.40),
           high=("FUZZ", 0.10), gains={"low": -14, "mid": -2, "high": -16}, output=-8.6),
    preset("The Old Gutter", B, version="3.0.002", low=("DEGRADE", 0.40, 0.20, 0.0),
           mid=("DEGRADE", 0.40, 0.20, 0.0), high=("DEGRADE", 0.40, 0.20, 0.0),
           filter=("2P LP", 3000, 0.10), output=-1.1),

    # User
    preset("Subtle Toast", U, low=("SATURATE", 0.0), mid=("SATURATE", 0.0), high=("SATURATE", 0.0),
           gains={"low": 3, "mid": 2, "high": -14}, xover=(350, 3000), output=-9.9),
]


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def value_text(value):
    """The full decimal expansion of the 32-bit float, rounded to 20 decimals."""
    exact = Decimal(float32(value)).quantize(Decimal(1).scaleb(-20), rounding=ROUND_HALF_EVEN)
    text = format(exact, "f").rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def escape(text):
    plain = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-()_+=?!$#@[]/|*%~{}'\\")
    return "".join(c if c in plain else {"&": "&amp;", '"': "&quot;", ">": "&gt;", "<": "&lt;"}.get(c, f"&#{ord(c)};")
                   for c in text)


def file_text(entry):
    attributes = [("pluginVersion", entry["version"]), ("presetName", entry["name"])]
    attributes += [(str(i), value_text(v)) for i, v in enumerate(entry["values"])]
    lines, line, length = [], "<" + TAG, 0
    for name, value in attributes:
        if length > 60:
            lines.append(line)
            line, length = " " * (len(TAG) + 1), 0
        attribute = f' {name}="{escape(value)}"'
        line += attribute
        length += len(attribute.encode("utf-8"))
    lines.append(line + "/>")
    return '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n' + "\r\n".join(lines) + "\r\n"


def check(entry):
    for i, v in enumerate(entry["values"]):
        if not 0.0 <= v <= 1.0:
            raise ValueError(f"{entry['path']}: parameter {i} = {v} is outside 0..1")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "presets"
    for entry in PRESETS:
        check(entry)
        target = root / entry["path"]
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(file_text(entry).encode("utf-8"))


if __name__ == "__main__":
    main()
