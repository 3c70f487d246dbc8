"""The scripted caller of synchronet_session.py: one call, what the board
sends back for each key, and the lightbar as the caller's screen shows it."""
import re
import time

from bbsclient import Session

CLEAR = re.compile(rb"\x1b\[2J|\x0c")
ARROWS = {"up": "\x1b[A", "down": "\x1b[B", "right": "\x1b[C", "left": "\x1b[D"}


class Caller:
    """One call: the key sent, what the board sent back."""

    def __init__(self, port, user, password, cols=80):
        self.s = Session("127.0.0.1", port, cols=cols, term="ANSI")
        self.user, self.password = user, password

    def settle(self, quiet=0.5, limit=20):
        self.s.settle(quiet, limit)

    def send(self, text, quiet=0.5, wait=8):
        """What the board sends back: its first byte within `wait` seconds,
        then until it is quiet."""
        n = len(self.s.raw)
        self.s.send(text)
        t = time.time()
        while len(self.s.raw) == n and time.time() - t < wait and not self.s.closed:
            self.s.pump(0.1)
        self.settle(quiet)
        return bytes(self.s.raw[n:])

    def text(self):
        return self.s.text().rstrip()

    def login(self, done):
        rules = [(r"^Login: *$", self.user + "\r"), (r"Password: *$", self.password + "\r"),
                 (r"Enter number of bulletin or \[Quit\]: *$", "q"), (r"\[Hit a key\]", "\r"),
                 (r"\?\s*\[?[YN]o?\]?\s*$|\(Y/n\)\s*\??\s*$|\[Yes\]|\[No\]", "n")]
        end = time.time() + 90
        while time.time() < end and not self.s.closed:
            self.settle(0.8)
            text = self.text()
            if re.search(done, text, re.M):
                return True
            for rx, reply in rules:
                if re.search(rx, text, re.I | re.M):
                    self.send(reply, 0.8)
                    break
            else:
                self.s.pump(0.5)
        return False

    def close(self):
        self.s.close()


def wiped(chunk):
    """The text the board printed and then cleared in one go, before the
    caller could read it: what stands before a clear in one answer, but
    for an echo of what was sent."""
    m = CLEAR.search(chunk)
    if not m:
        return ""
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|[\x00-\x20\x7f]", b"", chunk[:m.start()])
    return text.decode("cp437")


def redrawn_first(chunk):
    """Whether an answer clears the screen before it prints a thing: the
    whole menu sent again before the command runs."""
    m = CLEAR.search(chunk)
    return bool(m) and not re.search(rb"[\x21-\x7e]", re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"",
                                                           chunk[:m.start()]))


def lit_cells(c):
    """Where the bar is: the rows and columns drawn blue on light grey."""
    g = c.s.grid()
    return {(r, k) for r in range(1, g.rows + 1) for k in range(1, g.cols + 1)
            if (g[r][k][1], g[r][k][2]) == (1, 7)}


def bar_items(path):
    """The bar's choices as the shell lists them, with where each cursor key
    leads."""
    text = open(path, encoding="latin-1").read()
    items = []
    for m in re.finditer(r'\{ key: "(.)", x: (\d+), y: (\d+), text: "((?:[^"\\]|\\.)*)".*?'
                         r'up: (\d+), down: (\d+), left: (\d+), right: (\d+) \}', text, re.S):
        key, x, y, cell = m.group(1), int(m.group(2)), int(m.group(3)), m.group(4)
        items.append({"key": key, "cells": {(y, x + k) for k in range(len(cell))},
                      "up": int(m.group(5)), "down": int(m.group(6)),
                      "left": int(m.group(7)), "right": int(m.group(8))})
    return items


class Bar:
    """A shell's bar on the caller's screen: where it is lit, and moved by
    the cursor keys."""

    def __init__(self, c, path):
        self.c, self.items, self.at = c, bar_items(path), 0
        self.moves = []  # bytes each cursor key cost

    def where(self):
        cells = lit_cells(self.c)
        return [k for k, item in enumerate(self.items) if item["cells"] <= cells]

    def index(self, key):
        return [k for k, item in enumerate(self.items) if item["key"] == key]

    def move(self, way):
        # A key that leads nowhere gets nothing back.
        got = self.c.send(ARROWS[way], 0.3, 1.5)
        self.moves.append(len(got))
        want = self.items[self.at][way]
        ok = self.where() == [want] and not CLEAR.search(got)
        self.at = want
        return ok, got

    def go(self, to):
        """The bar moved to a choice by the cursor keys, the shortest way."""
        paths, todo = {self.at: []}, [self.at]
        while todo and to not in paths:
            k = todo.pop(0)
            for way in ARROWS:
                n = self.items[k][way]
                if n not in paths:
                    paths[n] = paths[k] + [way]
                    todo.append(n)
        for way in paths.get(to, []):
            if not self.move(way)[0]:
                return False
        return self.at == to
