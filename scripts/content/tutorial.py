"""The tutorial arena (scene 3, "Tutorial"): the jungle clearing with one layout, a single rival
to learn on, run by the jungle match manager. Here the scene itself shows the player and hides
the victory camera: the manager leaves both as they are."""

import random

from content import arena, jungle, stage
from content.fighters import CHARACTERS
from content.levels import coin
from content.scene import obj

PLAYER_START = jungle.PLAYER_START


def layout():
    return obj("TutorialLevel", active=False, children=[
        {"prefab": "rival.json", "position": [4, 0, 16], "rotation": [0, 190, 0],
         "override": {"Enemy_Script": {"SightRange": 10}}},
        coin((-8, -8)),
    ])


def scene():
    rng = random.Random(3)
    layouts = [layout()]
    objects = [jungle.manager(len(CHARACTERS), "Levels", layouts)]
    objects += stage.cameras(PLAYER_START) + jungle.environment(rng)
    objects.append(obj("Players", comment="The learner's monkey, shown by the scene itself.",
                       children=[stage.player_instance(i, i == 0, PLAYER_START) for i in range(len(CHARACTERS))]))
    objects.append(obj("Levels", children=layouts))
    objects += arena.match_kit("GameManager", (40, 1, 40))
    return {"format": 1, "index": 3, "name": "Tutorial", "objects": objects}
