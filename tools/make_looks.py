#!/usr/bin/env python3
"""Writes the three looks of the levels and what they stand beside the walkway:
assets/looks/<Look>.asset.json (sky, light, palette, props), the props' templates in
assets/templates/props/, and the "Looks" object of assets/scenes/Game.scene.json that dresses
each level in its look (LevelLooks: ten levels a look, then round again).

A look repaints by palette slot every surface that carries a LookSurface: the walkway and its
kerbs and the barrels (tools/make_sections.py), the low ground and the hills (here), and its own
props. Each section's PropSpots (tools/make_sections.py) stand one prop of the look, chosen by
the spot's variant.

Run from the repository root: tools/make_looks.py
"""

import json
import pathlib

ASSETS = pathlib.Path("assets")
SCENE = ASSETS / "scenes" / "Game.scene.json"
LEVELS_PER_LOOK = 10

# Palette slots, shared with tools/make_sections.py.
GROUND, KERB, LOW_GROUND, HILL, BARREL, MAIN, STEM, ACCENT = range(8)
# Primitive kinds of the engine's procedural meshes.
BOX, ROUNDED_BOX, SPHERE, CAPSULE, CYLINDER, PLANE = 0, 1, 2, 3, 4, 5

# The low ground: a square of TILES x TILES plane tiles, each of TILE_CELLS x TILE_CELLS cells,
# centred on the level's start. Small cells keep every triangle under the camera small, and
# tiles beside or behind the view are culled whole. The grid is shifted half a cell off the
# origin, so that no row of its vertices passes through the eye where the rig stands at the
# start: a vertex in the eye's plane is drawn wrongly by some software rasterisers.
GROUND_SIZE = 200.0
TILES = 10
TILE_CELLS = 8
LOW_GROUND_COLOUR = [0.62, 0.84, 0.52, 1]

# Props: name -> (collider size, collider centre height, parts). A part: (slot, primitive,
# position, rotation, scale, unlit).
P = dict


def part(slot, primitive, position, rotation=(0, 0, 0), scale=(1, 1, 1), unlit=False):
    return (slot, primitive, position, rotation, scale, unlit)


PROPS = {
    # Meadow: round trees, tall poplars, bushes and crates.
    "RoundTree": ((0.5, 2.6, 0.5), [
        part(STEM, P(kind=CYLINDER, radius=0.13, height=1.5, segments=12), (0, 0.75, 0)),
        part(MAIN, P(kind=SPHERE, radius=0.85, segments=16), (0, 2.05, 0)),
        part(MAIN, P(kind=SPHERE, radius=0.55, segments=14), (0.45, 1.7, 0.2))]),
    "Poplar": ((0.5, 3.2, 0.5), [
        part(STEM, P(kind=CYLINDER, radius=0.1, height=0.9, segments=10), (0, 0.45, 0)),
        part(MAIN, P(kind=CAPSULE, radius=0.5, height=2.8, segments=14), (0, 2.1, 0))]),
    "Bush": ((1.2, 0.8, 0.9), [
        part(MAIN, P(kind=SPHERE, radius=0.5, segments=14), (0, 0.4, 0)),
        part(MAIN, P(kind=SPHERE, radius=0.38, segments=12), (0.5, 0.3, 0.1)),
        part(ACCENT, P(kind=SPHERE, radius=0.09, segments=8), (0.1, 0.85, 0.25))]),
    "Crates": ((1.0, 1.2, 1.0), [
        part(ACCENT, P(kind=ROUNDED_BOX, size=[0.8, 0.8, 0.8], radius=0.08), (0, 0.4, 0)),
        part(ACCENT, P(kind=ROUNDED_BOX, size=[0.5, 0.5, 0.5], radius=0.06), (0.1, 1.05, 0),
             (0, 25, 0))]),
    # Dunes: cacti, rocks and clay pots.
    "Cactus": ((0.6, 2.4, 0.6), [
        part(MAIN, P(kind=CAPSULE, radius=0.26, height=2.3, segments=12), (0, 1.15, 0)),
        part(MAIN, P(kind=CAPSULE, radius=0.15, height=0.8, segments=10), (0.38, 1.35, 0)),
        part(MAIN, P(kind=CAPSULE, radius=0.14, height=0.7, segments=10), (-0.36, 1.0, 0)),
        part(ACCENT, P(kind=SPHERE, radius=0.09, segments=8), (0, 2.33, 0), unlit=False)]),
    "Rock": ((1.3, 0.8, 1.0), [
        part(ACCENT, P(kind=ROUNDED_BOX, size=[1.3, 0.7, 1.0], radius=0.25), (0, 0.35, 0),
             (0, 0, 6)),
        part(ACCENT, P(kind=ROUNDED_BOX, size=[0.6, 0.45, 0.6], radius=0.15), (0.7, 0.22, 0.3),
             (0, 30, 0))]),
    "Pot": ((0.8, 1.2, 0.8), [
        part(STEM, P(kind=CYLINDER, radius=0.36, height=0.7, segments=16), (0, 0.35, 0)),
        part(STEM, P(kind=CYLINDER, radius=0.42, height=0.1, segments=16), (0, 0.72, 0)),
        part(MAIN, P(kind=SPHERE, radius=0.34, segments=12), (0, 0.95, 0))]),
    # Frost: pines, snowmen and lamps.
    "Pine": ((0.7, 3.0, 0.7), [
        part(STEM, P(kind=CYLINDER, radius=0.12, height=0.8, segments=10), (0, 0.4, 0)),
        part(MAIN, P(kind=SPHERE, radius=0.8, segments=14), (0, 1.15, 0), scale=(1, 0.7, 1)),
        part(MAIN, P(kind=SPHERE, radius=0.6, segments=14), (0, 1.85, 0), scale=(1, 0.75, 1)),
        part(MAIN, P(kind=SPHERE, radius=0.38, segments=12), (0, 2.45, 0), scale=(1, 0.85, 1))]),
    "Snowman": ((0.8, 1.5, 0.8), [
        part(GROUND, P(kind=SPHERE, radius=0.42, segments=14), (0, 0.4, 0)),
        part(GROUND, P(kind=SPHERE, radius=0.3, segments=14), (0, 0.98, 0)),
        part(GROUND, P(kind=SPHERE, radius=0.2, segments=12), (0, 1.4, 0)),
        part(ACCENT, P(kind=CAPSULE, radius=0.04, height=0.22, segments=8), (0, 1.4, 0.26),
             (90, 0, 0))]),
    "Lamp": ((0.3, 2.8, 0.3), [
        part(STEM, P(kind=CYLINDER, radius=0.06, height=2.6, segments=10), (0, 1.3, 0)),
        part(STEM, P(kind=CYLINDER, radius=0.16, height=0.12, segments=12), (0, 0.06, 0)),
        part(ACCENT, P(kind=SPHERE, radius=0.18, segments=12), (0, 2.7, 0), unlit=True)]),
}

