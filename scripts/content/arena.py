"""What every arena holds besides its scenery: the banana spawner with its two templates, the
effect templates, the match manager wired to its panels, cameras and characters."""

from content import panels, stage
from content.scene import obj, comp, renderer

BANANA_HEIGHT = 0.45


def _banana_mesh(name, pos, rot, scale=1.0):
    return obj(name, pos=pos, rot=rot, scale=[scale, scale, scale], comps=[
        renderer(mesh={"banana": {}}, color="#ffffff")])


def banana_templates():
    """A single banana and a bunch: a root the eaters hide and the spawner moves, drifting to
    fighters nearby, with a child whose trigger is eaten."""
    single = obj("SingleBanana", comps=[comp("BannaAttractor", attractionRange=5, speed=2)], children=[
        _banana_mesh("Fruit", [0, 0, 0], [0, 30, 12], 1.3),
        obj("Trigger", tag="single_Banana", comps=[comp("SphereCollider", isTrigger=True, radius=0.8)]),
    ])
    bunch = obj("BananaBunch", comps=[comp("BannaAttractor", attractionRange=5, speed=2)], children=[
        _banana_mesh("Fruit1", [0, 0.1, 0], [0, 0, 20], 1.3),
        _banana_mesh("Fruit2", [0.1, 0.15, 0.25], [0, 40, 25], 1.3),
        _banana_mesh("Fruit3", [-0.1, 0.15, -0.25], [0, -40, 25], 1.3),
        _banana_mesh("Fruit4", [0, 0.35, 0.05], [0, 80, 35], 1.2),
        obj("Stem", pos=[-0.55, 0.55, 0], scale=[0.12, 0.3, 0.12], comps=[
            renderer(shape="cylinder", color="#6d4c2f")]),
        obj("Trigger", tag="Bunch", comps=[comp("SphereCollider", isTrigger=True, radius=1.0)]),
    ])
    single["template"] = True
    bunch["template"] = True
    return [single, bunch]


def spawner(plan_size=(60, 1, 60)):
    return obj("BananaSpawner", pos=[0, BANANA_HEIGHT, 0], comps=[
        comp("BananaSpawner", SingleBanna="SingleBanana", Bunch_Of_Banana="BananaBunch",
             PlanSize=list(plan_size), instantiateValue=15),
    ])


def effect_templates():
    """Effects copied where things happen; each copy removes itself once played."""
    return [
        obj("HitSparks", template=True, comps=[comp("ParticleSystem", preset="hit", destroyWhenDone=True)]),
        obj("KnockoutPuff", template=True, comps=[comp("ParticleSystem", preset="knockout", destroyWhenDone=True)]),
    ]


def sounds():
    return obj("Sounds", children=[
        obj("WinningSound", comps=[comp("AudioSource", clip="victory", volume=0.9)]),
    ])


def music_cue():
    """Asks the app's music player for the arena's music when the arena starts."""
    return obj("MusicCue", comps=[comp("MusicCue", clip="arena music")])


def match_kit(manager, plan_size=(60, 1, 60), controls=None):
    """Everything an arena's match needs after its scenery and fighters, in scene order: the
    banana and effect templates, the spawner, the sounds and the music cue, the action
    buttons' target, the on-screen controls (`controls`, else the usual ones) and the match
    panels of `manager`."""
    return banana_templates() + effect_templates() + [
        spawner(plan_size),
        sounds(),
        music_cue(),
        obj("Controls", comps=[comp("UI_Controls")]),
        controls if controls is not None else stage.controls(),
        panels.panels(manager),
    ]

