#!/usr/bin/env python3
"""Writes the game's screens: the UI canvas and the locale manager in assets/scenes/Game.scene.json
(replacing the ones already there), the coin and section-marker templates and the screens'
animator controllers. Run from the repository root after changing the layout here."""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
SCENE = ASSETS / "scenes" / "Game.scene.json"
ROUNDED = {"asset": "builtin/ui/RoundedRect.asset.json"}
SCREEN_ANIM = {"asset": "anim/Screen.animator.json"}
MARKER_ANIM = {"asset": "anim/Marker.animator.json"}
HAND_ANIM = {"asset": "anim/Hand.animator.json"}
HINT_ANIM = {"asset": "anim/Hint.animator.json"}
MIXER = {"asset": "audio/Mixer.asset.json"}
SFX_OUT = {"mixer": MIXER, "group": "SFX"}
CENTER = 4
# The canvases scale so the whole 1080 x 1920 reference stays on screen at any aspect; what
# is anchored to an edge keeps its distance from it.
EXPAND = 1

# Palette: soft sky panels, warm action colours, dark readable text.
INK = [0.16, 0.18, 0.28, 1]
WHITE = [1, 1, 1, 1]
PANEL = [1, 1, 1, 0.92]
PLAY = [1.0, 0.55, 0.25, 1]
GOOD = [0.35, 0.78, 0.45, 1]
BAD = [0.93, 0.35, 0.40, 1]
GOLD = [1.0, 0.80, 0.25, 1]
MUTED = [0.80, 0.83, 0.90, 1]
# A switched-off toggle: dark enough that its white label still reads.
OFF = [0.50, 0.53, 0.63, 1]
# Small print over the 3D scene, readable on the light walkway.
FAINT = [0.30, 0.33, 0.45, 0.9]

SHADE = [0.1, 0.12, 0.2, 0.35]

# Font size ladder, canvas units.
TITLE, HEADLINE, BIG, BODY, SMALL = 130, 96, 72, 56, 34

next_id = [1000]


def new_id():
    next_id[0] += 1
    return next_id[0]


def rect(anchor=(0.5, 0.5), offset=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "offset": [0, 0], "size": [0, 0]}
    return {"type": "Rect", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "offset": list(offset), "size": list(size)}


def obj(name, components, children=(), active=True, oid=None):
    o = {"id": oid or new_id(), "name": name}
    if not active:
        o["active"] = False
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(size, color=INK, bold=True, value="", align=CENTER):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "font": "DejaVuSans-Bold" if bold else "DejaVuSans", "wrap": False,
            "bestFit": True, "minSize": 10, "maxSize": size, "hitTarget": False}


def label(name, key, size, anchor=(0.5, 0.5), offset=(0, 0), box=(900, 120), color=INK):
    """A fixed text from the locale."""
    return obj(name, [rect(anchor, offset, box), text(size, color), {"type": "TextWrapper"},
                      {"type": "LocalizedText", "key": key}])


def counter(name, size, anchor=(0.5, 0.5), offset=(0, 0), box=(900, 120), color=INK, key="",
            duration=0.6, delay=0.0):
    """A counting number; with `key` its format comes from the locale."""
    oid = new_id()
    c = {"type": "UIIncrementableCounter", "text": {"ref": oid}, "incDuration": duration,
         "delay": delay}
    if key:
        c.update({"localized": True, "strFormat": key})
    return obj(name, [rect(anchor, offset, box), text(size, color), {"type": "TextWrapper"}, c],
               oid=oid)


