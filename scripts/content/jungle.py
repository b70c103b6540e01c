"""The jungle arena (scene 2, "Gameplay"): a 70 x 70 clearing ringed by trees, with a pond,
rocks and bushes, a spinning banana idol in the middle, the player's three characters (one
shown), the rivals, the cameras and the on-screen controls."""

import math
import random

from content.fighters import CHARACTERS, GROUND_LAYER
from content import arena, levels, models, stage
from content.names import leaf, paths, scenes
from content.scene import obj, comp, renderer
from content.hud import hud

HALF = 35.0  # the arena spans -35..35 on X and Z

PLAYER_START = [0, 0, -16]
POND = (-19.0, -4.0, 6.0)  # centre x, z and radius


def environment(rng):
    objects = [
        obj("Ground", layer=GROUND_LAYER, comps=[
            renderer(mesh={"plane": {"size": [2 * HALF, 2 * HALF]}}, color="#ffffff", texture="grass", shadows=False,
                     tiling=(9, 9)),
            comp("MeshCollider", size=[2 * HALF, 0, 2 * HALF]),
            comp("NavMeshSurface", shape="plane", size=[2 * HALF, 1, 2 * HALF]),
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


def outskirts(rng):
    """The jungle past the invisible walls, to look at only: the floor goes on to the horizon,
    a hedge and a river on the camera's side (kept low, so they never stand between the camera
    and the player), dense trees on the other three, grey cliffs behind them and wooded hills
    on the horizon."""
    objects = [obj("Outskirts", pos=[0, -0.05, 0], comps=[
        renderer(mesh={"plane": {"size": [260, 260]}}, color="#86b070", texture="grass", shadows=False,
                 tiling=(33, 33)),
    ])]
    pieces = []
    # The south: a hedge just past the wall, a sandy bank and a slow river.
    x = -44.0
    while x <= 44.0:
        pieces.append(models.hedge_bush([round(x + rng.uniform(-0.6, 0.6), 2), 0, round(-37.6 + rng.uniform(-0.4, 0.4), 2)],
                                        round(rng.uniform(0.8, 1.05), 2), rng.choice(["#3d8b3d", "#357f36", "#46964a"])))
        x += 3.2
    objects.append(obj("Bank", pos=[0, -0.035, -41.5], comps=[
        renderer(mesh={"plane": {"size": [260, 3]}}, color="#c8b27a", shadows=False)]))
    objects.append(obj("River", pos=[0, -0.03, -52], comps=[
        renderer(mesh={"plane": {"size": [260, 18]}}, color="#ffffff", texture="water", shadows=False, tiling=(26, 2)),
        comp("UVscroll", scrollSpeedX=0.02, scrollSpeedY=0.01),
    ]))
    # Two rows of trees along the other three sides, and a row past the river.
    rows = ((41.5, 5.5, 3.6, 4.6), (48.5, 6.5, 4.2, 5.4), (56.0, 7.5, 4.6, 6.0))
    for depth, step, small, big in rows:
        t = -depth
        while t <= depth + 0.01:
            for px, pz in ((t, depth), (depth, t), (-depth, t)):
                pieces.append(models.far_tree(rng.randrange(3), [round(px + rng.uniform(-1.5, 1.5), 2), 0,
                                                                 round(pz + rng.uniform(-1.5, 1.5), 2)],
                                              round(rng.uniform(0, 360)), round(rng.uniform(small, big), 2)))
            t += step
    x = -70.0
    while x <= 70.0:
        pieces.append(models.far_tree(rng.randrange(3), [round(x + rng.uniform(-2, 2), 2), 0,
                                                         round(-65 + rng.uniform(-3, 3), 2)],
                                      round(rng.uniform(0, 360)), round(rng.uniform(4.5, 6.5), 2)))
        x += 7.0
    # Cliffs behind the forest, and hills on the horizon all round.
    for k in range(9):
        a = -0.9 + k * 0.225
        pieces.append(models.cliff([round(math.sin(a) * 80, 1), 0, round(math.cos(a) * 80, 1)],
                                   [round(rng.uniform(16, 24), 1), round(rng.uniform(14, 22), 1), 10],
                                   round(math.degrees(a)), rng.choice(["#8e8a80", "#9a958a", "#837f76"])))
    for side in (-1, 1):
        for z in (-20, 15):
            pieces.append(models.cliff([side * 78, 0, z], [10, round(rng.uniform(12, 18), 1), 22], 0))
    for k in range(10):
        a = k * 2 * math.pi / 10 + 0.3
        pieces.append(models.hill([round(math.sin(a) * 118, 1), -4, round(math.cos(a) * 118, 1)],
                                  [round(rng.uniform(50, 70)), round(rng.uniform(26, 38)), 40],
                                  rng.choice(["#3f7a3a", "#4a8743", "#356d33"])))
    objects.append(obj("Beyond", comment="Decoration past the walls: no colliders, no navigation shapes.",
                       children=pieces))
    return objects


def manager(characters, levels_path, layouts):
    """The jungle match manager wired to the scene's characters, layouts, panels and cameras."""
    names = [c[0] for c in CHARACTERS[:characters]]
    return obj("GameManager", comps=[comp(
        "GameManager",
        playerPrefab=["Players/" + n for n in names],
        DieEffectForEnemey="KnockoutPuff",
        levels=[levels_path + "/" + l["name"] for l in layouts],
        loadingScreen=paths.kArenaLoadingScreen,
        CompletePannel=paths.kCompletePanel,
        RevivePanel=paths.kRevivePanel,
        RewardedTimer=paths.kRevivePanel + "/Card/Countdown/Timer",
        RateUsPanel=paths.kRateUsPanel,
        winning="Sounds/WinningSound",
        gameplayCamera="GameplayCamera",
        endCamera="EndCamera",
        EndCamera="EndCamera",
        confeti=["Players/%s/Confetti" % n for n in names],
        healthpanel=paths.kHealthPanel,
        coinsrewared=paths.kCoinsRewardPanel,
        Gameplaycontrols=stage.CONTROLS,
        failPanel=paths.kFailPanel,
        fillerImage=paths.kRevivePanel + "/Card/Countdown/Ring",
        doublegot=paths.kDoubleGotPanel,
        doubleGotText=paths.kDoubleGotPanel + "/Card/Added",
        doubleRewardButton=paths.kCompletePanel + "/Card/DoubleRewardBtn",
        storePage={"setting": "addresses.store_page"},
    )])


def scene():
    rng = random.Random(2)
    layouts = levels.jungle_layouts()
    # The manager comes first: it shows the chosen character before the rivals look for it.
    objects = [manager(len(CHARACTERS), paths.kJungleLevels, layouts)]
    objects += stage.cameras(PLAYER_START) + environment(rng) + outskirts(random.Random(3))
    objects.append(obj("Players", comment="The three characters, all hidden; the manager shows the chosen one.",
                       children=[stage.player_instance(i, False, PLAYER_START) for i in range(len(CHARACTERS))]))
    objects.append(obj(leaf(paths.kJungleLevels), comment="One layout per level; the manager switches on the one played.",
                       children=layouts))
    objects += arena.match_kit("GameManager")
    objects.append(hud())
    return {"format": 1, "index": scenes.kJungleScene, "name": "Gameplay", "objects": objects}
