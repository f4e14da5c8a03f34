#!/usr/bin/env python3
"""Writes the section templates of assets/templates/sections from the table below, after
checking that each one warns the player of every enemy in it.

The camera looks straight down the track, so a section runs along +z: the rig enters at its
first waypoint (the origin), walks the waypoints in order and leaves facing +z, where the next
section is attached. A path may swerve sideways and climb or dip, but never turns away from the
view. Enemies walk straight at the rig, so one that starts inside the view stays on the same
bearing while the rig holds still; the rig holds still while a living enemy is nearer than its
next waypoint or near that waypoint, so each enemy is placed by the waypoint the rig waits at
for it (its "hold"): `ahead` metres from that waypoint, `bearing` degrees to the right of the
view's axis. In a waiting section the rig stands on its first waypoint until every enemy is down,
and an enemy sets off only from nearer than the tuning's maxTargetDistance, so the tool refuses a
waiting section with an enemy further than that, less REACH_MARGIN, from the first waypoint: it
would stand for ever, and the rig with it.

The warning time of an enemy is how long it is wholly on screen during its walk before it can
reach the rig's kill volume when nobody fires. Before writing anything this tool plays each
section coarsely, the way the game does: entered through the section transition (the initial
section starts its level instead), once with all its enemies and once for each enemy alone
(what a player who shoots the others at once meets), at every screen shape in SCREENS. It reads
the walk speeds and the rig's tuning from assets/tuning/Core.asset.json, the camera from
assets/scenes/Game.scene.json, each kind's body and walk speed scale from
assets/templates/<Kind>.template.json (tools/make_enemy.py writes them) and the kill volume from
assets/templates/Player.template.json, and refuses to write a section whose
estimate falls short of WARNING + MARGIN, naming the section and the enemy. The game itself is
measured by tests/game/level/ThreatsInViewTest.cpp.

The walkway is one strip along the path: a ground slab per straight run, cut square where it
meets the next section and mitred at each bend, with low kerbs along both edges that meet at the
bends (static colliders on the default layer, so the beam is stopped by them). Beyond the kerbs
stand prop spots at a steady pace, where the level's look stands its props (tools/make_looks.py);
the slabs, kerbs and barrels carry the look's palette slots. Some sections hold free inflatable
barrels that float off when inflated enough.

Run from the repository root: tools/make_sections.py (--table prints every warning time).
"""

import json
import math
import pathlib
import re
import sys
from dataclasses import dataclass, field

ASSETS = pathlib.Path("assets")
WARNING = 2.5  # seconds every enemy must be wholly on screen before it can reach the rig
MARGIN = 0.5   # seconds the coarse estimate keeps in hand over the game's own measure
# Metres inside the tuning's maxTargetDistance every enemy of a waiting section stands from the
# waypoint the rig waits on: the rig stops up to 0.1 m short of it and may hop on the way in,
# and a standing enemy can be nudged by a body or a floating part before the rig arrives.
# `puffball --validate` holds the shipped templates to the same reach.
REACH_MARGIN = 1.5
# Screen shapes (width, height) the game is played at: 9:16 to 9:21 phones and a 3:4 tablet.
SCREENS = [(9, 16), (9, 19.5), (9, 20), (9, 21), (3, 4)]


@dataclass
class Enemy:
    hold: int          # index of the waypoint the rig waits at while this enemy lives
    ahead: float       # metres from that waypoint
    bearing: float = 0.0  # degrees right of the view's axis, seen from that waypoint
    kind: str = "Enemy"   # the character template (tools/make_enemy.py): Enemy, Brute or Imp


@dataclass
class Section:
    difficulty: int
    path: list            # waypoints (x, y, z), the first at the origin
    enemies: list
    add_distance: float = 0.0
    explicit: bool = False  # the rig waits at every waypoint until told to go on
    objects: list = field(default_factory=list)  # free inflatable barrels (x, y, z)
    radii: dict = field(default_factory=dict)    # waypoint index: its own safe-zone radius


