#!/usr/bin/env python3
"""The npm hjson package in the build tree, for the tests that read HJSON
with it. Run as a program (the hjson_package test, the fixture those tests
share, so that no two of them install at once): installs it, unless it is
there already; nothing to do where node or npm is missing. Imported: env()
is the environment that finds it, or the test ends, skipped (77) only
where node or npm is missing.

hjson_package.py BUILD_DIR"""
import os
import shutil
import subprocess
import sys


def _prefix(build):
    return os.path.join(os.path.abspath(build), "npm")


def _env(build):
    return dict(os.environ, NODE_PATH=os.path.join(_prefix(build), "node_modules"))


def _installed(build):
    return subprocess.run(["node", "-e", "require('hjson')"], capture_output=True,
                          env=_env(build)).returncode == 0


def _missing():
    """What is missing to have the package, or None."""
    for tool, package in (("node", "nodejs"), ("npm", "npm")):
        if shutil.which(tool) is None:
            return f"no {tool} (Debian's {package})"
    return None


def env(build):
    if shutil.which("node") is not None and _installed(build):
        return _env(build)
    missing = _missing()
    if missing is not None:
        print(f"skipped: {missing}, for the npm package hjson")
        sys.exit(77)
    print(f"the npm package hjson is not in {_prefix(build)}: "
          "the hjson_package test installs it, and ctest runs that first")
    sys.exit(1)


if __name__ == "__main__":
    build = sys.argv[1]
    missing = _missing()
    if missing is not None:
        print(f"{missing}: the HJSON checks will be skipped")
        sys.exit(0)
    if _installed(build):
        sys.exit(0)
    result = subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix",
                             _prefix(build), "hjson"], capture_output=True, text=True)
    if result.returncode != 0 or not _installed(build):
        print(f"npm could not install hjson into {_prefix(build)}:\n{result.stdout}{result.stderr}")
        sys.exit(1)
