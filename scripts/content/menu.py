"""The main menu (scene 1): a jungle podium with the player's three characters behind the
screens of the menu. The main screen leads to the character picker, the level list, the
settings panel, the daily reward calendar, the store pages and quitting; the picker's "Select"
stores the character and opens the level list, whose level buttons start a level.

Canvas units: 720 wide, 1280 tall on a 9:16 phone, y down. Every touch target is at least
96 units high, above the 88-unit minimum."""

from content import calendar
from content.fighters import CHARACTERS
from content.names import leaf, parent, paths, scenes
from content.scene import obj, comp, rect, fill_rect, renderer
from content.ui import button, call, dialog, panel, show, text

CANVAS = paths.kMenuCanvas
MAIN = paths.kMainScreen
PICKER = paths.kPickerScreen
LEVELS = paths.kLevelScreen
SETTINGS_PANEL = paths.kSettingsPanel
SETTINGS = parent(SETTINGS_PANEL)
# Each set's list on the level screen, by the set's name (which also names its buttons).
LISTS = {"Jungle": paths.kJungleList, "City": paths.kCityList}

LEVEL_COUNT = 20
GRID_COLUMNS = 4
CELL = 130
SPACING = (22, 26)
LIST_WIDTH = 640
LIST_PADDING = ((LIST_WIDTH - (GRID_COLUMNS * CELL + (GRID_COLUMNS - 1) * SPACING[0])) // 2, 30)
LIST_ROWS = (LEVEL_COUNT + GRID_COLUMNS - 1) // GRID_COLUMNS
LIST_HEIGHT = 2 * LIST_PADDING[1] + LIST_ROWS * CELL + (LIST_ROWS - 1) * SPACING[1]

# The name each character goes by in the picker, in picker order (the fighters' own object
# names are the ones the arenas look them up by).
CHARACTER_NAMES = ["Coco", "Sunny", "Storm"]

# Where the characters stand: on the podium, turned a little towards the light.
PODIUM_TOP = 0.5
STAND_AT = [0, PODIUM_TOP, 0]
STAND_YAW = 195

SECONDARY = (300, 104)  # the main screen's smaller buttons
SECONDARY_FONT = 40


def _character_path(index):
    return "Characters/" + CHARACTERS[index][0]


def _at(name, anchor, pivot, pos, size, comps=(), children=None, active=None):
    """A widget placed on its parent by one anchor point."""
    return obj(name, active=active, comps=[rect(anchor, anchor, pivot, pos, size)] + list(comps),
               children=children)


def _label(name, value, size, color="#ffffff", align=None):
    fields = {"text": value, "fontSize": size, "color": color}
    if align:
        fields["alignment"] = align
    return obj(name, comps=[fill_rect(), comp("Text", **fields)])


def _face_button(name, label, clicks, pos, size, color, font=SECONDARY_FONT, anchor=(0.5, 0.5), icon=None,
                 active=None, sprite="rounded", key=None):
    """A button with one line of text (and an icon on its left, when given)."""
    children = []
    if icon:
        side = size[1] - 36
        children.append(_at("Icon", (0, 0.5), (0, 0.5), (20, 0), (side, side),
                            comps=[comp("Image", sprite=icon, raycastTarget=False)]))
        children.append(obj("Label", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (side / 2 + 10, 0), (-side - 20, 0)),
                                            comp("Text", text=label, fontSize=font, color="#ffffff")]))
    else:
        children.append(_label("Label", label, font))
    fields = {"onClick": clicks}
    if key:
        fields["key"] = key
    return _at(name, anchor, (0.5, 0.5), pos, size, active=active, comps=[
        comp("Image", color=color, sprite=sprite, cornerRadius=min(size) * 0.3),
        comp("Button", **fields),
    ], children=children)


def _coin_bar(label_name):
    """The coin total in a pill at the top right of a screen."""
    return _at("CoinBar", (1, 0), (1, 0), (-24, 24), (236, 84), comps=[
        comp("Image", color="#00000070", sprite="rounded", cornerRadius=42, raycastTarget=False),
    ], children=[
        _at("CoinIcon", (0, 0.5), (0, 0.5), (12, 0), (62, 62), comps=[comp("Image", sprite="coin", raycastTarget=False)]),
        obj(label_name, comps=[rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-92, 0)),
                               comp("Text", text="0", fontSize=48, color="#ffe082")]),
    ])


