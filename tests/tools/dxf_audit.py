#!/usr/bin/env python3
"""Reads a generated DXF block file with ezdxf, an independent reader, and audits it.

Usage: dxf_audit.py FILE.dxf EXPECTED.json

EXPECTED.json (UTF-8) holds "layers" and "texts" that must come back intact, and "entities":
one object per model-space entity in file order with "type", "layer", "linetype" ("" when the
entity has none), "color" (256 by layer) and optionally "text", "halign", "at" ([x, y]),
"closed" and "vertices".

Prints the auditor's fixes and errors and every mismatch. Exit status: 0 when the file reads
with no audit error and matches, 1 when it does not, 2 when it cannot be read at all, 3 when
ezdxf cannot be imported.
"""
import json
import math
import sys

try:
    import ezdxf
except ImportError as error:
    print(f"ezdxf cannot be imported: {error}")
    sys.exit(3)


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-12)


def describe(entity):
    """What the file says about one entity, before the auditor may change anything."""
    dxf = entity.dxf
    facts = {
        "type": entity.dxftype(),
        "layer": dxf.layer,
        "linetype": dxf.get("linetype", ""),
        "color": dxf.get("color", 256),
    }
    if entity.dxftype() == "TEXT":
        facts["text"] = dxf.text
        facts["halign"] = dxf.get("halign", 0)
        at = dxf.align_point if facts["halign"] else dxf.insert
        facts["at"] = [at[0], at[1]]
    elif entity.dxftype() == "POINT":
        facts["at"] = [dxf.location[0], dxf.location[1]]
    elif entity.dxftype() == "POLYLINE":
        facts["closed"] = entity.is_closed
        facts["vertices"] = len(entity.vertices)
        facts["vertex layers"] = sorted({v.dxf.layer for v in entity.vertices})
    return facts


def compare(index, found, wanted):
    problems = []
    for key, value in wanted.items():
        got = found.get(key)
        if key == "at":
            same = got is not None and all(close(g, w) for g, w in zip(got, value))
        else:
            same = got == value
        if not same:
            problems.append(f"entity {index} ({wanted['type']}): {key} is {got!r}, not {value!r}")
    if "vertex layers" in found and found["vertex layers"] not in ([], [wanted["layer"]]):
        problems.append(f"entity {index}: vertices on {found['vertex layers']!r}")
    return problems


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    path, expected_path = argv[1], argv[2]
    with open(expected_path, encoding="utf-8") as file:
        expected = json.load(file)
    try:
        doc = ezdxf.readfile(path, encoding="cp932")
    except (IOError, ezdxf.DXFError) as error:
        print(f"cannot read {path}: {error}")
        return 2

    found = [describe(entity) for entity in doc.modelspace()]
    problems = []
    if len(found) != len(expected["entities"]):
        problems.append(f"{len(found)} entities read, {len(expected['entities'])} expected")
    for index, (got, wanted) in enumerate(zip(found, expected["entities"])):
        problems.extend(compare(index, got, wanted))

    layers = {facts["layer"] for facts in found}
    for name in expected["layers"]:
        if name not in layers:
            problems.append(f"layer {name!r} did not come back")
    texts = {facts.get("text") for facts in found}
    for text in expected["texts"]:
        if text not in texts:
            problems.append(f"text {text!r} did not come back")

    auditor = doc.audit()
    for fix in auditor.fixes:
        print(f"fix {fix.code}: {fix.message}")
    for error in auditor.errors:
        print(f"error {error.code}: {error.message}")
        problems.append(f"audit error {error.code}")
    for problem in problems:
        print(problem)
    print(f"{len(found)} entities, {len(auditor.fixes)} fixes, {len(auditor.errors)} errors")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
