#!/usr/bin/env python3
"""check_structure.py on small trees, each with one fault or none: that it
finds what it is there to find, and passes what is allowed."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_structure.py")

# b uses a; a uses nothing.
BASE = {
    "src/a/CMakeLists.txt": "glymora_library(glymora_a SOURCES a.cc)\n",
    "src/a/a.h": "#pragma once\n",
    "src/a/a.cc": '#include "a/a.h"\n',
    "src/b/CMakeLists.txt": "# b on a\nglymora_library(glymora_b\n  SOURCES b.cc\n  LINKS glymora_a)\n",
    "src/b/b.h": '#pragma once\n#include "a/a.h"\n',
    "src/b/b.cc": '#include "b/b.h"\n',
    "src/b/b_test.cc": '#include "support/run.h"\n',
}

# Each case: name, files changed from BASE, exit status, and what the report
# says; a tree with a fault has that one alone.
CASES = [
    ("the tree as linked", {}, 0, "every folder links what its files include"),
    ("an include its folder does not link",
     {"src/b/CMakeLists.txt": "glymora_library(glymora_b SOURCES b.cc)\n"},
     1, "src/b/b.h:2: includes a/a.h, but glymora_b does not link glymora_a (src/b/CMakeLists.txt)"),
    ("a link none of the files includes",
     {"src/c/CMakeLists.txt": "glymora_library(glymora_c SOURCES c.cc LINKS glymora_a)\n", "src/c/c.cc": "\n"},
     1, "src/c/CMakeLists.txt:1: glymora_c links glymora_a, which none of its files includes"),
    ("a folder reached only through another's links",
     {"src/c/CMakeLists.txt": "glymora_library(glymora_c SOURCES c.cc LINKS glymora_b)\n",
      "src/c/c.cc": '#include "b/b.h"\n#include "a/a.h"\n'},
     1, "src/c/c.cc:2: includes a/a.h, but glymora_c does not link glymora_a"),
    ("links that go round",
     {"src/a/CMakeLists.txt": "glymora_library(glymora_a SOURCES a.cc LINKS glymora_b)\n",
      "src/a/a.cc": '#include "b/b.h"\n'},
     1, "the links go round: glymora_a -> glymora_b -> glymora_a"),
    ("a Windows file's include, linked in its branch",
     {"src/c/CMakeLists.txt": "if(WIN32)\n  glymora_library(glymora_c SOURCES windows.cc LINKS glymora_a)\n"
                              "else()\n  glymora_library(glymora_c SOURCES posix.cc)\nendif()\n",
      "src/c/windows.cc": '#include "a/a.h"\n', "src/c/posix.cc": "\n"},
     0, "every folder links what its files include"),
    ("a Windows file's include, not linked",
     {"src/c/CMakeLists.txt": "if(WIN32)\n  glymora_library(glymora_c SOURCES windows.cc)\n"
                              "else()\n  glymora_library(glymora_c SOURCES posix.cc)\nendif()\n",
      "src/c/windows.cc": '#include "a/a.h"\n', "src/c/posix.cc": "\n"},
     1, "src/c/windows.cc:1: includes a/a.h, but glymora_c does not link glymora_a"),
    ("a program beside a library, using a folder it does not link",
     {"src/b/CMakeLists.txt": BASE["src/b/CMakeLists.txt"]
      + "add_executable(prog main.cc)\ntarget_link_libraries(prog PRIVATE glymora_b)\n",
      "src/b/main.cc": '#include "b/b.h"\n#include "a/a.h"\n'},
     1, "src/b/main.cc:2: includes a/a.h, but prog does not link glymora_a"),
    ("a source no target builds", {"src/a/extra.cc": "\n"}, 1, "src/a/extra.cc: in no target of src/a/CMakeLists.txt"),
    ("an include of no folder", {"src/b/b.cc": '#include "b/b.h"\n#include "tests/x.h"\n'},
     1, 'src/b/b.cc:2: #include "tests/x.h" names no library folder of src/'),
    ("a link to no folder's library",
     {"src/b/CMakeLists.txt": "glymora_library(glymora_b SOURCES b.cc LINKS glymora_a glymora_gone)\n"},
     1, "src/b/CMakeLists.txt:1: glymora_b links glymora_gone, which no folder of src/ declares"),
]


class CheckStructure(unittest.TestCase):
    def test_cases(self):
        for name, changes, status, line in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in dict(BASE, **changes).items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertIn(line, run.stdout)
                if status:
                    self.assertIn("structure: 1 fault\n", run.stdout)

    def test_no_source_tree(self):
        with tempfile.TemporaryDirectory() as root:
            run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            self.assertEqual(run.returncode, 2)
            self.assertIn("no src/ folder", run.stderr)


if __name__ == "__main__":
    unittest.main()