SECTIONS = {
    # Every level starts here: one enemy straight ahead, far enough to take in the game.
    "SectionStart": Section(0, [(0, 0, 0), (0, 0, 10.5), (0, 0, 14)],
                            [Enemy(0, 13)], objects=[(-3, 0, 6)]),
    "SectionFinish": Section(0, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                             [Enemy(1, 7.5, -4), Enemy(2, 7, 4)], objects=[(3.2, 0, 4)]),
    "S1_Corridor": Section(1, [(0, 0, 0), (0, 0, 6), (0, 0, 11), (0, 0, 15)],
                           [Enemy(1, 7.5), Enemy(2, 7, 3)], objects=[(3.2, 0, 2.5)]),
    "S1_Stairs": Section(1, [(0, 0, 0), (0, 0.4, 5), (0, 0.8, 10), (0, 0.8, 14)],
                         [Enemy(1, 7.5, -3), Enemy(1, 9.5, 3)], add_distance=1.0),
    "S1_TurnRight": Section(1, [(0, 0, 0), (0, 0, 5), (1.5, 0, 9), (1.5, 0, 14)],
                            [Enemy(1, 7.5, 6), Enemy(2, 7, -3)]),
    "S2_TurnLeft": Section(2, [(0, 0, 0), (0, 0, 5), (-1.5, 0, 9), (-1.5, 0, 14)],
                           [Enemy(1, 7.5, -6), Enemy(2, 7.5, 4), Enemy(2, 9, -1)],
                           add_distance=0.5),
    "S2_Dip": Section(2, [(0, 0, 0), (0, -0.5, 5), (0, -1, 10), (0, -1, 14), (0, -0.4, 18)],
                      [Enemy(1, 7.5, -4), Enemy(2, 7, 4), Enemy(2, 9, 0)]),
    # The rig waits at the plaza's edge until every enemy is down.
    "S2_Plaza": Section(2, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                        [Enemy(0, 8, -6), Enemy(0, 10, 6), Enemy(0, 12.5, 0), Enemy(0, 14.5, -3)],
                        explicit=True, objects=[(-3.2, 0, 11), (3.5, 0, 6)]),
    "S3_Ramp": Section(3, [(0, 0, 0), (0, 0.4, 5), (1, 0.8, 9), (1, 1, 14)],
                       [Enemy(1, 7, -5), Enemy(1, 9, 5), Enemy(2, 8, -2), Enemy(2, 10, 4)],
                       add_distance=1.5),
    "S3_Gauntlet": Section(3, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 15), (0, 0, 19)],
                           [Enemy(1, 7, 5), Enemy(1, 8.5, -5), Enemy(2, 7, 0),
                            Enemy(2, 9, -5), Enemy(3, 7, 4)],
                           radii={2: 3.0}),
    # From here on the big slow Brute and the small quick Imp join the standard enemy.
    "S3_BruteGate": Section(3, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 15)],
                            [Enemy(2, 9, 0, "Brute"), Enemy(1, 7.5, -5), Enemy(2, 7.5, 5)],
                            objects=[(3.3, 0, 7)]),
    "S3_Bridge": Section(3, [(0, 0, 0), (0, 0.3, 5), (0, 0.6, 10), (0, 0.6, 15)],
                         [Enemy(1, 7.5, -4), Enemy(1, 9.5, 4), Enemy(2, 8.5, 0, "Brute")],
                         add_distance=0.5),
    "S4_ImpRun": Section(4, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 15)],
                         [Enemy(1, 13.5, 0, "Imp"), Enemy(1, 8, -5), Enemy(2, 11, 3, "Imp"),
                          Enemy(2, 8, -3)]),
    "S4_Switchback": Section(4, [(0, 0, 0), (0, 0, 5), (1.5, 0, 9.5), (1.5, 0, 14), (0, 0, 18.5)],
                             [Enemy(1, 8, 5), Enemy(2, 8.5, -4, "Brute"), Enemy(3, 10, 0, "Imp"),
                              Enemy(3, 8, 5)],
                             objects=[(-3.2, 0, 12)]),
    # The rig waits in the courtyard until every enemy is down.
    "S4_Courtyard": Section(4, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                            [Enemy(0, 9, -6), Enemy(0, 11, 6), Enemy(0, 13, 0, "Brute"),
                             Enemy(0, 14.5, -3, "Imp")],
                            explicit=True, objects=[(-3.3, 0, 8), (3.4, 0, 12)]),
    "S5_Crossfire": Section(5, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 15), (0, 0, 19)],
                            [Enemy(1, 7.5, 6), Enemy(1, 8.5, -6), Enemy(2, 11, 0, "Imp"),
                             Enemy(2, 8.5, -4, "Brute"), Enemy(3, 8, 4)]),
    "S5_HighRoad": Section(5, [(0, 0, 0), (0, 0.4, 5), (-1, 0.8, 9), (-1, 1, 14), (-1, 1, 18)],
                           [Enemy(1, 7.5, -5), Enemy(2, 8.5, 0, "Brute"), Enemy(2, 11, -3, "Imp"),
                            Enemy(3, 8, 3), Enemy(3, 11, -3, "Imp")],
                           add_distance=1.0, objects=[(3.3, 1, 15)]),
    "S5_Siege": Section(5, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                        [Enemy(0, 9, -6), Enemy(0, 10.5, 6, "Brute"), Enemy(0, 13, 0, "Imp"),
                         Enemy(0, 14, -3), Enemy(0, 14.5, 4, "Imp")],
                        explicit=True),
    "S6_Horde": Section(6, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 15), (0, 0, 20)],
                        [Enemy(1, 7.5, -5), Enemy(1, 13, 3, "Imp"), Enemy(2, 8.5, 0, "Brute"),
                         Enemy(2, 11, -5, "Imp"), Enemy(3, 7.5, 5), Enemy(3, 9.5, -3, "Brute")],
                        objects=[(-3.3, 0, 9), (3.3, 0, 16)]),
    "S6_Arena": Section(6, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                        [Enemy(0, 8.5, -6), Enemy(0, 10.5, 6, "Imp"), Enemy(0, 11.5, -2, "Brute"),
                         Enemy(0, 13, 3), Enemy(0, 14.5, -5, "Imp")],
                        explicit=True),
    # The rig waits in the stockade while a tight ring closes on it, a brute in the middle.
    "S6_Stockade": Section(6, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                           [Enemy(0, 8.5, -6), Enemy(0, 9.5, 6, "Imp"), Enemy(0, 9.5, -2, "Brute"),
                            Enemy(0, 10, 3), Enemy(0, 11, -5, "Imp")],
                           explicit=True, objects=[(3.4, 0, 9)]),
    # The hardest: everyone comes at once, or quick imps keep coming from far ahead.
    "S7_Rush": Section(7, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 14)],
                       [Enemy(0, 8, -8), Enemy(0, 8.5, 8), Enemy(0, 11, -4, "Imp"),
                        Enemy(0, 11.5, 4, "Imp"), Enemy(0, 9.5, 0, "Brute"), Enemy(0, 10, -12)],
                       explicit=True),
    "S7_Swarm": Section(7, [(0, 0, 0), (0, 0, 5), (0, 0, 10), (0, 0, 15)],
                        [Enemy(1, 13.5, -6, "Imp"), Enemy(1, 14, 6, "Imp"), Enemy(1, 14.5, 0, "Imp"),
                         Enemy(1, 8, -4), Enemy(2, 13.5, 3, "Imp"), Enemy(2, 8, 5)],
                        objects=[(-3.3, 0, 4)]),
}

