"""The panels of an arena's match: revive offer, failed, complete, the jungle's rate-us
prompt, the city's level-2 panel, the coin and health offers, the double-reward notice and the
loading screen. Their buttons call the match manager of the scene (`manager`: "GameManager" or
"CityGameManager", which is also the manager object's name)."""

from content.names import leaf, parent, paths
from content.scene import obj, comp, rect, fill_rect
from content.ui import bar, button, call, dialog, panel, set_back, show, text

ROOT = parent(paths.kFailPanel)
# Where "Revive" and, on the failed panel that follows it, "Try again" stand: below the centre
# of the screen, in canvas units.
REVIVE_Y = 230


def _m(manager, op):
    return call(manager, manager, op)


def _hook(**lists):
    """The level event hook with its lists (each a list of calls)."""
    return comp("OnEvent", **lists)


def revive_panel(manager):
    """The revive offer, the same in every arena: the countdown in a ring that empties with it,
    "Revive" (a video) and "No thanks", which gives the level up at once."""
    path = paths.kRevivePanel + "/Card"
    children = [
        text("Question", "Keep fighting?", 40, "#6d4c41", pos=(0, -170), box=(560, 60)),
        obj("Countdown", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 20), (230, 230))], children=[
            obj("RingBack", comps=[fill_rect(), comp("Image", color="#d7ccc8", sprite="ring", raycastTarget=False)]),
            obj("Ring", comps=[fill_rect(), comp("Image", color="#ff7043", sprite="ring", filled=True,
                                                 fillMethod="radial", raycastTarget=False)]),
            obj("Timer", comps=[fill_rect(), comp("Text", text="5", fontSize=110, color="#5d4037")]),
        ]),
        button("ReviveBtn", "Revive", [_m(manager, "RevivePlayerAd")], (0, REVIVE_Y), icon="video", key="space"),
        button(leaf(paths.kReviveNoThanks), "No thanks", [_m(manager, "skiprevive")], (0, 360), width=300,
               color="#8d6e63", height=96),
    ]
    # Showing the offer switches later offers off in this scene: one revive per level.
    return panel(leaf(paths.kRevivePanel), "Knocked out!", children, height=860,
                 comps=[_hook(onActivated=[call(paths.kRevivePanel, "OnEvent", "CheckRevivePanel")])]), path


def failed_panel(manager):
    """The failed panel takes the revive offer's place when its countdown runs out, often under
    a finger on its way to "Revive": "Try again" stands where "Revive" stood, and nothing stands
    where "No thanks" stood, so a late tap plays on or does nothing, and never goes home."""
    return panel(leaf(paths.kFailPanel), "Level Failed", [
        text("Sad", "The rivals won this time.", 38, "#6d4c41", pos=(0, -170)),
        button("HomeBtn", "Home", [_m(manager, "HomeBtn")], (0, -60), width=300, color="#8d6e63", height=96),
        button("SkipLevelBtn", "Skip level", [_m(manager, "SkipLevelAd")], (0, 90), icon="video", color="#7e57c2"),
        button("ReplayBtn", "Try again", [_m(manager, "Replay")], (0, REVIVE_Y), key="space"),
    ], height=720, comps=[_hook(onActivated=[call(paths.kFailPanel, "OnEvent", "Log_LevelFailed")])])


