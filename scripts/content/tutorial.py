"""The tutorial arena (scene 3, "Tutorial"): the jungle clearing with one layout, a single rival
to learn on, run by the jungle match manager. Here the scene itself shows the player and hides
the victory camera: the manager leaves both as they are.

`TutorialScript` leads through three lessons with the hints placed here: a hand pointing at
the joystick over a dimmed view (the joystick's first touch ends the lesson), the banana
instruction with its next button, and a hand pointing at the punch button, which stays hidden
until then; the first punch brings in the rival. Once the rival is down the "Continue" panel
leads on to the jungle arena behind the tutorial's own loading screen."""

import random

from content import arena, jungle, stage
from content.fighters import CHARACTERS
from content.levels import coin
from content.names import leaf, parent, paths, scenes
from content.scene import obj, comp, rect, fill_rect
from content.ui import button, call, panel, show, text
from content.hud import hud

PLAYER_START = jungle.PLAYER_START

GUIDE = "TutorialScript"
HINTS = parent(paths.kNextLesson)
PANELS = parent(paths.kTutorialNextScene)
RIVAL = paths.kTutorialRival
BACKDROP = paths.kTutorialBackdrop

SKIN = "#f5c9a0"
SKIN_EDGE = "#b9774c"


def layout():
    """The one layout: the rival to learn on (the guide's `enemy`, hidden until the punch
    lesson) and a coin."""
    return obj(leaf(parent(RIVAL)), active=False, children=[
        {"prefab": "rival.json", "name": leaf(RIVAL), "active": False, "position": [4, 0, 16],
         # It sees across the whole clearing, so once the punch lesson brings it in it comes
         # to the player wherever the banana lesson took them.
         "rotation": [0, 190, 0], "override": {"Enemy_Script": {"SightRange": 60}}},
        coin((-8, -8)),
    ])


def _guide(op, args=None):
    return call(GUIDE, "TutorialScript", op, args)


# The height the hints' places are given for: a 9:16 screen. A taller phone's canvas is taller
# (it stays 720 wide), and what points at the controls keeps to the bottom with them.
DESIGN_HEIGHT = 1280


def _place(pos, bottom):
    """The anchor and offset of a place given from the top left of a 9:16 canvas: kept from the
    top, or (`bottom`) kept as far from the bottom as it is there."""
    x, y = pos
    return ((0, 1), (x, y - DESIGN_HEIGHT)) if bottom else ((0, 0), (x, y))


def _pin(o, pos):
    """A widget made centred (a button) moved to the top left of the canvas at `pos`."""
    r = next(c for c in o["components"] if c["type"] == "Rect")
    r["fields"]["anchorMin"] = r["fields"]["anchorMax"] = [0, 0]
    r["fields"]["anchoredPosition"] = list(pos)
    return o


def hand(name, tip, children=(), bottom=False):
    """A hand pointing down with its fingertip at `tip` (canvas units from the top left of a 9:16
    screen; `bottom`: kept that far from the bottom, over a control), drawn with rounded shapes
    in the colours of the punch button's fist, over a ring that marks the spot. It catches no
    touches, so the control under it still takes them."""
    x, y = tip

    def part(part_name, centre, size, color, radius):
        anchor, at = _place(centre, bottom)
        return obj(part_name, comps=[rect(anchor, anchor, (0.5, 0.5), at, size),
                                     comp("Image", color=color, sprite="rounded", cornerRadius=radius,
                                          raycastTarget=False)])

    def shape(part_name, centre, size, radius):
        # Each part is an outline with the skin a little inside it.
        w, h = size
        return [part(part_name + "Edge", centre, (w + 8, h + 8), SKIN_EDGE, radius + 4),
                part(part_name, centre, (w, h), SKIN, radius)]

    spot_anchor, spot_at = _place((x, y), bottom)
    parts = [obj("Spot", comps=[rect(spot_anchor, spot_anchor, (0.5, 0.5), spot_at, (190, 190)),
                                comp("Image", color="#ffeb3b70", sprite="circle", raycastTarget=False)])]
    parts += shape("Finger", (x, y - 58), (34, 100), 17)
    parts += shape("Palm", (x + 22, y - 128), (96, 84), 26)
    parts += shape("Thumb", (x + 74, y - 112), (30, 60), 15)
    parts += shape("Cuff", (x + 22, y - 186), (88, 34), 10)
    return obj(name, active=False, comps=[fill_rect()], children=parts + list(children))


