#!/usr/bin/env python3
"""Checks tools/check-std-includes on a small tree: a header that names
std::string with no include giving <string> fails, named with the header;
one that has it from a header of src it includes passes, and so does a name
in a comment."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("check_std_includes", os.path.join(HERE, "check-std-includes"))
_spec = importlib.util.spec_from_loader("check_std_includes", _loader)
check_std_includes = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_std_includes)


class CheckStdIncludesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write("src/tables/names.h", "#pragma once\n#include <string>\nstd::string Name();\n")
        self.write("src/units/unit.h", '#pragma once\n#include "tables/names.h"\nstd::string UnitName();\n')
        self.write("src/units/note.h", "#pragma once\n// Gives a std::vector of nothing.\nint Note();\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_included_directly_or_through_a_header_of_src_passes(self):
        self.assertEqual(check_std_includes.check(self.root), [])

    def test_a_name_without_its_standard_header_fails_with_the_header_named(self):
        self.write("src/game/turn.h", "#pragma once\n#include <vector>\nstd::optional<int> Turn();\n")
        self.assertEqual(check_std_includes.check(self.root),
                         ["src/game/turn.h: names what <optional> gives without including it"])


if __name__ == "__main__":
    unittest.main()
