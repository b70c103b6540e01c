"""Level layouts: which rivals, obstacles and pickups each level places. A layout is an inactive
object that the match manager switches on for the level being played; the navigation mesh is
baked again then, so the rivals path around the layout's own obstacles.

Levels grow from one rival to six. Every fourth level has a rival that grows through three
forms as it eats; some levels hold a coin or a health bag.
"""

import random

from content.fighters import rival_look
from content.scene import obj, comp, renderer

RIVALS_PER_LEVEL = [1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6]
COIN_LEVELS = {2, 6, 10, 14, 18}
HEALTH_LEVELS = {4, 8, 12, 16, 19}
FORMS_LEVELS = {3, 7, 11, 15, 19}
# Thresholds at which a growing rival takes its next form (10 points per banana it eats).
RIVAL_THRESHOLDS = [20, 40]


def coin(pos):
    """A spinning gold coin; touching it offers coins for a video."""
    return obj("Coin", tag="Coins", pos=[pos[0], 1.4, pos[1]], comps=[
        comp("SphereCollider", isTrigger=True, radius=1.2),
    ], children=[
        obj("Spinner", comps=[comp("rotate", rotationAxis=[0, 360, 0], duration=2.5)], children=[
            obj("Face", rot=[90, 0, 0], scale=[1.6, 0.25, 1.6], comps=[
                renderer(shape="cylinder", color="#ffc61a")]),
            obj("Mark", pos=[0, 0, 0.21], scale=[0.35, 0.9, 0.05], comps=[
                renderer(shape="cube", color="#e09b00", shadows=False)]),
        ]),
    ])


def health_bag(pos):
    """A first-aid bag; touching it offers a full health bar for a video."""
    return obj("HealthBag", tag="HealthBag", pos=[pos[0], 0, pos[1]], comps=[
        comp("BoxCollider", isTrigger=True, size=[2.2, 2.2, 2.2], center=[0, 1, 0]),
    ], children=[
        obj("Bag", pos=[0, 0.7, 0], scale=[1.8, 1.3, 1.2], comps=[renderer(shape="cube", color="#e53935")]),
        obj("CrossA", pos=[0, 0.75, 0.61], scale=[0.9, 0.25, 0.02], comps=[
            renderer(shape="cube", color="#ffffff", shadows=False)]),
        obj("CrossB", pos=[0, 0.75, 0.61], scale=[0.25, 0.9, 0.02], comps=[
            renderer(shape="cube", color="#ffffff", shadows=False)]),
        obj("Handle", pos=[0, 1.5, 0], rot=[0, 0, 90], scale=[0.3, 0.5, 0.3], comps=[
            renderer(mesh={"tube": {"points": [[0, -0.6, 0], [0.5, -0.3, 0], [0.5, 0.3, 0], [0, 0.6, 0]],
                                    "radius": 0.18}}, color="#b71c1c")]),
    ])


def log_obstacle(pos, yaw):
    """A fallen trunk that fighters walk around."""
    return obj("FallenLog", pos=[pos[0], 0, pos[1]], rot=[0, yaw, 0], comps=[
        comp("BoxCollider", size=[1.6, 1.6, 7], center=[0, 0.8, 0]),
        comp("NavMeshObstacle", shape="box", size=[1.8, 1.6, 7.2], center=[0, 0.8, 0]),
    ], children=[
        obj("Trunk", pos=[0, 0.75, 0], rot=[90, 0, 0], comps=[
            renderer(mesh={"cylinder": {"radius": 0.75, "height": 7, "segments": 10}}, color="#8d6e4f",
                     texture="bark")]),
        obj("Moss", pos=[0.1, 1.4, 1.2], scale=[1.1, 0.35, 2.2], comps=[
            renderer(shape="sphere", color="#5c9e3c")]),
    ])


