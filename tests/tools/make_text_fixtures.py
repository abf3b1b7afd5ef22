#!/usr/bin/python3
"""Writes the DXF files the text reader is tested on, as other programs write them.

Run with Debian's python3-ezdxf: /usr/bin/python3 tests/tools/make_text_fixtures.py OUT_DIR
"""
import os
import sys

import ezdxf


def populate(doc):
    # Names that look like the entity types the reader looks for.
    doc.layers.add("TEXT")
    doc.layers.add("MTEXT")
    doc.styles.add("TEXT", font="txt")
    msp = doc.modelspace()
    msp.add_text("ねじ M6", dxfattribs={"layer": "TEXT", "style": "TEXT", "height": 2.5}).set_placement((10, 20))
    msp.add_text("  0", dxfattribs={"layer": "MTEXT"}).set_placement((10.123456, 5))
    msp.add_text("330", dxfattribs={"layer": "TEXT"}).set_placement((30, 5))
    msp.add_mtext("上段\\P下段", dxfattribs={"layer": "MTEXT", "insert": (50, 20), "char_height": 2.5})
    # A long multiline text: more than one chunk of 250 characters.
    long_text = "\\P".join("行%03d 長い複数行文字" % i for i in range(40))
    msp.add_mtext(long_text, dxfattribs={"insert": (70, 20), "char_height": 2.5})
    # A table: 3 columns and 2 rows of texts, slightly off the grid.
    for row, y in enumerate((100.0, 90.3)):
        for col, x in enumerate((0.0, 20.4, 40.0)):
            msp.add_text("R%dC%d" % (row, col)).set_placement((x, y))
    # A linear dimension: its text lives in an anonymous block.
    dim = msp.add_linear_dim(base=(0, -10), p1=(0, 0), p2=(25.4, 0))
    dim.render()
    # Something that is no text at all.
    msp.add_line((0, 0), (10, 10), dxfattribs={"layer": "TEXT"})


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    doc = ezdxf.new("R2000")
    doc.header["$DWGCODEPAGE"] = "ANSI_932"
    populate(doc)
    r2000 = os.path.join(out, "other_program_r2000.dxf")
    doc.saveas(r2000, encoding="cp932")
    with open(r2000, "rb") as f:
        data = f.read()
    # ezdxf ends lines with LF; the CAD host and most programs with CR LF. Keep both.
    with open(os.path.join(out, "other_program_r2000_lf.dxf"), "wb") as f:
        f.write(data.replace(b"\r\n", b"\n"))
    with open(r2000, "wb") as f:
        f.write(data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    doc = ezdxf.new("R2018")
    populate(doc)
    doc.saveas(os.path.join(out, "other_program_r2018.dxf"))


if __name__ == "__main__":
    main()
