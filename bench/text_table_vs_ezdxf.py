#!/usr/bin/python3
"""Reads a host export of 100,000 texts and arranges it as a table, against ezdxf only reading
the same file, in one run.

Usage: /usr/bin/python3 bench/text_table_vs_ezdxf.py BUILD_DIR   (for example build/release)
Needs Debian's python3-ezdxf. Prints a table of the best of three runs of each.
"""
import os
import subprocess
import sys
import tempfile
import time

import ezdxf


def best_of(runs, action):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        action()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    bench = os.path.join(build, "bench", "tessaly-text-bench")
    cli = os.path.join(build, "src", "tessaly-cli")
    with tempfile.TemporaryDirectory() as folder:
        export = os.path.join(folder, "export.dxf")
        subprocess.run([bench, "--write-export", export], check=True)
        size = os.path.getsize(export)

        def tessaly():
            out = subprocess.run([cli, "texts", "dxf", export, "ComboBox2=表形式"],
                                 check=True, stdout=subprocess.PIPE).stdout
            assert out.count(b"\r\n") == 400, out[:200]

        def ezdxf_read():
            doc = ezdxf.readfile(export)
            assert len(doc.modelspace()) == 100000

        ours = best_of(3, tessaly)
        theirs = best_of(3, ezdxf_read)
    print(f"export: 100,000 texts, {size / 1e6:.1f} MB (DXF 2000, CP932)")
    print(f"| {'what':<52} | {'best of 3':>10} |")
    print(f"|{'-' * 54}|{'-' * 12}|")
    print(f"| {'tessaly-cli texts dxf (read, table, output; process)':<52} | {ours:>8.3f} s |")
    print(f"| {'ezdxf.readfile only':<52} | {theirs:>8.3f} s |")
    print(f"ezdxf / tessaly: {theirs / ours:.1f} times (goal: at least 10)")


if __name__ == "__main__":
    main()
