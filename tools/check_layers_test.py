#!/usr/bin/env python3
"""Checks tools/check-layers on a small tree: a core file that includes a
feature header fails the check, named with its include, unless the pair is
listed; includes down into the core, within the core and from the features
pass."""

import contextlib
import importlib.machinery
import importlib.util
import io
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("check_layers", os.path.join(HERE, "check-layers"))
_spec = importlib.util.spec_from_loader("check_layers", _loader)
check_layers = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_layers)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        # A tree that keeps the floors: the core among itself, a feature on the core.
        self.write("src/units/unit.h", '#pragma once\n#include "tables/sides.h"\n')
        self.write("src/units/unit.cpp", '#include "units/unit.h"\n#include "game/session.h"\n')
        self.write("src/tables/sides.h", "#pragma once\n")
        self.write("src/game/session.h", '#pragma once\n#include <memory>\n')
        self.write("src/movement/move.h", '#pragma once\n#include "units/unit.h"\n')
        self.write("src/movement/move.cpp", '#include "movement/move.h"\n#include "ui/menu.h"\n')
        self.write("src/ui/menu.h", "#pragma once\n")
        self.write("tools/layer-exceptions.txt", "# none\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def run_check(self):
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            result = check_layers.main(["--root", self.root])
        return result, output.getvalue()

    def test_a_tree_that_keeps_the_floors_passes(self):
        result, output = self.run_check()
        self.assertEqual(result, 0, output)

    def test_a_new_upward_include_fails_naming_the_file_and_the_include(self):
        cases = [
            # file, text, the include named
            ("src/units/unit_move.cpp", '#include "units/unit.h"\n#include "movement/move.h"\n',
             "movement/move.h"),
            ("src/game/session_view.h", '#pragma once\n  #  include "panels/stack_viewer.h"\n',
             "panels/stack_viewer.h"),
            # A quoted include relative to the file reaches the feature all the same.
            ("src/world/map.cpp", '#include "../ui/menu.h"\n', "../ui/menu.h"),
            ("src/recordlog/log.h", '#include "net/relay.h"\n', "net/relay.h"),
        ]
        for path, text, include in cases:
            with self.subTest(path=path):
                self.write(path, text)
                result, output = self.run_check()
                os.remove(os.path.join(self.root, path))
                self.assertEqual(result, 1, output)
                self.assertIn(f'{path}: includes "{include}"', output)

    def test_a_listed_include_passes_and_only_that_one(self):
        self.write("src/game/control.cpp", '#include "combat/step.h"\n#include "setup/new_game.h"\n')
        self.write("tools/layer-exceptions.txt",
                   "# The control step runs the combat step.\nsrc/game/control.cpp combat/step.h\n")
        result, output = self.run_check()
        self.assertEqual(result, 1, output)
        self.assertNotIn('"combat/step.h"', output)
        self.assertIn('src/game/control.cpp: includes "setup/new_game.h"', output)

        self.write("tools/layer-exceptions.txt",
                   "src/game/control.cpp combat/step.h\nsrc/game/control.cpp setup/new_game.h\n")
        result, output = self.run_check()
        self.assertEqual(result, 0, output)

    def test_a_listed_include_that_is_gone_is_noted_without_failing(self):
        self.write("tools/layer-exceptions.txt", "src/game/control.cpp combat/step.h\n")
        result, output = self.run_check()
        self.assertEqual(result, 0, output)
        self.assertIn("src/game/control.cpp combat/step.h", output)


if __name__ == "__main__":
    unittest.main()
