"""The jungle arena (scene 2, "Gameplay"): a 70 x 70 clearing ringed by trees, with a pond,
rocks and bushes, a spinning banana idol in the middle, the player's three characters (one
shown), the rivals, the cameras and the on-screen controls."""

import math
import random

from content.fighters import CHARACTERS, GROUND_LAYER, PLAYER_LAYER, RIVAL_LAYER
from content.scene import obj, comp, renderer, rect, fill_rect

HALF = 35.0  # the arena spans -35..35 on X and Z

PLAYER_START = [0, 0, -16]
RIVAL_STARTS = [[-11, 0, 9, 160], [12, 0, 13, 200], [1, 0, 24, 180]]
POND = (-19.0, -4.0, 6.0)  # centre x, z and radius


def _environment(rng):
    objects = [
        obj("Ground", layer=GROUND_LAYER, comps=[
            renderer(mesh={"plane": {"size": [2 * HALF, 2 * HALF]}}, color="#ffffff", texture="grass", shadows=False,
                     tiling=(9, 9)),
            comp("MeshCollider", size=[2 * HALF, 0, 2 * HALF]),
            comp("NavMeshSurface", shape="plane", size=[2 * HALF, 1, 2 * HALF]),
        ]),
        # Beyond the clearing the jungle floor goes on, darker, to the horizon.
        obj("Outskirts", pos=[0, -0.05, 0], comps=[
            renderer(mesh={"plane": {"size": [260, 260]}}, color="#2f6b2a", shadows=False),
        ]),
    ]
    # Invisible walls keep fighters inside the clearing; the tree ring shows where it ends.
    for name, pos, size in (("WallNorth", [0, 2, HALF + 0.5], [2 * HALF + 2, 4, 1]),
                            ("WallSouth", [0, 2, -HALF - 0.5], [2 * HALF + 2, 4, 1]),
                            ("WallEast", [HALF + 0.5, 2, 0], [1, 4, 2 * HALF + 2]),
                            ("WallWest", [-HALF - 0.5, 2, 0], [1, 4, 2 * HALF + 2])):
        objects.append(obj(name, pos=pos, comps=[comp("BoxCollider", size=size)]))

    px, pz, pr = POND
    objects.append(obj("Pond", pos=[px, 0, pz], comps=[
        comp("CapsuleCollider", radius=pr - 0.6, height=2 * pr, direction=1, center=[0, 0, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=pr - 0.2, height=2, center=[0, 0.5, 0]),
    ], children=[
        obj("Water", pos=[0, 0.04, 0], comps=[
            renderer(mesh={"disc": {"radius": pr, "segments": 32}}, color="#ffffff", texture="water", shadows=False,
                     tiling=(2, 2)),
            comp("UVscroll", scrollSpeedX=0.03, scrollSpeedY=0.02),
        ]),
        obj("Shore", pos=[0, 0.02, 0], comps=[
            renderer(mesh={"disc": {"radius": pr + 0.9, "segments": 32}}, color="#c8b27a", shadows=False),
        ]),
    ] + [
        obj("LilyPad%d" % i, pos=[math.cos(a) * r, 0.07, math.sin(a) * r], comps=[
            renderer(mesh={"disc": {"radius": 0.6, "segments": 10}}, color="#5fbf5a", shadows=False),
        ]) for i, (a, r) in enumerate(((0.4, 2.5), (2.3, 3.4), (4.1, 1.8), (5.3, 3.9)))
    ] + [
        obj("ShoreRock%d" % i, pos=[math.cos(a) * (pr + 0.5), 0.2, math.sin(a) * (pr + 0.5)],
            rot=[0, rng.uniform(0, 360), 0], scale=[1.1, 0.7, 0.9], comps=[
                renderer(shape="sphere", color="#a5adb5" if i % 2 else "#8d959d"),
            ]) for i, a in enumerate([k * 2 * math.pi / 14 for k in range(14)])
    ]))

    # The idol in the middle: a golden banana turning on a stone plinth, which rivals path around.
    objects.append(obj("Idol", pos=[0, 0, 2], comps=[
        comp("CapsuleCollider", radius=1.6, height=4, center=[0, 1, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=1.9, height=3, center=[0, 1, 0]),
    ], children=[
        obj("Plinth", pos=[0, 0.6, 0], comps=[
            renderer(mesh={"cylinder": {"radius": 1.6, "height": 1.2, "segments": 8}}, color="#b0a58f")]),
        obj("PlinthTop", pos=[0, 1.3, 0], comps=[
            renderer(mesh={"cylinder": {"radius": 1.25, "height": 0.2, "segments": 8}}, color="#c9bfa8")]),
        obj("Spinner", pos=[0, 3.0, 0], comps=[
            comp("rotate", rotationAxis=[0, 360, 0], duration=4),
        ], children=[
            obj("GoldenBanana", rot=[0, 0, 90], scale=[3.2, 3.2, 3.2], comps=[
                renderer(mesh={"banana": {"color": "#ffc107", "tipColor": "#8d6e18"}})]),
        ]),
    ]))

    # The ring of trees at the edge, with a little jitter so it does not look planted.
    ring = []
    low_edge = []
    step = 7.0
    edge = HALF - 1.5
    t = -edge
    while t <= edge + 0.01:
        for x, z in ((t, edge), (edge, t), (-edge, t)):
            ring.append([round(x + rng.uniform(-1, 1), 2), 0, round(z + rng.uniform(-0.8, 0.8), 2),
                         round(rng.uniform(0, 360))])
        # The camera looks north from behind the player, so the south edge is bushes and
        # boulders: trees there would stand between the camera and the fight.
        low_edge.append([round(t + rng.uniform(-1, 1), 2), 0, round(-edge + rng.uniform(-0.5, 0.5), 2),
                         round(rng.uniform(0, 360))])
        t += step
    broad = [p for i, p in enumerate(ring) if i % 3 != 1]
    palms = [p for i, p in enumerate(ring) if i % 3 == 1]
    # Inside the clearing: a few trees and rocks to fight around, kept clear of the starts.
    inner_trees = [[-13, 0, -13, 30], [15, 0, -9, 110], [21, 0, 21, 200], [-23, 0, 19, 300], [9, 0, -27, 70],
                   [-27, 0, -22, 10], [26, 0, -23, 250]]
    inner_palms = [[-6, 0, 15, 90], [18, 0, 3, 45], [-28, 0, 5, 180], [27, 0, 11, 330]]
    rocks = [[7, 0, 8, 40], [-7, 0, -7, 120], [17, 0, -19, 200], [-13, 0, 28, 260], [25, 0, 0, 300],
             [-4, 0, 28, 10], [-25, 0, -12, 80]]
    pebbles = [[4, 0, -12, 0], [-16, 0, 5, 90], [10, 0, 26, 180], [22, 0, -29, 45], [-19, 0, -27, 135]]
    bushes = [[-3, 0, -15, 0], [6, 0, -18, 90], [13, 0, 7, 30], [-9, 0, 3, 200], [-17, 0, 12, 120],
              [20, 0, 28, 300], [28, 0, -8, 60], [-28, 0, 27, 10], [3, 0, 12, 250], [-22, 0, -30, 170],
              [29, 0, 29, 80], [-30, 0, -5, 20]]
    objects.append(obj("Scenery", children=[
        {"placements": {"prefab": "tree_broad.json", "at": broad + inner_trees}},
        {"placements": {"prefab": "tree_palm.json", "at": palms + inner_palms}},
        {"placements": {"prefab": "rock.json", "at": rocks + low_edge[1::2]}},
        {"placements": {"prefab": "pebble.json", "at": pebbles}},
        {"placements": {"prefab": "bush.json", "at": bushes + low_edge[0::2]}},
    ]))
    return objects


def _cameras():
    return [
        obj("Main Camera", pos=[0, 17, PLAYER_START[2] - 13], rot=[50, 0, 0], comps=[
            comp("Camera", fieldOfView=50, nearClip=0.3, farClip=260, background="#9fdcf5"),
        ]),
        obj("Sun", rot=[55, -35, 0], comps=[
            comp("Light", intensity=1.05, color="#fff6e0", ambient=[0.52, 0.55, 0.6]),
        ]),
        # Trails the player from behind and above, looking down at it.
        obj("GameplayCamera", pos=[0, 17, PLAYER_START[2] - 13], comps=[
            comp("VirtualCamera", Priority=10, follow="CameraTarget", followOffset=[0, 15, -14], damping=0.25,
                 lookAt="CameraTarget"),
        ]),
        # The victory camera: placed in front of the player when a level is won.
        obj("EndCamera", active=False, pos=[0, 14, PLAYER_START[2] + 12], comps=[
            comp("VirtualCamera", Priority=0, damping=0, lookAt="CameraTarget"),
        ]),
        obj("CameraTarget", pos=PLAYER_START, comment="Kept on the player by its growth component; the cameras "
                                                      "and the pickup labels follow it.", children=[
            _pickup_label("BananaLabel", "TextRotation", "+1 Banana!"),
            _pickup_label("BunchLabel", "TextRotation2", "+3 Bunch!"),
        ]),
        obj("PhysicsLayers", comps=[comp("PhysicsLayers", names=_layer_names())]),
    ]


def _layer_names():
    names = [""] * 10
    names[0] = "Default"
    names[GROUND_LAYER] = "Ground"
    names[PLAYER_LAYER] = "Player"
    names[RIVAL_LAYER] = "Enemy"
    return names


def _pickup_label(name, component, text):
    """A world-space label over the player, shown for a moment when it eats."""
    return obj(name, pos=[0, 6.8, 0], comps=[
        comp("Canvas", worldSpace=True, worldScale=0.02, sortingOrder=2),
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (320, 80)),
        comp(component, CameraTransform="Main Camera"),
    ], children=[
        obj("Text", comps=[fill_rect(), comp("Text", text=text, fontSize=54, color="#ffe14d")]),
    ])


def _round_button(name, pos, size, color, icon, op, key, active=True, extra_children=()):
    return obj(name, active=active, comps=[
        rect((1, 1), (1, 1), (1, 1), pos, (size, size)),
        comp("Image", color=color, sprite="circle"),
        comp("Button", key=key, onClick=[{"target": "Controls", "component": "UI_Controls", "op": op}]),
    ], children=[
        obj("Icon", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (size * 0.62, size * 0.62)),
                           comp("Image", sprite=icon, raycastTarget=False)]),
    ] + list(extra_children))


