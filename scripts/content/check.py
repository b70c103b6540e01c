"""Checks scene and prefab documents against the game's schema (`bananabrawl --schema`) before
make-content writes them, so a misspelt field or a value of the wrong kind fails here, naming
the file, the object and the field, instead of when the game loads the scene.

Python's standard library has no JSON Schema validator, so this is a small one for the part of
draft 2020-12 the game's schema uses: $ref, type, const, enum, pattern, minimum, maximum,
minLength, minItems, maxItems, items, properties, patternProperties, additionalProperties,
required, anyOf, allOf, not, if/then/else. The schema's own annotations name things in the
errors: "title" (what a value is: "Button", "a colour ...") and "x-member" (what the members
of an object are called: "field", "member")."""

import json
import re
import subprocess

_JSON_TYPES = {
    "null": "null",
    "boolean": "true or false",
    "integer": "a whole number",
    "number": "a number",
    "string": "a text",
    "array": "a list",
    "object": "an object",
}


class SchemaError(Exception):
    """The schema itself cannot be had or read."""


def load_schema(binary=None, path=None):
    """The schema from a file, or printed by the game's binary."""
    if path:
        try:
            with open(path) as f:
                return json.load(f)
        except (OSError, ValueError) as e:
            raise SchemaError("cannot read the schema %s: %s" % (path, e))
    try:
        run = subprocess.run([binary, "--schema"], capture_output=True, text=True, timeout=120)
    except OSError as e:
        raise SchemaError("cannot run %s --schema: %s" % (binary, e))
    if run.returncode != 0:
        raise SchemaError("%s --schema exited %d: %s" % (binary, run.returncode, run.stderr.strip()))
    try:
        return json.loads(run.stdout)
    except ValueError as e:
        raise SchemaError("%s --schema did not print JSON: %s" % (binary, e))


def _is_type(value, name):
    if name == "null":
        return value is None
    if name == "boolean":
        return isinstance(value, bool)
    if name == "integer":
        return (isinstance(value, int) and not isinstance(value, bool)) or (
            isinstance(value, float) and value.is_integer())
    if name == "number":
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    if name == "string":
        return isinstance(value, str)
    if name == "array":
        return isinstance(value, list)
    if name == "object":
        return isinstance(value, dict)
    return False


def _short(value):
    text = json.dumps(value, ensure_ascii=False)
    return text if len(text) <= 60 else text[:57] + "..."