# The first look's colours; every look repaints them by palette slot (tools/make_looks.py).
GROUND = [0.74, 0.88, 0.7, 1]
KERB = [0.96, 0.9, 0.76, 1]
BARREL = [0.68, 0.8, 1.0, 1]
SLOT_GROUND, SLOT_KERB, SLOT_BARREL = 0, 1, 4
HALF_WIDTH = 4.0
PROP_SIDE = HALF_WIDTH + 1.7  # metres from the path's centre to a prop spot
PROP_PACE = 4.5               # metres along the path between prop spots on one side
# Primitive kinds of the engine's procedural meshes.
BOX, ROUNDED_BOX, SPHERE, CAPSULE = 0, 1, 2, 3


# ---- Placing the enemies ----------------------------------------------------------------------

def path_height(path, z):
    """Height of the path at depth z: between the waypoints around it, else the nearer end."""
    if z <= path[0][2]:
        return path[0][1]
    for (x0, y0, z0), (x1, y1, z1) in zip(path, path[1:]):
        if z0 <= z <= z1 and z1 > z0:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return path[-1][1]


def enemy_position(section, enemy):
    x, _, z = section.path[enemy.hold]
    b = math.radians(enemy.bearing)
    ex, ez = x + enemy.ahead * math.sin(b), z + enemy.ahead * math.cos(b)
    return (round(ex, 2), path_height(section.path, ez), round(ez, 2))