def complete_panel(manager):
    stars = [obj("Star%d" % i, comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, y), (130, 130)),
                                     comp("Image", sprite="star", raycastTarget=False)])
             for i, (x, y) in enumerate(((-150, -150), (0, -180), (150, -150)))]
    children = stars + [
        obj("Reward", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -30), (300, 90))], children=[
            obj("CoinIcon", comps=[rect((0, 0.5), (0, 0.5), (0, 0.5), (20, 0), (80, 80)),
                                   comp("Image", sprite="coin", raycastTarget=False)]),
            obj("Amount", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-80, 0)),
                                 comp("Text", text="+50", fontSize=64, color="#e65100")]),
        ]),
        button("NextBtn", "Next level", [_m(manager, "NextBtn")], (0, 110), key="space"),
    ]
    if manager == "GameManager":
        children.append(button("DoubleRewardBtn", "x2 coins", [_m(manager, "DoubleReward")], (0, 250), icon="video",
                               color="#7e57c2"))
    children.append(button("HomeBtn", "Home", [_m(manager, "HomeBtn")], (0, 390 if manager == "GameManager" else 250),
                           width=300, color="#8d6e63", height=96))
    hook = _hook(onActivated=[call(paths.kCompletePanel, "OnEvent", "UnlockLvl"),
                              call(paths.kCompletePanel, "OnEvent", "Log_LevelCompleted")])
    # The city's card has no "x2 coins" row, so it is that much shorter.
    return panel(leaf(paths.kCompletePanel), "Level Complete!", children, height=960 if manager == "GameManager" else 820,
                 comps=[hook], title_color="#2e7d32")


def rate_us_prompt():
    """The jungle's rate-us prompt, shown instead of the complete panel after the second level:
    five stars over their unlit shapes. The first three close the prompt, the last two ask the
    store for its review flow; either way the complete panel follows a moment later, and "No
    thanks" goes there at once."""
    path = paths.kRateUsPanel
    card = path + "/Card"
    stars = []
    for i in range(5):
        op, arg = ("CloseRateUs", i) if i < 3 else ("FillStar", i)
        stars.append(obj("Star%d" % (i + 1), comps=[
            # Unlit, a brown that reads on the card as a star to tap; 96 wide with room between.
            rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), ((i - 2) * 108, 10), (96, 96)),
            comp("Image", color="#bcaaa4", sprite="star"),
            comp("Button", onClick=[call(path, "RateUsScript", op, [arg])]),
        ], children=[
            obj("Lit", active=False, comps=[fill_rect(), comp("Image", color="#ffc107", sprite="star",
                                                              raycastTarget=False)]),
        ]))
    lit = [card + "/Star%d/Lit" % (i + 1) for i in range(5)]
    return panel(leaf(path), "Well fought!", [
        text("Ask", "Enjoying Banana Brawl?", 42, "#6d4c41", pos=(0, -150)),
        text("Rate", "Tap a star to rate us", 34, "#8d6e63", pos=(0, -90)),
    ] + stars + [
        button("SkipRatingBtn", "No thanks", [call(path, "RateUsScript", "NoThanks")], (0, 180), width=340,
               color="#8d6e63", height=96),
    ], height=640, comps=[comp("RateUsScript", rateUs=path, star=lit)])


def rate_us_slot(path, title):
    """The city's panel after its second level: its button goes on to the complete panel."""
    return panel(leaf(path), title, [
        text("Ask", "Enjoying Banana Brawl?", 40, "#6d4c41", pos=(0, -60)),
        button("ContinueBtn", "Continue", [show(path, False), show(paths.kCompletePanel, True)],
               (0, 120), key="space"),
    ], height=600)


def coin_offer(manager):
    return panel(leaf(paths.kCoinsRewardPanel), "Treasure!", [
        obj("CoinIcon", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -90), (140, 140)),
                               comp("Image", sprite="coin", raycastTarget=False)]),
        text("Offer", "Watch a video for 100 coins", 38, "#6d4c41", pos=(0, 20)),
        button("GetCoinsBtn", "Get 100", [_m(manager, "get100coins")], (0, 150), icon="video", color="#7e57c2"),
        button("CloseBtn", "Close", [show(paths.kCoinsRewardPanel, False)], (0, 285), width=300,
               color="#8d6e63", height=96),
    ], height=760)


def health_offer(manager):
    return panel(leaf(paths.kHealthPanel), "First aid", [
        obj("HeartIcon", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -90), (140, 140)),
                                comp("Image", sprite="heart", raycastTarget=False)]),
        text("Offer", "Watch a video for full health", 38, "#6d4c41", pos=(0, 20)),
        button("GetHealthBtn", "Heal", [_m(manager, "getfullhealth")], (0, 150), icon="video", color="#7e57c2"),
        button("CloseBtn", "Close", [_m(manager, "closehealthpanel")], (0, 285), width=300, color="#8d6e63",
               height=96),
    ], height=760)


