"""The first scene (build index 0): the long-lived services, a monkey with a banana on the
grass behind, the consent screen that the first launch waits on, and the splash screen whose
bar fills while the services come up and then loads the main menu.

The consent screen and the splash both start hidden: `UserConsent` shows the consent screen
while an acceptance is awaited, and the splash once consent has been given. The splash is
opaque and comes after the consent screen, so it covers it (the consent screen is not hidden
when it is accepted)."""

from content.names import leaf, parent, paths, scenes
from content.scene import obj, comp, rect, fill_rect
from content.ui import bar, button, call, text

CONSENT_SCREEN = paths.kConsentScreen
CONSENT = parent(CONSENT_SCREEN)
CANVAS = parent(CONSENT)
SPLASH = paths.kSplash


def services():
    """The four long-lived services, kept alive across scene loads."""
    return [
        obj("AdsManagerWrapper", comps=[comp("AdsManagerWrapper", SdkKey={"setting": "ads.sdk_key"},
                                             RewardedID={"setting": "ads.rewarded_id"},
                                             TestDevices={"setting": "ads.test_devices"})]),
        obj("AnalyticsInitialization", comps=[comp("AnalyticsInitialization")]),
        # The splash starts the music from the stored setting; scenes ask for their own music
        # with a MusicCue.
        obj("MusicManager", comps=[comp("AudioSource", clip="menu music", loop=True, volume=0.6),
                                   comp("MusicManager")]),
        obj("PreemptANRs", comps=[comp("PreemptANRs")]),
    ]


def backdrop():
    """The lit view behind the consent screen: a monkey and a banana on the grass, with a
    rock, palms and bushes around them."""
    return [
        obj("Main Camera", pos=[0, 5.2, -8.5], rot=[30, 0, 0], comps=[
            comp("Camera", fieldOfView=55, background="#8fd3f4")]),
        obj("Sun", rot=[50, -30, 0], comps=[comp("Light", intensity=1.05, ambient=[0.5, 0.5, 0.55])]),
        obj("Ground", scale=[40, 1, 40], comps=[
            comp("MeshRenderer", shape="plane", color="#7cc95a", castShadows=False)]),
        {"prefab": "monkey.json", "position": [0, 0, 0], "rotation": [0, 180, 0]},
        {"prefab": "banana.json", "position": [2.6, 0.4, -1.5]},
        obj("Rock", pos=[-3.2, 0.4, 1.5], scale=[1.4, 0.8, 1.1], comps=[
            comp("MeshRenderer", shape="sphere", color="#9aa0a6")]),
        obj("Scenery", children=[
            {"placements": {"prefab": "tree_palm.json", "at": [[-8, 0, 11, 30], [8.5, 0, 12, 200]]}},
            {"placements": {"prefab": "tree_broad.json", "at": [[-12, 0, 15, 0], [13, 0, 16, 90]]}},
            {"placements": {"prefab": "bush.json", "at": [[4.5, 0, 3, 0], [-5, 0, 4, 120]]}},
        ]),
    ]


def consent_screen():
    """What the first launch waits on: why the game asks, a link to the privacy policy and a
    big accept button. Starts hidden; UserConsent shows it."""
    ok = [call(CONSENT, "UserConsent", "Ok")]
    policy = [call(CONSENT, "UserConsent", "PrivacyPolicy")]
    card_height = 820
    top = -card_height / 2
    return obj(leaf(CONSENT_SCREEN), active=False, comps=[fill_rect()], children=[
        text("GameTitle", "Banana Brawl", 92, "#fff59d", pos=(0, 120), box=(680, 120), anchor=(0.5, 0)),
        obj("Card", comps=[
            rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (640, card_height)),
            comp("Image", color="#fff8e1", sprite="rounded", cornerRadius=40),
        ], children=[
            text("Title", "Before you play", 56, "#5d4037", pos=(0, top + 70), box=(580, 80)),
            obj("Banana", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, top + 165), (110, 110)),
                                 comp("Image", sprite="banana", raycastTarget=False)]),
            text("Message", "This free game shows ads. We and our partners use your device's advertising ID "
                            "and play data to choose them and to make the game better.\n\nVideos are always "
                            "your choice: one plays only when you tap for a reward.",
                 30, "#6d4c41", pos=(0, -30), box=(560, 290)),
            button("PrivacyBtn", "Privacy policy", policy, (0, 180), width=380, color="#78909c", height=96),
            button(leaf(paths.kConsentAccept), "Accept", ok, (0, 320), width=460, height=130, key="space"),
        ]),
    ])


