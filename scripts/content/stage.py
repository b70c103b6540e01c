"""What every arena's stage holds: the camera rig (main camera, follow and victory cameras,
the target they watch, the pickup labels over it), the sun, the physics layers and the
on-screen controls."""

from content.fighters import GROUND_LAYER, PLAYER_LAYER, RIVAL_LAYER
from content.names import leaf, parent, paths
from content.scene import obj, comp, rect, fill_rect

# The controls' canvas, and the object the cameras and the pickup labels follow.
CONTROLS = parent(paths.kPunchButton)
CAMERA_TARGET = parent(paths.kBunchLabel)


# How far toward the camera from the player the follow camera aims (world units).
CAMERA_AIM_AHEAD = 2.5


def cameras(player_start):
    return [
        obj("Main Camera", pos=[0, 17, player_start[2] - 13], rot=[50, 0, 0], comps=[
            comp("Camera", fieldOfView=50, nearClip=0.3, farClip=260, background="#9fdcf5"),
        ]),
        obj("Sun", rot=[55, -35, 0], comps=[
            comp("Light", intensity=1.05, color="#fff6e0", ambient=[0.52, 0.55, 0.6]),
        ]),
        # Trails the player from behind and above, looking down at a point a little in front of
        # it (CameraTarget/CameraAim): the player stands in the upper part of the screen, clear
        # of the joystick and buttons that take the bottom third, with room below it for the
        # rivals that come at it from the camera's side.
        obj("GameplayCamera", pos=[0, 17, player_start[2] - 13], comps=[
            comp("VirtualCamera", Priority=10, follow=CAMERA_TARGET, followOffset=[0, 15, -14], damping=0.25,
                 lookAt=CAMERA_TARGET + "/CameraAim"),
        ]),
        # The victory camera: placed in front of the player when a level is won.
        obj("EndCamera", active=False, pos=[0, 14, player_start[2] + 12], comps=[
            comp("VirtualCamera", Priority=0, damping=0, lookAt=CAMERA_TARGET),
        ]),
        obj(CAMERA_TARGET, pos=player_start, comment="Kept on the player by its growth component; the cameras "
                                                      "and the pickup labels follow it.", children=[
            # One above the other: eating a banana and a bunch in a moment shows both.
            pickup_label("BananaLabel", "TextRotation", "+1 Banana!", 6.8),
            pickup_label(leaf(paths.kBunchLabel), "TextRotation2", "+3 Bunch!", 8.6),
            obj("CameraAim", pos=[0, 0, -CAMERA_AIM_AHEAD]),
        ]),
        obj("PhysicsLayers", comps=[comp("PhysicsLayers", names=layer_names())]),
    ]


def layer_names():
    names = [""] * 10
    names[0] = "Default"
    names[GROUND_LAYER] = "Ground"
    names[PLAYER_LAYER] = "Player"
    names[RIVAL_LAYER] = "Enemy"
    return names


def pickup_label(name, component, text, height):
    """A world-space label `height` units over the player, shown for a moment when it eats."""
    return obj(name, pos=[0, height, 0], comps=[
        comp("Canvas", worldSpace=True, worldScale=0.02, sortingOrder=2),
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (320, 80)),
        comp(component, CameraTransform="Main Camera"),
    ], children=[
        obj("Text", comps=[fill_rect(), comp("Text", text=text, fontSize=54, color="#ffe14d")]),
    ])


def round_button(name, pos, size, color, icon, op, key, active=True, extra_children=(), extra_clicks=()):
    clicks = [{"target": "Controls", "component": "UI_Controls", "op": op}] + list(extra_clicks)
    return obj(name, active=active, comps=[
        rect((1, 1), (1, 1), (1, 1), pos, (size, size)),
        comp("Image", color=color, sprite="circle"),
        comp("Button", key=key, onClick=clicks),
    ], children=[
        obj("Icon", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (size * 0.62, size * 0.62)),
                           comp("Image", sprite=icon, raycastTarget=False)]),
    ] + list(extra_children))


def controls(punch_active=True, punch_clicks=(), joystick_touched=(), upper_punch_active=True):
    """The on-screen controls: the joystick bottom left, the blows bottom right. A scene that
    teaches them (the tutorial) may hide the punch and upper-punch buttons at first, add calls
    to the punch button's press (`punch_clicks`) and hear the joystick's touches
    (`joystick_touched`)."""
    joystick = {"deadZone": 0.1, "handle": CONTROLS + "/Joystick/Knob"}
    if joystick_touched:
        joystick["onTouched"] = list(joystick_touched)
    return obj(CONTROLS, comps=[comp("Canvas", sortingOrder=1)], children=[
        # A dark rim round a lighter pad, and a white knob with a dark edge: the stick reads on
        # the pale city floor as well as on the jungle's grass.
        obj("Joystick", comps=[
            rect((0, 1), (0, 1), (0, 1), (36, -70), (280, 280)),
            comp("Image", color="#1e272ca6", sprite="circle", raycastTarget=True),
            comp("Joystick", **joystick),
        ], children=[
            obj("Ring", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-28, -28)),
                               comp("Image", color="#ffffff40", sprite="ring", raycastTarget=False)]),
            obj("Knob", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (128, 128)),
                               comp("Image", color="#1e272cc0", sprite="knob", raycastTarget=False)], children=[
                obj("Cap", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-14, -14)),
                                  comp("Image", color="#fffffff0", sprite="knob", raycastTarget=False)]),
            ]),
        ]),
        round_button(leaf(paths.kPunchButton), (-40, -80), 190, "#ff7043", "fist", "Punch", "j", active=punch_active,
                     extra_clicks=punch_clicks),
        round_button(leaf(paths.kUpperPunchButton), (-235, -235), 150, "#7e57c2", "video", "UpperPunch", "k",
                     active=upper_punch_active),
        round_button("PowerUpBtn", (-70, -300), 150, "#fbc02d", "bolt", "PowerUp", "l", active=False,
                      extra_children=[obj("Timer", comps=[
                          rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (176, 176)),
                          comp("Image", color="#ffffffb0", sprite="ring", filled=True, fillMethod="radial",
                               raycastTarget=False),
                      ])]),
    ])


def player_instance(index, active, start):
    """Character `index` placed at `start`, wired to the stage's controls, effects and panels."""
    x, y, z = start
    return {"prefab": "fighter_%d.json" % index, "position": [x, y, z], "active": active, "override": {
        "PlayerMovement": {"js": CONTROLS + "/Joystick",
                           "PunchBtnImg": paths.kUpperPunchButton + "/Icon",
                           "HitEffect": "HitSparks",
                           "CoinsRewardedPanel": paths.kCoinsRewardPanel,
                           "healthbag": paths.kHealthPanel},
        "Enavling_Chracter": {"timer": CONTROLS + "/PowerUpBtn/Timer",
                              "Powerup": CONTROLS + "/PowerUpBtn", "lookAT": CAMERA_TARGET},
    }}
