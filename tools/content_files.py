"""What every content generator under tools/ does with the files it makes.

A generator builds a dict {path under content/: text or bytes} and hands it to main() here,
which writes the files, or with --check writes nothing and exits 1 naming each committed file
that differs (CI runs every generator that way). Unknown arguments are a usage error (exit 2)
and write nothing either. Python 3 standard library only.
"""

import argparse
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(ROOT, "content")


def _as_bytes(data):
    return data.encode("utf-8") if isinstance(data, str) else data


def differing(files):
    """The paths under content/ whose committed bytes are not the generated ones."""
    out = []
    for rel, data in files.items():
        try:
            with open(os.path.join(CONTENT, rel), "rb") as f:
                same = f.read() == _as_bytes(data)
        except OSError:
            same = False
        if not same:
            out.append(rel)
    return out


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(_as_bytes(data))
    return path


def main(script, description, make_files, argv=None, describe=None):
    """Runs a generator: `make_files()` gives its files; `describe(rel, data)` may add a few
    words to the line printed for each file written."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming the committed files that differ "
                             "from what this script would write")
    args = parser.parse_args(argv)  # unknown arguments: a usage error (exit 2), nothing written
    files = make_files()
    name = "tools/" + os.path.basename(script)
    if args.check:
        stale = differing(files)
        for rel in stale:
            print("differs from the generator: content/%s" % rel, file=sys.stderr)
        if stale:
            print("run python3 %s and commit its output" % name, file=sys.stderr)
            return 1
        print("content/ matches %s (%d files)" % (name, len(files)))
        return 0
    for rel, data in files.items():
        path = write(rel, data)
        extra = describe(rel, data) if describe else ""
        print("wrote", os.path.relpath(path, ROOT) + (": " + extra if extra else ""))
    return 0
