"""The daily reward calendar of the main menu scene: the calendar object, which outlives the
scene, with its panel and day cards, and the menu button that opens it."""


def calendar_objects():
    """The top-level objects the calendar adds to the main menu scene."""
    return []


def open_button(pos):
    """The menu's button that opens the calendar panel, centred at `pos` on the menu's canvas;
    a list of objects (empty until the calendar exists)."""
    return []
