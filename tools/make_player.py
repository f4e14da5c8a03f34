#!/usr/bin/env python3
"""Writes the player rig templates: assets/templates/Player.template.json (one laser gun) and
assets/templates/PlayerTwinGuns.template.json (two guns with muzzle flashes and recoil, the second
firing half a flash interval out of step), and the guns' recoil controller
assets/anim/Gun.animator.json.

The rig's own colliders stay out of the beam's way: its kill volume is a trigger on the "NoQuery"
layer, which queries do not see.

Run from the repository root: tools/make_player.py
"""

import json
import pathlib
import re

PLAYER_LAYER, NO_QUERY = 9, 1
CONE, SPHERE = 2, 1  # particle emit shapes
WORLD = 1            # particle simulation space
GUN_CONTROLLER = "anim/Gun.animator.json"
# Where the gun sits in the rig (the eye is 1.6 m up): low and right of the view's centre and far
# enough ahead that barrel, body and grip show whole at every phone shape from 9:16 to 9:21
# and at 3:4, whose views are 40° and 47° across.
GUN_X = 0.13
GUN_Y = 1.36
GUN_Z = 0.6
MIXER = {"asset": "audio/Mixer.asset.json"}


def sfx(clip):
    """A sound effect record playing `clip` into the mixer's effects group."""
    return {"clip": {"asset": f"audio/{clip}.wav"}, "group": {"mixer": MIXER, "group": "SFX"}}


def gradient(*keys):
    return {"keys": [{"time": t, "colour": list(c)} for t, c in keys]}


def particles(**fields):
    base = {"type": "Particles", "playOnCreate": False, "rateOverTime": 0}
    base.update(fields)
    return base


# The gun's look: a dark body with a coloured shroud, a long barrel and a glowing tip.
GUN_DARK = [0.22, 0.24, 0.32, 1]
GUN_ACCENT = [0.55, 0.5, 0.95, 1]
GUN_METAL = [0.62, 0.66, 0.74, 1]
BEAM_CORE = [1, 0.95, 1, 1]
BEAM_HALO = [1, 0.2, 0.62, 0.55]
BOX, ROUNDED_BOX, SPHERE_MESH, CYLINDER = 0, 1, 2, 4
ADDITIVE = {"type": "ParticleLook", "additive": True}


def part(name, kind, position, colour, rotation=None, **primitive):
    """One visible piece of the gun: a plain mesh casting no shadow over the view."""
    transform = {"position": position}
    if rotation:
        transform["rotation"] = rotation
    return {"name": name, "layer": PLAYER_LAYER, "transform": transform,
            "components": [{"type": "MeshView", "primitive": dict(kind=kind, **primitive),
                            "material": {"baseColour": colour, "smoothness": 0.6, "rim": 0.25},
                            "castShadows": False}]}


def gun_look(glow_id):
    """Body, grip, shroud, barrel, sight and a muzzle glow, in the gun's own space (the muzzle
    sits 0.24 m ahead of the gun's origin)."""
    along = [90, 0, 0]  # a cylinder's axis turned from y to z
    glow = {"id": glow_id, "name": "MuzzleGlow", "active": False,
            "transform": {"position": [0, 0, 0.26]}, "children": [
                part("Glow", SPHERE_MESH, [0, 0, 0], [1, 0.72, 0.92, 1], radius=0.03,
                     segments=12)]}
    for piece in glow["children"]:
        piece["components"][0]["material"]["unlit"] = True
    return [
        part("Body", ROUNDED_BOX, [0, 0, -0.04], GUN_DARK, size=[0.075, 0.09, 0.24], radius=0.025),
        part("Shroud", ROUNDED_BOX, [0, 0.02, 0.0], GUN_ACCENT, size=[0.085, 0.06, 0.16],
             radius=0.02),
        part("Grip", ROUNDED_BOX, [0, -0.075, -0.1], GUN_DARK, [-18, 0, 0],
             size=[0.055, 0.12, 0.055], radius=0.02),
        part("Barrel", CYLINDER, [0, 0.005, 0.15], GUN_METAL, along, radius=0.018, height=0.2,
             segments=16),
        part("Tip", CYLINDER, [0, 0.005, 0.24], GUN_ACCENT, along, radius=0.026, height=0.03,
             segments=16),
        part("Sight", BOX, [0, 0.058, -0.06], GUN_METAL, size=[0.02, 0.02, 0.05]),
        glow,
    ]


