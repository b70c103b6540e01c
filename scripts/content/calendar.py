"""The daily reward calendar of the main menu scene: the calendar object, which outlives the
scene, with its panel and day cards, and the menu button that opens it.

The calendar object ("DailyRewards") carries the calendar and its panel; everything it shows
hangs under it, so it all survives scene loads together. The panel's canvas draws above the
menu (sorting order 20) and below the rewarded video (1000). Canvas units: 720 wide, y down."""

from content.names import leaf, parent, paths
from content.scene import obj, comp, rect, fill_rect
from content.ui import button, call, dialog, show, text

CANVAS = paths.kCalendar
ROOT = parent(CANVAS)
CARD = paths.kCalendarCard
GRID = paths.kCalendarGrid
DAYS_VIEW = parent(GRID)
CONFIRMATION = paths.kCalendarConfirmation
DEBUG_PANEL = paths.kCalendarDebugPanel
SORTING_ORDER = 20

# The days of the calendar, day 1 first: coins every day, more as the streak grows.
DAYS = [50, 75, 100, 125, 150, 200, 300]

CARD_HEIGHT = 1120
CELL = (180, 196)
COLUMNS = 3
SPACING = 16


def _reward(amount):
    return {"unit": "Coins", "reward": amount, "sprite": "coin"}


def _image(name, sprite, pos, size, color="#ffffff", anchor=(0.5, 0.5), pivot=(0.5, 0.5), active=None):
    return obj(name, active=active, comps=[rect(anchor, anchor, pivot, pos, size),
                                           comp("Image", sprite=sprite, color=color, raycastTarget=False)])


# The last day's card spans the grid's whole last row: the biggest prize, on the biggest card.
WIDE_WIDTH = COLUMNS * CELL[0] + (COLUMNS - 1) * SPACING
# How far the wide card's centre lies right of its grid cell's centre.
WIDE_SHIFT = (WIDE_WIDTH - CELL[0]) / 2


def _face_rect(wide):
    """The card's face over its grid cell: the cell itself, or for the wide card the cell
    stretched right over the whole row (the grid places and sizes the cell only)."""
    if wide:
        return rect((0, 0), (0, 1), (0, 0.5), (0, 0), (WIDE_WIDTH, 0))
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def _claimed_mark(wide):
    """What a claimed day shows over its card: the card dimmed and a green "Claimed" stamp."""
    return obj("Claimed", active=False, comps=[
        _face_rect(wide),
        comp("Image", color="#4e342e70", sprite="rounded", cornerRadius=24, raycastTarget=False),
    ], children=[obj("Stamp", comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 8), (156, 54)),
        comp("Image", color="#2e7d32", sprite="rounded", cornerRadius=27, raycastTarget=False),
    ], children=[
        obj("Inner", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-8, -8)),
                            comp("Image", color="#43a047", sprite="rounded", cornerRadius=23, raycastTarget=False)]),
        text("Label", "Claimed", 30, "#ffffff", pos=(0, 0), box=(150, 44)),
    ])])


def _day_card(day):
    """The card of `day` (from 1): its highlight, the day, the coin picture, the amount, the
    star that marks a day the streak has reached, and the mark of a day claimed. The last day's
    card is wide, with a pile of coins."""
    path = GRID + "/Day%d" % day
    wide = day == len(DAYS)
    ui = comp("DailyRewardUI", showRewardName=False, textDay=path + "/DayNumber", textReward=path + "/Amount",
              imageReward=path + "/Picture", Selected=path + "/Selected", claimedMark=path + "/Claimed")
    face = comp("Image", color="#ffe0b2", sprite="rounded", cornerRadius=24, raycastTarget=False)
    # Drawn first, so the frame lies behind the card's content.
    selected = obj("Selected", active=False, comps=[
        _face_rect(wide),
        comp("Image", color="#ffb300", sprite="rounded", cornerRadius=24, raycastTarget=False),
    ], children=[obj("Inner", comps=[
        rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-14, -14)),
        comp("Image", color="#fff3c4", sprite="rounded", cornerRadius=18, raycastTarget=False),
    ])])
    cell = rect((0, 0), (0, 0), (0, 0), (0, 0), CELL)  # the grid places it
    if not wide:
        return obj("Day%d" % day, comps=[cell, face, ui], children=[
            selected,
            # "Day N" a little left of centre, so the star in the top right corner stays clear of it.
            text("DayLabel", "Day", 30, "#8d6e63", pos=(-34, -68), box=(80, 40)),
            text("DayNumber", str(day), 34, "#5d4037", pos=(18, -68), box=(50, 40)),
            _image("Picture", "coin", (0, -4), (78, 78)),
            text("Amount", str(DAYS[day - 1]), 36, "#e65100", pos=(0, 62), box=(170, 44)),
            _image("Reached", "star", (-8, 8), (42, 42), anchor=(1, 0), pivot=(1, 0), active=False),
            _claimed_mark(False),
        ])
    x = WIDE_SHIFT
    return obj("Day%d" % day, comps=[cell, ui], children=[
        obj("Face", comps=[_face_rect(True), face]),
        selected,
        text("DayLabel", "Day", 34, "#8d6e63", pos=(x - 40, -62), box=(90, 44)),
        text("DayNumber", str(day), 38, "#5d4037", pos=(x + 22, -62), box=(56, 44)),
        # A pile: two coins behind the one the calendar sets.
        _image("CoinLeft", "coin", (x - 196, 22), (76, 76)),
        _image("CoinRight", "coin", (x - 104, 22), (76, 76)),
        _image("Picture", "coin", (x - 150, 6), (96, 96)),
        text("Amount", str(DAYS[day - 1]), 60, "#e65100", pos=(x + 40, 18), box=(200, 72)),
        text("Prize", "Big prize!", 30, "#8d6e63", pos=(x + 186, 18), box=(150, 44)),
        _image("Reached", "star", (-8 + WIDE_WIDTH - CELL[0], 8), (42, 42), anchor=(1, 0), pivot=(1, 0), active=False),
        _claimed_mark(True),
    ])


