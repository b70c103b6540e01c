"""Low-poly models built from primitives: the monkeys (players and rivals, each in three growth
forms), trees, rocks and bushes. Everything here returns scene-file objects (plain dicts).

A fighter is about one unit tall at scale 1, standing on its origin and facing +Z; the arena
scales it to its size class. The animation controllers pose the parts by name: Body, Head,
ArmL, ArmR, FistL, FistR, LegL, LegR and Tail. Each part is an unscaled pivot whose meshes
hang under it, so a pose turns a whole limb about its joint.
"""

from content.scene import obj, renderer, comp


def _mesh_child(name, shape, color, pos, scale, rot=None, shadows=True, mesh=None):
    return obj(name, pos=pos, rot=rot, scale=scale,
               comps=[renderer(shape=shape, mesh=mesh, color=color, shadows=shadows)])


def _eyes(angry):
    parts = []
    for side, x in (("L", -0.075), ("R", 0.075)):
        parts.append(_mesh_child("Eye" + side, "sphere", "#ffffff", [x, 0.075, 0.145], [0.085, 0.095, 0.05]))
        parts.append(_mesh_child("Pupil" + side, "sphere", "#1d1d1d", [x, 0.07, 0.17], [0.042, 0.05, 0.02],
                                 shadows=False))
        if angry:
            # Slanted brows make a rival read as hostile from the phone-distance camera.
            tilt = -22 if side == "L" else 22
            parts.append(_mesh_child("Brow" + side, "cube", "#2b1a12", [x, 0.135, 0.16], [0.1, 0.022, 0.02],
                                     rot=[0, 0, tilt], shadows=False))
    return parts


def _head(fur, skin, accent, form, angry):
    children = [
        _mesh_child("Skull", "sphere", fur, [0, 0.05, 0], [0.36, 0.34, 0.33]),
        _mesh_child("Face", "sphere", skin, [0, 0.06, 0.1], [0.26, 0.22, 0.16]),
        _mesh_child("Muzzle", "sphere", skin, [0, -0.02, 0.14], [0.22, 0.14, 0.13]),
        _mesh_child("Nose", "sphere", "#3b2618", [0, 0.01, 0.205], [0.05, 0.03, 0.02], shadows=False),
        _mesh_child("Mouth", "cube", "#5a2e1e", [0, -0.055, 0.2], [0.08, 0.012, 0.01], shadows=False),
        _mesh_child("EarL", "sphere", fur, [-0.19, 0.07, -0.01], [0.12, 0.13, 0.05]),
        _mesh_child("EarR", "sphere", fur, [0.19, 0.07, -0.01], [0.12, 0.13, 0.05]),
        _mesh_child("EarInL", "sphere", skin, [-0.195, 0.07, 0.01], [0.07, 0.08, 0.03], shadows=False),
        _mesh_child("EarInR", "sphere", skin, [0.195, 0.07, 0.01], [0.07, 0.08, 0.03], shadows=False),
    ] + _eyes(angry)
    if form >= 2:
        children.append(_mesh_child("Headband", "cylinder", accent, [0, 0.13, 0], [0.37, 0.025, 0.34]))
        children.append(_mesh_child("Knot", "sphere", accent, [0.04, 0.13, -0.17], [0.06, 0.05, 0.05]))
    if form >= 3:
        # The last form wears a small crown: the strongest monkey in the arena.
        children.append(_mesh_child("Crown", "cylinder", "#ffc930", [0, 0.22, 0], [0.17, 0.04, 0.17]))
        for i, (x, z) in enumerate(((0, 0.07), (-0.06, -0.04), (0.06, -0.04))):
            children.append(_mesh_child("Spike%d" % i, "sphere", "#ffc930", [x, 0.26, z], [0.035, 0.06, 0.035],
                                        shadows=False))
    return obj("Head", pos=[0, 0.5, 0.01], children=children)


# How far a hand sits from its shoulder: long monkey arms, so a straight arm reaches about as
# far as the blow's trigger goes.
ARM_REACH = 0.62