def _title(value, y, size=84, color="#ffe14d"):
    """A screen title with a soft drop shadow, centred at `y` from the top."""
    return _at("Title", (0.5, 0), (0.5, 0.5), (0, y), (680, size + 30), children=[
        obj("Plate", comps=[rect((0.5, 0), (0.5, 1), (0.5, 0.5), (0, 0), (min(0.56 * size * len(value) + 60, 700), 0)),
                            comp("Image", color="#00000040", sprite="rounded", cornerRadius=(size + 30) / 2,
                                 raycastTarget=False)]),
        obj("Shadow", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (4, 5), (0, 0)),
                             comp("Text", text=value, fontSize=size, color="#3e2723a0")]),
        _label("Text", value, size, color),
    ])


# --- the 3D backdrop ---------------------------------------------------------------------------

def backdrop():
    """Camera, sun, a jungle clearing and the podium the characters stand on."""
    scenery = [
        {"placements": {"prefab": "tree_palm.json", "at": [[-7.5, 0, 9, 20], [8, 0, 11, 140], [-3, 0, 17, 80],
                                                           [13, 0, 20, 10]]}},
        {"placements": {"prefab": "tree_broad.json", "at": [[5, 0, 16, 60], [-12, 0, 16, 200], [-16, 0, 6, 300],
                                                            [16, 0, 7, 250]]}},
        {"placements": {"prefab": "bush.json", "at": [[-4.8, 0, 4.5, 0], [4.6, 0, 5, 90], [-9, 0, 3, 40],
                                                      [9, 0, 2.5, 200]]}},
        {"placements": {"prefab": "rock.json", "at": [[6.5, 0, 8, 30], [-7, 0, 10, 160]]}},
        {"placements": {"prefab": "pebble.json", "at": [[3.4, 0, -2.5, 0], [-3.6, 0, -1.5, 90]]}},
    ]
    return [
        obj("Main Camera", pos=[0, 5, -17], rot=[14, 0, 0], comps=[
            comp("Camera", fieldOfView=42, nearClip=0.3, farClip=120, background="#9fdcf5"),
        ]),
        obj("Sun", rot=[50, -30, 0], comps=[comp("Light", intensity=1.05, color="#fff6e0", ambient=[0.55, 0.57, 0.62])]),
        obj("Ground", comps=[
            renderer(mesh={"plane": {"size": [80, 80]}}, color="#ffffff", texture="grass", shadows=False,
                     tiling=(10, 10)),
        ]),
        obj("Podium", children=[
            obj("Base", pos=[0, PODIUM_TOP / 2 - 0.1, 0], comps=[
                renderer(mesh={"cylinder": {"radius": 1.8, "height": PODIUM_TOP - 0.2, "segments": 10}},
                         color="#b0a58f")]),
            obj("Top", pos=[0, PODIUM_TOP - 0.15, 0], comps=[
                renderer(mesh={"cylinder": {"radius": 1.55, "height": 0.3, "segments": 10}}, color="#d8cdb3")]),
        ]),
        obj("Scenery", children=scenery),
        made_assets(),
    ]


def made_assets():
    """A banana statue and a wooden sign either side of the podium, drawn from files made
    outside the game (scripts/make-assets writes them): the way an artist's model and texture
    come in. Each names a generated stand-in, shown should its file be missing or broken."""
    return obj("MadeAssets", children=[
        obj("BananaStatue", pos=[-2.9, 0, 0.8], rot=[0, 200, 0], scale=[1.3, 1.3, 1.3], comps=[
            comp("MeshRenderer", mesh={"cylinder": {"radius": 0.55, "height": 2.2}}, color="#ffffff",
                 model="models/banana_statue.gltf"),
        ]),
        obj("SignPost", pos=[2.9, 0.8, 0.8], comps=[
            renderer(mesh={"cylinder": {"radius": 0.07, "height": 1.6, "segments": 8}}, color="#6d4c2f")]),
        obj("BananaSign", pos=[2.9, 1.75, 0.72], rot=[0, 180, 0], comps=[
            comp("MeshRenderer", mesh={"box": {"size": [1.3, 1.3, 0.08]}}, color="#ffffff", texture="stripes",
                 textureFile="textures/sign_wood.png"),
        ]),
    ])