def _days():
    """The scroll view with the grid of day cards."""
    rows = (len(DAYS) + COLUMNS - 1) // COLUMNS
    height = rows * CELL[1] + (rows - 1) * SPACING
    width = COLUMNS * CELL[0] + (COLUMNS - 1) * SPACING
    return obj(leaf(DAYS_VIEW), comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -60), (width, height)),
        comp("ScrollView", content=GRID),
    ], children=[obj(leaf(GRID), comps=[
        rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, height)),
        comp("GridLayout", cellSize=list(CELL), spacing=[SPACING, SPACING], columns=COLUMNS, padding=[0, 0]),
    ], children=[_day_card(day) for day in range(1, len(DAYS) + 1)])])


def _calendar_call(op):
    return call(ROOT, "DailyRewards", op)


def _claim_buttons():
    """The claim button and, inside it so that it shows exactly when a claim can be made, the
    doubled claim for a rewarded video. The claim button's click is bound by the panel."""
    claim = button(leaf(paths.kCalendarClaim), "Claim", [], (-150, 400), width=280)
    claim["children"].append(button(leaf(paths.kCalendarClaimDouble), "x2", [_calendar_call("ClaimDoubleVid")], (300, 0),
                                    width=280, color="#7e57c2", icon="video"))
    return claim


def _confirmation():
    """The claim confirmation over the panel: the picture, what was claimed, the doubled
    claim's note and its close button."""
    path = paths.kCalendarConfirmationBox
    # It shows at every claim, single or doubled: the claim and doubled-claim buttons go at
    # once and "Close" takes their place (left up, "x2" would play a video for a day already
    # claimed, and give nothing). When it goes, the claim is stored, and the panel is brought
    # up to date: after a doubled claim it would still invite to claim, with no countdown.
    claimed = comp("OnEvent", onActivated=[show(paths.kCalendarClaim, False), show(CARD + "/CloseBtn", True)],
                   onDeactivated=[call(ROOT, "DailyRewardsInterface", "UpdateUI")])
    return obj(leaf(CONFIRMATION), active=False, comps=[fill_rect(), comp("Image", color="#00000080", sprite=""),
                                                        claimed, dialog(back=paths.kCalendarConfirmationOk)],
               children=[
        obj(leaf(path), comps=[
            rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (540, 600)),
            comp("Image", color="#fff8e1", sprite="rounded", cornerRadius=40),
        ], children=[
            text("Title", "Well done!", 56, "#2e7d32", pos=(0, -230), box=(500, 80)),
            _image("Picture", "coin", (0, -80), (170, 170)),
            text("Text", "", 34, "#5d4037", pos=(0, 50), box=(510, 56)),
            text("Note", "", 30, "#7e57c2", pos=(0, 110), box=(510, 46)),
            button(leaf(paths.kCalendarConfirmationOk), "Great", [], (0, 210), width=300),
        ]),
    ]), path


def _debug_panel():
    """The test panel (shown only when the scene sets isDebug): a day or an hour more on the
    calendar's clock, forget every claim, load the scene again."""
    return obj(leaf(DEBUG_PANEL), active=False, comps=[
        rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -10), (640, 110)),
        comp("Image", color="#37474f", sprite="rounded", cornerRadius=20),
    ], children=[
        button("AdvanceDayBtn", "+1 day", [], (-240, 0), width=150, color="#546e7a", height=90),
        button("AdvanceHourBtn", "+1 h", [], (-80, 0), width=150, color="#546e7a", height=90),
        button("ResetBtn", "Reset", [], (80, 0), width=150, color="#546e7a", height=90),
        button("ReloadBtn", "Reload", [], (240, 0), width=150, color="#546e7a", height=90),
    ])