# ---- The coarse play of a section -------------------------------------------------------------

def load_json(relative):
    return json.loads((ASSETS / relative).read_text())


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        hit = find(child, name)
        if hit:
            return hit
    return None


class World:
    """What the coarse play needs from the game's own content."""

    def __init__(self):
        core = load_json("tuning/Core.asset.json")
        target, player = core["targetDef"], core["player"]
        self.walk = target["walkSpeed"]
        self.reach = target["maxTargetDistance"]
        self.rig_speed = player["playerMoveSpeed"]
        self.near_zone = player["playerNearZoneRadius"]
        self.hop, self.hop_first = player["playerNormalJumpYMax"], player["playerTransJumpYMax"]
        self.delta = core["sectionDelta"]
        self.transition = core.get("sectionTransitionDuration", 1.0)

        scene = load_json("scenes/Game.scene.json")
        camera = next(n for o in scene["objects"] if (n := find(o, "Camera")))
        fields = next(c for c in camera["components"] if c["type"] == "Camera")
        self.eye = camera["transform"]["position"][1]
        self.fov = fields.get("fieldOfView", 60.0)
        self.min_across = fields.get("minHorizontalFieldOfView", 0.0)

        self.bodies = {}

        rig = load_json("templates/Player.template.json")
        zone = find(rig, "KillZone")
        sphere = next(c for c in zone["components"] if c["type"] == "SphereCollider")
        self.kill_height = zone["transform"]["position"][1]
        self.kill = sphere["radius"]

    def body(self, kind):
        if kind not in self.bodies:
            self.bodies[kind] = Body(load_json(f"templates/{kind}.template.json"), self.walk)
        return self.bodies[kind]

    def view(self, aspect):
        """Tangents of the half view up-down and across at a screen shape."""
        vertical = self.fov
        if self.min_across > 0:
            keep = 2 * math.degrees(math.atan(math.tan(math.radians(self.min_across / 2)) / aspect))
            vertical = max(vertical, keep)
        up = math.tan(math.radians(vertical / 2))
        return up, up * aspect


class Body:
    """One kind of enemy: its parts as boxes and its walking speed."""

    def __init__(self, template, walk):
        ai = next(c for c in template["components"] if c["type"] == "AI")
        self.walk = walk * ai.get("walkSpeedScale", 1.0)
        # The body as boxes around its parts (x, y, z half sizes at their centres).
        self.parts = []
        for part in template["children"]:
            mesh = next((c for c in part["components"] if c["type"] == "SkinnedMesh"), None)
            if not mesh:
                continue
            cx, cy, cz = part["transform"]["position"]
            p = mesh["primitive"]
            r = p["radius"]
            half_height = p["height"] / 2 if p["kind"] == CAPSULE else r
            self.parts.append(((cx, cy, cz), (r, half_height, r)))
        # The body's reach towards the rig (its trunk, the thickest part on its axis), the
        # ends of the trunk's core, and its widest half width.
        (_, trunk_y, _), (trunk_r, trunk_h, _) = max(
            ((c, h) for c, h in self.parts if c[0] == 0), key=lambda part: part[1][0])
        self.front = trunk_r
        self.trunk = (trunk_y - (trunk_h - trunk_r), trunk_y + (trunk_h - trunk_r))
        self.side = max(abs(c[0]) + h[0] for c, h in self.parts)


