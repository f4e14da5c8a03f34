#!/usr/bin/env python3
"""Writes the section templates of assets/templates/sections from the table below.

Enemies walk on the level they stand on, so every section keeps its heights within a metre of
its start and each marker at the height of the path beside it. Each section is laid out in its
own space: the rig enters at the first waypoint (the origin),
walks the waypoints in order and leaves along the last waypoint's facing, which is where the
next section is attached. Enemy markers stand a few metres off the path, facing back along it.

Each leg between waypoints gets a ground slab with low kerbs along its edges and a crate beyond
them: static colliders on the default layer, so the beam is stopped by them. Some sections hold
free inflatable barrels that float off when inflated enough.

Run from the repository root: tools/make_sections.py
"""

import json
import math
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
                  [(0, 0, 0, 0, None), (0, 0.4, 4, 0, None), (0, 0.8, 8, 0, None),
                   (0, 0.8, 12, 0, None)],
                  [(-3, 0.4, 5), (3, 0.8, 9), (2, 0.8, 13)]),
    "S1_TurnRight": (1, 0.0, False,
                     [(0, 0, 0, 0, None), (0, 0, 5, 0, None), (3, 0, 8, 45, None),
                      (7, 0, 8, 90, None)],
                     [(3, 0, 11), (6, 0, 5), (-2, 0, 6)]),
    "S2_TurnLeft": (2, 0.5, False,
                    [(0, 0, 0, 0, None), (0, 0, 4, 0, None), (-3, 0, 7, 315, None),
                     (-7, 0, 7, 270, None)],
                    [(-4, 0, 10), (-6, 0, 4), (2, 0, 5)]),
    "S2_Dip": (2, 0.0, False,
               [(0, 0, 0, 0, None), (0, -0.5, 4, 0, None), (0, -1, 8, 0, None),
                (0, -1, 12, 0, None), (0, -0.4, 16, 0, None)],
               [(-3, -1, 9), (3, -1, 11), (2.5, -0.5, 5), (-2.5, -0.4, 17)]),
    "S2_Plaza": (2, 0.0, True,
                 [(0, 0, 0, 0, None), (0, 0, 5, 0, None), (4, 0, 9, 45, None),
                  (0, 0, 13, 0, None)],
                 [(-3, 0, 7), (3, 0, 5), (7, 0, 11), (-3, 0, 14)]),
    "S3_Ramp": (3, 1.5, False,
                [(0, 0, 0, 0, None), (0, 0.4, 4, 0, None), (2, 0.8, 8, 30, None),
                 (6, 1, 10, 90, None)],
                [(-2, 0.4, 6), (4, 0.8, 6), (6, 1, 13), (9, 1, 8)]),
    "S3_Gauntlet": (3, 0.0, False,
                    [(0, 0, 0, 0, None), (0, 0, 4, 0, 3.0), (0, 0, 8, 0, None),
                     (0, 0, 12, 0, 2.5)],
                    [(2.5, 0, 3), (-2.5, 0, 5), (3, 0, 8), (-3, 0, 10), (2, 0, 13)]),
}


# Free inflatable objects (x, y, z) by section.
OBJECTS = {
    "SectionStart": [(-3, 0, 6)],
    "S1_Corridor": [(3.2, 0, 2.5)],
    "S2_Plaza": [(-3.2, 0, 11), (5, 0, 6)],
    "SectionFinish": [(3.2, 0, 4)],
}

GROUND = [0.74, 0.88, 0.7, 1]
KERB = [0.96, 0.9, 0.76, 1]
CRATE = [0.96, 0.74, 0.5, 1]
BARREL = [0.68, 0.8, 1.0, 1]
HALF_WIDTH = 4.0
# Primitive kinds of the engine's procedural meshes.
BOX, ROUNDED_BOX, SPHERE = 0, 1, 2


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


def r3(v):
    return [num(round(x, 4)) for x in v]


def block(name, position, rotation, size, colour, rounded=False):
    primitive = {"kind": ROUNDED_BOX if rounded else BOX, "size": r3(size)}
    if rounded:
        primitive["radius"] = 0.08
    return {"name": name,
            "transform": {"position": r3(position), "rotation": r3(rotation)},
            "components": [
                {"type": "SkinnedMesh", "primitive": primitive, "colour": colour},
                {"type": "BoxCollider", "size": r3(size)},
            ]}


def legs(waypoints):
    """Ground, kerbs and a crate for each leg between consecutive waypoints."""
    nodes = []
    for i in range(len(waypoints) - 1):
        (x0, y0, z0), (x1, y1, z1) = waypoints[i][:3], waypoints[i + 1][:3]
        dx, dy, dz = x1 - x0, y1 - y0, z1 - z0
        flat = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz)) % 360
        pitch = -math.degrees(math.atan2(dy, flat))
        length = math.hypot(flat, dy) + 3.0  # overlaps its neighbours at the turns
        mid = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        right = (math.cos(math.radians(yaw)), 0, -math.sin(math.radians(yaw)))
        rotation = (pitch, yaw, 0)
        # Its top 2 cm above the level's low ground, so the two never fight over a pixel.
        nodes.append(block(f"Ground{i}", (mid[0], mid[1] - 0.08, mid[2]), rotation,
                           (2 * HALF_WIDTH, 0.2, length), GROUND))
        for side, label in ((1, "R"), (-1, "L")):
            at = (mid[0] + right[0] * side * HALF_WIDTH, mid[1] + 0.2,
                  mid[2] + right[2] * side * HALF_WIDTH)
            nodes.append(block(f"Kerb{label}{i}", at, rotation, (0.3, 0.4, length), KERB))
        side = 1 if i % 2 == 0 else -1
        at = (mid[0] + right[0] * side * (HALF_WIDTH + 1.5), mid[1] + 0.4,
              mid[2] + right[2] * side * (HALF_WIDTH + 1.5))
        nodes.append(block(f"Crate{i}", at, (0, (yaw + 20) % 360, 0), (0.8, 0.8, 0.8), CRATE,
                           rounded=True))
    return nodes


def barrel(i, x, y, z):
    base = 200 + 10 * i
    mesh, target, drift, body, collider, scale = (base + k for k in range(6))
    return {"id": base + 9, "name": f"Barrel{i}",
            "transform": {"position": r3((x, y + 0.45, z))},
            "components": [
                {"type": "SkinnedMesh", "id": mesh,
                 "primitive": {"kind": SPHERE, "radius": 0.4, "segments": 16, "swell": 0.8},
                 "colour": BARREL},
                {"type": "HitTarget", "id": target, "isObject": True,
                 "scaleCollider": {"ref": scale}, "maxScale": 100, "minScaleDown": 60,
                 "visual": {"ref": mesh}, "balloonDir": {"ref": drift}},
                {"type": "BalloonDir", "id": drift, "hitTarget": [{"ref": target}]},
                {"type": "RigidBody", "id": body, "mass": 1, "drag": 0.4},
                {"type": "SphereCollider", "id": collider, "radius": 0.4},
                {"type": "ScaleCollider", "id": scale, "colliderToUp": {"ref": collider},
                 "maxSize": [0.72, 0.72, 0.72]},
            ]}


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
            {"name": "Geometry", "children": legs(waypoints)},
        ] + ([{"name": "Objects",
               "children": [barrel(i, *o) for i, o in enumerate(OBJECTS[name])]}]
             if name in OBJECTS else []),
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