def beam_view(weapon, core, halo, flash, glow):
    return {"type": "BeamView", "weapon": {"ref": weapon}, "core": {"ref": core},
            "halo": {"ref": halo}, "hitFlash": {"ref": flash}, "muzzleGlow": {"ref": glow},
            "linger": 0.1}


def beam_lines(core, halo, impact):
    """The band the beam draws (a hot core in a coloured halo) and the flash where it lands."""
    return [
        {"name": "BeamCore", "components": [
            {"type": "LineView", "id": core, "width": 0.022, "colour": BEAM_CORE,
             "intensity": 1.6, "additive": True}]},
        {"name": "BeamHalo", "components": [
            {"type": "LineView", "id": halo, "width": 0.075, "colour": BEAM_HALO,
             "additive": False}]},
        {"name": "HitFlash", "components": [
            particles(id=impact, simulationSpace=WORLD, maxParticles=24,
                      startLifetime={"min": 0.07, "max": 0.1}, startSpeed={"min": 0, "max": 0},
                      startSize={"min": 0.24, "max": 0.34},
                      startColour={"min": [1, 0.85, 0.95, 1], "max": [1, 0.6, 0.85, 1]},
                      colourOverLife=gradient((0, (1, 1, 1, 1)), (1, (1, 1, 1, 0))),
                      shape=SPHERE, shapeRadius=0.01),
            ADDITIVE]},
    ]


def gun(index, x, laser, alt, ids):
    gun_id, weapon, muzzle, beam, fx, glow, flash, sparks, animator, hit_sound = ids
    core, halo, impact, glow_object = gun_id + 100, gun_id + 101, gun_id + 102, gun_id + 103
    weapon_fields = {"type": "Weapon", "id": weapon, "shootPs": [] if laser else [{"ref": flash}],
                     "minShootPsDelay": 0.12, "hitPs": {"ref": sparks},
                     "hitSound": {"ref": hit_sound}, "minHitSfxDelay": 0.12,
                     "Laser": {"ref": fx} if laser else None, "useLaser": laser,
                     "shootOrigin": {"ref": muzzle}, "alt": alt}
    if not laser:
        weapon_fields["anim"] = {"ref": animator}
    weapon_fields = {k: v for k, v in weapon_fields.items() if v is not None}
    components = [weapon_fields, beam_view(weapon, core, halo, impact, glow_object)]
    if not laser:
        components.insert(0, {"type": "Animator", "id": animator,
                              "controller": {"asset": GUN_CONTROLLER}})
    muzzle_children = [
        {"id": beam, "name": "Laser", "components": [
            {"type": "FX", "id": fx, "particlesArray": [{"ref": glow}], "soundFx": sfx("Beam")},
            particles(id=glow, loop=True, rateOverTime=160, maxParticles=200,
                      startLifetime={"min": 0.18, "max": 0.24},
                      startSpeed={"min": 28, "max": 34}, startSize={"min": 0.05, "max": 0.09},
                      startColour={"min": [0.55, 0.95, 1, 1], "max": [1, 0.6, 0.95, 1]},
                      colourOverLife=gradient((0, (1, 1, 1, 1)), (1, (1, 1, 1, 0))),
                      shape=CONE, shapeRadius=0.02, shapeAngle=1.5),
            ADDITIVE]},
        {"name": "Flash", "components": [
            particles(id=flash, startLifetime={"min": 0.06, "max": 0.09},
                      startSpeed={"min": 0.5, "max": 1}, startSize={"min": 0.22, "max": 0.3},
                      startColour={"min": [1, 0.9, 0.5, 1], "max": [1, 0.75, 0.4, 1]},
                      shape=CONE, shapeAngle=10, maxParticles=16)]},
        {"name": "HitSparks", "components": [
            particles(id=sparks, simulationSpace=WORLD, maxParticles=300,
                      startLifetime={"min": 0.25, "max": 0.45},
                      startSpeed={"min": 1.5, "max": 3}, startSize={"min": 0.07, "max": 0.13},
                      startColour={"min": [1, 0.75, 0.9, 1], "max": [0.7, 0.95, 1, 1]},
                      colourOverLife=gradient((0, (1, 1, 1, 1)), (1, (1, 1, 1, 0))),
                      gravity=0.4, drag=1.5, shape=SPHERE, shapeRadius=0.05),
            ADDITIVE]},
    ] + beam_lines(core, halo, impact)
    if not laser:
        muzzle_children = muzzle_children[1:]
    return {"id": gun_id, "name": f"Gun{index}", "layer": PLAYER_LAYER,
            "transform": {"position": [x, GUN_Y, GUN_Z]}, "components": components,
            "children": gun_look(glow_object) + [
                         {"id": muzzle, "name": "Muzzle", "transform": {"position": [0, 0, 0.24]},
                          "children": muzzle_children},
                         # One source restarted on each paced hit: a burst makes no new objects.
                         {"name": "HitSound", "components": [
                             {"type": "SoundSource", "id": hit_sound,
                              "sound": {"asset": "audio/Hit.wav"},
                              "output": {"mixer": MIXER, "group": "SFX"}}]}]}