def _arm(side, fur, skin):
    """A long arm from the shoulder, held a little forward, with its big cartoon fist at the
    end: the fist is drawn on the arm, so it swings with it and never comes away from it."""
    x = -0.25 if side == "L" else 0.25
    splay = -12 if side == "L" else 12
    return obj("Arm" + side, pos=[x, 0.4, 0.0], rot=[-40, 0, splay], children=[
        _mesh_child("Upper", "capsule", fur, [0, -ARM_REACH / 2 + 0.02, 0], [0.1, ARM_REACH / 2, 0.1]),
        _mesh_child("Hand", "sphere", skin, [0, -ARM_REACH, 0.02], [0.17, 0.16, 0.17]),
    ])


def _fist(side, tag):
    x = -0.19 if side == "L" else 0.19
    # The blow's trigger: held in guard in front of the chest, it flies forward on a blow and
    # lands it. Nothing is drawn here (the fist seen is the arm's hand), so no loose ball ever
    # shows where the trigger goes.
    return obj("Fist" + side, tag=tag, pos=[x, 0.27, 0.24], scale=[0.17, 0.16, 0.17], comps=[
        comp("SphereCollider", isTrigger=True, radius=0.62),
    ])


def _leg(side, fur, skin):
    x = -0.12 if side == "L" else 0.12
    return obj("Leg" + side, pos=[x, 0.3, 0], children=[
        _mesh_child("Thigh", "capsule", fur, [0, -0.12, 0], [0.13, 0.13, 0.13]),
        _mesh_child("Foot", "sphere", skin, [0, -0.27, 0.05], [0.13, 0.07, 0.2]),
    ])


def _tail(fur):
    return obj("Tail", pos=[0, 0.14, -0.18], comps=[
        renderer(mesh={"tube": {"points": [[0, 0, 0], [0, -0.02, -0.14], [0, 0.12, -0.26], [0, 0.3, -0.24],
                                           [0.02, 0.36, -0.14]],
                                "radius": 0.035, "endRadius": 0.025, "segments": 6}}, color=fur),
    ])


def monkey_form(index, fur, skin, accent, fist_tag, angry=False, active=True):
    """Form `index` (1, 2, 3) of a monkey: the same rig, stockier and better dressed as it grows."""
    width = (1.0, 1.08, 1.16)[index - 1]
    body_children = [
        _mesh_child("Torso", "sphere", fur, [0, 0.2, 0], [0.46 * width, 0.5, 0.4 * width]),
        _mesh_child("Belly", "sphere", skin, [0, 0.17, 0.1], [0.3 * width, 0.34, 0.24]),
        _head(fur, skin, accent, index, angry),
        _arm("L", fur, skin), _arm("R", fur, skin),
        _fist("L", fist_tag), _fist("R", fist_tag),
        _tail(fur),
    ]
    if index >= 3:
        body_children.append(_mesh_child("Belt", "cylinder", "#ffc930", [0, 0.03, 0],
                                         [0.47 * width, 0.05, 0.41 * width]))
        body_children.append(_mesh_child("Buckle", "cube", "#e0a800", [0, 0.03, 0.2 * width],
                                         [0.09, 0.07, 0.02]))
    scale = (1.0, 1.04, 1.08)[index - 1]
    return obj("Form%d" % index, active=active, scale=[scale, scale, scale], children=[
        obj("Body", pos=[0, 0.3, 0], children=body_children),
        _leg("L", fur, skin), _leg("R", fur, skin),
    ])


# --- Scenery -------------------------------------------------------------------------------