LOOKS = {
    # Levels 1-10: a spring meadow under a blue sky.
    "Meadow": {
        "sky": ([0.36, 0.62, 0.95, 1], [0.86, 0.93, 1.0, 1], [0.72, 0.8, 0.9, 1]),
        "light": ([1.0, 0.96, 0.88, 1], [0.56, 0.63, 0.78, 1], [0.4, 0.36, 0.35, 1]),
        "palette": [[0.74, 0.88, 0.7, 1], [0.96, 0.9, 0.76, 1], [0.62, 0.84, 0.52, 1],
                    [0.56, 0.78, 0.62, 1], [0.68, 0.8, 1.0, 1], [0.5, 0.74, 0.46, 1],
                    [0.6, 0.44, 0.32, 1], [0.96, 0.74, 0.5, 1]],
        "props": ["RoundTree", "Bush", "Poplar", "Crates"],
    },
    # Levels 11-20: warm dunes in the late afternoon.
    "Dunes": {
        "sky": ([0.95, 0.55, 0.42, 1], [1.0, 0.88, 0.7, 1], [0.95, 0.8, 0.66, 1]),
        "light": ([1.0, 0.88, 0.72, 1], [0.74, 0.6, 0.56, 1], [0.5, 0.38, 0.3, 1]),
        "palette": [[0.97, 0.86, 0.64, 1], [0.86, 0.54, 0.4, 1], [0.93, 0.77, 0.54, 1],
                    [0.9, 0.67, 0.48, 1], [0.52, 0.84, 0.84, 1], [0.45, 0.66, 0.45, 1],
                    [0.82, 0.46, 0.32, 1], [0.8, 0.64, 0.52, 1]],
        "props": ["Cactus", "Rock", "Pot", "Cactus"],
    },
    # Levels 21-30: a snowy evening with lamps lit.
    "Frost": {
        "sky": ([0.26, 0.28, 0.58, 1], [0.8, 0.74, 0.93, 1], [0.62, 0.64, 0.82, 1]),
        "light": ([0.86, 0.9, 1.0, 1], [0.62, 0.68, 0.88, 1], [0.46, 0.46, 0.56, 1]),
        "palette": [[0.9, 0.94, 0.99, 1], [0.56, 0.7, 0.92, 1], [0.8, 0.86, 0.95, 1],
                    [0.72, 0.78, 0.93, 1], [1.0, 0.62, 0.72, 1], [0.28, 0.54, 0.5, 1],
                    [0.5, 0.4, 0.38, 1], [1.0, 0.84, 0.5, 1]],
        "props": ["Pine", "Snowman", "Lamp", "Pine"],
    },
}