def button(name, key, method_target, method, anchor, offset, box, color):
    return obj(name, [rect(anchor, offset, box),
                      {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": color},
                      {"type": "Button", "onClick": [{"target": {"ref": method_target},
                                                      "method": method}]}],
               [label("Label", key, BIG, box=(box[0] - 40, box[1] - 30), color=WHITE)])


def toggle(name, key, target, method, offset):
    """A switch: green while on; while off, greyed under a shade with its label struck
    through."""
    check, off = new_id(), new_id()
    return obj(name, [rect((0.5, 0), offset, (420, 120)),
                      {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": OFF},
                      {"type": "Toggle", "isOn": True, "checkmark": {"ref": check},
                       "onValueChanged": [{"target": {"ref": target}, "method": method}]},
                      {"type": "UIToggleOffGraphic", "offGraphic": {"ref": off}}],
               [obj("On", [rect(stretch=True),
                           {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": GOOD,
                            "hitTarget": False}], oid=check),
                label("Label", key, BODY, box=(380, 90), color=WHITE),
                obj("Off", [rect(stretch=True),
                            {"type": "Image", "sprite": ROUNDED, "imageType": 1,
                             "color": [0.16, 0.18, 0.28, 0.2], "hitTarget": False}],
                    [obj("Strike", [rect((0.5, 0.5), (0, 0), (300, 6)),
                                    {"type": "Image", "color": WHITE, "hitTarget": False}])],
                    oid=off)])


def screen(name, component, children):
    oid = new_id()
    component = dict(component)
    component["animator"] = {"ref": oid}
    component["id"] = oid * 10  # bindings name the screen component
    return obj(name, [rect(stretch=True), {"type": "Group"},
                      {"type": "Animator", "controller": SCREEN_ANIM, "unscaledTime": True},
                      component], children, oid=oid)


def panel(name, offset, box, children=()):
    return obj(name, [rect((0.5, 0.5), offset, box),
                      {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": PANEL,
                       "hitTarget": False}], children)


def marker(name):
    """One section marker: a pill whose animator shows current and complete, with an optional
    level number."""
    oid = new_id()
    number = new_id()
    cont = new_id()
    return obj(name, [rect(size=(120, 64)),
                      {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": MUTED,
                       "hitTarget": False},
                      {"type": "Animator", "controller": MARKER_ANIM, "unscaledTime": True},
                      {"type": "UISection", "anim": {"ref": oid}, "levelTxt": {"ref": number},
                       "levelCont": {"ref": cont}}],
               [obj("Number", [rect(stretch=True)], [
                   obj("Text", [rect(stretch=True), text(SMALL + 6, WHITE), {"type": "TextWrapper"}],
                       oid=number)], active=False, oid=cont)], oid=oid)


def disc(name, diameter, colour, anchor=(0.5, 0.5), offset=(0, 0), pivot=(0.5, 0.5), oid=None,
         children=()):
    """A filled circle: the rounded sprite with its corners grown to half the size."""
    return obj(name, [rect(anchor, offset, (diameter, diameter), pivot),
                      {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": colour,
                       "borderScale": diameter / 48, "hitTarget": False}], children, oid=oid)


def bar(name, anchor, offset, size, colour, rotation=0, pivot=(0.5, 0.5)):
    """A rounded bar, optionally turned (degrees counter-clockwise)."""
    o = obj(name, [rect(anchor, offset, size, pivot),
                   {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": colour,
                    "borderScale": min(size) / 48, "hitTarget": False}])
    if rotation:
        o["transform"] = {"rotation": [0, 0, rotation]}
    return o


def hand_parts(make_id):
    """A pointing hand of rounded shapes, fingertip at the top left: an ink outline under each
    white part."""
    layout = [("Finger", (0.3, 1), (0.5, 1), (0, 0), (50, 140)),
              ("Thumb", (0, 0.45), (0, 0.5), (0, 0), (60, 44)),
              ("Palm", (0.55, 0), (0.5, 0), (0, 0), (140, 140))]

    def shape(name, anchor, pivot, offset, size, colour):
        return obj(name, oid=make_id(), components=[
            rect(anchor, offset, size, pivot),
            {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": colour,
             "hitTarget": False}])
    parts = []
    for name, anchor, pivot, offset, size in layout:
        grown = (size[0] + 12, size[1] + 12)
        # The grown edge keeps the part's centre.
        edge_offset = (offset[0] + 12 * (pivot[0] - 0.5), offset[1] + 12 * (pivot[1] - 0.5))
        parts.append(shape(name + "Edge", anchor, pivot, edge_offset, grown, INK))
    for name, anchor, pivot, offset, size in layout:
        parts.append(shape(name, anchor, pivot, offset, size, WHITE))
    return parts


def reticle(core_id):
    """The sight over the aim point while the finger is down: four ticks and a dot."""
    sight = new_id()
    ink = [1, 1, 1, 0.95]
    ticks = [bar("Up", (0.5, 0.5), (0, 26), (8, 22), ink), bar("Down", (0.5, 0.5), (0, -26), (8, 22), ink),
             bar("Left", (0.5, 0.5), (-26, 0), (22, 8), ink),
             bar("Right", (0.5, 0.5), (26, 0), (22, 8), ink),
             disc("Dot", 10, [1, 0.3, 0.6, 1])]
    # A dark edge under each white tick keeps them readable over the pale floor.
    edges = []
    for t in ticks[:4]:
        e = bar(t["name"] + "Edge", (0.5, 0.5), t["components"][0]["offset"],
                [v + 6 for v in t["components"][0]["size"]], [0.16, 0.18, 0.28, 0.6])
        edges.append(e)
    return obj("Reticle", [rect(stretch=True), {"type": "UIReticle", "core": {"ref": core_id},
                                                "reticle": {"ref": sight}}], [
        obj("Sight", [rect((0, 0), (0, 0), (80, 80))], edges + ticks, active=False, oid=sight)])


def edge_markers(core_id, count=6):
    """Arrows at the screen's edge toward enemies out of view: a red disc with a white arrow
    pointing along +x."""
    ids = [new_id() for _ in range(count)]
    markers = []
    for i, oid in enumerate(ids):
        markers.append(disc(f"Marker{i}", 100, [0.93, 0.30, 0.38, 0.95], (0, 0), oid=oid, children=[
            bar("Shaft", (0.5, 0.5), (-6, 0), (46, 12), WHITE),
            bar("HeadTop", (0.5, 0.5), (10, 9), (32, 12), WHITE, rotation=-45),
            bar("HeadBottom", (0.5, 0.5), (10, -9), (32, 12), WHITE, rotation=45),
        ]))
        markers[-1]["active"] = False
    return obj("EdgeMarkers", [rect(stretch=True),
                               {"type": "UIEdgeMarkers", "core": {"ref": core_id},
                                "markers": [{"ref": oid} for oid in ids], "margin": 80,
                                "bodyHeight": 0.9}], markers)


def first_level_hint(core_id):
    """The welcome on level 1: a hand pressing, holding and dragging over a touch ripple, and
    one line of text, until the beam first lands on an enemy."""
    content, hand = new_id(), new_id()
    ripple = disc("Ripple", 150, [1, 1, 1, 0.0], (0.3, 1), (0, 0))
    hand_obj = obj("Hand", [rect((0.5, 0), (40, 600), (170, 250), (0.3, 1)),
                            {"type": "Group", "interactable": False, "blocksInput": False}],
                   [ripple] + hand_parts(new_id), oid=hand)
    line = panel("Line", (0, 0), (940, 120), [
        label("Text", "hint.aim", BODY, box=(880, 90), color=WHITE)])
    line["components"][0].update({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "offset": [0, 260]})
    line["components"][1]["color"] = [0.16, 0.18, 0.28, 0.72]
    return obj("FirstLevelHint", [rect(stretch=True),
                                  {"type": "UIFirstLevelHint", "core": {"ref": core_id},
                                   "hint": {"ref": content}, "levelIndex": 0}], [
        obj("Content", [rect(stretch=True),
                        {"type": "Group", "interactable": False, "blocksInput": False},
                        {"type": "Animator", "controller": HINT_ANIM, "unscaledTime": True}],
            [hand_obj, line], active=False, oid=content)])


def pause_button(target):
    """The pause switch in play, under the coin pill: two white bars on a dark rounded square.
    A finger on it pauses and fires nothing (the UI takes the touch)."""
    # Ids of their own, so the other generated files keep theirs.
    button_id, left_id, right_id = 61001, 61002, 61003
    bars = [obj(name, [rect((0.5, 0.5), (x, 0), (16, 48)),
                       {"type": "Image", "color": WHITE, "hitTarget": False}], oid=oid)
            for name, x, oid in (("Left", -14, left_id), ("Right", 14, right_id))]
    return obj("PauseButton", [rect((1, 1), (-40, -150), (100, 100), (1, 1)),
                               {"type": "Image", "sprite": ROUNDED, "imageType": 1,
                                "color": [0.16, 0.18, 0.28, 0.55]},
                               {"type": "Button", "onClick": [{"target": {"ref": target},
                                                               "method": "Pause"}]}],
               bars, oid=button_id)


def pause_screen():
    s = screen("Pause", {"type": "UIPause", "hideOnBack": True}, [
        obj("Shade", [rect(stretch=True), {"type": "Image", "color": [0.1, 0.12, 0.2, 0.55]}]),
        label("Title", "pause.title", HEADLINE, (0.5, 0.5), (0, 200), (1000, 150), WHITE),
        button("Resume", "pause.resume", 0, "Resume", (0.5, 0.5), (0, -40), (640, 190), PLAY),
        button("Home", "pause.home", 0, "Home", (0.5, 0.5), (0, -280), (640, 170),
               [0.35, 0.55, 0.95, 1]),
    ])
    for child in s["children"][2:]:
        child["components"][2]["onClick"][0]["target"] = {"ref": s["id"] * 10}
    return s


def build_ui(app_id, controller_id):
    ui_id, main_id, core_id, over_id, win_id, hud_id = (new_id() for _ in range(6))
    coins_id, flying_id, target_id, count_id = new_id(), new_id(), new_id(), new_id()

    version = new_id()
    level, best = new_id(), new_id()
    sound, vibe = new_id(), new_id()
    main = screen("MainMenu", {"type": "UIMainMenu", "version": {"ref": version},
                               "level": {"ref": level}, "bestScore": {"ref": best},
                               "soundsToggle": {"ref": sound}, "vibrationToggle": {"ref": vibe}}, [
        obj("Title", [rect((0.5, 1), (0, -420), (1000, 220)),
                      text(TITLE + 30, WHITE, value="PUFFBALL")]),
        panel("Card", (0, 120), (860, 420), [
            counter("Level", HEADLINE, (0.5, 0.5), (0, 70), (780, 130), key="common.level",
                    duration=0.01),
            counter("Best", BODY, (0.5, 0.5), (0, -70), (780, 90), color=[0.45, 0.48, 0.6, 1],
                    key="common.best", duration=0.01),
        ]),
        button("Play", "menu.play", main_id * 10, "StartGame", (0.5, 0), (0, 560), (640, 190), PLAY),
        toggle("Sound", "menu.sound", main_id * 10, "ToggleAudio", (-230, 330)),
        toggle("Vibration", "menu.vibration", main_id * 10, "ToggleVibrate", (230, 330)),
        # Holding the version for two seconds opens the debug panel.
        obj("Version", [rect((0.5, 0), (0, 150), (900, 60)),
                        dict(text(SMALL - 6, FAINT, bold=False), hitTarget=True),
                        {"type": "TextWrapper"},
                        {"type": "UIHoldButton", "id": version * 10, "holdDuration": 2}]),
    ])
    # Fix up the ids the screen component points at.
    for child in main["children"]:
        if child["name"] == "Version":
            child["id"] = version
            child["components"][3]["id"] = version * 10
        if child["name"] == "Sound":
            child["id"] = sound
        if child["name"] == "Vibration":
            child["id"] = vibe
        if child["name"] == "Card":
            child["children"][0]["id"] = level
            child["children"][0]["components"][3]["text"] = {"ref": level}
            child["children"][1]["id"] = best
            child["children"][1]["components"][3]["text"] = {"ref": best}
    main["id"] = main_id
    main["components"][3]["animator"] = {"ref": main_id}
    main["components"][3]["id"] = main_id * 10

    start = marker("Start")
    sections = new_id()
    pause = pause_screen()
    core = screen("CoreGame", {"type": "UICoreGame", "pauseMenu": {"ref": pause["id"]}}, [
        counter("Level", BODY, (0.5, 1), (0, -210), (700, 80), color=WHITE, key="common.level",
                duration=0.3, delay=0.3),
        counter("Score", TITLE, (0.5, 1), (0, -340), (800, 160), color=WHITE, duration=0.25),
        obj("Progress", [rect((0.5, 1), (0, -500), (900, 90)),
                         {"type": "UILevelSectionsProgression", "startSection": {"ref": start["id"]},
                          "sectionPrefab": {"asset": "templates/ui/SectionMarker.template.json"},
                          "sectionsCont": {"ref": sections}},
                         {"type": "UISectionsBarLayout", "startMarker": {"ref": start["id"]},
                          "row": {"ref": sections}, "markerSize": [120, 64], "spacing": 14,
                          "currentScale": 1.2}], [
            start,
            obj("Sections", [rect(stretch=True)], oid=sections),
        ]),
        first_level_hint(controller_id),
        edge_markers(controller_id),
        reticle(controller_id),
        pause_button(core_id * 10),
    ])
    core["id"] = core_id
    comp = core["components"][3]
    comp["animator"] = {"ref": core_id}
    comp["id"] = core_id * 10
    comp["level"] = {"ref": core["children"][0]["id"]}
    comp["score"] = {"ref": core["children"][1]["id"]}
    comp["sectionsProgression"] = {"ref": core["children"][2]["id"]}

    def outcome(name, cls, title_key, title_color, button_key, method, clip, extra,
                reason_key=None):
        reason = ([label("Reason", reason_key, BODY, (0.5, 1), (0, -545), (1000, 90), WHITE)]
                  if reason_key else [])
        s = screen(name, {"type": cls, "showSfx": {"clip": {"asset": f"audio/{clip}.wav"},
                                                   "group": SFX_OUT}}, [
            obj("Shade", [rect(stretch=True), {"type": "Image", "color": SHADE,
                                               "hitTarget": False}]),
            label("Title", title_key, HEADLINE, (0.5, 1), (0, -400), (1000, 150), title_color),
            panel("Card", (0, 60), (820, 560), [
                counter("Level", BODY, (0.5, 1), (0, -80), (700, 80), key="common.level",
                        duration=0.01),
                label("ScoreLabel", "common.score", BODY, (0.5, 0.5), (0, 70), (700, 80),
                      [0.45, 0.48, 0.6, 1]),
                counter("Score", TITLE, (0.5, 0.5), (0, -60), (760, 160), duration=1.0,
                        delay=0.3),
            ] + extra),
            button("Button", button_key, 0, method, (0.5, 0), (0, 420), (640, 190),
                   PLAY if cls == "UIVictory" else [0.35, 0.55, 0.95, 1]),
        ] + reason)
        card = s["children"][2]
        s["components"][3]["levelCounter"] = {"ref": card["children"][0]["id"]}
        s["components"][3]["scoreCounter"] = {"ref": card["children"][2]["id"]}
        s["children"][3]["components"][2]["onClick"][0]["target"] = {"ref": s["id"] * 10}
        return s

    best_mark = label("Best", "victory.best", BODY, (0.5, 0), (0, 60), (700, 80), GOLD)
    best_mark["active"] = False
    over = outcome("GameOver", "UIGameOver", "gameover.title", WHITE, "gameover.retry", "Quit", "Lose",
                   [], reason_key="gameover.reason")
    win = outcome("Victory", "UIVictory", "victory.title", WHITE, "victory.continue", "Continue",
                  "Win", [best_mark])
    win["components"][3]["best"] = {"ref": best_mark["id"]}

    # The HUD: the coin counter top right; the flying coins share its container, so a coin's
    # offset and the target's position agree. It comes after the screens, so coins fly over
    # every badge on them.
    hud = obj("Hud", [rect(stretch=True), {"type": "UIHud", "uiCoins": {"ref": coins_id}},
                      {"type": "UICoins", "coinsCounter": {"ref": count_id},
                       "poppingCurrencyPrefab": {"asset": "templates/ui/Coin.template.json"},
                       "currencyTargetPos": {"ref": target_id}, "poppingCont": {"ref": flying_id},
                       "minPoppinCoinDT": 0.08, "maxPoppingCoinGroupDuration": 0.4,
                       "maxPoppingCoinGroupDelta": [0.4, 0.4, 0.4],
                       "collectCoinDoneSFX": {"clip": {"asset": "audio/Coin.wav"},
                                              "group": SFX_OUT}}], [
        obj("Flying", [rect(stretch=True)], [
            obj("CoinPanel", [rect((1, 1), (-40, -40), (300, 100), (1, 1)),
                              {"type": "Image", "sprite": ROUNDED, "imageType": 1,
                               "color": [1, 1, 1, 0.85], "hitTarget": False}], [
                obj("Count", [rect((0.5, 0.5), (-45, 0), (190, 80)),
                              text(BODY, INK), {"type": "TextWrapper"},
                              {"type": "UIIncrementableCounter", "text": {"ref": count_id},
                               "incDuration": 0.5, "delay": 0.35}], oid=count_id),
            ]),
            obj("CoinTarget", [rect((1, 1), (-50, -50), (80, 80), (1, 1)),
                               {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": GOLD,
                                "hitTarget": False}], oid=target_id),
        ], oid=flying_id),
    ], oid=hud_id)
    hud["components"][1]["uiCoins"] = {"ref": hud_id}

    return obj("UI", [{"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": EXPAND},
                      {"type": "Group", "id": ui_id * 10},
                      {"type": "UIRootController", "appController": {"ref": app_id},
                       "mainMenu": {"ref": main_id}, "coreGame": {"ref": core_id},
                       "gameOver": {"ref": over["id"]}, "victory": {"ref": win["id"]},
                       "hud": {"ref": hud_id}},
                      {"type": "UIMenusController"}],
               [main, core, over, win, pause, hud], oid=ui_id)


def debug_canvas(ui_group_id, hold_id):
    """The hidden debug panel on a canvas of its own above the game's: a toggle in the top-left
    corner that four quick taps open (or a long press on the main menu's version), a password
    prompt, then the debug controls and the list of section templates."""
    (canvas_id, toggle_id, panel_id, prompt_id, content_id, field_id, field_text, submit_id,
     info_id, levels_id, list_id) = (new_id() for _ in range(11))
    debug = canvas_id * 10

    def small_button(name, key, target, method, offset, color=[0.35, 0.55, 0.95, 1]):
        b = button(name, key, target, method, (0.5, 0.5), offset, (700, 110), color)
        b["children"][0]["components"][1]["fontSize"] = BODY - 8
        b["children"][0]["components"][1]["maxSize"] = BODY - 8
        return b

    toggle_obj = obj("Toggle", [rect((0, 1), (80, -80), (120, 120)),
                                {"type": "Image", "sprite": ROUNDED, "imageType": 1,
                                 "color": [1, 1, 1, 0.55]},
                                {"type": "Group"}, {"type": "Button"}],
                     [obj("Label", [rect(stretch=True), text(SMALL - 4, INK, value="DBG")])],
                     oid=toggle_id)
    prompt = obj("Password", [rect(stretch=True)], [
        label("Label", "debug.password", BODY, (0.5, 0.5), (0, 260), (800, 90), WHITE),
        obj("Field", [rect((0.5, 0.5), (0, 120), (700, 120)),
                      {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": WHITE},
                      {"type": "RichTextField", "textComponent": {"ref": field_text},
                       "password": True, "characterLimit": 32}],
            [obj("Text", [rect(stretch=True), dict(text(BODY, INK), type="RichText")],
                 oid=field_text)], oid=field_id),
        obj("Unlock", [rect((0.5, 0.5), (0, -40), (500, 120)),
                       {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": GOOD},
                       {"type": "Button"}],
            [label("Label", "debug.unlock", BODY, box=(460, 90), color=WHITE)], oid=submit_id),
    ], active=False, oid=prompt_id)
    content = obj("Content", [rect(stretch=True)], [
        obj("Info", [rect((0.5, 1), (0, -260), (1000, 70)), text(SMALL, WHITE, bold=False),
                     {"type": "TextWrapper"}], oid=info_id),
        small_button("Reset", "debug.reset", debug, "ResetData", (0, 420), BAD),
        small_button("Restart", "debug.restart", debug, "RestartLevel", (0, 290)),
        small_button("Quit", "debug.quit", debug, "QuitLevel", (0, 160)),
        small_button("Next", "debug.levelup", debug, "LevelUp", (0, 30)),
        small_button("Levels", "debug.levels", debug, "OpenLevels", (0, -100)),
        obj("ShowUi", [rect((0.5, 0.5), (0, -240), (700, 110)),
                       {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": MUTED},
                       {"type": "Toggle", "isOn": True, "checkmark": {"ref": info_id + 1000},
                        "onValueChanged": [{"target": {"ref": debug}, "method": "ToggleUI"}]}],
            [obj("On", [rect(stretch=True), {"type": "Image", "sprite": ROUNDED, "imageType": 1,
                                             "color": GOOD, "hitTarget": False}],
                 oid=info_id + 1000),
             label("Label", "debug.showui", BODY - 8, box=(660, 90), color=WHITE)]),
    ], active=False, oid=content_id)
    levels = obj("Levels", [rect(stretch=True),
                            {"type": "Image", "color": [0.1, 0.12, 0.2, 0.95]},
                            {"type": "UIMenu", "id": levels_id * 10}], [
        label("Title", "debug.levels", BODY, (0.5, 1), (0, -200), (900, 90), WHITE),
        obj("List", [rect((0.5, 1), (0, -320), (800, 10)),
                     {"type": "UIRowLayout", "spacing": 14, "vertical": True}], oid=list_id),
        small_button("Close", "debug.close", levels_id * 10, "Hide", (0, -820), BAD),
    ], active=False, oid=levels_id)
    panel_obj = obj("Panel", [rect(stretch=True),
                              {"type": "Image", "color": [0.1, 0.12, 0.2, 0.88]}], [
        label("Title", "debug.title", HEADLINE, (0.5, 1), (0, -160), (900, 120), WHITE),
        prompt, content, levels,
    ], active=False, oid=panel_id)
    return obj("DebugUI", [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": EXPAND,
         "sortingOrder": 10},
        {"type": "UIDebugToggle", "debugToggle": {"ref": toggle_id},
         "nonLockedPanel": {"ref": panel_id}, "lockedPanel": {"ref": content_id},
         "passwordPanel": {"ref": prompt_id}, "password": "mirk",
         "holdUnlockButton": {"ref": hold_id},
         "passInput": {"ref": field_id}, "passSumbitButton": {"ref": submit_id}},
        {"type": "UIDebug", "id": debug, "infos": {"ref": info_id}, "ui": {"ref": ui_group_id},
         "searchResultList": {"ref": list_id}, "searchResultMenu": {"ref": levels_id * 10},
         "searchResultButtonPrefab": {"asset": "templates/ui/DebugLevelButton.template.json"}},
    ], [panel_obj, toggle_obj], oid=canvas_id)


def touch_canvas():
    """The hand shown at the finger when the tuning's showHumanHand asks for it (recorded
    videos, tutorials): a pointing hand of rounded shapes on a canvas above everything,
    touching nothing."""
    # Ids of their own, so the other generated files keep theirs.
    canvas_id, hand_id = 50001, 50002

    ids = iter(range(50010, 50100))
    parts = hand_parts(lambda: next(ids))
    hand = obj("Hand", [rect((0, 0), (0, 0), (170, 250), (0.3, 1)),
                        {"type": "Group", "alpha": 0, "interactable": False,
                         "blocksInput": False},
                        {"type": "Animator", "id": hand_id * 10, "controller": HAND_ANIM,
                         "unscaledTime": True}], parts, oid=hand_id)
    return obj("TouchUI", [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": EXPAND,
         "sortingOrder": 20},
        {"type": "UIDisplayOnTouch", "CoreDef": {"asset": "tuning/Core.asset.json"},
         "humanHandAnim": {"ref": hand_id * 10}}], [hand], oid=canvas_id)


def saving_notice():
    """The line telling that progress is not being kept (a failed save, a run without saving):
    a dark pill in the top row left of the coin pill (which ends 740 units from the left), on a
    canvas above the screens, touching nothing; a long line wraps onto a second."""
    # Ids of their own, so the other generated files keep theirs.
    canvas_id, panel_id, label_id = 60001, 60002, 60003
    inset = {"type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
             "offset": [0, 0], "size": [-56, -16]}
    label_obj = obj("Label", [inset, dict(text(SMALL, WHITE), wrap=True), {"type": "TextWrapper"},
                              {"type": "LocalizedText", "id": label_id * 10,
                               "key": "notice.notsaved"}], oid=label_id)
    panel_obj = obj("Panel", [rect((0, 1), (40, -40), (660, 100), (0, 1)),
                              {"type": "Image", "sprite": ROUNDED, "imageType": 1,
                               "color": [0.16, 0.18, 0.28, 0.85], "hitTarget": False}],
                    [label_obj], active=False, oid=panel_id)
    return obj("SavingNotice", [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": EXPAND,
         "sortingOrder": 30},
        {"type": "UISavingNotice", "savedDataController": {"ref": 30},
         "panel": {"ref": panel_id}, "label": {"ref": label_id * 10}}], [panel_obj],
        oid=canvas_id)


def hand_animator():
    def look(alpha, size):
        return [{"path": "", "property": "Group.alpha",
                 "curve": {"keys": [{"time": 0, "value": alpha}]}}] + [
                {"path": "", "property": "scale." + a,
                 "curve": {"keys": [{"time": 0, "value": size}]}} for a in "xy"]
    return {
        "parameters": [{"name": "IsVisible", "kind": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Hidden", "states": [
            {"name": "Hidden", "clip": "Hidden", "transitions": [
                {"to": "Shown", "duration": 0.08, "conditions": [{"parameter": "IsVisible"}]}]},
            {"name": "Shown", "clip": "Shown", "transitions": [
                {"to": "Hidden", "duration": 0.15,
                 "conditions": [{"parameter": "IsVisible", "op": "false"}]}]}]}],
        "clips": [
            {"name": "Hidden", "length": 1, "curves": look(0, 1.1)},
            {"name": "Shown", "length": 1, "curves": look(0.95, 0.92)},
        ],
    }


def hint_animator():
    """Press, hold, drag, lift, in a loop of three seconds."""
    def keys(*pairs):
        return {"keys": [{"time": t, "value": v} for t, v in pairs]}

    def curve(path, prop, *pairs):
        return {"path": path, "property": prop, "curve": keys(*pairs)}
    x = 40
    return {
        "parameters": [],
        "layers": [{"name": "Base", "defaultState": "Loop", "states": [
            {"name": "Loop", "clip": "Loop"}]}],
        "clips": [{"name": "Loop", "length": 3.0, "loop": True, "curves": [
            curve("Hand", "Group.alpha", (0, 0), (0.2, 1), (2.7, 1), (3.0, 0)),
            # Press: the hand comes down onto the glass.
            curve("Hand", "scale.x", (0, 1.15), (0.35, 0.92), (2.6, 0.92), (2.9, 1.15),
                  (3.0, 1.15)),
            curve("Hand", "scale.y", (0, 1.15), (0.35, 0.92), (2.6, 0.92), (2.9, 1.15),
                  (3.0, 1.15)),
            # Hold, then drag to one side and the other.
            curve("Hand", "position.x", (0, x), (1.1, x), (1.6, x - 170), (2.3, x + 170),
                  (2.6, x), (3.0, x)),
            # The ripple under the finger while it is held, pulsing.
            curve("Hand/Ripple", "Image.color.a", (0, 0), (0.35, 0), (0.45, 0.55), (0.8, 0.3),
                  (1.1, 0.55), (2.6, 0.55), (2.75, 0), (3.0, 0)),
            curve("Hand/Ripple", "scale.x", (0, 0.6), (0.35, 0.6), (0.8, 1.1), (1.1, 0.9),
                  (3.0, 0.9)),
            curve("Hand/Ripple", "scale.y", (0, 0.6), (0.35, 0.6), (0.8, 1.1), (1.1, 0.9),
                  (3.0, 0.9)),
        ]}],
    }


def debug_level_button():
    return {"id": 1, "name": "LevelButton", "components": [
        {"type": "Rect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "offset": [0, 0], "size": [800, 96]},
        {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": [0.35, 0.55, 0.95, 1]},
        {"type": "Button"}],
        "children": [{"id": 2, "name": "Label", "components": [
            {"type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
             "offset": [0, 0], "size": [0, 0]},
            dict(text(SMALL + 6, WHITE), type="RichText")]}]}


def screen_animator():
    fade_in = {"keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 1}]}
    grow = {"keys": [{"time": 0, "value": 0.92}, {"time": 0.25, "value": 1}]}
    fade_out = {"keys": [{"time": 0, "value": 1}, {"time": 0.2, "value": 0}]}
    return {
        "parameters": [{"name": "Show", "kind": "trigger"}, {"name": "Hide", "kind": "trigger"}],
        "layers": [{"name": "Base", "defaultState": "In", "states": [
            {"name": "In", "clip": "In"}, {"name": "Out", "clip": "Out"}],
            "anyState": [
                {"to": "Out", "duration": 0, "conditions": [{"parameter": "Hide"}]},
                {"to": "In", "duration": 0, "conditions": [{"parameter": "Show"}]}]}],
        "clips": [
            {"name": "In", "length": 0.25, "loop": False, "curves": [
                {"path": "", "property": "Group.alpha", "curve": fade_in},
                {"path": "", "property": "Group.blocksInput", "curve": {"keys": [{"time": 0, "value": 1}]}},
                {"path": "", "property": "scale.x", "curve": grow},
                {"path": "", "property": "scale.y", "curve": grow}]},
            # A screen on its way out lets touches through to the one coming in.
            {"name": "Out", "length": 0.2, "loop": False, "curves": [
                {"path": "", "property": "Group.alpha", "curve": fade_out},
                {"path": "", "property": "Group.blocksInput", "curve": {"keys": [{"time": 0, "value": 0}]}}],
             "events": [{"time": 0.2, "method": "DisableNow"}]},
        ],
    }


def marker_animator():
    def colour(c):
        return [{"path": "", "property": "Image.color." + ch,
                 "curve": {"keys": [{"time": 0, "value": v}]}} for ch, v in zip("rgba", c)]

    def scale(v):
        return [{"path": "", "property": "scale." + a, "curve": {"keys": [{"time": 0, "value": v}]}}
                for a in "xy"]
    cur = {"parameter": "Current"}
    done = {"parameter": "Complete"}
    return {
        "parameters": [{"name": "Current", "kind": "bool"}, {"name": "Complete", "kind": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Todo", "states": [
            {"name": "Todo", "clip": "Todo", "transitions": [
                {"to": "Done", "duration": 0.15, "conditions": [done]},
                {"to": "Current", "duration": 0.15, "conditions": [cur]}]},
            {"name": "Current", "clip": "Current", "transitions": [
                {"to": "Done", "duration": 0.2, "conditions": [done]},
                {"to": "Todo", "duration": 0.15, "conditions": [{"parameter": "Current", "op": "false"}]}]},
            {"name": "Done", "clip": "Done", "transitions": [
                {"to": "Current", "duration": 0.15, "conditions": [
                    cur, {"parameter": "Complete", "op": "false"}]}]}]}],
        "clips": [
            {"name": "Todo", "length": 1, "curves": colour(MUTED) + scale(1)},
            {"name": "Current", "length": 1, "curves": colour(GOLD) + scale(1.2)},
            {"name": "Done", "length": 1, "curves": colour(GOOD) + scale(1)},
        ],
    }


def coin_template():
    return {"id": 1, "name": "Coin", "components": [
        {"type": "PooledObject"},
        {"type": "Rect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "offset": [0, 0], "size": [72, 72]},
        {"type": "Image", "sprite": ROUNDED, "imageType": 1, "color": GOLD, "hitTarget": False},
        {"type": "UIMoveToTarget", "animDuration": 0.65, "destroyOnEnd": True,
         "xCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 0.4},
                             {"time": 1, "value": 1, "inTangent": 2}]},
         "yCurve": {"keys": [{"time": 0, "value": 0, "outTangent": -0.6},
                             {"time": 1, "value": 1, "inTangent": 2.4}]}}]}


def main():
    scene = json.loads(SCENE.read_text())
    game = scene["objects"][0]
    app = next(o for o in game["children"] if o["name"] == "App")
    # The screens start play now: no tap-to-start stand-in.
    app["components"] = [c for c in app["components"] if c["type"] != "PlayOnTap"]
    # The victory screen's coins-video offer is authored beside the screens: kept as it is.
    old_ui = next((o for o in scene["objects"] if o["name"] == "UI"), {})
    old_win = next((c for c in old_ui.get("children", []) if c["name"] == "Victory"), {})
    kept = [c for c in old_win.get("children", []) if c["name"] == "CoinsVideo"]
    scene["objects"] = [o for o in scene["objects"]
                        if o["name"] not in ("UI", "DebugUI", "TouchUI", "Localization",
                                              "SavingNotice")]
    scene["objects"].insert(1, obj("Localization", [
        {"type": "LocalizationManager", "localesList": {"asset": "locales/Locales.asset.json"},
         "autoSetLang": True}]))
    core = next(o for o in game["children"] if o["name"] == "CoreController")
    ui = build_ui(app["id"], core["id"])
    # Characters fade out near the eye, so a body floating past the lens never fills the view.
    cam_rig = next(o for o in game["children"] if o["name"] == "CamRig")
    camera = next(c for c in cam_rig["children"] if c["name"] == "Camera")
    camera["components"] = [c for c in camera["components"] if c["type"] != "NearFade"] + [
        {"type": "NearFade", "start": 3, "end": 1.5, "layers": ["Enemy"]}]
    next(c for c in ui["children"] if c["name"] == "Victory").setdefault("children", []).extend(kept)
    scene["objects"].append(ui)
    menu = next(c for c in ui["children"] if c["name"] == "MainMenu")
    version = next(c for c in menu["children"] if c["name"] == "Version")
    hold = next(c for c in version["components"] if c["type"] == "UIHoldButton")
    scene["objects"].append(debug_canvas(ui["id"] * 10, hold["id"]))
    scene["objects"].append(touch_canvas())
    scene["objects"].append(saving_notice())
    SCENE.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")

    marker_root = marker("SectionMarker")
    (ASSETS / "templates" / "ui").mkdir(parents=True, exist_ok=True)
    (ASSETS / "templates" / "ui" / "SectionMarker.template.json").write_text(
        json.dumps(marker_root, indent=1) + "\n")
    (ASSETS / "templates" / "ui" / "Coin.template.json").write_text(
        json.dumps(coin_template(), indent=1) + "\n")
    (ASSETS / "templates" / "ui" / "DebugLevelButton.template.json").write_text(
        json.dumps(debug_level_button(), indent=1) + "\n")
    (ASSETS / "anim").mkdir(exist_ok=True)
    (ASSETS / "anim" / "Screen.animator.json").write_text(
        json.dumps(screen_animator(), indent=1) + "\n")
    (ASSETS / "anim" / "Marker.animator.json").write_text(
        json.dumps(marker_animator(), indent=1) + "\n")
    (ASSETS / "anim" / "Hand.animator.json").write_text(
        json.dumps(hand_animator(), indent=1) + "\n")
    (ASSETS / "anim" / "Hint.animator.json").write_text(
        json.dumps(hint_animator(), indent=1) + "\n")


if __name__ == "__main__":
    main()