def _controls():
    """The on-screen controls: the joystick bottom left, the blows bottom right."""
    return obj("GameplayControls", comps=[comp("Canvas", sortingOrder=1)], children=[
        obj("Joystick", comps=[
            rect((0, 1), (0, 1), (0, 1), (36, -70), (280, 280)),
            comp("Image", color="#ffffff40", sprite="circle", raycastTarget=True),
            comp("Joystick", deadZone=0.1, handle="GameplayControls/Joystick/Knob"),
        ], children=[
            obj("Ring", comps=[fill_rect(), comp("Image", color="#ffffff70", sprite="ring", raycastTarget=False)]),
            obj("Knob", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (120, 120)),
                               comp("Image", color="#ffffffd0", sprite="knob", raycastTarget=False)]),
        ]),
        _round_button("PunchBtn", (-40, -80), 190, "#ff7043", "fist", "Punch", "j"),
        _round_button("UpperPunchBtn", (-235, -235), 150, "#7e57c2", "video", "UpperPunch", "k"),
        _round_button("PowerUpBtn", (-70, -300), 150, "#fbc02d", "bolt", "PowerUp", "l", active=False,
                      extra_children=[obj("Timer", comps=[
                          rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (176, 176)),
                          comp("Image", color="#ffffffb0", sprite="ring", filled=True, fillMethod="radial",
                               raycastTarget=False),
                      ])]),
    ])


def _player_instance(index):
    name = CHARACTERS[index][0]
    x, y, z = PLAYER_START
    return {"prefab": "fighter_%d.json" % index, "position": [x, y, z], "active": index == 0, "override": {
        "PlayerMovement": {"js": "GameplayControls/Joystick",
                           "PunchBtnImg": "GameplayControls/UpperPunchBtn/Icon"},
        "Enavling_Chracter": {"timer": "GameplayControls/PowerUpBtn/Timer",
                              "Powerup": "GameplayControls/PowerUpBtn", "lookAT": "CameraTarget"},
    }}


def scene():
    rng = random.Random(2)
    objects = _cameras() + _environment(rng)
    objects.append(obj("Players", comment="The three characters; the chosen one is shown.",
                       children=[_player_instance(i) for i in range(len(CHARACTERS))]))
    objects.append(obj("Rivals", children=[
        {"prefab": "rival_forms.json" if i == 2 else "rival.json", "position": p[:3], "rotation": [0, p[3], 0]}
        for i, p in enumerate(RIVAL_STARTS)
    ]))
    objects.append(obj("Controls", comps=[comp("UI_Controls")]))
    objects.append(_controls())
    return {"format": 1, "index": 2, "name": "Gameplay", "objects": objects}