def hop_curve(r):
    """The rig's hop profile over a leg, 0 to 1 and back (the tuning's curve)."""
    t = 2 * r if r < 0.5 else 2 * (1 - r)
    return 2 * t - t * t


def on_screen(body, enemy, eye, up, across):
    """Whether every part of an enemy standing at `enemy`, facing the eye, is in view."""
    dx, dz = eye[0] - enemy[0], eye[2] - enemy[2]
    n = math.hypot(dx, dz) or 1.0
    fx, fz = dx / n, dz / n
    for (cx, cy, cz), (hx, hy, hz) in body.parts:
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    lx, ly, lz = cx + sx * hx, cy + sy * hy, cz + sz * hz
                    # Local +z faces the eye, +x is its right.
                    wx = enemy[0] + fz * lx + fx * lz
                    wz = enemy[2] - fx * lx + fz * lz
                    rx, ry, rz = wx - eye[0], enemy[1] + ly - eye[1], wz - eye[2]
                    if rz < 0.1 or abs(rx) > rz * across or abs(ry) > rz * up:
                        return False
    return True


def play(world, section, first, keep, step=1 / 50, longest=60.0):
    """Plays `section` with nobody firing: the enemies in `keep`, the rest gone. Returns, per
    enemy kept, (seconds to reach the rig or None, seconds on screen per screen shape)."""
    path = section.path
    spots = [enemy_position(section, e) for e in section.enemies]
    bodies = [world.body(e.kind) for e in section.enemies]
    views = [world.view(w / h) for w, h in SCREENS]
    rig, target = list(path[0]), 1
    if not first:
        # The rig comes from the previous section's end and walks on through the transition
        # while this section's enemies still stand.
        rig, target = [path[0][0], path[0][1], -(world.delta + section.add_distance)], 0
    leg_start = list(rig)
    state = {i: [None, [0.0] * len(SCREENS)] for i in keep}
    enemies = {i: list(spots[i]) for i in keep}
    t = -(world.transition if not first else 0.0)
    waiting = False

    def leg_ratio():
        total = math.dist(leg_start, path[target])
        return 1 - math.dist(rig, path[target]) / total if total > 0 else 1

    while t < longest:
        playing = t >= 0
        alive = [i for i in keep if state[i][0] is None]
        if playing and not alive:
            break
        if playing:
            for i in alive:
                e = enemies[i]
                d = [rig[k] - e[k] for k in range(3)]
                length = math.sqrt(sum(v * v for v in d))
                if 1e-6 < length < world.reach:
                    e[0] += d[0] / length * bodies[i].walk * step
                    e[2] += d[2] / length * bodies[i].walk * step
        if target < len(path) and not (section.explicit and waiting):
            goal = path[target]
            distance = math.dist(rig, goal)
            zone = section.radii.get(target, world.near_zone)
            blocked = playing and any(
                math.hypot(enemies[i][0] - rig[0], enemies[i][2] - rig[2]) - bodies[i].front
                < distance
                or math.hypot(enemies[i][0] - goal[0], enemies[i][2] - goal[2]) - bodies[i].side
                < zone
                for i in alive)
            if not blocked:
                move = min(world.rig_speed * step, distance)
                rig = [rig[k] + (goal[k] - rig[k]) / distance * move if distance > 0 else goal[k]
                       for k in range(3)]
                if math.dist(rig, goal) < 0.1:
                    # Told nothing, the rig waits at the first waypoint it reaches.
                    waiting = section.explicit
                    target += 0 if waiting else 1
                    leg_start = list(rig)
        hop = 0.0
        if target < len(path):
            hop = (world.hop_first if target == 0 else world.hop) * hop_curve(leg_ratio())
        if playing:
            eye = (rig[0], rig[1] + world.eye + hop, rig[2])
            for i in alive:
                e = enemies[i]
                for s, (up, across) in enumerate(views):
                    if on_screen(bodies[i], e, eye, up, across):
                        state[i][1][s] += step
                reach = world.kill + bodies[i].front
                centre = rig[1] + world.kill_height
                lift = max(0.0, e[1] + bodies[i].trunk[0] - centre,
                           centre - e[1] - bodies[i].trunk[1])
                if math.hypot(e[0] - rig[0], e[2] - rig[2]) ** 2 + lift ** 2 < reach ** 2:
                    state[i][0] = t
        t += step
    return state