class Checker:
    def __init__(self, schema):
        self.schema = schema
        self._patterns = {}
        self._switches = {}

    def _resolve(self, schema):
        while isinstance(schema, dict) and "$ref" in schema:
            ref = schema["$ref"]
            if not ref.startswith("#/"):
                raise SchemaError("only references inside the schema are understood, not %s" % ref)
            node = self.schema
            for part in ref[2:].split("/"):
                part = part.replace("~1", "/").replace("~0", "~")
                if not isinstance(node, dict) or part not in node:
                    raise SchemaError("the schema has no %s" % ref)
                node = node[part]
            rest = {k: v for k, v in schema.items() if k != "$ref"}
            if not rest:
                schema = node
            else:
                schema = dict(node)
                schema.update(rest)
        return schema

    def describe(self, schema):
        """What a schema asks for, in words: its title, else its type."""
        schema = self._resolve(schema)
        if schema is True or schema == {}:
            return "anything"
        if "title" in schema:
            return schema["title"]
        if "enum" in schema:
            return "one of " + ", ".join(_short(v) for v in schema["enum"])
        if "const" in schema:
            return _short(schema["const"])
        if "anyOf" in schema:
            return " or ".join(self.describe(s) for s in schema["anyOf"])
        kind = schema.get("type")
        if isinstance(kind, list):
            return " or ".join(_JSON_TYPES.get(k, k) for k in kind)
        return _JSON_TYPES.get(kind, "a value")

    def _switch(self, cases):
        """An allOf of {"if": {"properties": {P: {"const": C}}, "required": [P]}, "then": S}
        (one case per component type) as P and a table C -> S, so a component is checked
        against its own type's case alone."""
        key = id(cases)
        if key not in self._switches:
            found = None
            table = {}
            for case in cases:
                cond = case.get("if") if isinstance(case, dict) else None
                props = cond.get("properties") if isinstance(cond, dict) else None
                if (not props or len(props) != 1 or set(case) - {"if", "then"} or
                        set(cond) - {"properties", "required"}):
                    found = None
                    break
                (prop, test), = props.items()
                if set(test) != {"const"} or cond.get("required") != [prop] or (found and found != prop):
                    found = None
                    break
                found = prop
                table[json.dumps(test["const"])] = case.get("then", {})
            self._switches[key] = (found, table) if found else None
        return self._switches[key]

    def errors(self, value, schema, ptr=(), label="the document"):
        """Every way `value` fails `schema`, as (path of keys, message)."""
        schema = self._resolve(schema)
        if schema is True or schema == {}:
            return []
        if schema is False:
            return [(ptr, "%s: not allowed here" % label)]
        out = []

        def fail(message):
            out.append((ptr, "%s: %s" % (label, message)))

        def expected():
            fail("expected %s, got %s" % (self.describe(schema), _short(value)))

        if "not" in schema and not self.errors(value, schema["not"], ptr, label):
            if schema.get("readOnly"):
                fail("is read-only (it follows from the other fields)")
            else:
                fail("is not allowed here")
            return out
        kind = schema.get("type")
        if kind is not None:
            kinds = kind if isinstance(kind, list) else [kind]
            if not any(_is_type(value, k) for k in kinds):
                expected()
                return out
        if "const" in schema and not (value == schema["const"] and type(value) is type(schema["const"])):
            expected()
            return out
        if "enum" in schema and not any(value == v and isinstance(value, bool) == isinstance(v, bool)
                                        for v in schema["enum"]):
            expected()
            return out
        if isinstance(value, str):
            if "minLength" in schema and len(value) < schema["minLength"]:
                expected()
            if "pattern" in schema:
                pattern = self._patterns.setdefault(schema["pattern"], re.compile(schema["pattern"]))
                if not pattern.search(value):
                    expected()
        if _is_type(value, "number"):
            if "minimum" in schema and value < schema["minimum"]:
                fail("must be at least %s, got %s" % (schema["minimum"], _short(value)))
            if "maximum" in schema and value > schema["maximum"]:
                fail("must be at most %s, got %s" % (schema["maximum"], _short(value)))
        if isinstance(value, list):
            if "minItems" in schema and len(value) < schema["minItems"]:
                expected()
            elif "maxItems" in schema and len(value) > schema["maxItems"]:
                expected()
            elif "items" in schema:
                for i, item in enumerate(value):
                    out += self.errors(item, schema["items"], ptr + (i,), "%s item %d" % (label, i))
        if isinstance(value, dict):
            out += self._object_errors(value, schema, ptr, label)
        if "anyOf" in schema:
            branches = [self.errors(value, s, ptr, label) for s in schema["anyOf"]]
            if all(branches):
                # A branch for values of this one's JSON type tells what is wrong inside it.
                fitting = [b for s, b in zip(schema["anyOf"], branches) if self._fits_type(value, s)]
                if len(fitting) == 1:
                    out += fitting[0]
                else:
                    expected()
        if "allOf" in schema:
            switch = self._switch(schema["allOf"])
            if switch and isinstance(value, dict):
                prop, table = switch
                if prop in value:
                    case = table.get(json.dumps(value[prop]))
                    if case is not None:
                        out += self.errors(value, case, ptr, label)
            else:
                for s in schema["allOf"]:
                    out += self.errors(value, s, ptr, label)
        if "if" in schema:
            if not self.errors(value, schema["if"], ptr, label):
                if "then" in schema:
                    out += self.errors(value, schema["then"], ptr, label)
            elif "else" in schema:
                out += self.errors(value, schema["else"], ptr, label)
        return out

    def _fits_type(self, value, schema):
        schema = self._resolve(schema)
        kind = schema.get("type") if isinstance(schema, dict) else None
        if kind is None:
            return False
        kinds = kind if isinstance(kind, list) else [kind]
        if isinstance(value, dict) and any(key not in value for key in schema.get("required", [])):
            return False  # an object of another shape ({"setting": NAME} for a mesh's {"tube": ...})
        return any(_is_type(value, k) for k in kinds)

    def _object_errors(self, value, schema, ptr, label):
        out = []
        title = schema.get("title")
        member = schema.get("x-member", "member")
        owner = title if title else label
        for key in schema.get("required", []):
            if key not in value:
                out.append((ptr, '%s: needs %s "%s"' % (owner, "a " + member if member else "", key)))
        properties = schema.get("properties", {})
        patterns = schema.get("patternProperties", {})
        additional = schema.get("additionalProperties", True)
        for key, item in value.items():
            item_label = '%s %s "%s"' % (owner, member, key)
            matched = False
            if key in properties:
                matched = True
                out += self.errors(item, properties[key], ptr + (key,), item_label)
            for pattern, sub in patterns.items():
                regex = self._patterns.setdefault(pattern, re.compile(pattern))
                if regex.search(key):
                    matched = True
                    out += self.errors(item, sub, ptr + (key,), item_label)
            if not matched:
                if additional is False:
                    out.append((ptr + (key,), '%s has no %s "%s"' % (owner, member, key)))
                elif isinstance(additional, dict):
                    out += self.errors(item, additional, ptr + (key,), item_label)
        return out

    def check(self, document, prefab, name):
        """The errors of a scene (or, with `prefab`, a prefab file) document, each a line
        "NAME: Object/Path: what is wrong"."""
        definition = "#/$defs/prefab" if prefab else "#/$defs/scene"
        errors = self.errors(document, {"$ref": definition})
        return ["%s: %s" % (name, _where(document, ptr, prefab) + message) for ptr, message in errors]


