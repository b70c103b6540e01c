"""The fighters as prefabs: the three player characters and the rivals, each with its body,
colliders, animation controller, behaviour and the health bar that floats over it.

Layers: 3 is the ground, 8 the player's fighter, 9 the rivals.
"""

from content.models import monkey_form
from content.scene import obj, comp, renderer, rect, fill_rect

GROUND_LAYER = 3
PLAYER_LAYER = 8
RIVAL_LAYER = 9

# The characters in picker order: object name (the rivals look the player up by these names),
# fur, skin, and the colour of the headband the bigger forms wear.
CHARACTERS = [
    ("player", "#8b5a2b", "#f2cba1", "#e53935"),
    ("monkey2new", "#d79a3c", "#fde3b9", "#1e88e5"),
    ("Monkey_03@Idle", "#6f7f91", "#e3d3bd", "#43a047"),
]
RIVAL_FUR, RIVAL_SKIN, RIVAL_ACCENT = "#5d3427", "#c9a07a", "#212121"
# The rivals of a level each wear their own fur and name, so a fight reads as who is who:
# (name, fur, name colour). Furs stay clear of the three characters' own and of the grass; the
# names are light tints that read on the label's dark plate. The first is the prefab's fur.
RIVAL_LOOKS = [
    ("Bruno", RIVAL_FUR, "#ffd6c9"),
    ("Rusty", "#b23a22", "#ffab91"),
    ("Shadow", "#2f2f36", "#d6d6e0"),
    ("Snowy", "#ece6da", "#ffffff"),
    ("Grape", "#6a3fa0", "#dcc3ff"),
    ("Bluey", "#1f5aa6", "#a9d2ff"),
]

HEALTH_GRADIENT = [{"time": 0, "color": "#e53935"}, {"time": 0.5, "color": "#fdd835"},
                   {"time": 1, "color": "#43a047"}]

# Body: a capsule from the feet to the top of the head, at the fighter's own scale.
BODY_RADIUS = 0.3
BODY_HEIGHT = 1.0


def health_canvas(label, label_color):
    """A bar and a name over the fighter, on a world-space canvas that faces the camera."""
    return obj("HealthCanvas", pos=[0, 1.32, 0], comps=[
        comp("Canvas", worldSpace=True, worldScale=0.0045, sortingOrder=0),
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (200, 64)),
        comp("HealthBarRoatation", CameraTransform="Main Camera"),
    ], children=[
        # A dark plate under the name keeps it readable on grass and on the pale city plaza.
        obj("Plate", comps=[
            rect((0.5, 0), (0.5, 0), (0.5, 0), (0, -2), (130, 34)),
            comp("Image", color="#00000070", sprite="rounded", cornerRadius=14, raycastTarget=False),
        ]),
        obj("Label", comps=[
            rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 30)),
            comp("Text", text=label, fontSize=28, color=label_color),
        ]),
        obj("HealthBar", comps=[
            rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 28)),
            comp("Image", color="#202020cc", sprite="rounded", cornerRadius=12, raycastTarget=False),
            comp("Slider", minValue=0, maxValue=100, value=100, fillImage="HealthCanvas/HealthBar/Fill"),
        ], children=[
            obj("Fill", comps=[
                rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-8, -8)),
                comp("Image", color="#43a047", sprite="rounded", cornerRadius=9, filled=True,
                     fillMethod="horizontal", raycastTarget=False),
            ]),
        ]),
    ])


def _effects(confetti):
    """The fighter's own effects and sounds: the eating burst (shown while it eats), the eating
    and blow sounds, and for the player the victory confetti. The eating sound is played from a
    made file (scripts/make-assets renders it from the synthesizer), its clip standing in."""
    out = [
        obj("EatEffect", active=False, pos=[0, 0.9, 0.2], comps=[comp("ParticleSystem", preset="eat")]),
        obj("EatSound", comps=[comp("AudioSource", clip="munch", clipFile="sounds/munch.wav", volume=0.8)]),
        obj("PunchSound", comps=[comp("AudioSource", clip="punch", volume=0.9)]),
    ]
    if confetti:
        out.append(obj("Confetti", pos=[0, 1.6, 0], comps=[comp("ParticleSystem", preset="confetti",
                                                               playOnAwake=False)]))
    return out


def _body_components(layer_dynamic_drag):
    return [
        # Kept on the ground: a fighter shoved by another slides round it, never up over it.
        comp("Rigidbody", mass=1, drag=layer_dynamic_drag, useGravity=False, freezeRotationX=True,
             freezeRotationY=True, freezeRotationZ=True, freezePositionY=True),
        comp("CapsuleCollider", radius=BODY_RADIUS, height=BODY_HEIGHT, center=[0, BODY_HEIGHT / 2, 0]),
    ]