def warnings(world, name, section):
    """Every enemy's least warning time over the screen shapes, alone and with the others."""
    first = name == "SectionStart"
    everyone = list(range(len(section.enemies)))
    rows = []
    for scenario, keep in [("with the others", everyone)] + [("alone", [i]) for i in everyone]:
        for i, (reached, seen) in play(world, section, first, keep).items():
            if reached is not None:
                rows.append((i, scenario, reached, min(seen)))
    return rows


# ---- Writing the templates --------------------------------------------------------------------

def num(v):
    return int(v) if float(v).is_integer() else v


def r3(v):
    return [num(round(x, 4)) for x in v]


def waypoint(i, position, radius):
    node = {"id": 10 + i, "name": f"W{i}", "transform": {"position": r3(position)}}
    if radius is not None:
        node["components"] = [{"type": "WaypointSafeZoneRadiusOverride", "radius": num(radius)}]
    return node


def marker(i, position, kind):
    fields = {"type": "EnemySpawn"}
    if kind != "Enemy":
        fields["prefab"] = {"asset": f"templates/{kind}.template.json"}
    return {"name": f"Spawn{i}",
            "transform": {"position": r3(position), "rotation": [0, 180, 0]},
            "components": [fields]}


def block(name, position, rotation, size, colour, slot, cells=4):
    primitive = {"kind": BOX, "size": r3(size)}
    if cells != 4:
        primitive["segments"] = 4 * cells  # the engine's box: a quarter of them along each edge
    return {"name": name,
            "transform": {"position": r3(position), "rotation": r3(rotation)},
            "components": [
                {"type": "SkinnedMesh", "primitive": primitive, "colour": colour},
                {"type": "BoxCollider", "size": r3(size)},
                {"type": "LookSurface", "slot": slot},
            ]}


def strip(path, lead_in):
    """The walkway's centre line: the path, led in straight from `lead_in` metres before its
    first waypoint (the gap the section leaves after the previous one)."""
    x, y, z = path[0]
    return [(x, y, z - lead_in)] + list(path) if lead_in > 0 else list(path)


def heading(a, b):
    return math.atan2(b[0] - a[0], b[2] - a[2])


def bend(line, i):
    """Half the turn at point i of the line (0 at its ends), in radians, signed to the right."""
    if i <= 0 or i >= len(line) - 1:
        return 0.0
    turn = heading(line[i], line[i + 1]) - heading(line[i - 1], line[i])
    return math.atan2(math.sin(turn), math.cos(turn)) / 2


def edge(line, i, side):
    """Point i of the line's edge `side` metres to its right (negative: left), mitred."""
    half = bend(line, i)
    yaw = heading(line[i - 1], line[i]) + half if i > 0 else heading(line[0], line[1])
    reach = side / math.cos(half)
    x, y, z = line[i]
    return (x + math.cos(yaw) * reach, y, z - math.sin(yaw) * reach)


def cells_clear_of(stops, a, b, extend, least=4, most=8, gap=0.3):
    """The fewest cells along a box from a to b (`extend` longer at each end) whose inner rows of
    vertices all lie `gap` metres or more from where the rig stands (the points `stops`)."""
    length = math.dist(a, b) + extend[0] + extend[1]
    unit = tuple((b[k] - a[k]) / math.dist(a, b) for k in range(3))
    along = [sum((p[k] - a[k]) * unit[k] for k in range(3)) + extend[0] for p in stops]
    for cells in range(least, most + 1):
        rows = [length * k / cells for k in range(1, cells)]
        if all(abs(row - at) >= gap for row in rows for at in along):
            return cells
    return least