def characters():
    """The three characters on the podium, in the arenas' order (the picker's index is the
    character number the jungle arena spawns); only the first is shown. Their floating label
    shows the character's name and their health bar is left clear."""
    out = []
    for i in range(len(CHARACTERS)):
        out.append({"prefab": "showcase_%d.json" % i, "position": STAND_AT, "rotation": [0, STAND_YAW, 0],
                    "active": i == 0, "override": {
                        "HealthCanvas/Label:Text": {"text": CHARACTER_NAMES[i], "fontSize": 30},
                        "HealthCanvas/Plate:Rect": {"sizeDelta": [150, 36]},
                        "HealthCanvas/HealthBar:Image": {"color": "#00000000"},
                        "HealthCanvas/HealthBar/Fill:Image": {"color": "#00000000"},
                    }})
    return obj("Characters", comment="The picker's models: the arenas' characters, standing idle.", children=out)


# --- the main screen ---------------------------------------------------------------------------

def main_screen():
    """Title, the big Play button and the way to every other screen."""
    menu = "MainMenu"
    rows = [
        _face_button("PlayBtn", "Play", [show(MAIN, False), show(PICKER, True)], (0, -190), (480, 140),
                     "#43a047", font=64, key="space"),
        _face_button("LevelsBtn", "Levels", [show(MAIN, False), show(LEVELS, True)], (-160, -30), SECONDARY,
                     "#fb8c00"),
        _face_button("SettingsBtn", "Settings", [show(SETTINGS_PANEL, True)], (-160, 95), SECONDARY,
                     "#8d6e63"),
        _face_button("RateUsBtn", "Rate us", [call(menu, "MainMenu", "RateUs")], (160, 95), SECONDARY, "#7e57c2",
                     icon="star"),
        _face_button("MoreGamesBtn", "More games", [call(menu, "MainMenu", "MoreGame")], (-160, 210), SECONDARY,
                     "#039be5"),
        _face_button("QuitBtn", "Quit", [call(menu, "MainMenu", "Quit")], (160, 210), SECONDARY, "#e53935"),
    ]
    # The calendar's own button takes the place beside "Levels"; like every button here, its
    # position is the offset of its centre from the centre of this 720 x 520 group.
    rows += calendar.open_button((160, -30))
    # A plain screen: it blocks nothing, and the back key has nothing to close on it.
    return obj(leaf(MAIN), comps=[fill_rect(), dialog(blocks=False)], children=[
        _title("Banana Brawl", 172, size=80),
        _at("Buttons", (0.5, 1), (0.5, 1), (0, -40), (720, 520), children=rows),
    ])


# --- the character picker ------------------------------------------------------------------------

def picker_screen():
    """The characters one at a time between two arrows; "Select" keeps the one shown."""
    picker = PICKER
    arrow = (124, 124)
    return obj(leaf(PICKER), active=False, comps=[
        fill_rect(),
        comp("CharacterSelection", players=[_character_path(i) for i in range(len(CHARACTERS))],
             nextButton=picker + "/NextBtn", previousButton=picker + "/PreviousBtn"),
        dialog(back=picker + "/Buttons/BackBtn", blocks=False),
    ], children=[
        _title("Choose your fighter", 172, size=62),
        _face_button("PreviousBtn", "<", [call(picker, "CharacterSelection", "PreviousPlayer")], (76, 520), arrow,
                     "#ffb300", font=80, anchor=(0, 0), sprite="circle", active=False),
        _face_button("NextBtn", ">", [call(picker, "CharacterSelection", "NextPlayer")], (-76, 520), arrow,
                     "#ffb300", font=80, anchor=(1, 0), sprite="circle"),
        text("Hint", "Tap the arrows to meet them all", 36, "#ffffff", pos=(0, 800), box=(640, 60),
             anchor=(0.5, 0)),
        _at("Buttons", (0.5, 1), (0.5, 1), (0, -40), (720, 520), children=[
            _face_button("SelectBtn", "Select", [call(picker, "CharacterSelection", "PlayBtn"), show(PICKER, False),
                                                 show(LEVELS, True)], (0, 20), (480, 140), "#43a047", font=64,
                         key="space"),
            _face_button("BackBtn", "Back", [show(PICKER, False), show(MAIN, True)], (0, 185), SECONDARY,
                         "#8d6e63"),
        ]),
    ])