def _entry_name(entry):
    if not isinstance(entry, dict):
        return "?"
    if "placements" in entry:
        group = entry["placements"]
        prefab = group.get("prefab") if isinstance(group, dict) else None
        return "placements of %s" % (prefab if isinstance(prefab, str) else "?")
    if isinstance(entry.get("name"), str):
        return entry["name"]
    if isinstance(entry.get("prefab"), str):
        return entry["prefab"]
    return "GameObject"


def _where(document, ptr, prefab):
    """The object a path of keys leads into, as "A/B/C: " (nothing for the document itself),
    with the override key when the path goes through one."""
    names = [_entry_name(document)] if prefab else []
    node = document
    previous = None
    override = None
    for key in ptr:
        try:
            node = node[key]
        except (KeyError, IndexError, TypeError):
            break
        if isinstance(key, int) and previous in ("objects", "children"):
            names.append(_entry_name(node))
        if previous == "override":
            override = key
        previous = key
    where = "/".join(names)
    if override is not None:
        where += ' (override "%s")' % override
    return where + ": " if where else ""


def main(argv):
    """check.py SCHEMA FILE...: checks each file (a prefab when it is in a folder named
    prefabs, else a scene), prints every error, exits 1 when there was one."""
    import os
    import sys
    if len(argv) < 2:
        sys.exit("usage: check.py SCHEMA FILE...")
    try:
        checker = Checker(load_schema(path=argv[0]))
    except SchemaError as e:
        sys.exit("check: %s" % e)
    errors = []
    for path in argv[1:]:
        name = os.path.basename(path)
        try:
            with open(path) as f:
                document = json.load(f)
        except (OSError, ValueError) as e:
            errors.append("%s: cannot be read: %s" % (name, e))
            continue
        prefab = os.path.basename(os.path.dirname(os.path.abspath(path))) == "prefabs"
        errors += checker.check(document, prefab, name)
    for line in errors:
        print(line, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