def boulders(pos):
    """A cluster of boulders, a bigger obstacle."""
    return obj("Boulders", pos=[pos[0], 0, pos[1]], comps=[
        comp("CapsuleCollider", radius=2.2, height=4.4, center=[0, 0.8, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=2.5, height=3, center=[0, 1, 0]),
    ], children=[
        obj("Big", pos=[0, 0.9, 0], scale=[3.6, 2.4, 3.2], comps=[renderer(shape="sphere", color="#9ea7ae")]),
        obj("Small", pos=[1.7, 0.5, 1.2], scale=[1.9, 1.3, 1.7], comps=[renderer(shape="sphere", color="#8a939a")]),
        obj("Tiny", pos=[-1.5, 0.35, 1.4], scale=[1.2, 0.8, 1.1], comps=[renderer(shape="sphere", color="#b0b8be")]),
    ])


# Where rivals may start: north of the idol and round the sides, well out of sight of the
# player's start (the rivals see 15 units).
RIVAL_SPOTS = [(-11, 9), (12, 13), (1, 24), (-20, 25), (22, 26), (-7, 29), (25, 2), (-26, 11), (10, 29),
               (-15, 18), (17, -3)]
# Open ground for a layout's extra obstacles (clear of the starts, the pond and the idol).
OBSTACLE_SPOTS = [(-6, 6), (7, 4), (0, 14), (-14, 0), (14, 20), (-10, 20), (20, 10), (5, 19), (-20, 6),
                  (10, -8), (-8, -8)]
PICKUP_SPOTS = [(-8, -12), (9, -11), (0, -4), (-24, -14), (24, -14)]


def jungle_layout(index, rng):
    n = RIVALS_PER_LEVEL[index]
    start = (index * 3) % len(RIVAL_SPOTS)
    spots = [RIVAL_SPOTS[(start + k) % len(RIVAL_SPOTS)] for k in range(n)]
    children = []
    for k, (x, z) in enumerate(spots):
        grows = index in FORMS_LEVELS and k == 0
        rival = {"prefab": "rival_forms.json" if grows else "rival.json", "position": [x, 0, z],
                 "rotation": [0, 180 + rng.uniform(-40, 40), 0]}
        rival["override"] = rival_look(k, grows)
        if grows:
            rival["override"]["Enemy_Script"] = {"Score": RIVAL_THRESHOLDS}
        children.append(rival)
    obstacles = rng.sample(OBSTACLE_SPOTS, 2 + index % 3)
    for k, (x, z) in enumerate(obstacles):
        children.append(log_obstacle((x, z), rng.choice([0, 35, 70, 110, 145])) if k % 2 == 0 else boulders((x, z)))
    if index in COIN_LEVELS:
        children.append(coin(PICKUP_SPOTS[index % len(PICKUP_SPOTS)]))
    if index in HEALTH_LEVELS:
        children.append(health_bag(PICKUP_SPOTS[(index + 2) % len(PICKUP_SPOTS)]))
    return obj("Level%d" % (index + 1), active=False, children=children)


def jungle_layouts():
    rng = random.Random(11)
    return [jungle_layout(i, rng) for i in range(20)]


CITY_RIVAL_SPOTS = [(-10, 12), (11, 14), (0, 22), (-18, 22), (19, 24), (-6, 26), (22, 6), (-22, 10), (8, 26),
                    (-14, 18), (16, -2)]
CITY_OBSTACLE_SPOTS = [(-5, 10), (6, 12), (0, 16), (-13, 4), (13, 20), (-9, 20), (18, 10), (4, 20), (-18, 6),
                       (10, -8), (-8, -8)]


def city_layout(index, rng, car, bench):
    n = RIVALS_PER_LEVEL[index]
    start = (index * 5) % len(CITY_RIVAL_SPOTS)
    children = []
    for k in range(n):
        x, z = CITY_RIVAL_SPOTS[(start + k) % len(CITY_RIVAL_SPOTS)]
        grows = index in FORMS_LEVELS and k == 0
        rival = {"prefab": "rival_forms.json" if grows else "rival.json", "position": [x, 0, z],
                 "rotation": [0, 180 + rng.uniform(-40, 40), 0]}
        rival["override"] = rival_look(k, grows)
        if grows:
            rival["override"]["Enemy_Script"] = {"Score": RIVAL_THRESHOLDS}
        children.append(rival)
    for k, (x, z) in enumerate(rng.sample(CITY_OBSTACLE_SPOTS, 2 + index % 3)):
        prop = dict(car(k) if k % 2 == 0 else bench())
        prop["position"] = [x, 0, z]
        prop["rotation"] = [0, rng.choice([0, 30, 90, 120]), 0]
        children.append(prop)
    return obj("CityLevel%d" % (index + 1), active=False, children=children)


def city_layouts(car, bench):
    rng = random.Random(23)
    return [city_layout(i, rng, car, bench) for i in range(20)]
