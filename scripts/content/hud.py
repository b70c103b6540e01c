"""The arena's goal on screen (the ArenaHud component and its widgets): the level top left with
the player's own health bar under it, the rivals left top right, and an arrow at the screen's
edge towards each rival out of view. Canvas units: 720 wide, y down."""

from content.scene import obj, comp, rect

ROOT = "Hud"
# As many arrows as a level has rivals at most.
ARROWS = 6
PLATE_WIDTH = 200
PLATE_HEIGHT = 84
PLATE_COLOR = "#00000055"


def hud(top=12, level_title=None, rivals=None):
    """The HUD canvas, its top `top` units below the screen's top (below a corner button that
    would share the row). `level_title` replaces the level number; `rivals` names the rivals
    to follow where the match manager finds none at its start."""
    left, right = ROOT + "/Left", ROOT + "/Right"
    fields = dict(LevelText=left + "/Level", RivalsText=right + "/Rivals",
                  HealthBar=left + "/Health", HealthFill=left + "/Health/Fill",
                  ArrowArea=ROOT + "/ArrowArea",
                  Arrows=["%s/ArrowArea/Arrow%d" % (ROOT, k) for k in range(ARROWS)])
    if level_title:
        fields["LevelTitle"] = level_title
    if rivals:
        fields["Rivals"] = list(rivals)
    clear = top + PLATE_HEIGHT + 4
    arrows = [obj("Arrow%d" % k, active=False, comps=[
        rect((0, 0), (0, 0), (0.5, 0.5), (0, 0), (58, 58)),
        comp("Image", sprite="arrow", color="#ffffff", raycastTarget=False),
    ]) for k in range(ARROWS)]
    return obj(ROOT, comment="The level, the player's health and the rivals left; arrows to rivals out of view.",
               comps=[comp("Canvas", sortingOrder=1), comp("ArenaHud", **fields)], children=[
                   # Two small plates in the top corners: the middle of the screen's top is
                   # where the followed player's own label floats.
                   obj("Left", comps=[
                       rect((0, 0), (0, 0), (0, 0), (16, top), (PLATE_WIDTH, PLATE_HEIGHT)),
                       comp("Image", color=PLATE_COLOR, sprite="rounded", cornerRadius=22, raycastTarget=False),
                   ], children=[
                       obj("Level", comps=[rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-32, 42)),
                                           comp("Text", text="LEVEL", fontSize=34, color="#ffffff",
                                                alignment="left")]),
                       obj("Health", comps=[
                           rect((0, 0), (1, 0), (0.5, 0), (0, 52), (-32, 22)),
                           comp("Image", color="#202020cc", sprite="rounded", cornerRadius=11, raycastTarget=False),
                           comp("Slider", minValue=0, maxValue=1, value=1, fillImage=left + "/Health/Fill"),
                       ], children=[obj("Fill", comps=[
                           rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-6, -6)),
                           comp("Image", color="#43a047", sprite="rounded", cornerRadius=8, filled=True,
                                fillMethod="horizontal", raycastTarget=False),
                       ])]),
                   ]),
                   obj("Right", comps=[
                       rect((1, 0), (1, 0), (1, 0), (-16, top), (PLATE_WIDTH, PLATE_HEIGHT)),
                       comp("Image", color=PLATE_COLOR, sprite="rounded", cornerRadius=22, raycastTarget=False),
                   ], children=[
                       obj("Caption", comps=[rect((0, 0), (1, 0), (0.5, 0), (0, 6), (-24, 30)),
                                             comp("Text", text="RIVALS LEFT", fontSize=24, color="#ffe082")]),
                       obj("Rivals", comps=[rect((0, 0), (1, 0), (0.5, 0), (0, 34), (-24, 46)),
                                            comp("Text", text="", fontSize=44, color="#ffffff")]),
                   ]),
                   # Below the plates, so an arrow never covers what they say.
                   obj("ArrowArea", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, clear / 2), (0, -clear))],
                       children=arrows),
               ])
