#!/usr/bin/env python3
"""The folders of src/ use each other only as their CMakeLists say: every
folder a source includes ("folder/name.h") is a direct link of the target
that builds the source, every link of a target is a folder its sources
include, and no chain of links comes back to where it began. Each branch
of an if() counts (if(WIN32) and its else alike), so the Windows files are
held to the same rule as the POSIX ones.

A folder's headers belong to the one library its CMakeLists declares; its
.cc files to the targets that list them. Unit tests (*_test.cc) are the
test program's, not their folder's, and are left out.

check_structure.py SOURCE_DIR: one line a fault, exit status 1 when there
is any, 2 when SOURCE_DIR holds no src/ folders to check."""
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]*)"', re.MULTILINE)
LIBRARY_KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL"}
EXECUTABLE_KEYWORDS = {"WIN32", "MACOSX_BUNDLE", "EXCLUDE_FROM_ALL"}
SCOPES = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}


def commands(text):
    """The commands of a CMakeLists as (line, name, arguments), in order.
    Quoted arguments keep their text; parentheses inside a command only
    nest."""
    found = []
    k, line, n = 0, 1, len(text)
    while k < n:
        c = text[k]
        if c == "\n":
            line += 1
            k += 1
        elif c == "#":
            while k < n and text[k] != "\n":
                k += 1
        elif c.isalpha() or c == "_":
            start = k
            while k < n and (text[k].isalnum() or text[k] == "_"):
                k += 1
            name = text[start:k].lower()
            while k < n and text[k] in " \t":
                k += 1
            if k >= n or text[k] != "(":
                continue
            at, depth, args, k = line, 1, [], k + 1
            while k < n and depth:
                c = text[k]
                if c == "\n":
                    line += 1
                    k += 1
                elif c in " \t\r":
                    k += 1
                elif c == "#":
                    while k < n and text[k] != "\n":
                        k += 1
                elif c == "(":
                    depth += 1
                    k += 1
                elif c == ")":
                    depth -= 1
                    k += 1
                elif c == '"':
                    end = k + 1
                    while end < n and text[end] != '"':
                        end += 2 if text[end] == "\\" else 1
                    line += text.count("\n", k, end)
                    args.append(text[k + 1:end])
                    k = end + 1
                else:
                    start = k
                    while k < n and text[k] not in ' \t\r\n()#"':
                        k += 1
                    args.append(text[start:k])
            found.append((at, name, args))
        else:
            k += 1
    return found


class Target:
    def __init__(self, name, folder, line, library):
        self.name, self.folder, self.line, self.library = name, folder, line, library
        self.sources = set()  # paths from the source directory
        self.links = {}  # link -> line of the CMakeLists that names it


def source_path(root, folder, word):
    """A source argument as a path from the source directory, or None for a
    generated one (in the build tree) or a generator expression."""
    for variable in ("${CMAKE_CURRENT_SOURCE_DIR}/", "${CMAKE_CURRENT_LIST_DIR}/"):
        if word.startswith(variable):
            word = word[len(variable):]
    for variable in ("${PROJECT_SOURCE_DIR}/", "${CMAKE_SOURCE_DIR}/"):
        if word.startswith(variable):
            return os.path.normpath(word[len(variable):])
    if "${" in word or "$<" in word:
        return None
    return os.path.normpath(os.path.join("src", folder, word))


def read_targets(root, folders, faults):
    targets = {}

    def target(name, folder, line, library):
        if name not in targets:
            targets[name] = Target(name, folder, line, library)
        elif targets[name].folder != folder:
            faults.append(f"src/{folder}/CMakeLists.txt:{line}: {name} is declared in src/{targets[name].folder} too")
        return targets[name]

    for folder in folders:
        cmakelists = os.path.join(root, "src", folder, "CMakeLists.txt")
        with open(cmakelists, encoding="utf-8") as f:
            text = f.read()
        for line, name, args in commands(text):
            if not args:
                continue
            if name == "glymora_library":
                t = target(args[0], folder, line, True)
                part = None
                for word in args[1:]:
                    if word in ("SOURCES", "LINKS"):
                        part = word
                    elif part == "SOURCES":
                        path = source_path(root, folder, word)
                        if path:
                            t.sources.add(path)
                    elif part == "LINKS":
                        t.links.setdefault(word, line)
            elif name in ("add_library", "add_executable"):
                if "IMPORTED" in args or "ALIAS" in args:
                    continue
                library = name == "add_library"
                keywords = LIBRARY_KEYWORDS if library else EXECUTABLE_KEYWORDS
                t = target(args[0], folder, line, library)
                for word in args[1:]:
                    path = None if word in keywords else source_path(root, folder, word)
                    if path:
                        t.sources.add(path)
            elif name == "target_sources":
                t = target(args[0], folder, line, False) if args[0] not in targets else targets[args[0]]
                for word in args[1:]:
                    path = None if word in SCOPES else source_path(root, folder, word)
                    if path:
                        t.sources.add(path)
            elif name == "target_link_libraries":
                if args[0] not in targets:
                    faults.append(f"src/{folder}/CMakeLists.txt:{line}: links {args[0]}, not declared before")
                    continue
                for word in args[1:]:
                    if word not in SCOPES:
                        targets[args[0]].links.setdefault(word, line)
    return targets


