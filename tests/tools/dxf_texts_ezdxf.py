#!/usr/bin/env python3
"""Reads a DXF export with ezdxf, an independent reader, and prints its texts.

Usage: dxf_texts_ezdxf.py FILE.dxf

Prints one line per TEXT and MTEXT, blocks first, then model space, in file order:
TYPE|owner is model space (1/0)|x|y|text. Exit status: 0 when the file reads and the auditor
finds no error, 1 when it finds errors (printed), 2 when it cannot be read, 3 when ezdxf
cannot be imported.
"""
import sys

try:
    import ezdxf
except ImportError as error:
    print(f"ezdxf cannot be imported: {error}")
    sys.exit(3)


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
        print(f"cannot read: {error}")
        sys.exit(2)
    auditor = doc.audit()
    model = doc.modelspace()
    spaces = [block for block in doc.blocks if not block.is_any_layout] + [model]
    for space in spaces:
        for entity in space:
            if entity.dxftype() not in ("TEXT", "MTEXT"):
                continue
            text = entity.dxf.text if entity.dxftype() == "TEXT" else entity.text
            at = entity.dxf.insert
            in_model = 1 if space is model else 0
            print(f"{entity.dxftype()}|{in_model}|{at.x:g}|{at.y:g}|{text}")
    for error in auditor.errors:
        print(f"audit error: {error.message}")
    sys.exit(1 if auditor.has_errors else 0)


if __name__ == "__main__":
    main()