def note(name, value, centre, size, active=False, bottom=False):
    """An instruction on a rounded dark card, placed as a hand is."""
    anchor, at = _place(centre, bottom)
    return obj(name, active=active, comps=[
        rect(anchor, anchor, (0.5, 0.5), at, size),
        comp("Image", color="#263238e0", sprite="rounded", cornerRadius=28, raycastTarget=False),
    ], children=[obj("Text", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-40, -20)),
                                     comp("Text", text=value, fontSize=38, color="#fff59d")])])


def backdrop():
    """The background panel behind the joystick and punch hints: it dims the arena under the
    on-screen controls, so the control a hint points at stands out."""
    return obj(parent(BACKDROP), comps=[comp("Canvas", sortingOrder=0)], children=[
        obj(leaf(BACKDROP), active=False, comps=[fill_rect(), comp("Image", color="#00000080", sprite="",
                                                          raycastTarget=False)]),
    ])


def hints():
    """The hints and instructions over the controls, and the restart button."""
    # The joystick spans 36..316 across and 930..1210 down; the punch button 490..680 and
    # 1010..1200 (stage.controls).
    next_button = button(leaf(paths.kNextLesson), "Next", [_guide("EnablePunchBtn"), show(paths.kNextLesson, False),
                                                            show(paths.kBananaHint, False)], (0, 0),
                         width=220, height=110, key="space")
    _pin(next_button, (590, 230))
    next_button["active"] = False
    return obj(HINTS, comps=[comp("Canvas", sortingOrder=2)], children=[
        hand(leaf(paths.kJoystickFinger), (176, 1040), [note("MoveText", "Drag the stick to walk", (360, 760), (560, 100),
                                                             active=True, bottom=True)], bottom=True),
        note(leaf(paths.kBananaHint), "Eat bananas to heal and grow bigger!", (258, 230), (436, 150)),
        next_button,
        hand(leaf(paths.kPunchFinger), (585, 1060), bottom=True),
        note(leaf(paths.kPunchHint), "Tap the fist to punch!", (430, 760), (500, 100), bottom=True),
        # Top left, clear of the controls: 24 units in from the corner.
        _pin(button("RestartBtn", "Restart", [_guide("RestartTutorial")], (0, 0), width=220, height=96,
                    color="#8d6e63"), (24 + 110, 24 + 48)),
    ])


def loading_screen():
    """Shown while the jungle arena loads after the tutorial."""
    return obj(leaf(paths.kTutorialLoadingScreen), active=False,
               comps=[fill_rect(), comp("Image", color="#2e7d32", sprite="")], children=[
                   text("Title", "Banana Brawl", 72, "#fff59d", pos=(0, -160), box=(640, 100)),
                   obj("Banana", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (200, 200)),
                                        comp("Image", sprite="banana", raycastTarget=False)]),
                   text("Hint", "Loading...", 36, "#ffffff", pos=(0, 180)),
               ])


def panels():
    """The way on once the rival is down, over the match's own panels, and the loading screen
    over everything."""
    return obj(PANELS, comps=[comp("Canvas", sortingOrder=6)], children=[
        panel(leaf(paths.kTutorialNextScene), "Well done!", [
            text("Done", "You can move, eat and punch.\nNow win the jungle!", 38, "#6d4c41", pos=(0, -40),
                 box=(570, 120)),
            button("ContinueTutorialBtn", "Continue", [_guide("TutorialComplete")], (0, 120), key="space"),
        ], height=520, title_color="#2e7d32"),
        loading_screen(),
    ])


