#!/usr/bin/env python3
"""The content generators under tools/: --check finds a committed file that differs and
writes nothing; an unknown argument is a usage error that writes nothing either.

Each case runs a copy of a generator in a scratch tree (tools/ + content/), so the real
content/ is never touched. Python 3 standard library only.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# generator, two files it writes (under content/), the content folders it writes into
GENERATORS = [
    ("make_ingame_scene.py", "scenes/Ingame.json", "templates/PieceView.json",
     ["scenes", "templates"]),
    ("make_sounds.py", "BGM/home.wav", "SE/common_button.wav", ["SE", "BGM"]),
]


def snapshot(root):
    """Every file under root with its bytes."""
    out = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, root)] = f.read()
    return out


class Generators(unittest.TestCase):
    def scratch(self, tool, folders):
        tree = tempfile.mkdtemp(prefix="sp-generators-")
        self.addCleanup(shutil.rmtree, tree)
        os.makedirs(os.path.join(tree, "tools"))
        # The generator with the modules beside it that it imports (its scene content parts).
        for name in os.listdir(os.path.join(SOURCE, "tools")):
            if name == tool or (name.endswith(".py") and not name.startswith("make_")):
                shutil.copy(os.path.join(SOURCE, "tools", name), os.path.join(tree, "tools", name))
        for folder in folders:
            shutil.copytree(os.path.join(SOURCE, "content", folder),
                            os.path.join(tree, "content", folder))
        return tree

    def run_tool(self, tree, tool, *args):
        return subprocess.run([sys.executable, os.path.join(tree, "tools", tool), *args],
                              capture_output=True, text=True, check=False)

    def test_committed_content_matches_and_check_names_what_differs(self):
        for tool, output, other, folders in GENERATORS:
            with self.subTest(tool=tool):
                tree = self.scratch(tool, folders)
                content = os.path.join(tree, "content")
                self.assertEqual(self.run_tool(tree, tool, "--check").returncode, 0)

                with open(os.path.join(content, output), "ab") as f:
                    f.write(b"\n")  # an edit by hand
                os.remove(os.path.join(content, other))  # and a file gone
                before = snapshot(content)
                run = self.run_tool(tree, tool, "--check")
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertIn("content/" + output, run.stderr)
                self.assertIn("content/" + other, run.stderr)
                self.assertEqual(snapshot(content), before, "--check wrote files")

                # Written again, the tree passes its check.
                self.assertEqual(self.run_tool(tree, tool).returncode, 0)
                self.assertEqual(self.run_tool(tree, tool, "--check").returncode, 0)

    def test_unknown_arguments_write_nothing(self):
        for tool, output, _, folders in GENERATORS:
            for args in (["--chek"], ["extra"], ["--check", "--force"]):
                with self.subTest(tool=tool, args=args):
                    tree = self.scratch(tool, folders)
                    content = os.path.join(tree, "content")
                    os.remove(os.path.join(content, output))
                    before = snapshot(content)
                    run = self.run_tool(tree, tool, *args)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn("usage:", run.stderr)
                    self.assertEqual(snapshot(content), before)


if __name__ == "__main__":
    unittest.main()