def player(guns):
    weapons = [next(c["id"] for c in g["components"] if c["type"] == "Weapon") for g in guns]
    return {
        "id": 1, "name": "Player", "layer": PLAYER_LAYER,
        "components": [
            {"type": "Player", "id": 2, "weapons": [{"ref": w} for w in weapons],
             "inputsHandler": {"ref": 3}, "gameOver": {"ref": 5}},
            {"type": "FPSHoldInputsHandler", "id": 3, "sensibility": 30},
            {"type": "RigidBody", "kinematic": True, "gravity": False},
        ],
        "children": [
            {"id": 4, "name": "KillZone", "layer": NO_QUERY, "transform": {"position": [0, 1, 0]},
             "components": [{"type": "KillZone", "id": 5},
                            {"type": "SphereCollider", "radius": 0.8, "trigger": True}]},
        ] + guns,
    }


def gun_controller():
    def z(*pairs):
        return {"keys": [{"time": t, "value": v} for t, v in pairs]}
    return {
        "parameters": [{"name": "Shoot", "kind": "trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "Idle"},
            {"name": "Recoil", "clip": "Recoil",
             "transitions": [{"to": "Idle", "duration": 0.02, "exitTime": 1}]}],
            "anyState": [{"to": "Recoil", "duration": 0,
                          "conditions": [{"parameter": "Shoot"}]}]}],
        "clips": [
            {"name": "Idle", "length": 1,
             "curves": [{"path": "", "property": "position.z", "curve": z((0, GUN_Z))}]},
            {"name": "Recoil", "length": 0.1, "loop": False,
             "curves": [{"path": "", "property": "position.z",
                         "curve": z((0, GUN_Z), (0.03, GUN_Z - 0.07), (0.1, GUN_Z))},
                        {"path": "", "property": "rotation.x",
                         "curve": z((0, 0), (0.03, -8), (0.1, 0))}]}],
    }


def dumps(value):
    text = json.dumps(value, indent=2)
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2, \3]", text)
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]",
                  r"[\1, \2, \3, \4]", text)
    return re.sub(r"\{\s*\"ref\": (\d+)\s*\}", r'{ "ref": \1 }', text)


def ids(base):
    return [base + k for k in range(10)]


def main():
    out = pathlib.Path("assets")
    laser = player([gun(0, GUN_X, True, False, ids(10))])
    twins = player([gun(0, GUN_X, False, False, ids(10)), gun(1, -GUN_X, False, True, ids(30))])
    (out / "templates/Player.template.json").write_text(dumps(laser) + "\n")
    (out / "templates/PlayerTwinGuns.template.json").write_text(dumps(twins) + "\n")
    (out / GUN_CONTROLLER).write_text(dumps(gun_controller()) + "\n")


if __name__ == "__main__":
    main()