def guide():
    return obj(GUIDE, comps=[comp(
        "TutorialScript",
        joystickFinger=paths.kJoystickFinger,
        BG=BACKDROP,
        punchFinger=paths.kPunchFinger,
        punchBtn=paths.kPunchButton,
        punchText=paths.kPunchHint,
        loadingScreen=paths.kTutorialLoadingScreen,
        nextBtn=paths.kNextLesson,
        bananaText=paths.kBananaHint,
        enemy=RIVAL,
        nextscene=paths.kTutorialNextScene,
    )])


def _child(o, path):
    """The object at `path` (names joined by "/") under the object `o`."""
    for name in path.split("/"):
        o = next(c for c in o.get("children", []) if c.get("name") == name)
    return o


def _learner_panels(panels_):
    """The match's failed panel, made for a learner: "Try again" starts the tutorial over
    (the match's own replay opens the first jungle level), and the skip goes on to the jungle
    without a video and marks the tutorial done (the match's skip would pass over the first
    level instead)."""
    card = _child(panels_, leaf(paths.kFailPanel) + "/Card")
    replay = next(c for c in _child(card, "ReplayBtn")["components"] if c["type"] == "Button")
    replay["fields"]["onClick"] = [_guide("RestartTutorial")]
    at = next(c for c in _child(card, "SkipLevelBtn")["components"] if c["type"] == "Rect")
    skip = button("SkipLevelBtn", "Skip tutorial", [_guide("TutorialComplete")], at["fields"]["anchoredPosition"],
                  color="#7e57c2")
    card["children"] = [skip if c.get("name") == "SkipLevelBtn" else c for c in card["children"]]


def scene():
    rng = random.Random(3)
    layouts = [layout()]
    manager = jungle.manager(len(CHARACTERS), paths.kJungleLevels, layouts)
    # The way on after the win is the tutorial's own "Continue" panel, already shown when the
    # rival went down; the match's complete panel would come up behind it a few seconds later
    # (and open the second level with its "Next level").
    manager["components"][0]["fields"]["CompletePannel"] = paths.kTutorialNextScene
    objects = [manager]
    cameras = stage.cameras(PLAYER_START)
    # The bunch label keeps its state here (the player's start hides only the banana label in
    # the tutorial), so it starts hidden: it is shown when the player eats a bunch.
    target = next(o for o in cameras if o["name"] == stage.CAMERA_TARGET)
    _child(target, leaf(paths.kBunchLabel))["active"] = False
    objects += cameras + jungle.environment(rng)
    objects.append(obj("Players", comment="The learner's monkey, shown by the scene itself.",
                       children=[stage.player_instance(i, i == 0, PLAYER_START) for i in range(len(CHARACTERS))]))
    objects.append(obj(leaf(paths.kJungleLevels), children=layouts))
    # The punch button waits for its lesson, and its first press brings the rival in. The upper
    # punch, which a video unlocks, comes with the fight: before that it would be one more
    # button the lessons do not explain, and the punch lesson's hint would not stand alone.
    controls = stage.controls(punch_active=False, punch_clicks=[_guide("PunchTouched"),
                                                                show(paths.kUpperPunchButton, True)],
                              joystick_touched=[_guide("JoystickTouched")], upper_punch_active=False)
    kit = arena.match_kit("GameManager", (40, 1, 40), controls=controls)
    _learner_panels(next(o for o in kit if o.get("name") == parent(paths.kFailPanel)))
    objects += kit
    objects += [backdrop(), hints(), panels(), guide()]
    # Below the "Restart" button that shares the top row.
    objects.append(hud(top=132, level_title="TUTORIAL", rivals=[RIVAL]))
    return {"format": 1, "index": scenes.kTutorialScene, "name": "Tutorial", "objects": objects}
