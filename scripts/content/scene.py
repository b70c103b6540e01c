"""Small builders for scene-file objects, so content scripts read as what they place."""

import json
import os


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None,
        comment=None, template=False):
    o = {"name": name}
    if template:
        o["template"] = True
    if comment:
        o["comment"] = comment
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is False:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def renderer(shape=None, mesh=None, color=None, texture=None, shadows=True, tiling=None):
    fields = {}
    if mesh is not None:
        fields["mesh"] = mesh
    elif shape is not None:
        fields["shape"] = shape
    if color:
        fields["color"] = color
    if texture:
        fields["texture"] = texture
    if tiling:
        fields["tiling"] = list(tiling)
    if not shadows:
        fields["castShadows"] = False
    return comp("MeshRenderer", **fields)


def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("Rect", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def fill_rect():
    """A rect that fills its parent."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def prefab(name, root):
    doc = {"format": 1}
    doc.update(root)
    return doc


# The widest line the writer folds a small list or object onto, indentation included.
LINE_WIDTH = 100


def _nesting(value):
    """How many levels of lists and objects `value` holds: 0 for a plain value."""
    if isinstance(value, dict):
        return 1 + max((_nesting(v) for v in value.values()), default=0)
    if isinstance(value, list):
        return 1 + max((_nesting(v) for v in value), default=0)
    return 0


def _format(value, depth, column):
    """`value` as JSON text that starts at `column` of a line `depth` levels deep. A small list
    or object (a position, a colour, a component with a few settings: plain values, or lists
    and objects of plain values) goes on one line when it fits; anything else, and the document
    itself, opens one line per item, so a change to one object or field is a change to its own
    lines."""
    if not isinstance(value, (dict, list)) or not value:
        return json.dumps(value)
    if _nesting(value) <= 2 and depth > 0:
        one_line = json.dumps(value, separators=(", ", ": "))
        # The comma after it counts too.
        if column + len(one_line) + 1 <= LINE_WIDTH:
            return one_line
    pad = " " * (depth + 1)
    if isinstance(value, dict):
        items = []
        for key, item in value.items():
            head = pad + json.dumps(key) + ": "
            items.append(head + _format(item, depth + 1, len(head)))
        opening, closing = "{", "}"
    else:
        items = [pad + _format(item, depth + 1, len(pad)) for item in value]
        opening, closing = "[", "]"
    return opening + "\n" + ",\n".join(items) + "\n" + " " * depth + closing


def dumps(document):
    """A scene or prefab document as the files hold it: one space of indent per level, small
    lists and objects that fit on one line, keys in the order given. The same document always
    gives the same text."""
    return _format(document, 0, 0) + "\n"


def write(path, document):
    """Writes a scene or prefab file (see dumps)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(document))