def beam(name, a, b, width, height, colour, slot, extend=(0.0, 0.0), drop=0.0, stops=()):
    """A box from a to b (its top centre line), `extend` metres longer at each end, its rows of
    vertices clear of the points `stops`."""
    dx, dy, dz = (b[k] - a[k] for k in range(3))
    flat = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz)) % 360
    pitch = -math.degrees(math.atan2(dy, flat))
    length = math.hypot(flat, dy)
    unit = (dx / length, dy / length, dz / length)
    shift = (extend[1] - extend[0]) / 2
    mid = tuple((a[k] + b[k]) / 2 + unit[k] * shift for k in range(3))
    return block(name, (mid[0], mid[1] - height / 2 + drop, mid[2]), (pitch, yaw, 0),
                 (width, height, length + extend[0] + extend[1]), colour, slot,
                 cells_clear_of(stops, a, b, extend))


def straight_runs(line):
    """The line's points where it bends or changes its slope: a walkway of one slab per straight
    run has no joint under the rig where it walks on straight, and none under the camera at the
    level's start (a joint's vertices in the eye's plane are drawn wrongly by some software
    rasterisers, and every joint can show a seam)."""
    def direction(a, b):
        length = math.dist(a, b)
        return tuple((b[k] - a[k]) / length for k in range(3))
    keep = [line[0]]
    for i in range(1, len(line) - 1):
        if math.dist(direction(line[i - 1], line[i]), direction(line[i], line[i + 1])) > 1e-9:
            keep.append(line[i])
    return keep + [line[-1]]


def walkway(path, lead_in):
    """Ground slabs mitred at the bends and kerbs along both edges, meeting at the corners."""
    line = straight_runs(strip(path, lead_in))
    nodes = []
    for i in range(len(line) - 1):
        # Each slab reaches the outer corner of the bends at its ends; its inner side runs on
        # under the next slab.
        ends = tuple(HALF_WIDTH * abs(math.tan(bend(line, j))) for j in (i, i + 1))
        # Its top 2 cm above the level's low ground, so the two never fight over a pixel.
        nodes.append(beam(f"Ground{i}", line[i], line[i + 1], 2 * HALF_WIDTH, 0.2, GROUND,
                          SLOT_GROUND, ends, drop=0.02, stops=path))
        for side, label in ((1, "R"), (-1, "L")):
            a, b = edge(line, i, side * HALF_WIDTH), edge(line, i + 1, side * HALF_WIDTH)
            # Kerbs overlap by their own half width at a bend, so the corner is closed.
            grow = tuple(0.15 if 0 < j < len(line) - 1 else 0.0 for j in (i, i + 1))
            nodes.append(beam(f"Kerb{label}{i}", a, b, 0.3, 0.4, KERB, SLOT_KERB, grow,
                              drop=0.4, stops=path))
    return nodes


def prop_spots(name, path):
    """Spots beside the walkway at a steady pace, alternating sides, each with a variant."""
    line = list(path)
    total = sum(math.dist(a, b) for a, b in zip(line, line[1:]))
    seed = sum(ord(c) for c in name)
    nodes, along, k = [], PROP_PACE / 2, 0
    while along < total:
        rest, i = along, 0
        while i < len(line) - 2 and rest > math.dist(line[i], line[i + 1]):
            rest -= math.dist(line[i], line[i + 1])
            i += 1
        a, b = line[i], line[i + 1]
        t = rest / math.dist(a, b)
        x, y, z = (a[j] + (b[j] - a[j]) * t for j in range(3))
        yaw = heading(a, b)
        side = 1 if k % 2 == 0 else -1
        out = PROP_SIDE + 0.6 * ((seed + 3 * k) % 3) / 2
        at = (x + math.cos(yaw) * side * out, y, z - math.sin(yaw) * side * out)
        turn = (seed * 37 + k * 71) % 360
        nodes.append({"name": f"Prop{k}",
                      "transform": {"position": r3(at), "rotation": [0, turn, 0]},
                      "components": [{"type": "PropSpot", "variant": (seed + k * 5) % 7}]})
        along += PROP_PACE / 2
        k += 1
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
                {"type": "LookSurface", "id": base + 6, "slot": SLOT_BARREL},
                {"type": "HitTarget", "id": target, "isObject": True,
                 "scaleCollider": {"ref": scale}, "maxScale": 100, "minScaleDown": 60,
                 "visual": {"ref": mesh}, "balloonDir": {"ref": drift}},
                {"type": "BalloonDir", "id": drift, "hitTarget": [{"ref": target}]},
                {"type": "RigidBody", "id": body, "mass": 1, "drag": 0.4},
                {"type": "SphereCollider", "id": collider, "radius": 0.4},
                {"type": "ScaleCollider", "id": scale, "colliderToUp": {"ref": collider},
                 "maxSize": [0.72, 0.72, 0.72]},
            ]}


