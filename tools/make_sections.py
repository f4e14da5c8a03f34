#!/usr/bin/env python3
"""Writes the section templates of assets/templates/sections from the table below.

Each section is laid out in its own space: the rig enters at the first waypoint (the origin),
walks the waypoints in order and leaves along the last waypoint's facing, which is where the
next section is attached. Enemy markers stand a few metres off the path, facing back along it.

Run from the repository root: tools/make_sections.py
"""

import json
import pathlib
import re

# name: difficulty, addDistance, waitForNextWaypointExplicit,
#       waypoints [(x, y, z, yaw, safe-zone radius or None)], enemies [(x, y, z)]
SECTIONS = {
    "SectionStart": (0, 0.0, False,
                     [(0, 0, 0, 0, None), (0, 0, 4, 0, None), (0, 0, 8, 0, None)],
                     [(2.5, 0, 9)]),
    "SectionFinish": (0, 0.0, False,
                      [(0, 0, 0, 0, None), (0, 0, 5, 0, None), (0, 0, 10, 0, None)],
                      [(-2.5, 0, 7), (2.5, 0, 11)]),
    "S1_Corridor": (1, 0.0, False,
                    [(0, 0, 0, 0, None), (0, 0, 5, 0, None), (0, 0, 10, 0, None)],
                    [(2.5, 0, 6), (-2.5, 0, 9)]),
    "S1_Stairs": (1, 1.0, False,
                  [(0, 0, 0, 0, None), (0, 0.8, 4, 0, None), (0, 1.6, 8, 0, None),
                   (0, 1.6, 12, 0, None)],
                  [(-3, 0.8, 5), (3, 1.6, 9), (2, 1.6, 13)]),
    "S1_TurnRight": (1, 0.0, False,
                     [(0, 0, 0, 0, None), (0, 0, 5, 0, None), (3, 0, 8, 45, None),
                      (7, 0, 8, 90, None)],
                     [(3, 0, 11), (6, 0, 5), (-2, 0, 6)]),
    "S2_TurnLeft": (2, 0.5, False,
                    [(0, 0, 0, 0, None), (0, 0, 4, 0, None), (-3, 0, 7, 315, None),
                     (-7, 0, 7, 270, None)],
                    [(-4, 0, 10), (-6, 0, 4), (2, 0, 5)]),
    "S2_Dip": (2, 0.0, False,
               [(0, 0, 0, 0, None), (0, -1.5, 4, 0, None), (0, -3, 8, 0, None),
                (0, -3, 12, 0, None), (0, -1, 16, 0, None)],
               [(-3, -3, 9), (3, -3, 11), (2.5, -1.5, 5), (-2.5, -1, 17)]),
    "S2_Plaza": (2, 0.0, True,
                 [(0, 0, 0, 0, None), (0, 0, 5, 0, None), (4, 0, 9, 45, None),
                  (0, 0, 13, 0, None)],
                 [(-3, 0, 7), (3, 0, 5), (7, 0, 11), (-3, 0, 14)]),
    "S3_Ramp": (3, 1.5, False,
                [(0, 0, 0, 0, None), (0, 1, 4, 0, None), (2, 2, 8, 30, None),
                 (6, 3, 10, 90, None)],
                [(-2, 1, 6), (4, 2, 6), (6, 3, 13), (9, 3, 8)]),
    "S3_Gauntlet": (3, 0.0, False,
                    [(0, 0, 0, 0, None), (0, 0, 4, 0, 3.0), (0, 0, 8, 0, None),
                     (0, 0, 12, 0, 2.5)],
                    [(2.5, 0, 3), (-2.5, 0, 5), (3, 0, 8), (-3, 0, 10), (2, 0, 13)]),
}


def num(v):
    return int(v) if float(v).is_integer() else v


def waypoint(i, x, y, z, yaw, radius):
    node = {"id": 10 + i, "name": f"W{i}",
            "transform": {"position": [num(x), num(y), num(z)]}}
    if yaw:
        node["transform"]["rotation"] = [0, num(yaw), 0]
    if radius is not None:
        node["components"] = [{"type": "WaypointSafeZoneRadiusOverride", "radius": num(radius)}]
    return node


def marker(i, x, y, z):
    return {"name": f"Spawn{i}",
            "transform": {"position": [num(x), num(y), num(z)], "rotation": [0, 180, 0]},
            "components": [{"type": "EnemySpawn"}]}


def section(name, row):
    difficulty, add, explicit, waypoints, enemies = row
    fields = {"type": "Section", "difficulty": difficulty}
    if add:
        fields["addDistance"] = num(add)
    if explicit:
        fields["waitForNextWaypointExplicit"] = True
    fields["playerWaypoints"] = [{"ref": 10 + i} for i in range(len(waypoints))]
    return {
        "name": name,
        "components": [fields],
        "children": [
            {"name": "Waypoints",
             "children": [waypoint(i, *w) for i, w in enumerate(waypoints)]},
            {"name": "Enemies", "children": [marker(i, *e) for i, e in enumerate(enemies)]},
        ],
    }


def dumps(value):
    text = json.dumps(value, indent=2)
    # Short arrays of numbers and reference objects read better on one line.
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2, \3]", text)
    return re.sub(r"\{\s*\"ref\": (\d+)\s*\}", r'{ "ref": \1 }', text)


def main():
    out = pathlib.Path("assets/templates/sections")
    out.mkdir(parents=True, exist_ok=True)
    for name, row in SECTIONS.items():
        text = dumps(section(name, row)) + "\n"
        (out / f"{name}.template.json").write_text(text)


if __name__ == "__main__":
    main()
