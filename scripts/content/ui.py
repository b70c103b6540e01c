"""Screen widgets for the arenas' panels: a dimmed backdrop, a rounded card, titles, labels and
large buttons whose clicks call a component's operation. Canvas units: 720 wide, y down."""

from content.scene import obj, comp, rect, fill_rect

CARD_WIDTH = 600
BUTTON_HEIGHT = 120  # well above the 88-unit touch target


def call(target, component, op, args=None):
    c = {"target": target, "component": component, "op": op}
    if args is not None:
        c["args"] = args
    return c


def show(target, on):
    """An event call that shows or hides an object."""
    return {"target": target, "component": "GameObject", "op": "SetActive", "args": [on]}


def text(name, value, size, color="#ffffff", pos=(0, 0), box=(560, 70), anchor=(0.5, 0.5)):
    return obj(name, comps=[rect(anchor, anchor, (0.5, 0.5), pos, box),
                            comp("Text", text=value, fontSize=size, color=color)])


def button(name, label, clicks, pos, width=420, color="#43a047", icon=None, key=None, height=BUTTON_HEIGHT):
    """A rounded button on the card, centred horizontally at `pos` from the card's centre."""
    children = []
    if icon:
        children.append(obj("Icon", comps=[rect((0, 0.5), (0, 0.5), (0, 0.5), (22, 0), (height - 36, height - 36)),
                                           comp("Image", sprite=icon, raycastTarget=False)]))
    children.append(obj("Label", comps=[rect((0, 0), (1, 1), (0.5, 0.5), (30 if icon else 0, 0), (-60 if icon else 0, 0)),
                                        comp("Text", text=label, fontSize=44, color="#ffffff")]))
    fields = {"onClick": clicks}
    if key:
        fields["key"] = key
    return obj(name, comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), pos, (width, height)),
        comp("Image", color=color, sprite="rounded", cornerRadius=30),
        comp("Button", **fields),
    ], children=children)


def dialog(back=None, blocks=True, on_back=None):
    """What the keys and touches make of a screen or panel: a blocking one takes every touch
    while it is up (nothing beneath it fires); `back` is the path of the button that Escape, a
    phone's back key or a gamepad's B press while it is the topmost one; `on_back` the calls
    made instead when it names no such button."""
    fields = {"blocksTouches": blocks}
    if back:
        fields["backButton"] = back
    if on_back:
        fields["onBack"] = on_back
    return comp("Dialog", **fields)


def set_back(o, back):
    """Names `back` (a button's path) as the back button of the panel `o` built by `panel`."""
    next(c for c in o["components"] if c["type"] == "Dialog")["fields"]["backButton"] = back


def panel(name, title, children, height=760, active=False, comps=(), title_color="#5d4037", dim="#000000a0",
          back=None):
    """A full-screen panel: a backdrop that catches every touch and a card in the middle. It
    blocks every touch beneath it while up; `back` is the path of its back button (its close
    button, usually), which the back key presses."""
    return obj(name, active=active, comps=[fill_rect(), comp("Image", color=dim, sprite=""), dialog(back)]
               + list(comps),
               children=[obj("Card", comps=[
                   rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (CARD_WIDTH, height)),
                   comp("Image", color="#fff8e1", sprite="rounded", cornerRadius=40),
               ], children=[text("Title", title, 60, title_color, pos=(0, -height / 2 + 80), box=(560, 90))]
                   + children)])


def bar(name, path, pos, size, fill_color, value=0.0, slider_range=(0, 1)):
    """A progress bar at scene path `path`: a dark track with a filled part that follows the
    slider's value."""
    return obj(name, comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), pos, size),
        comp("Image", color="#3e2723", sprite="rounded", cornerRadius=size[1] / 2, raycastTarget=False),
        comp("Slider", minValue=slider_range[0], maxValue=slider_range[1], value=value,
             fillImage=path + "/Fill"),
    ], children=[obj("Fill", comps=[
        rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-10, -10)),
        comp("Image", color=fill_color, sprite="rounded", cornerRadius=size[1] / 2 - 5, filled=True,
             fillMethod="horizontal", raycastTarget=False),
    ])])