def calendar_objects():
    """The top-level objects the calendar adds to the main menu scene: the one calendar object
    "DailyRewards" with its panel."""
    confirmation, box = _confirmation()
    card = obj(leaf(CARD), comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (660, CARD_HEIGHT)),
        comp("Image", color="#fff8e1", sprite="rounded", cornerRadius=40),
    ], children=[
        text("Title", "Daily Rewards", 60, "#5d4037", pos=(0, -CARD_HEIGHT / 2 + 80), box=(560, 90)),
        button("CloseWindowBtn", "X", [], (270, -CARD_HEIGHT / 2 + 70), width=96, color="#a1887f", height=96),
        text("Subtitle", "Come back every day for a bigger prize", 30, "#8d6e63",
             pos=(0, -CARD_HEIGHT / 2 + 150), box=(600, 44)),
        _days(),
        # Room for two lines between the days and the buttons: the countdown ("Come back in
        # 23:59:59 for your next reward") is too long for one at this size.
        text("TimeDue", "", 32, "#6d4c41", pos=(0, 294), box=(560, 80)),
        _claim_buttons(),
        button("CloseBtn", "Close", [], (0, 400), width=300, color="#8d6e63"),
    ])
    # The panel takes every touch while it is up; the back key closes it as its "X" does.
    canvas = obj(leaf(CANVAS), comps=[comp("Canvas", sortingOrder=SORTING_ORDER),
                                  dialog(back=CARD + "/CloseWindowBtn")], children=[
        obj("Backdrop", comps=[fill_rect(), comp("Image", color="#000000a0", sprite="")]),
        card,
        _debug_panel(),
        confirmation,  # over everything else on the panel
    ])
    days = range(1, len(DAYS) + 1)
    interface = comp(
        "DailyRewardsInterface",
        canvas=CANVAS,
        isDebug=False,
        panelDebug=DEBUG_PANEL,
        buttonAdvanceDay=DEBUG_PANEL + "/AdvanceDayBtn",
        buttonAdvanceHour=DEBUG_PANEL + "/AdvanceHourBtn",
        buttonReset=DEBUG_PANEL + "/ResetBtn",
        buttonReloadScene=DEBUG_PANEL + "/ReloadBtn",
        panelReward=CONFIRMATION,
        textReward=box + "/Text",
        buttonCloseReward=paths.kCalendarConfirmationOk,
        imageReward=box + "/Picture",
        buttonClaim=paths.kCalendarClaim,
        buttonClose=CARD + "/CloseBtn",
        buttonCloseWindow=CARD + "/CloseWindowBtn",
        textTimeDue=CARD + "/TimeDue",
        dailyRewardsGroup=GRID,
        scrollRect=DAYS_VIEW,
        DailyReward=[GRID + "/Day%d" % d for d in days],
        Selector=[GRID + "/Day%d/Reached" % d for d in days],
    )
    # Not kept open: at the menu's start the calendar opens by itself only when a reward waits
    # (its button opens it any time), and closes with the claim's confirmation.
    calendar = comp("DailyRewards", isSingleton=True, keepOpen=False, rewards=[_reward(a) for a in DAYS],
                    textReward=box + "/Note")
    # The calendar comes first on the object: a second copy removes itself before its panel
    # wakes, and the clock is set before the panel first reads it.
    return [obj(leaf(ROOT), comps=[calendar, interface], children=[canvas],
                comment="The daily reward calendar; it outlives the menu scene.")]


def open_button(pos, size=(300, 104)):
    """The menu's button that opens the calendar panel, centred at `pos` in the object it is
    placed in; a list of objects (empty until the calendar exists).

    `pos` is the offset of the button's centre from the centre of its parent (the menu's row of
    buttons), in canvas units with y down, as content.ui.button takes it; `size` matches the
    buttons beside it. The coin sits at the left and the label fills the rest, so "Daily
    reward" stays inside the button. The button carries its own DailyRewardsOpener, which finds
    the live calendar: the menu is built anew at every load while the calendar outlives it."""
    width, height = size
    side = height - 48
    b = button("DailyRewardBtn", "Daily reward", [{"component": "DailyRewardsOpener", "op": "Open"}], pos,
               width=width, color="#ffa000", height=height)
    b["children"] = [
        obj("Icon", comps=[rect((0, 0.5), (0, 0.5), (0, 0.5), (14, 0), (side, side)),
                           comp("Image", sprite="coin", raycastTarget=False)]),
        obj("Label", comps=[rect((0, 0), (1, 1), (0.5, 0.5), ((side + 14) / 2, 0), (-side - 24, 0)),
                            comp("Text", text="Daily reward", fontSize=34, color="#ffffff")]),
    ]
    b["components"].append(comp("DailyRewardsOpener"))
    return [b]