def includes(path):
    """The quoted includes of a file as (line, text)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return [(text.count("\n", 0, m.start()) + 1, m.group(1)) for m in INCLUDE.finditer(text)]


def cycle(targets):
    """A chain of links that comes back to its start, or None."""
    state = {}

    def visit(name, path):
        state[name] = "open"
        for link in sorted(targets[name].links):
            if link not in targets:
                continue
            if state.get(link) == "open":
                return path[path.index(link):] + [link]
            if link not in state:
                found = visit(link, path + [link])
                if found:
                    return found
        state[name] = "done"
        return None

    for name in sorted(targets):
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


def check(root):
    src = os.path.join(root, "src")
    folders = sorted(d for d in os.listdir(src) if os.path.isfile(os.path.join(src, d, "CMakeLists.txt")))
    if not folders:
        return None
    faults = []
    targets = read_targets(root, folders, faults)

    # Whose headers each folder's are.
    owner = {}
    for folder in folders:
        libraries = sorted(t.name for t in targets.values() if t.folder == folder and t.library)
        if len(libraries) > 1:
            faults.append(f"src/{folder}/CMakeLists.txt: more than one library ({', '.join(libraries)}): "
                          "whose are its headers?")
        if libraries:
            owner[folder] = targets[libraries[0]]

    built = set()
    for t in targets.values():
        built |= t.sources
    for folder in folders:
        for entry in sorted(os.listdir(os.path.join(src, folder))):
            path = os.path.join("src", folder, entry)
            if entry.endswith(".cc") and not entry.endswith("_test.cc") and path not in built:
                faults.append(f"{path}: in no target of src/{folder}/CMakeLists.txt")

    for t in sorted(targets.values(), key=lambda t: t.name):
        cmakelists = f"src/{t.folder}/CMakeLists.txt"
        files = set(t.sources)
        if owner.get(t.folder) is t:
            folder = os.path.join(src, t.folder)
            files |= {os.path.join("src", t.folder, e) for e in os.listdir(folder) if e.endswith(".h")}
        used = set()
        for path in sorted(files):
            if not os.path.isfile(os.path.join(root, path)):
                faults.append(f"{cmakelists}:{t.line}: {t.name} builds {path}, which is not there")
                continue
            for line, name in includes(os.path.join(root, path)):
                folder = name.split("/")[0] if "/" in name else None
                if folder not in owner:
                    faults.append(f'{path}:{line}: #include "{name}" names no library folder of src/')
                    continue
                needed = owner[folder]
                if needed is t:
                    continue
                if needed.name in t.links:
                    used.add(needed.name)
                else:
                    faults.append(f"{path}:{line}: includes {name}, but {t.name} does not link {needed.name} "
                                  f"({cmakelists})")
        for link, line in sorted(t.links.items()):
            if link in targets and link not in used:
                faults.append(f"{cmakelists}:{line}: {t.name} links {link}, which none of its files includes")
            elif link not in targets and link.startswith("glymora_"):
                faults.append(f"{cmakelists}:{line}: {t.name} links {link}, which no folder of src/ declares")

    found = cycle(targets)
    if found:
        faults.append("the links go round: " + " -> ".join(found))
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_structure.py SOURCE_DIR", file=sys.stderr)
        return 2
    root = sys.argv[1]
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check_structure.py: {root}: no src/ folder", file=sys.stderr)
        return 2
    faults = check(root)
    if faults is None:
        print(f"check_structure.py: {root}/src: no folder with a CMakeLists.txt", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"structure: {len(faults)} fault{'s' if len(faults) > 1 else ''}")
        return 1
    print("structure: every folder links what its files include")
    return 0


if __name__ == "__main__":
    sys.exit(main())
