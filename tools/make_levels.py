#!/usr/bin/env python3
"""Writes the level definitions and the section pool of assets/tuning/Core.asset.json.

The first levels are tuned by hand for a newcomer (level 1's welcome, levels 2 and 3): their
definitions are kept as the file has them. From level 4 to level 30 each level gets a definition
of its own whose difficulty weights move up the section difficulties as the levels go on: the
weights follow a bump centred on a difficulty that climbs from CENTRE_FIRST to CENTRE_LAST, and
the levels grow longer (SECTIONS). Past level 30 the last definition repeats.

The section pool is every section of tools/make_sections.py but the initial and final ones, in
that tool's order (the order the draws see).

Run from the repository root, after tools/make_sections.py: tools/make_levels.py
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_sections import SECTIONS  # noqa: E402

CORE = pathlib.Path("assets/tuning/Core.asset.json")
HAND_TUNED = 3        # levels 1 to 3 keep their definitions
LAST = 30             # the last level with a definition of its own
CENTRE_FIRST, CENTRE_LAST = 1.7, 5.9  # the difficulty most drawn at level 4 and at level 30
SPREAD = 2.6          # difficulties this far from the centre are no longer drawn
# Sections of a level, initial and final included: (first level, count).
SECTIONS_BY_LEVEL = [(4, 6), (16, 7)]
WEIGHT = 10           # the weight at the centre


def section_count(level):
    return max(count for first, count in SECTIONS_BY_LEVEL if first <= level)


def pool(level, difficulties):
    t = (level - HAND_TUNED - 1) / (LAST - HAND_TUNED - 1)
    centre = CENTRE_FIRST + (CENTRE_LAST - CENTRE_FIRST) * t
    entries = []
    for d in difficulties:
        weight = round(WEIGHT * max(0.0, 1 - abs(d - centre) / SPREAD))
        if weight > 0:
            entries.append({"element": d, "weight": weight})
    return entries


def main():
    core = json.loads(CORE.read_text())
    pooled = {name: s for name, s in SECTIONS.items()
              if name not in ("SectionStart", "SectionFinish")}
    difficulties = sorted({s.difficulty for s in pooled.values()})
    levels = core["levels"][:HAND_TUNED]
    if sum(d["levelCount"] for d in levels) != HAND_TUNED:
        sys.exit(f"{CORE}: the first {HAND_TUNED} definitions must cover one level each")
    for level in range(HAND_TUNED + 1, LAST + 1):
        levels.append({"levelCount": 1, "sectionCount": section_count(level),
                       "randomDiffPool": pool(level, difficulties)})
    core["levels"] = levels
    core["sections"] = [{"asset": f"templates/sections/{name}.template.json"} for name in pooled]
    CORE.write_text(json.dumps(core, indent=2, ensure_ascii=False) + "\n")
    for i, d in enumerate(levels[HAND_TUNED:], HAND_TUNED + 1):
        weights = " ".join(f"{e['element']}:{e['weight']}" for e in d["randomDiffPool"])
        print(f"level {i:2}: {d['sectionCount']} sections, difficulty weights {weights}")


if __name__ == "__main__":
    main()
