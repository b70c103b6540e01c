"""The names these scripts share with the game's code, read from the game's own headers so that
each is written once: the scenes' build indexes (state/scene_index.h) and the object paths the
bot and the tests reach (state/object_paths.h). A script names a tabled object by its path's
last part and points at it by the whole path:

    obj(leaf(paths.kLevelScreen), ...)        # the object "LevelScreen" under "MenuCanvas"
    comp("LevelSelection", lvlLocked=paths.kJungleLocked)

Both headers keep one constant a line in a fixed form; a line that looks like a constant but
is not in that form stops the script, so a header edited past what is read here cannot leave
these scripts with stale names."""

import os
import re
import sys
import types

_STATE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "state")
_CONSTANT = re.compile(r"^inline constexpr\b")


class NamesError(Exception):
    """A header line that cannot be read as a constant."""


def _read(header, form):
    """Every constant of a header, name -> value, each line read with the regular expression
    `form` (groups: the name, the value)."""
    path = os.path.join(_STATE, header)
    found = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not _CONSTANT.match(line):
                continue
            match = form.fullmatch(line.strip())
            if not match:
                raise NamesError("%s:%d: not a constant of the form this script reads: %s" % (path, number, line.strip()))
            name, value = match.groups()
            if name in found:
                raise NamesError("%s:%d: %s is defined twice" % (path, number, name))
            found[name] = value
    return found


def _scenes():
    form = re.compile(r"inline constexpr int (k\w+) = (\d+);")
    return types.SimpleNamespace(**{name: int(value) for name, value in _read("scene_index.h", form).items()})


def _paths():
    form = re.compile(r'inline constexpr char (k\w+)\[\] = "([^"\\]+)";')
    return types.SimpleNamespace(**_read("object_paths.h", form))


# scenes.kMenuScene == 1, ...; paths.kCalendar == "DailyRewards/Canvas", ...
try:
    scenes = _scenes()
    paths = _paths()
except (OSError, NamesError) as e:
    # Nothing can be written with names that are not known: one line, not a trace.
    sys.exit("content: %s" % e)


def leaf(path):
    """The name of the object a path ends at."""
    return path.rsplit("/", 1)[-1]


def parent(path):
    """The path of the object a path's object sits under ("" for a root)."""
    return path.rsplit("/", 1)[0] if "/" in path else ""


def missing_paths(scene_documents):
    """Each tabled path that no scene holds, as 'kName ("Path")', given the scenes' documents."""
    held = set()

    def walk(o, prefix):
        name = o.get("name", "")
        here = prefix + "/" + name if prefix else name
        held.add(here)
        for child in o.get("children", []):
            walk(child, here)

    for document in scene_documents:
        for o in document.get("objects", []):
            walk(o, "")
    return ['%s ("%s")' % (name, value) for name, value in vars(paths).items() if value not in held]