def player_prefab(index):
    """Character `index` as a whole fighter. Scene-wide references (joystick, buttons, the
    power-up offer, the camera target) are set by the scene that places it."""
    name, fur, skin, accent = CHARACTERS[index]
    forms = [monkey_form(i, fur, skin, accent, "Punching", active=(i == 1)) for i in (1, 2, 3)]
    return obj(name, tag="Player", layer=PLAYER_LAYER, scale=[3, 3, 3],
               comment="A playable monkey: steering, blows, growth through three forms.",
               comps=_body_components(0) + [
                   comp("Animator", controller="player"),
                   comp("PlayerMovement", rb=name, animator=name, Walkspeed=7, rotationSpeed=700,
                        HealthBar="HealthCanvas/HealthBar", Fill="HealthCanvas/HealthBar/Fill",
                        HealhtBarGradient=HEALTH_GRADIENT, NewPunchBtnImg="uppercut",
                        bananaEatEffect="EatEffect", Banancollector="EatSound", PunchSound="PunchSound"),
                   comp("Enavling_Chracter", chracters=["Form1", "Form2", "Form3"], Score=[30, 60], size=3.5),
               ],
               children=forms + [
                   obj("Ring", pos=[0, 0.02, 0], comps=[
                       renderer(mesh={"disc": {"radius": 0.42, "segments": 24}}, color="#4dd0e180", shadows=False),
                   ]),
                   health_canvas("YOU", "#ffffff"),
               ] + _effects(confetti=True))


def showcase_prefab(index):
    """Character `index` as the menu's picker shows it: the first form standing idle with its
    name over it. No steering, body or blows, so the menu holds no player the arenas' code
    could take for the one it drives."""
    name, fur, skin, accent = CHARACTERS[index]
    return obj(name, scale=[3, 3, 3], comment="A character on the menu's podium.",
               comps=[comp("Animator", controller="player")],
               children=[monkey_form(1, fur, skin, accent, "Punching", active=True),
                         health_canvas("YOU", "#ffffff")])


# How far past the player's body a rival stops to swing. Its attack test is a sphere of this
# radius round its feet that touches the player's body, so the test holds this far past that body
# whatever size the player has grown to. The rival's fists land about 2.5 units past it at the
# rival's first size (farther once the rival grows): a test that held farther out stopped the
# rival where its blows swung at the air, and in front of a player who stood still (pressed
# against an obstacle, say) it swung there for ever.
RIVAL_ATTACK_RANGE = 2.4


def _fur_paths(form_count):
    """The paths, inside a rival, of the parts that wear its fur (read off the model itself)."""
    paths = []

    def walk(o, path):
        for c in o.get("components", []):
            if c["type"] == "MeshRenderer" and c.get("fields", {}).get("color") == RIVAL_FUR:
                paths.append(path)
        for child in o.get("children", []):
            walk(child, path + "/" + child["name"])

    for i in range(1, form_count + 1):
        walk(monkey_form(i, RIVAL_FUR, RIVAL_SKIN, RIVAL_ACCENT, "EnemyPunching", angry=True), "Form%d" % i)
    return paths


def rival_look(k, with_forms):
    """The `override` that dresses the `k`-th rival of a level in look `k` of RIVAL_LOOKS (its
    fur and its shown name); the object's own name and tag stay the prefab's."""
    name, fur, label_color = RIVAL_LOOKS[k % len(RIVAL_LOOKS)]
    override = {"HealthCanvas/Label:Text": {"text": name, "color": label_color}}
    if fur != RIVAL_FUR:
        for path in _fur_paths(3 if with_forms else 1):
            override[path + ":MeshRenderer"] = {"color": fur}
    return override


def rival_prefab(with_forms):
    """A rival monkey; `with_forms` gives it the three growth forms, else it stays in its first."""
    form_count = 3 if with_forms else 1
    forms = [monkey_form(i, RIVAL_FUR, RIVAL_SKIN, RIVAL_ACCENT, "EnemyPunching", angry=True, active=(i == 1))
             for i in range(1, form_count + 1)]
    return obj("Monkey", tag="Enemy", layer=RIVAL_LAYER, scale=[3, 3, 3],
               comment="A rival: patrols, chases the player it sees, stops to swing at it.",
               comps=_body_components(5) + [
                   comp("NavMeshAgent", speed=4.5, acceleration=24, angularSpeed=540, stoppingDistance=0,
                        radius=0.9, height=3),
                   comp("Animator", controller="rival"),
                   comp("Enemy_Script", Agent="Monkey", groundLayer=1 << GROUND_LAYER, speed=12,
                        AI_BananaHitEffect="EatEffect", HitEffect="HitSparks", PunchSound="PunchSound",
                        PlayerLayer=1 << PLAYER_LAYER, SightRange=15, AttackRanger=RIVAL_ATTACK_RANGE, Range=14,
                        EnemyHealth="HealthCanvas/HealthBar", fill="HealthCanvas/HealthBar/Fill",
                        healthbarGradient=HEALTH_GRADIENT,
                        Monkey=["Form%d" % i for i in range(1, form_count + 1)]),
               ],
               children=forms + [health_canvas("Monkey", "#ffd6c9")] + _effects(confetti=False))