def prop_template(name, collider, parts):
    children = []
    for i, (slot, primitive, position, rotation, scale, unlit) in enumerate(parts):
        material = {"baseColour": [1, 1, 1, 1], "smoothness": 0.1}
        if unlit:
            material["unlit"] = True
        transform = {"position": list(position)}
        if any(rotation):
            transform["rotation"] = list(rotation)
        if scale != (1, 1, 1):
            transform["scale"] = list(scale)
        children.append({"name": f"Part{i}", "transform": transform, "components": [
            {"type": "MeshView", "primitive": primitive, "material": material},
            {"type": "LookSurface", "slot": slot}]})
    size = list(collider)
    return {"name": name, "components": [
        {"type": "BoxCollider", "center": [0, size[1] / 2, 0], "size": size}],
        "children": children}


def look_asset(look):
    top, horizon, bottom = look["sky"]
    light, above, below = look["light"]
    return {"type": "LevelLook", "skyTop": top, "skyHorizon": horizon, "skyBottom": bottom,
            "lightColour": light, "ambientSky": above, "ambientGround": below,
            "palette": look["palette"],
            "props": [{"asset": f"templates/props/{p}.template.json"} for p in look["props"]]}


def low_ground_tiles():
    tile = GROUND_SIZE / TILES
    shift = tile / TILE_CELLS / 2
    tiles = []
    for i in range(TILES):
        for j in range(TILES):
            x = -GROUND_SIZE / 2 + (i + 0.5) * tile + shift
            z = -GROUND_SIZE / 2 + (j + 0.5) * tile + shift
            tiles.append({"name": f"Tile{i}_{j}", "transform": {"position": [x, 0, z]},
                          "components": [
                              {"type": "MeshView",
                               "primitive": {"kind": PLANE, "size": [tile, 1, tile],
                                             "segments": 2 * TILE_CELLS},
                               "material": {"baseColour": LOW_GROUND_COLOUR,
                                            "smoothness": 0.05},
                               "castShadows": False},
                              {"type": "LookSurface", "slot": LOW_GROUND}]})
    return tiles


def with_surface(node, slot):
    node["components"] = [c for c in node.get("components", []) if c["type"] != "LookSurface"]
    node["components"].append({"type": "LookSurface", "slot": slot})


def dress_scene():
    scene = json.loads(SCENE.read_text())
    game = scene["objects"][0]
    children = game["children"]
    by_name = {c["name"]: c for c in children}
    sun, scenery, camera = by_name["Sun"], by_name["Scenery"], None
    camera = next(c for c in by_name["CamRig"]["children"] if c["name"] == "Camera")
    sun.setdefault("id", 50)
    scenery.setdefault("id", 51)
    low_ground = by_name["LowGround"]
    low_ground.pop("transform", None)
    low_ground["components"] = []
    low_ground["children"] = low_ground_tiles()
    for hill in scenery["children"]:
        with_surface(hill, HILL)
    looks = {"id": 52, "name": "Looks", "components": [
        {"type": "LevelLooks", "core": {"ref": by_name["CoreController"]["id"]},
         "camera": {"ref": camera["id"]}, "light": {"ref": sun["id"]},
         "scenery": [{"ref": by_name["LowGround"]["id"]}, {"ref": scenery["id"]}],
         "looks": [{"asset": f"looks/{name}.asset.json"} for name in LOOKS],
         "levelsPerLook": LEVELS_PER_LOOK}]}
    game["children"] = [c for c in children if c["name"] != "Looks"]
    at = next(i for i, c in enumerate(game["children"]) if c["name"] == "Scenery") + 1
    game["children"].insert(at, looks)
    SCENE.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


def main():
    (ASSETS / "looks").mkdir(exist_ok=True)
    (ASSETS / "templates" / "props").mkdir(parents=True, exist_ok=True)
    for name, (collider, parts) in PROPS.items():
        text = json.dumps(prop_template(name, collider, parts), indent=1)
        (ASSETS / "templates" / "props" / f"{name}.template.json").write_text(text + "\n")
    for name, look in LOOKS.items():
        text = json.dumps(look_asset(look), indent=1)
        (ASSETS / "looks" / f"{name}.asset.json").write_text(text + "\n")
    dress_scene()


if __name__ == "__main__":
    main()