def broad_tree():
    """A round-crowned jungle tree, about 9 units tall, that fighters and rivals go around."""
    return obj("Tree", comps=[
        comp("CapsuleCollider", radius=0.7, height=6, center=[0, 3, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=0.9, height=6, center=[0, 3, 0]),
    ], children=[
        obj("Trunk", pos=[0, 2.4, 0], comps=[renderer(mesh={"cylinder": {"radius": 0.55, "height": 4.8,
                                                                        "segments": 10}},
                                                     color="#9a6a43", texture="bark")]),
        _mesh_child("Crown", "sphere", "#3e9c47", [0, 6.0, 0], [5.2, 4.0, 5.2]),
        _mesh_child("CrownTop", "sphere", "#4fb457", [0.6, 7.6, -0.3], [3.2, 2.6, 3.2]),
        _mesh_child("CrownSide", "sphere", "#378b40", [-1.6, 5.6, 0.8], [2.8, 2.2, 2.8]),
    ])


def palm_tree():
    """A palm with a curved trunk and drooping fronds."""
    fronds = []
    for i in range(6):
        yaw = i * 60
        fronds.append(obj("Frond%d" % i, pos=[0.6, 7.1, 0], rot=[0, yaw, 0], children=[
            _mesh_child("Leaf", "sphere", "#4caf50" if i % 2 else "#43a047", [0, -0.5, 1.9], [0.9, 0.18, 3.8],
                        rot=[22, 0, 0]),
        ]))
    return obj("Palm", comps=[
        comp("CapsuleCollider", radius=0.5, height=6, center=[0.3, 3, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=0.7, height=6, center=[0.3, 3, 0]),
    ], children=[
        obj("Trunk", comps=[renderer(mesh={"tube": {"points": [[0, 0, 0], [0.1, 2.5, 0], [0.45, 5, 0],
                                                              [0.6, 7.2, 0]],
                                                    "radius": 0.38, "endRadius": 0.24, "segments": 8}},
                                     color="#a47a4f", texture="bark")]),
        _mesh_child("Coconuts", "sphere", "#6d4c2f", [0.6, 6.8, 0.25], [0.7, 0.6, 0.7]),
    ] + fronds)


def rock(big=True):
    """A grey boulder of two lumps."""
    s = 1.0 if big else 0.6
    return obj("Rock" if big else "Pebble", comps=[
        comp("SphereCollider", radius=1.3 * s, center=[0, 0.5 * s, 0]),
        comp("NavMeshObstacle", shape="cylinder", radius=1.5 * s, height=2 * s, center=[0, 0.5 * s, 0]),
    ], children=[
        _mesh_child("Lump", "sphere", "#9aa3ab", [0, 0.55 * s, 0], [3.0 * s, 1.9 * s, 2.5 * s], rot=[0, 20, 8]),
        _mesh_child("Lump2", "sphere", "#878f97", [0.9 * s, 0.35 * s, 0.6 * s], [1.6 * s, 1.1 * s, 1.5 * s]),
    ])


def bush():
    """A low flowering bush that fighters walk through."""
    return obj("Bush", children=[
        _mesh_child("Leaves", "sphere", "#2f8f3a", [0, 0.5, 0], [2.2, 1.3, 2.0]),
        _mesh_child("Leaves2", "sphere", "#3aa547", [0.8, 0.45, 0.4], [1.4, 1.0, 1.3]),
        _mesh_child("Leaves3", "sphere", "#35993f", [-0.7, 0.4, -0.3], [1.3, 0.9, 1.3]),
        _mesh_child("Flower", "sphere", "#ff5c8a", [0.3, 1.1, 0.5], [0.3, 0.3, 0.3], shadows=False),
        _mesh_child("Flower2", "sphere", "#ffd54f", [-0.5, 0.95, 0.6], [0.26, 0.26, 0.26], shadows=False),
    ])


# --- Decoration past the arena's walls ----------------------------------------------------
# The world goes on beyond the invisible walls, but only to look at: nothing here has a
# collider or a navigation shape, so neither the physics nor the navigation bake ever sees it.
# Every piece is tagged "Scenery", so it fades like an obstacle when it stands between the
# camera and the player. Pieces are one or two renderers of shared meshes, drawn instanced.

SCENERY_TAG = "Scenery"

# Three kinds of distant jungle tree: one mesh each (trunk and crown in one), so a whole
# forest is three draw calls.
FAR_TREES = [
    {"tree": {"trunkHeight": 1.5, "crownRadius": 0.95, "crownColor": [0.2, 0.52, 0.24]}},
    {"tree": {"trunkHeight": 1.2, "crownRadius": 1.1, "crownColor": [0.27, 0.6, 0.27]}},
    {"tree": {"trunkHeight": 1.9, "crownRadius": 0.8, "crownColor": [0.17, 0.45, 0.22]}},
]


def far_tree(variant, pos, yaw, size):
    """A jungle tree seen from afar, `size` times its mesh (about 2.3 units tall at 1)."""
    return obj("FarTree", tag=SCENERY_TAG, pos=pos, rot=[0, yaw, 0], scale=[size, size, size], comps=[
        renderer(mesh=FAR_TREES[variant % len(FAR_TREES)], color="#ffffff", shadows=False)])


def hedge_bush(pos, size, color="#3d8b3d"):
    """A low round bush of a hedge row, lower than the camera's line to the player."""
    return obj("HedgeBush", tag=SCENERY_TAG, pos=[pos[0], 0.45 * size, pos[2]], scale=[2.2 * size, 1.2 * size, 1.8 * size],
               comps=[renderer(shape="sphere", color=color, shadows=False)])


def cliff(pos, size, yaw, color="#8e8a80"):
    """A grey rock face: a tall lump with a smaller one at its foot."""
    w, h, d = size
    return obj("Cliff", tag=SCENERY_TAG, pos=pos, rot=[0, yaw, 0], children=[
        obj("Face", pos=[0, h * 0.35, 0], scale=[w, h, d], comps=[renderer(shape="sphere", color=color, shadows=False)]),
        obj("Foot", pos=[w * 0.3, h * 0.08, -d * 0.3], scale=[w * 0.6, h * 0.4, d * 0.7],
            comps=[renderer(shape="sphere", color="#a19d92", shadows=False)]),
    ])


def hill(pos, size, color="#3f7a3a"):
    """A wooded hill on the horizon: a flattened sphere half sunk into the ground."""
    return obj("Hill", tag=SCENERY_TAG, pos=pos, scale=size,
               comps=[renderer(shape="sphere", color=color, shadows=False)])


def far_building(width, depth, height, color, pos, yaw=0):
    """A block seen across the street: its walls carry the window grid as a texture, so it is
    two renderers (block and roof)."""
    floors = max(2, round(height / 3))
    return obj("FarBuilding", tag=SCENERY_TAG, pos=pos, rot=[0, yaw, 0], children=[
        obj("Block", pos=[0, height / 2, 0], scale=[width, height, depth], comps=[
            renderer(shape="cube", color=color, texture="grid", tiling=(0.1 * round(width / 2.5), 0.1 * floors),
                     shadows=False)]),
        obj("Roof", pos=[0, height + 0.2, 0], scale=[width + 0.4, 0.4, depth + 0.4],
            comps=[renderer(shape="cube", color="#5f5f5f", shadows=False)]),
    ])


def parked_car(color, pos, yaw):
    """A car parked at the kerb beyond the walls: body, cabin and two axles for its wheels."""
    return obj("ParkedCar", tag=SCENERY_TAG, pos=pos, rot=[0, yaw, 0], children=[
        obj("Body", pos=[0, 0.85, 0], scale=[2.1, 0.8, 4.3], comps=[renderer(shape="cube", color=color)]),
        obj("Cabin", pos=[0, 1.55, -0.2], scale=[1.8, 0.7, 2.2], comps=[renderer(shape="cube", color="#cfe8f5",
                                                                                shadows=False)]),
    ] + [obj("Axle%d" % i, pos=[0, 0.45, z], rot=[0, 0, 90], scale=[0.9, 1.1, 0.9],
             comps=[renderer(shape="cylinder", color="#212121", shadows=False)]) for i, z in enumerate((1.3, -1.3))])


def street_tree(pos, size=1.8):
    """A small tree in a pavement, one renderer."""
    return obj("StreetTree", tag=SCENERY_TAG, pos=pos, scale=[size, size, size],
               comps=[renderer(mesh="tree", color="#ffffff")])