# --- the level list ------------------------------------------------------------------------------

def level_button(set_name, index, color, op, glow):
    """Level `index` of a set: its number, then (child 1) the lock badge and (child 2) the dimming
    of a locked level; a jungle button also holds its glow."""
    def number():
        return obj("Number", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, -16), (0, 0)),
                                    comp("Text", text=str(index + 1), fontSize=56, color="#ffffff")])

    children = [
        number(),
        _at("Lock", (0.5, 1), (0.5, 1), (0, -10), (46, 46), comps=[comp("Image", sprite="lock", raycastTarget=False)]),
        obj("Dim", comps=[fill_rect(), comp("Image", color="#1b1b1b8c", sprite="rounded", cornerRadius=34,
                                            raycastTarget=False)]),
    ]
    if glow:
        # A gold frame round the button's face, drawn over the button with the face and its
        # number again inside it: a tint over the whole button would wash the number out.
        children.append(obj("Glow", active=False, children=[
            obj("Halo", comps=[fill_rect(), comp("Image", color="#ffd740", sprite="rounded", cornerRadius=34,
                                                 raycastTarget=False)]),
            obj("Face", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-20, -20)),
                               comp("Image", color=color, sprite="rounded", cornerRadius=26, raycastTarget=False)]),
            number(),
            _at("Star", (1, 0), (0.5, 0.5), (-12, 12), (62, 62), comps=[comp("Image", sprite="star",
                                                                               raycastTarget=False)]),
        ]))
    return obj("%sLevel%d" % (set_name, index + 1), comps=[
        rect((0, 0), (0, 0), (0, 0), (0, 0), (CELL, CELL)),
        comp("Image", color=color, sprite="rounded", cornerRadius=34),
        comp("Button", onClick=[call(LEVELS, "LevelSelection", op, [index])]),
    ], children=children)


def _content(set_name):
    """The grid of a set's level buttons, inside its list's scroll view."""
    return {"Jungle": paths.kJungleListContent, "City": paths.kCityListContent}[set_name]


def _level_path(set_name, index):
    return _content(set_name) + "/%sLevel%d" % (set_name, index + 1)


def level_list(set_name, color, op, glow, active):
    """A set's 20 buttons in a grid inside a scroll view; the grid fits the view as it is."""
    path = LISTS[set_name]
    buttons = [level_button(set_name, i, color, op, glow) for i in range(LEVEL_COUNT)]
    return _at(leaf(path), (0.5, 0), (0.5, 0), (0, 330), (LIST_WIDTH, LIST_HEIGHT + 20), active=active, comps=[
        comp("Image", color="#fff8e1e8", sprite="rounded", cornerRadius=40),
        comp("ScrollView", content=_content(set_name)),
    ], children=[
        obj(leaf(_content(set_name)), comps=[
            rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, LIST_HEIGHT)),
            comp("GridLayout", cellSize=[CELL, CELL], spacing=list(SPACING), columns=GRID_COLUMNS,
                 padding=list(LIST_PADDING)),
        ], children=buttons),
    ])


def tabs():
    """"Jungle" and "City": the chosen one lit (a plain label), the other a button to switch."""
    def pair(name, x, color, shows, hides):
        lit = _at(name + "TabOn", (0.5, 0), (0.5, 0.5), (x, 262), (290, 100), active=name == "Jungle", comps=[
            comp("Image", color=color, sprite="rounded", cornerRadius=30, raycastTarget=False),
        ], children=[_label("Label", name, 46)])
        clicks = [show(LISTS[shows], True), show(LISTS[hides], False),
                  show(LEVELS + "/" + shows + "TabOn", True), show(LEVELS + "/" + shows + "Tab", False),
                  show(LEVELS + "/" + hides + "TabOn", False), show(LEVELS + "/" + hides + "Tab", True)]
        dull = _face_button(name + "Tab", name, clicks, (x, 262), (290, 100), "#a1887f", font=46, anchor=(0.5, 0),
                            active=name != "Jungle")
        return [lit, dull]
    return pair("Jungle", -155, "#43a047", "Jungle", "City") + pair("City", 155, "#3f7fd0", "City", "Jungle")