def template(world, name, section):
    fields = {"type": "Section", "difficulty": section.difficulty}
    if section.add_distance:
        fields["addDistance"] = num(section.add_distance)
    if section.explicit:
        fields["waitForNextWaypointExplicit"] = True
    fields["playerWaypoints"] = [{"ref": 10 + i} for i in range(len(section.path))]
    spots = [enemy_position(section, e) for e in section.enemies]
    children = [
        {"name": "Waypoints",
         "children": [waypoint(i, w, section.radii.get(i)) for i, w in enumerate(section.path)]},
        {"name": "Enemies", "children": [marker(i, p, e.kind) for i, (p, e)
                                          in enumerate(zip(spots, section.enemies))]},
        {"name": "Geometry",
         "children": walkway(section.path, world.delta + section.add_distance)},
        {"name": "Props", "children": prop_spots(name, section.path)},
    ]
    if section.objects:
        children.append({"name": "Objects",
                         "children": [barrel(i, *o) for i, o in enumerate(section.objects)]})
    return {"name": name, "components": [fields], "children": children}


def dumps(value):
    text = json.dumps(value, indent=2)
    # Short arrays of numbers and reference objects read better on one line.
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2, \3]", text)
    return re.sub(r"\{\s*\"ref\": (\d+)\s*\}", r'{ "ref": \1 }', text)


def check(section_name, section):
    """Layout faults that would break the warning rule or the level's layout."""
    faults = []
    if section.path[0] != (0, 0, 0):
        faults.append("its first waypoint must be the origin")
    for (_, _, z0), (_, _, z1) in zip(section.path, section.path[1:]):
        if z1 <= z0:
            faults.append("its path must go on along +z at every waypoint")
    for i, e in enumerate(section.enemies):
        if not 0 <= e.hold < len(section.path):
            faults.append(f"Spawn{i} waits at waypoint {e.hold}, which it does not have")
        if not (ASSETS / f"templates/{e.kind}.template.json").exists():
            faults.append(f"Spawn{i} is of a kind without a template: {e.kind}")
    return [f"{section_name}: {f}" for f in faults]


def out_of_reach(world, section_name, section):
    """Enemies of a waiting section too far from the waypoint the rig waits on to ever set off."""
    if not section.explicit:
        return []
    reach = world.reach - REACH_MARGIN
    faults = []
    for i, e in enumerate(section.enemies):
        distance = math.dist(enemy_position(section, e), section.path[0])
        if distance > reach + 1e-3:
            faults.append(f"{section_name}: Spawn{i} stands {distance:.2f} m from W0, where the "
                          f"rig waits for it; it must stand within {reach:.2f} m")
    return faults


def main():
    table = "--table" in sys.argv[1:]
    world = World()
    faults = []
    for name, section in SECTIONS.items():
        layout = check(name, section) + out_of_reach(world, name, section)
        faults += layout
        if layout:
            continue
        for i, scenario, reached, seen in warnings(world, name, section):
            if table:
                print(f"{name:14} Spawn{i} {scenario:15} reaches the rig after {reached:5.2f} s, "
                      f"on screen {seen:5.2f} s")
            if seen < WARNING + MARGIN:
                faults.append(f"{name}: Spawn{i} ({scenario}) is on screen only {seen:.2f} s "
                              f"of its {reached:.2f} s walk; it needs {WARNING + MARGIN:.1f} s")
    if faults:
        sys.exit("\n".join(faults))
    out = ASSETS / "templates/sections"
    out.mkdir(parents=True, exist_ok=True)
    for name, section in SECTIONS.items():
        (out / f"{name}.template.json").write_text(dumps(template(world, name, section)) + "\n")


if __name__ == "__main__":
    main()
