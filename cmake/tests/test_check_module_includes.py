"""The include check on a small tree: which includes cross a library boundary unseen."""

import os
import tempfile
import unittest

import check_module_includes

# base <- mid <- top; shared is header-only with one header inside top's folder; rules sits in
# top's sub-folder rules/ but is a module of its own; helper is a test-only dep of mid.
MODULES = {
    'base': {'folders': ['base'], 'headers': [], 'deps': [], 'test_deps': []},
    'helper': {'folders': ['helper'], 'headers': [], 'deps': ['base'], 'test_deps': []},
    'shared': {'folders': [], 'headers': ['top/Shared.h'], 'deps': [], 'test_deps': []},
    'mid': {'folders': ['mid'], 'headers': [], 'deps': ['base', 'shared'], 'test_deps': ['helper']},
    'rules': {'folders': ['top/rules'], 'headers': [], 'deps': ['base'], 'test_deps': []},
    'top': {'folders': ['top'], 'headers': [], 'deps': ['mid', 'rules'], 'test_deps': []},
}

HEADERS = ['base/Base.h', 'helper/Helper.h', 'top/Shared.h', 'mid/Mid.h', 'mid/detail/Impl.h',
           'top/rules/Rule.h', 'top/Top.h', 'stray/Stray.h']

# (case, file written, line it holds, problem expected: None or text the report must hold)
CASES = [
    ('linked module', 'mid/A.cpp', '#include "base/Base.h"', None),
    ('module reached through a link', 'top/A.cpp', '#include "base/Base.h"', None),
    ('own detail header, relative', 'mid/B.cpp', '#include "detail/Impl.h"', None),
    ('header module header in another folder', 'mid/C.cpp', '#include "top/Shared.h"', None),
    ('system and third-party headers', 'base/A.cpp', '#include <vector>\n#include "gtest/gtest.h"', None),
    ('test-only dep from tests', 'mid/tests/T.cpp', '#include "helper/Helper.h"', None),
    ('nested module linked', 'top/B.cpp', '#include "top/rules/Rule.h"', None),
    ('later module', 'base/B.cpp', '#include "mid/Mid.h"',
     'base/B.cpp:1: base includes "mid/Mid.h" of mid, which it does not link'),
    ('angle brackets', 'base/C.cpp', '#include <mid/Mid.h>', 'base includes "mid/Mid.h" of mid'),
    ('test-only dep from sources', 'mid/D.cpp', '#include "helper/Helper.h"',
     'of helper, which it does not link'),
    ('unlinked test include', 'base/tests/T.cpp', '#include "helper/Helper.h"',
     'of helper, which its tests do not link'),
    ('header module not linked', 'top/rules/A.cpp', '#include "top/Shared.h"', 'rules includes "top/Shared.h" of shared'),
    ('nested module uses its parent folder', 'top/rules/B.cpp', '#include "top/Top.h"', 'of top, which it does not link'),
    ('file of no module', 'base/D.cpp', '#include "stray/Stray.h"', 'which belongs to no module'),
]


class IncludeCheckTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name
        for header in HEADERS:
            self.write(header, '#pragma once\n')

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text + '\n')

    def test_cases(self):
        for case, rel, line, expected in CASES:
            with self.subTest(case):
                self.write(rel, line)
                problems, _ = check_module_includes.check(self.root, MODULES)
                os.remove(os.path.join(self.root, rel))
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(expected, problems[0])
                    self.assertTrue(problems[0].startswith(rel + ':'), problems[0])

    def test_nested_module_files_are_checked_once_as_their_own(self):
        self.write('top/rules/C.cpp', '#include "mid/Mid.h"')
        problems, _ = check_module_includes.check(self.root, MODULES)
        self.assertEqual(problems, ['top/rules/C.cpp:1: rules includes "mid/Mid.h" of mid, which it does not link'])


if __name__ == '__main__':
    unittest.main()