def monkey_face():
    """A monkey's face drawn with round shapes, holding up a banana."""
    def blob(name, pos, size, color):
        return obj(name, comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), pos, size),
                                comp("Image", color=color, sprite="circle", raycastTarget=False)])
    fur, skin, dark = "#8d5a2b", "#f2c79b", "#3e2723"
    return obj("Monkey", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -40), (420, 420))], children=[
        blob("EarLeft", (-160, -40), (130, 130), fur), blob("EarRight", (160, -40), (130, 130), fur),
        blob("EarLeftInside", (-160, -40), (76, 76), skin), blob("EarRightInside", (160, -40), (76, 76), skin),
        blob("Head", (0, 0), (320, 320), fur),
        blob("BrowLeft", (-58, -40), (140, 130), skin), blob("BrowRight", (58, -40), (140, 130), skin),
        blob("Muzzle", (0, 60), (240, 160), skin),
        blob("EyeLeft", (-55, -45), (62, 70), "#ffffff"), blob("EyeRight", (55, -45), (62, 70), "#ffffff"),
        blob("PupilLeft", (-48, -40), (32, 38), dark), blob("PupilRight", (62, -40), (32, 38), dark),
        blob("NostrilLeft", (-20, 32), (16, 12), dark), blob("NostrilRight", (20, 32), (16, 12), dark),
        # A grin: a dark oval with the muzzle's colour over its upper part.
        blob("Mouth", (0, 84), (104, 52), dark), blob("UpperLip", (0, 70), (118, 44), skin),
        obj("Banana", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (150, 150), (190, 190)),
                             comp("Image", sprite="banana", raycastTarget=False)]),
    ])


def splash_screen():
    """The splash (`bg` of UserConsent): the title, the monkey and the bar that fills for 15
    seconds of game time before the main menu loads. Opaque, so it covers the consent screen."""
    return obj(leaf(SPLASH), active=False, comps=[
        fill_rect(), comp("Image", color="#2e7d32", sprite=""),
        comp("NewBehaviourScript", loadingBar=SPLASH + "/Bottom/LoadingBar", loadingTime=15),
    ], children=[
        obj("Glow", comps=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -40), (640, 640)),
                           comp("Image", color="#43a047", sprite="circle", raycastTarget=False)]),
        text("Title", "Banana Brawl", 100, "#fff59d", pos=(0, 170), box=(700, 130), anchor=(0.5, 0)),
        text("Tagline", "Punch rivals, eat bananas, grow big!", 34, "#e8f5e9", pos=(0, 270), box=(660, 60),
             anchor=(0.5, 0)),
        monkey_face(),
        obj("Bottom", comps=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -150), (600, 160))], children=[
            bar("LoadingBar", SPLASH + "/Bottom/LoadingBar", (0, -30), (540, 48), "#ffd54f"),
            text("Hint", "Loading...", 36, "#ffffff", pos=(0, 45)),
        ]),
    ])


def scene():
    services_ = services()
    for o in services_:
        o["survive"] = True
    canvas = obj(leaf(CANVAS), comps=[comp("Canvas")], children=[
        obj(leaf(CONSENT), comps=[fill_rect(), comp("UserConsent", bg=SPLASH, consentScreen=CONSENT_SCREEN,
                                                privacyPolicyPage={"setting": "addresses.privacy_policy"})],
            children=[consent_screen()]),
        splash_screen(),
    ])
    return {"format": 1, "index": scenes.kFirstScene, "name": "", "objects": services_ + backdrop() + [canvas]}
