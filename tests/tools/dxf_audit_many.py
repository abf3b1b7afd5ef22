#!/usr/bin/env python3
"""Reads many generated DXF block files with ezdxf, an independent reader, and audits each.

Usage: dxf_audit_many.py FOLDER

FOLDER holds the *.dxf files (CP932) and "expected.tsv" (UTF-8), one line per file:
FILE <TAB> ENTITIES <TAB> WHAT, where ENTITIES is how many model-space entities the file must
hold and WHAT names the case for the report.

Prints one line per file that cannot be read, has audit errors or holds another number of
entities, then a summary line. Exit status: 0 when every listed file reads with no audit error
and its count, 1 when some do not, 2 when the list is missing or names no file, 3 when ezdxf
cannot be imported.
"""
import os
import sys

try:
    import ezdxf
except ImportError as error:
    print(f"ezdxf cannot be imported: {error}")
    sys.exit(3)


def check(path, wanted):
    """The problems of one file, as text lines."""
    try:
        doc = ezdxf.readfile(path, encoding="cp932")
    except (IOError, ezdxf.DXFError) as error:
        return [f"cannot read: {error}"]
    problems = []
    found = len(doc.modelspace())
    if found != wanted:
        problems.append(f"{found} entities read, {wanted} expected")
    auditor = doc.audit()
    for error in auditor.errors:
        problems.append(f"audit error {error.code}: {error.message}")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    folder = argv[1]
    try:
        with open(os.path.join(folder, "expected.tsv"), encoding="utf-8") as file:
            rows = [line.rstrip("\n").split("\t") for line in file if line.strip()]
    except OSError as error:
        print(f"cannot read the list: {error}")
        return 2
    if not rows:
        print("the list names no file")
        return 2

    failed = 0
    for row in rows:
        if len(row) != 3 or not row[1].isdigit():
            print(f"bad list line: {row!r}")
            failed += 1
            continue
        name, wanted, what = row[0], int(row[1]), row[2]
        problems = check(os.path.join(folder, name), wanted)
        if problems:
            failed += 1
            for problem in problems:
                print(f"{name} ({what}): {problem}")
    print(f"{len(rows)} files, {failed} with problems")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
