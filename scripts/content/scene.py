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


def write(path, document):
    """Writes a scene or prefab file the way the hand-written ones look: one space per level."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