def unlock_offer(name, op):
    """The offer to open the next locked level for a video. It stays open after the reward, and
    its card then says that the level is open: the card covers the list, so the player would
    not see the lock go. "Close" puts it away and sets the card back to the offer.

    How the card learns of the reward: the reward switches the level screen off and on again
    (that is how the list redraws its locks), which no other moment does while the offer is
    open. Switching off shows "Opened" (still unseen, the screen being off); switching on wakes
    it, and on waking it hides the offer's own parts. Opening and closing the offer switch it
    only once, and "Close" hides "Opened" again."""
    me = LEVELS + "/" + name
    card = me + "/Card/"
    offer_parts = ["Title", "LockIcon", "Offer", "UnlockBtn"]
    opened = obj("Opened", active=False, comps=[
        fill_rect(), comp("OnEvent", onActivated=[show(card + part, False) for part in offer_parts]),
    ], children=[
        text("Title", "Level open!", 60, "#2e7d32", pos=(0, -300), box=(560, 90)),
        _at("Star", (0.5, 0.5), (0.5, 0.5), (0, -120), (150, 150), comps=[comp("Image", sprite="star",
                                                                               raycastTarget=False)]),
        text("Done", "The next level is open. Close this and tap it to play!", 38,
             "#6d4c41", pos=(0, 60), box=(540, 150)),
    ])
    closing = [show(me, False), show(card + "Opened", False)] + [show(card + part, True) for part in offer_parts]
    return panel(name, "Locked level", [
        _at("LockIcon", (0.5, 0.5), (0.5, 0.5), (0, -120), (130, 130), comps=[comp("Image", sprite="lock",
                                                                                   raycastTarget=False)]),
        text("Offer", "Watch a video to open the next level now", 38, "#6d4c41", pos=(0, 10), box=(540, 100)),
        button("UnlockBtn", "Unlock", [call(LEVELS, "LevelSelection", op)], (0, 145), icon="video", color="#7e57c2"),
        button("CloseBtn", "Close", closing, (0, 280), width=300, color="#8d6e63", height=100),
        obj("Watch", comps=[comp("OnEvent", onDeactivated=[show(card + "Opened", True)])]),
        opened,
    ], height=760, back=card + "CloseBtn")


def locked_notice(name):
    me = LEVELS + "/" + name
    return panel(name, "Not yet!", [
        _at("LockIcon", (0.5, 0.5), (0.5, 0.5), (0, -70), (110, 110), comps=[comp("Image", sprite="lock",
                                                                                  raycastTarget=False)]),
        text("Notice", "Win the levels before this one to open it", 38, "#6d4c41", pos=(0, 50), box=(540, 100)),
        button("OkBtn", "OK", [show(me, False)], (0, 180), width=300),
    ], height=600, back=me + "/Card/OkBtn")


def loading_screen():
    """Shown while a level loads; the level list's own load switches the scene."""
    return obj(leaf(paths.kMenuLoadingScreen), active=False, comps=[fill_rect(), comp("Image", color="#2e7d32", sprite="")], children=[
        text("Title", "Banana Brawl", 72, "#fff59d", pos=(0, -160), box=(640, 100)),
        obj("Banana", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (200, 200)),
                             comp("Image", sprite="banana", raycastTarget=False)]),
        text("Hint", "Loading...", 40, "#ffffff", pos=(0, 170)),
    ])


