#!/usr/bin/env python3
"""Writes the enemy character template (assets/templates/Enemy.template.json) from the table below,
and the same character as the game test fixture (tests/fixtures/game/templates/Enemy.template.json).

The character is a puppet of seven rigid parts, siblings under the root so that inflating one part
(its uniform scale) does not swell the others. While alive the parts are kinematic and follow the
root; the ragdoll switch makes them dynamic, held together by cone-twist joints. Every part is on
the "Enemy" layer, where the rig's clear-way test looks for characters.

Run from the repository root: tools/make_enemy.py
"""

import json
import pathlib
import re

ENEMY_LAYER = 8

# name: position, mass, collider, joined to (part, anchor in own space, twist axis), adjacency,
#       speed ratio
PARTS = {
    "BottomBody": ((0, 0.9, 0), 3.0, ("sphere", 0.2), None,
                   ["TopBody", "LeftLeg", "RightLeg"], 1.0),
    "TopBody": ((0, 1.25, 0), 3.0, ("capsule", 0.24, 0.62, (0, 0, 0)), ("BottomBody", (0, -0.3, 0), (0, 1, 0)),
                ["Head", "LeftArm", "RightArm", "BottomBody"], 1.0),
    "Head": ((0, 1.72, 0), 1.5, ("sphere", 0.22), ("TopBody", (0, -0.2, 0), (0, 1, 0)),
             ["TopBody"], 1.2),
    "LeftArm": ((-0.36, 1.42, 0), 1.0, ("capsule", 0.085, 0.6, (0, -0.24, 0)),
                ("TopBody", (0, 0, 0), (0, -1, 0)), ["TopBody"], 1.4),
    "RightArm": ((0.36, 1.42, 0), 1.0, ("capsule", 0.085, 0.6, (0, -0.24, 0)),
                 ("TopBody", (0, 0, 0), (0, -1, 0)), ["TopBody"], 1.4),
    "LeftLeg": ((-0.12, 0.8, 0), 2.0, ("capsule", 0.1, 0.8, (0, -0.38, 0)),
                ("BottomBody", (0, 0, 0), (0, -1, 0)), ["BottomBody"], 1.2),
    "RightLeg": ((0.12, 0.8, 0), 2.0, ("capsule", 0.1, 0.8, (0, -0.38, 0)),
                 ("BottomBody", (0, 0, 0), (0, -1, 0)), ["BottomBody"], 1.2),
}

# AI field of each part.
FIELDS = {"LeftLeg": "leftLeg", "RightLeg": "rightLeg", "LeftArm": "leftArm",
          "RightArm": "rightArm", "Head": "head", "TopBody": "topBody",
          "BottomBody": "bottomBody"}

ROOT, AI, RAGDOLL, BALLOON, SAMPLE = 1, 2, 3, 4, 5


def num(v):
    return int(v) if float(v).is_integer() else v


def vec(v):
    return [num(x) for x in v]


def ids(index):
    base = 100 * (index + 1)
    return {"object": base, "target": base + 1, "body": base + 2, "collider": base + 3,
            "joint": base + 4}


def part(index, name, row, all_ids):
    position, mass, collider, joint, adjacent, speed = row
    own = all_ids[name]
    if collider[0] == "sphere":
        shape = {"type": "SphereCollider", "id": own["collider"], "radius": num(collider[1])}
    else:
        shape = {"type": "CapsuleCollider", "id": own["collider"], "center": vec(collider[3]),
                 "radius": num(collider[1]), "height": num(collider[2])}
    components = [
        {"type": "HitTarget", "id": own["target"], "ratioSpeedSizeUp": num(speed),
         "maxScale": 2, "minScaleDown": 1, "balloonDir": {"ref": BALLOON},
         "vibrationOnHit": True, "vibrationOnDeath": name in ("Head", "TopBody"),
         "deathVibrationType": 1,
         "adjacentHitTarget": [{"ref": all_ids[a]["target"]} for a in adjacent],
         "ai": {"ref": AI}},
        {"type": "RigidBody", "id": own["body"], "mass": num(mass), "kinematic": True,
         "drag": 0.6, "angularDrag": 1.5},
        shape,
    ]
    if joint:
        other, anchor, axis = joint
        components.append({"type": "Joint", "id": own["joint"],
                           "connectedBody": {"ref": all_ids[other]["body"]},
                           "anchor": vec(anchor), "axis": vec(axis), "swingLimit1": 35,
                           "swingLimit2": 35, "twistLimit": 20})
    return {"id": own["object"], "name": name, "layer": ENEMY_LAYER,
            "transform": {"position": vec(position)}, "components": components}


def enemy():
    names = list(PARTS)
    all_ids = {name: ids(i) for i, name in enumerate(names)}
    ai = {"type": "AI", "id": AI, "ragdollScript": {"ref": RAGDOLL}}
    for name, field in FIELDS.items():
        ai[field] = {"ref": all_ids[name]["target"]}
    ai.update({"layerLeftLeg": "LeftLeg", "layerRightLeg": "RightLeg",
               "layerLeftArm": "LeftArm", "layerRightArm": "RightArm"})
    return {
        "id": ROOT,
        "name": "Enemy",
        "layer": ENEMY_LAYER,
        "components": [
            ai,
            {"type": "RagdollScript", "id": RAGDOLL},
            {"type": "BalloonDir", "id": BALLOON,
             "hitTarget": [{"ref": all_ids[n]["target"]} for n in names]},
            {"type": "SampleTarget", "id": SAMPLE},
        ],
        "children": [part(i, n, PARTS[n], all_ids) for i, n in enumerate(names)],
    }


def dumps(value):
    text = json.dumps(value, indent=2)
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2, \3]", text)
    return re.sub(r"\{\s*\"ref\": (\d+)\s*\}", r'{ "ref": \1 }', text)


def main():
    text = dumps(enemy()) + "\n"
    for folder in ("assets/templates", "tests/fixtures/game/templates"):
        pathlib.Path(folder, "Enemy.template.json").write_text(text)


if __name__ == "__main__":
    main()
