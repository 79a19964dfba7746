#!/usr/bin/env python3
"""The browser goldens' generator (tools/flexgen/flexgen.py) where it needs no browser: the
filter that draws again the trees whose styles leave an item's flex basis unused by the engine
(BasisNeedsDefinedMainSize), on trees written as the golden file writes them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "flexgen"))
import flexgen  # noqa: E402

ROOT_ROW = "0 fd=row maxh=300 maxw=200 minh=300 minw=200"
ROOT_COLUMN = "0 fd=column maxh=300 maxw=200 minh=300 minw=200"


def tree_of(lines):
    """A tree from node lines ("depth field=value ..."), in preorder."""
    root, stack = None, []
    for line in lines:
        depth, *fields = line.split()
        style = {}
        for field in fields:
            key, value = field.split("=")
            style[key] = int(value) if value.isdigit() else value
        node = {"s": style, "c": []}
        del stack[int(depth):]
        if stack:
            stack[-1]["c"].append(node)
        else:
            root = node
        stack.append(node)
    return root


# Each row: the tree and the paths of the items whose basis the engine leaves unused.
ROWS = {
    "ItemOfAColumnInAColumnScrollContainer": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=column", "3 basis=40 shrink=0", "3 minh=15"],
        [[0, 0, 0]]),
    "ItemOfAColumnBelowARowInAColumnScrollContainer": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=row", "3 fd=column", "4 basis=40", "2 basis=25"],
        [[0, 0, 0, 0]]),
    "ItemOfARowInARowScrollContainer": (
        [ROOT_COLUMN, "1 fd=row overflow=scroll", "2 fd=row", "3 basis=40 shrink=0", "3 minw=15"],
        [[0, 0, 0]]),
    "EveryItemOfAReversedColumnInAReversedColumnScrollContainer": (
        [ROOT_ROW, "1 fd=column-reverse overflow=scroll", "2 fd=column-reverse", "3 basis=10", "3 basis=0"],
        [[0, 0, 0], [0, 0, 1]]),
    # The scroll container's own main size is defined: its items' bases are used.
    "ItemOfTheScrollContainerItself": ([ROOT_ROW, "1 fd=column overflow=scroll", "2 basis=40"], []),
    # A row scroll container leaves widths undefined, not heights.
    "ItemOfAColumnInARowScrollContainer": (
        [ROOT_COLUMN, "1 fd=row overflow=scroll", "2 fd=column", "3 basis=40"], []),
    # A column scroll container leaves heights undefined, not a row's width.
    "ItemOfARowInAColumnScrollContainer": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=row", "3 basis=40"], []),
    "ColumnBoundedByItsMaximum": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=column maxh=100", "3 basis=40"], []),
    "RowBoundedByItsMaximumAboveTheColumn": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=row maxh=100", "3 fd=column", "4 basis=40"], []),
    "ItemFixedByItsMinimumAndMaximum": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=column", "3 basis=40 maxh=30 minh=30"], []),
    "ItemWithOnlyAMaximumIsNotFixed": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=column", "3 basis=40 maxh=30"], [[0, 0, 0]]),
    "HiddenItem": ([ROOT_ROW, "1 fd=column overflow=scroll", "2 fd=column", "3 basis=40 display=none"], []),
    "HiddenContainer": (
        [ROOT_ROW, "1 fd=column overflow=scroll", "2 display=none fd=column", "3 basis=40"], []),
    "NoScrollContainer": ([ROOT_ROW, "1 fd=column", "2 fd=column", "3 basis=40"], []),
}


class UnusedBases(unittest.TestCase):
    def test_rows(self):
        for name, (lines, paths) in ROWS.items():
            with self.subTest(name):
                self.assertEqual(flexgen.unused_bases(tree_of(lines)), paths)


if __name__ == "__main__":
    unittest.main()