def double_notice():
    """Shown when the x2 video has paid: the manager writes how many coins it added under the
    coin."""
    return panel(leaf(paths.kDoubleGotPanel), "Coins doubled!", [
        obj("CoinIcon", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -60), (120, 120)),
                               comp("Image", sprite="coin", raycastTarget=False)]),
        text("Added", "+50 coins added!", 40, "#e65100", pos=(0, 40)),
        button("OkBtn", "Great", [show(paths.kDoubleGotPanel, False)], (0, 160), key="space"),
    ], height=600)


def pause_panel():
    """The pause panel: the back key in play, or the game losing the focus or going to the
    background, bring it up with the game's time standing still (the scene's PauseMenu)."""
    me = paths.kPausePanel
    pause = ROOT
    return panel(leaf(me), "Paused", [
        button("PauseResumeBtn", "Resume", [call(pause, "PauseMenu", "Resume")], (0, -70), key="space"),
        button("PauseRestartBtn", "Restart", [call(pause, "PauseMenu", "Restart")], (0, 80), color="#fb8c00"),
        button("PauseHomeBtn", "Home", [call(pause, "PauseMenu", "Home")], (0, 230), width=300, color="#8d6e63",
               height=96),
    ], height=640, back=me + "/Card/PauseResumeBtn")


# The button the back key presses on each panel that has a way back: what its own "close",
# "No thanks" or "OK" does. The failed and complete panels have none: a stray back key there
# must not go home or pass over a level.
BACK_BUTTONS = {
    leaf(paths.kRevivePanel): leaf(paths.kReviveNoThanks),
    leaf(paths.kRateUsPanel): "SkipRatingBtn",
    leaf(paths.kCityLevel2Panel): "ContinueBtn",
    leaf(paths.kCoinsRewardPanel): "CloseBtn",
    leaf(paths.kHealthPanel): "CloseBtn",
    leaf(paths.kDoubleGotPanel): "OkBtn",
}


def _bind_backs(children):
    for p in children:
        back = BACK_BUTTONS.get(p["name"])
        card = next((c for c in p.get("children", []) if c["name"] == "Card"), None)
        if back and card and any(c["name"] == back for c in card.get("children", [])):
            set_back(p, "%s/%s/Card/%s" % (ROOT, p["name"], back))


def loading_screen():
    path = paths.kArenaLoadingScreen
    return obj(leaf(path), active=False, comps=[
        fill_rect(), comp("Image", color="#2e7d32", sprite=""), dialog(),
        comp("LoadingBarController", loadingBar=path + "/LoadingBar", loadingTime=2),
    ], children=[
        text("Title", "Banana Brawl", 72, "#fff59d", pos=(0, -160), box=(640, 100)),
        obj("Banana", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (200, 200)),
                             comp("Image", sprite="banana", raycastTarget=False)]),
        bar("LoadingBar", path + "/LoadingBar", (0, 180), (520, 44), "#ffd54f"),
        text("Hint", "Loading...", 36, "#ffffff", pos=(0, 250)),
    ])


def panels(manager):
    """Every panel of the scene's match, on a canvas over the controls."""
    revive, _ = revive_panel(manager)
    children = [revive, failed_panel(manager), complete_panel(manager)]
    if manager == "GameManager":
        children += [rate_us_prompt(), coin_offer(manager), health_offer(manager),
                     double_notice()]
    else:
        children += [rate_us_slot(paths.kCityLevel2Panel, "City champion!")]
    _bind_backs(children)
    children += [pause_panel(), loading_screen()]
    # In play no panel is up, and the back key goes to the panels' root: it pauses.
    return obj(leaf(ROOT), comps=[comp("Canvas", sortingOrder=5),
                                  dialog(blocks=False, on_back=[call(ROOT, "PauseMenu", "Pause")]),
                                  comp("PauseMenu", pausePanel=paths.kPausePanel,
                                       loadingScreen=paths.kArenaLoadingScreen)],
               children=children)