def level_screen():
    glows = [_level_path("Jungle", i) + "/Glow" for i in range(LEVEL_COUNT)]
    return obj(leaf(LEVELS), active=False, comps=[
        fill_rect(),
        # The list stands on a deep green backdrop: the podium behind it would only distract.
        comp("Image", color="#1f4d24f5", sprite="", raycastTarget=False),
        comp("LevelSelection",
             levels=[_level_path("Jungle", i) for i in range(LEVEL_COUNT)],
             CityLevels=[_level_path("City", i) for i in range(LEVEL_COUNT)],
             loadingScreen=paths.kMenuLoadingScreen,
             lvlLocked=paths.kJungleLocked,
             CitylvlLocked=paths.kCityLocked,
             JungleRewardedLocked=paths.kJungleRewardedLocked,
             CityRewardedLocked=paths.kCityRewardedLocked,
             glows=glows),
        dialog(back=paths.kLevelScreenBack, blocks=False),
    ], children=[
        _face_button(leaf(paths.kLevelScreenBack), "Back", [show(LEVELS, False), show(MAIN, True)], (24 + 80, 24 + 42), (160, 96),
                     "#8d6e63", anchor=(0, 0)),
        _coin_bar("TotalCoinsText1"),
        _title("Levels", 150, size=70),
    ] + tabs() + [
        level_list("Jungle", "#43a047", "SetLvl", glow=True, active=True),
        level_list("City", "#3f7fd0", "SetCityLvl", glow=False, active=False),
        unlock_offer(leaf(paths.kJungleRewardedLocked), "Level_RewardedVideo"),
        unlock_offer(leaf(paths.kCityRewardedLocked), "CityLevel_RewardedVideo"),
        locked_notice(leaf(paths.kJungleLocked)),
        locked_notice(leaf(paths.kCityLocked)),
        loading_screen(),
    ])


# --- settings ------------------------------------------------------------------------------------

def toggle_row(label, y, on_name, off_name, on_op, off_op):
    """One setting: its name, and of its two buttons the one that changes it. The button shown
    while the setting is on reads "On" (pressing it switches it off), and the other way round;
    each press stores the value and swaps the pair."""
    me = SETTINGS_PANEL + "/Card/"
    switch = SETTINGS
    size = (210, 100)
    return [
        obj(label + "Label", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (-120, y), (280, 100)),
                                    comp("Text", text=label, fontSize=50, color="#5d4037",
                                         alignment="left")]),
        _face_button(off_name, "On", [call(switch, "SettingManager", off_op), show(me + off_name, False),
                                      show(me + on_name, True)], (150, y), size, "#43a047", font=46),
        _face_button(on_name, "Off", [call(switch, "SettingManager", on_op), show(me + on_name, False),
                                      show(me + off_name, True)], (150, y), size, "#757575", font=46, active=False),
    ]


def settings():
    """The settings manager starts with the menu, so the defaults are stored before any level;
    its panel opens from the main screen."""
    card = SETTINGS_PANEL + "/Card/"
    rows = (toggle_row("Music", -150, "MusicOn", "MusicOff", "musicOn", "musicOff")
            + toggle_row("Sound", -25, "SoundOn", "SoundOff", "Soundon", "Soundoff")
            + toggle_row("Vibration", 100, "vibrationOn", "vibrationOff", "VibrationOn", "VibrationOff"))
    rows.append(button("CloseBtn", "Close", [show(SETTINGS_PANEL, False)], (0, 250), width=300,
                       color="#8d6e63", height=100))
    return obj(leaf(SETTINGS), comps=[
        comp("SettingManager", MusicOn=card + "MusicOn", MusicOff=card + "MusicOff", SoundOn=card + "SoundOn",
             SoundOff=card + "SoundOff", vibrationOn=card + "vibrationOn", vibrationOff=card + "vibrationOff"),
    ], children=[panel(leaf(SETTINGS_PANEL), "Settings", rows, height=700, back=card + "CloseBtn")])


# --- the scene ----------------------------------------------------------------------------------

def scene():
    objects = [
        obj("MainMenu", comps=[comp(
            "MainMenu",
            TotalCoinsText=CANVAS + "/CoinBar/TotalCoinsText",
            TotalCoinsText1=LEVELS + "/CoinBar/TotalCoinsText1",
            player=[_character_path(i) for i in range(len(CHARACTERS))],
            NextBtn=PICKER + "/NextBtn",
            storePage={"setting": "addresses.store_page"},
            developerPage={"setting": "addresses.developer_page"},
        )]),
        obj("Music", comps=[comp("MusicCue", clip="menu music")]),
    ]
    objects += backdrop()
    objects.append(characters())
    objects.append(obj(leaf(CANVAS), comps=[comp("Canvas", sortingOrder=0)], children=[
        # The main screen and the picker share one coin total at the top; the level list, drawn
        # over it, has its own in the same place.
        main_screen(), picker_screen(), _coin_bar("TotalCoinsText"), level_screen(), settings(),
    ]))
    objects += calendar.calendar_objects()
    return {"format": 1, "index": scenes.kMenuScene, "name": "", "objects": objects}
