"""City props and the city arena (scene 4): a 70 x 70 plaza ringed by buildings, with parked
cars, benches and lamp posts, one player, twenty layouts and the city match manager."""

import math
import random

from content import arena, levels, models, stage
from content.names import paths, scenes
from content.scene import obj, comp, renderer
from content.hud import hud


def building(width, depth, height, color):
    """A block of flats: a box with rows of windows, standing on its origin."""
    windows = []
    rows = max(1, int(height // 3))
    for r in range(rows):
        y = 2.2 + r * 3
        if y > height - 1:
            break
        windows.append(obj("Windows%d" % r, pos=[0, y, depth / 2 + 0.02], scale=[width * 0.8, 1.2, 0.05],
                           comps=[renderer(shape="cube", color="#bfe3f2", shadows=False)]))
        windows.append(obj("WindowsBack%d" % r, pos=[0, y, -depth / 2 - 0.02], scale=[width * 0.8, 1.2, 0.05],
                           comps=[renderer(shape="cube", color="#bfe3f2", shadows=False)]))
    return obj("Building", comps=[
        comp("BoxCollider", size=[width, height, depth], center=[0, height / 2, 0]),
        comp("NavMeshObstacle", shape="box", size=[width + 0.6, height, depth + 0.6], center=[0, height / 2, 0]),
    ], children=[
        obj("Block", pos=[0, height / 2, 0], scale=[width, height, depth], comps=[renderer(shape="cube", color=color)]),
        obj("Roof", pos=[0, height + 0.2, 0], scale=[width + 0.4, 0.4, depth + 0.4],
            comps=[renderer(shape="cube", color="#6d6d6d")]),
    ] + windows)


def car(color):
    """A parked car, an obstacle fighters go around."""
    wheels = [obj("Wheel%d" % i, pos=[x, 0.45, z], rot=[0, 0, 90], scale=[0.9, 0.35, 0.9],
                  comps=[renderer(shape="cylinder", color="#212121")])
              for i, (x, z) in enumerate(((-1.0, 1.3), (1.0, 1.3), (-1.0, -1.3), (1.0, -1.3)))]
    return obj("Car", comps=[
        comp("BoxCollider", size=[2.2, 1.6, 4.4], center=[0, 0.8, 0]),
        comp("NavMeshObstacle", shape="box", size=[2.4, 1.6, 4.6], center=[0, 0.8, 0]),
    ], children=[
        obj("Body", pos=[0, 0.85, 0], scale=[2.1, 0.8, 4.3], comps=[renderer(shape="cube", color=color)]),
        obj("Cabin", pos=[0, 1.55, -0.2], scale=[1.8, 0.7, 2.2], comps=[renderer(shape="cube", color="#cfe8f5")]),
        obj("LightL", pos=[-0.7, 0.9, 2.16], scale=[0.35, 0.2, 0.05], comps=[
            renderer(shape="cube", color="#fff59d", shadows=False)]),
        obj("LightR", pos=[0.7, 0.9, 2.16], scale=[0.35, 0.2, 0.05], comps=[
            renderer(shape="cube", color="#fff59d", shadows=False)]),
    ] + wheels)


def bench():
    return obj("Bench", comps=[
        comp("BoxCollider", size=[3, 1, 1], center=[0, 0.5, 0]),
        comp("NavMeshObstacle", shape="box", size=[3.2, 1, 1.2], center=[0, 0.5, 0]),
    ], children=[
        obj("Seat", pos=[0, 0.55, 0], scale=[3, 0.12, 0.8], comps=[renderer(shape="cube", color="#a1673f")]),
        obj("Back", pos=[0, 1.0, -0.38], scale=[3, 0.6, 0.1], comps=[renderer(shape="cube", color="#a1673f")]),
        obj("LegL", pos=[-1.3, 0.27, 0], scale=[0.1, 0.55, 0.7], comps=[renderer(shape="cube", color="#37474f")]),
        obj("LegR", pos=[1.3, 0.27, 0], scale=[0.1, 0.55, 0.7], comps=[renderer(shape="cube", color="#37474f")]),
    ])


def lamp_post():
    return obj("LampPost", comps=[
        comp("CapsuleCollider", radius=0.25, height=5, center=[0, 2.5, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=0.4, height=5, center=[0, 2.5, 0]),
    ], children=[
        obj("Pole", pos=[0, 2.5, 0], scale=[0.25, 2.5, 0.25], comps=[renderer(shape="cylinder", color="#455a64")]),
        obj("Arm", pos=[0, 5, 0.5], scale=[0.15, 0.15, 1.1], comps=[renderer(shape="cube", color="#455a64")]),
        obj("Lamp", pos=[0, 4.8, 1.0], scale=[0.6, 0.4, 0.6], comps=[
            renderer(shape="sphere", color="#fff9c4", shadows=False)]),
    ])


def planter():
    """A round planter with a small tree, to soften the plaza."""
    return obj("Planter", comps=[
        comp("CapsuleCollider", radius=1.2, height=2.4, center=[0, 0.5, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=1.4, height=1.5, center=[0, 0.5, 0]),
    ], children=[
        obj("Pot", pos=[0, 0.4, 0], comps=[renderer(mesh={"cylinder": {"radius": 1.2, "height": 0.8,
                                                                    "segments": 12}}, color="#bcaaa4")]),
        obj("Tree", pos=[0, 0.8, 0], scale=[1.6, 1.6, 1.6], comps=[renderer(mesh="tree", color="#ffffff")]),
    ])


CAR_COLORS = ["#e53935", "#1e88e5", "#fdd835", "#43a047", "#8e24aa", "#fb8c00"]


def ring_of_buildings(rng, half):
    """Buildings along the north, east and west edges; low hedges along the south, where the
    camera stands."""
    out = []
    palette = ["#ef9a9a", "#90caf9", "#ffe082", "#a5d6a7", "#ce93d8", "#ffcc80", "#b0bec5"]
    for k, t in enumerate(range(-30, 31, 10)):
        h = rng.choice([8, 11, 14, 17])
        out.append(_placed(building(8, 6, h, palette[k % len(palette)]), [t, 0, half + 2]))
        h = rng.choice([8, 11, 14])
        out.append(_placed(building(6, 8, h, palette[(k + 2) % len(palette)]), [half + 2, 0, t]))
        h = rng.choice([8, 11, 14])
        out.append(_placed(building(6, 8, h, palette[(k + 4) % len(palette)]), [-half - 2, 0, t]))
    return out


def _placed(o, pos, yaw=0):
    o = dict(o)
    o["position"] = pos
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def props(rng):
    cars = [car(CAR_COLORS[i % len(CAR_COLORS)]) for i in range(6)]
    spots = [(-24, -6, 90), (-24, 8, 90), (24, -10, 90), (24, 16, 90), (-8, 30, 0), (12, 30, 0)]
    out = [_placed(c, [x, 0, z], yaw) for c, (x, z, yaw) in zip(cars, spots)]
    for x, z, yaw in ((-14, -24, 0), (14, -24, 0), (-30, 0, 90), (30, 2, 90)):
        out.append(_placed(bench(), [x, 0, z], yaw))
    for x, z in ((-18, -18), (18, -18), (-18, 18), (18, 18), (0, 30), (-30, 24), (30, -24)):
        out.append(_placed(lamp_post(), [x, 0, z]))
    for x, z in ((-9, 4), (9, 4)):
        out.append(_placed(planter(), [x, 0, z]))
    return out


PLAYER_START = [0, 0, -16]
# The city player's looks, chosen by the stored material index: its fur in each.
FUR_MATERIALS = [{"color": "#8b5a2b"}, {"color": "#d79a3c"}, {"color": "#6f7f91"}]


def _ground():
    half = 35
    return [
        obj("Ground", layer=3, comps=[
            renderer(mesh={"plane": {"size": [2 * half, 2 * half]}}, color="#d6d0c4", texture="grid", shadows=False,
                     tiling=(7, 7)),
            comp("MeshCollider", size=[2 * half, 0, 2 * half]),
            comp("NavMeshSurface", shape="plane", size=[2 * half, 1, 2 * half]),
        ]),
        # Past the walls the pavement goes on to the horizon (see _outskirts).
        obj("Streets", pos=[0, -0.05, 0], comps=[renderer(mesh={"plane": {"size": [260, 260]}}, color="#b4b1aa",
                                                          texture="grid", shadows=False, tiling=(13, 13))]),
        obj("Fountain", pos=[0, 0, 2], comps=[
            comp("CapsuleCollider", radius=2.2, height=4.4, center=[0, 0.5, 0]),
            comp("NavMeshObstacle", shape="cylinder", radius=2.5, height=2, center=[0, 0.5, 0]),
        ], children=[
            obj("Basin", pos=[0, 0.4, 0], comps=[renderer(mesh={"cylinder": {"radius": 2.4, "height": 0.8,
                                                                          "segments": 16}}, color="#cfd8dc")]),
            obj("Water", pos=[0, 0.82, 0], comps=[
                renderer(mesh={"disc": {"radius": 2.1, "segments": 24}}, color="#ffffff", texture="water",
                         shadows=False),
                comp("UVscroll", scrollSpeedX=0.05, scrollSpeedY=0.03)]),
            obj("Column", pos=[0, 1.6, 0], scale=[0.5, 1.6, 0.5], comps=[renderer(shape="cylinder", color="#eceff1")]),
            obj("Spinner", pos=[0, 3.6, 0], comps=[comp("rotate", rotationAxis=[0, 360, 0], duration=4)], children=[
                obj("GoldenBanana", rot=[0, 0, 90], scale=[1.8, 1.8, 1.8], comps=[
                    renderer(mesh={"banana": {"color": "#ffc107", "tipColor": "#8d6e18"}})])]),
        ]),
        obj("WallNorth", pos=[0, 2, half + 0.5], comps=[comp("BoxCollider", size=[2 * half + 2, 4, 1])]),
        obj("WallSouth", pos=[0, 2, -half - 0.5], comps=[comp("BoxCollider", size=[2 * half + 2, 4, 1])]),
        obj("WallEast", pos=[half + 0.5, 2, 0], comps=[comp("BoxCollider", size=[1, 4, 2 * half + 2])]),
        obj("WallWest", pos=[-half - 0.5, 2, 0], comps=[comp("BoxCollider", size=[1, 4, 2 * half + 2])]),
    ]


def _hedges():
    """Low hedges along the south edge, where the camera looks from."""
    return [obj("Hedge%d" % i, pos=[x, 0.6, -33.5], scale=[9, 1.2, 1.4], comps=[
        renderer(shape="cube", color="#4e9a43")]) for i, x in enumerate(range(-30, 31, 10))]


def _outskirts(rng):
    """The city past the invisible walls, to look at only: a ring road with its lane marks
    around the plaza, cars parked at the kerb, a second row of taller blocks across the road
    and towers on the horizon. The camera's side (south) keeps to low things near the plaza,
    so nothing there stands between the camera and the player."""
    asphalt = "#4a4e52"
    out = []
    # The ring road: north, east and west behind the ring of buildings, south past the hedges.
    for name, pos, size in (("RoadNorth", [0, -0.03, 45], [122, 8]), ("RoadSouth", [0, -0.03, -41], [122, 8]),
                            ("RoadEast", [45, -0.03, 2], [8, 94]), ("RoadWest", [-45, -0.03, 2], [8, 94])):
        out.append(obj(name, pos=pos, comps=[renderer(mesh={"plane": {"size": size}}, color=asphalt, shadows=False)]))
    marks = []
    for t in range(-56, 57, 7):
        marks.append([t, 45, 0])
        marks.append([t, -41, 0])
    for t in range(-37, 45, 7):
        marks.append([45, t, 90])
        marks.append([-45, t, 90])
    out.append(obj("LaneMarks", children=[
        obj("Mark", pos=[x, 0.0, z], rot=[0, yaw, 0], scale=[2.4, 0.04, 0.25],
            comps=[renderer(shape="cube", color="#f5f5f0", shadows=False)]) for x, z, yaw in marks]))
    pieces = []
    # Cars parked along the kerb of the south road and the north one.
    for k, x in enumerate(range(-50, 51, 12)):
        pieces.append(models.parked_car(CAR_COLORS[k % len(CAR_COLORS)], [x + rng.uniform(-1.5, 1.5), 0, -43.4], 90))
        if k % 2:
            pieces.append(models.parked_car(CAR_COLORS[(k + 3) % len(CAR_COLORS)], [x, 0, 47.4], 90))
    # Street trees on the south pavement, past the road.
    for x in range(-54, 55, 12):
        pieces.append(models.street_tree([x, 0, -47], 2.0))
    # The second row of blocks across the road, taller than the first; low shops to the south.
    palette = ["#d7a9a0", "#9fb8cf", "#e6d3a3", "#a9c9a4", "#c3b1d6", "#e0b990", "#aab4bc", "#c9c2b8"]
    for k, t in enumerate(range(-56, 57, 14)):
        pieces.append(models.far_building(11, 9, rng.choice([15, 18, 22, 27]), palette[k % len(palette)], [t, 0, 56]))
        pieces.append(models.far_building(10, 10, 6 + 3 * rng.randrange(3), palette[(k + 3) % len(palette)],
                                          [t, 0, -55]))
    for k, t in enumerate(range(-42, 57, 14)):
        pieces.append(models.far_building(9, 11, rng.choice([14, 17, 21, 24]), palette[(k + 2) % len(palette)], [56, 0, t]))
        pieces.append(models.far_building(9, 11, rng.choice([14, 17, 21, 24]), palette[(k + 5) % len(palette)],
                                          [-56, 0, t]))
    # Towers on the horizon all round.
    for k in range(14):
        a = k * 2 * math.pi / 14 + 0.1
        pieces.append(models.far_building(rng.choice([12, 16, 20]), 14, rng.choice([34, 45, 58, 70]),
                                          palette[k % len(palette)],
                                          [round(math.sin(a) * 105, 1), 0, round(math.cos(a) * 105, 1)],
                                          round(math.degrees(a))))
    out.append(obj("Beyond", comment="Decoration past the walls: no colliders, no navigation shapes.",
                   children=pieces))
    return out


def scene():
    rng = random.Random(4)
    layouts = levels.city_layouts(lambda k: car(CAR_COLORS[k % len(CAR_COLORS)]), bench)
    player = stage.player_instance(0, True, PLAYER_START)
    player["override"]["PlayerMovement"].pop("CoinsRewardedPanel")
    player["override"]["PlayerMovement"].pop("healthbag")
    parts = ["Players/player/Form%d/Body/Torso" % i for i in (1, 2, 3)]
    objects = [obj("CityGameManager", comps=[comp(
        "CityGameManager",
        DieEffectForEnemey="KnockoutPuff",
        Citylevels=["CityLevels/" + l["name"] for l in layouts],
        loadingScreen=paths.kArenaLoadingScreen,
        CompletePannel=paths.kCompletePanel,
        RevivePanel=paths.kRevivePanel,
        RewardedTimer=paths.kRevivePanel + "/Card/Countdown/Timer",
        Level2panel=paths.kCityLevel2Panel,
        gameplayCamera="GameplayCamera",
        endCamera="EndCamera",
        EndCamera="EndCamera",
        playerRenderers=parts,
        materials=FUR_MATERIALS,
        failPanel=paths.kFailPanel,
        fillerImage=paths.kRevivePanel + "/Card/Countdown/Ring",
        storePage={"setting": "addresses.store_page"},
    )])]
    objects += stage.cameras(PLAYER_START) + _ground() + _hedges()
    objects.append(obj("Scenery", children=ring_of_buildings(rng, 35) + props(rng)))
    objects += _outskirts(random.Random(5))
    objects.append(obj("Players", comment="The city player, the one placed here.", children=[player]))
    objects.append(obj("CityLevels", comment="One layout per city level.", children=layouts))
    objects += arena.match_kit("CityGameManager")
    objects.append(hud())
    return {"format": 1, "index": scenes.kCityScene, "name": "", "objects": objects}
