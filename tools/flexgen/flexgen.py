#!/usr/bin/env python3
"""Browser goldens for Vynd's flexbox engine.

Generates random layout trees from what the program sets (minimum and maximum point sizes,
grow and shrink factors, basis, margins and paddings, wrapping, justify and align values,
hidden nodes, scroll containers, all four flex directions), renders each tree as HTML in
headless Chromium, left-to-right and right-to-left, and records every node's box (position
relative to its parent's box, width, height, unrounded). The result is the data file that
tests/cross_controls/flex/FlexGoldenTest.cpp reads; CI runs that file, never the browser.

Every node is `display:flex; position:relative; box-sizing:border-box; min-width:0;
min-height:0` with an explicit `align-content`, which is what the engine's defaults mean.

Where the engine knowingly differs from the browser (a quirk named in
cross_controls/flex/FlexQuirks.h), the case is tagged with the quirk's name and its boxes are the
quirk's own expectation: the browser's layout of the same tree rewritten so that CSS computes
what the quirk prescribes (the browser's plain boxes follow as `p` lines). Trees in which a
quirk would show that CSS cannot be made to express are drawn again; their number is printed.

Usage: flexgen.py [--trees N] [--seed S]... [--out FILE] [--chromium PATH] [--jobs J]
Each seed draws N trees of its own; the file holds them all, seed after seed.
Needs Debian's chromium (not part of the build); run as root it is started with --no-sandbox.
"""

import argparse
import concurrent.futures
import fcntl
import html
import json
import os
import random
import select
import shutil
import subprocess
import sys
import tempfile
import threading

ALIGN = ["flex-start", "center", "flex-end", "stretch", "baseline", "space-between", "space-around"]
ALIGN_ITEMS = ["flex-start", "center", "flex-end", "stretch"]
ALIGN_CONTENT = ["flex-start", "center", "flex-end", "stretch", "space-between", "space-around"]
JUSTIFY = ["flex-start", "center", "flex-end", "space-between", "space-around", "space-evenly"]
DIRECTIONS = ["row", "row-reverse", "column", "column-reverse"]
WRAPS = ["nowrap", "wrap", "wrap-reverse"]


# Quirks of cross_controls/flex/FlexQuirks.h that CSS can be made to express (see main()).
QUIRKS = ("SingleLineNotAligned", "WrapReverseMirrorsBorderBox", "CenterInLineIgnoresMargins",
          "ContentSizeCountsBasis", "BasisClampedBeforeFlexing", "ScrollWithinAvailableSpace")
# Those of them that the page's script rewrites (after the layout of the rewritten tree).
PAGE_QUIRKS = ("BasisClampedBeforeFlexing", "ScrollWithinAvailableSpace")


def pick(rng, p, values):
    """One of values with probability p, else None."""
    return rng.choice(values) if rng.random() < p else None


def gen_node(rng, depth, max_depth):
    s = {}
    s["fd"] = rng.choice(DIRECTIONS)
    s["jc"] = pick(rng, 0.5, JUSTIFY)
    s["ai"] = pick(rng, 0.5, ALIGN_ITEMS)
    s["ac"] = rng.choice(ALIGN_CONTENT)
    s["as"] = pick(rng, 0.2, ALIGN_ITEMS)
    s["wrap"] = pick(rng, 0.35, ["wrap", "wrap-reverse"])
    if depth > 0:
        s["grow"] = pick(rng, 0.4, [1, 2, 3])
        s["shrink"] = pick(rng, 0.2, [0, 2, 3])
        s["basis"] = pick(rng, 0.25, [0, 10, 25, 40, 60])
        if rng.random() < 0.05:
            s["display"] = "none"
        if rng.random() < 0.08:
            s["overflow"] = "scroll"
    for dim in ("w", "h"):
        r = rng.random()
        if r < 0.3:
            v = rng.choice([10, 20, 30, 45, 60, 80])
            s["min" + dim] = v
            s["max" + dim] = v
        else:
            mn = pick(rng, 0.25, [5, 15, 30, 50])
            mx = pick(rng, 0.25, [40, 70, 100, 150])
            if mn is not None and mx is not None and mn > mx:
                mn, mx = mx, mn
            if mn is not None:
                s["min" + dim] = mn
            if mx is not None:
                s["max" + dim] = mx
    for kind, p in (("m", 0.3), ("p", 0.3)):
        if rng.random() < p:
            for edge in "ltrb":
                v = pick(rng, 0.6, [1, 2, 3, 5, 8, 10])
                if v is not None:
                    s[kind + edge] = v
    s = {k: v for k, v in s.items() if v is not None}
    # Paddings fit inside a node's maximum size (the engine lets the inner size go negative
    # when they do not; no control of the program is smaller than its padding).
    for dim, (a, b) in (("w", ("pl", "pr")), ("h", ("pt", "pb"))):
        if "max" + dim in s and s.get(a, 0) + s.get(b, 0) > s["max" + dim]:
            s.pop(a, None)
            s.pop(b, None)
    children = []
    if depth < max_depth:
        n = rng.choice([0, 1, 2, 3, 3, 4, 5]) if depth > 0 else rng.choice([1, 2, 3, 4, 5, 6])
        children = [gen_node(rng, depth + 1, max_depth) for _ in range(n)]
    return {"s": s, "c": children}


def gen_tree(rng):
    root = gen_node(rng, 0, rng.choice([1, 2, 2, 3]))
    w = rng.choice([120, 160, 200, 250, 300, 400])
    h = rng.choice([100, 150, 200, 250, 300])
    root["s"].update({"minw": w, "maxw": w, "minh": h, "maxh": h})
    for k in ("grow", "shrink", "basis", "display", "overflow"):
        root["s"].pop(k, None)
    return root


def unused_bases(tree):
    """Paths (child indices from the root) of the visible items whose flex basis the engine may
    leave unused (BasisNeedsDefinedMainSize): it uses a basis only where the container's main
    size is defined, else it measures the item and keeps that measured basis for the rest of the
    layout, while CSS uses the basis (for a row, at least where the item may not grow or shrink).

    Read from the styles alone. The root's size is fixed; a size is left undefined only below a
    scroll container, which measures its items without its own size along its main axis (a
    column scroll container leaves its items' heights undefined, a row one their widths). A
    child's width or height is undefined wherever its container's is, whatever the container's
    direction, unless the child's own maximum on that axis bounds it (an equal minimum and
    maximum sets one). An item whose main size its own minimum and maximum fix is sized by them,
    in CSS as well."""
    found = []

    def visit(node, path, open_w, open_h):
        s = node["s"]
        row = s.get("fd", "row").startswith("row")
        scroll = s.get("overflow") == "scroll"
        main = "w" if row else "h"
        for i, child in enumerate(node["c"]):
            cs = child["s"]
            if cs.get("display") == "none":
                continue
            fixed = "max" + main in cs and cs.get("min" + main) == cs["max" + main]
            if (open_w if row else open_h) and "basis" in cs and not fixed:
                found.append(path + [i])
            visit(child, path + [i], "maxw" not in cs and (open_w or (scroll and row)),
                  "maxh" not in cs and (open_h or (scroll and not row)))

    if tree["s"].get("display") != "none":
        visit(tree, [], False, False)
    return found


CSS_PROPS = {
    "fd": "flex-direction",
    "jc": "justify-content",
    "ai": "align-items",
    "ac": "align-content",
    "as": "align-self",
    "wrap": "flex-wrap",
    "grow": "flex-grow",
    "shrink": "flex-shrink",
    "display": "display",
    "overflow": "overflow",
}
PX_PROPS = {
    "basis": "flex-basis",
    "sizew": "width",
    "sizeh": "height",
    "minw": "min-width",
    "maxw": "max-width",
    "minh": "min-height",
    "maxh": "max-height",
    "ml": "margin-left",
    "mt": "margin-top",
    "mr": "margin-right",
    "mb": "margin-bottom",
    "pl": "padding-left",
    "pt": "padding-top",
    "pr": "padding-right",
    "pb": "padding-bottom",
}


def css_of(s, root):
    decl = []
    for k, v in s.items():
        if k in CSS_PROPS:
            decl.append("%s:%s" % (CSS_PROPS[k], v))
        elif k in PX_PROPS:
            decl.append("%s:%gpx" % (PX_PROPS[k], v))
    if root:
        # The engine gives a root whose minimum equals its maximum exactly that size.
        decl.append("width:%gpx;height:%gpx" % (s["minw"], s["minh"]))
    return ";".join(decl)


def html_of(node, root=False):
    inner = "".join(html_of(c) for c in node["c"])
    # A wrapping container rewritten as one that does not wrap stays marked, so that the page's
    # filters still look at its line.
    mark = ' data-single="1"' if node.get("single") else ""
    # A single line's rewriting (see singleLineMode), for the page to check it still holds.
    mark += ' data-line="%s"' % node["line"] if node.get("line") else ""
    return '<div%s style="%s">%s</div>' % (mark, html.escape(css_of(node["s"], root)), inner)


PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
body { margin: 0; }
.case { position: absolute; left: 0; display: block; }
.case div { display: flex; position: relative; box-sizing: border-box; min-width: 0; min-height: 0;
  scrollbar-width: none; }
.case div::-webkit-scrollbar { display: none; }
</style></head><body>
%s
<pre id="out"></pre>
<script>
const REWRITE = %s;
function hidden(el) {
  for (; el && !el.classList.contains('case'); el = el.parentElement)
    if (getComputedStyle(el).display === 'none') return true;
  return false;
}
function walk(el, out) {
  if (hidden(el)) out.push([0, 0, 0, 0]);
  else {
    const r = el.getBoundingClientRect(), p = el.parentElement.getBoundingClientRect();
    out.push([r.left - p.left, r.top - p.top, r.width, r.height]);
  }
  for (const c of el.children) walk(c, out);
}
// The line of each visible in-flow item of a flex container, in order (0 for the first line).
// Positions along the main axis cannot tell every line apart: after a line of empty items, the
// next line starts where that one ended. So the container's box is held as it is (which keeps
// its line breaks and its items' sizes along the main axis) while a cross-axis gap sets its
// lines far apart, with the lines packed at the start.
const LINE_GAP = 100000;
function linesOf(el) {
  const column = getComputedStyle(el).flexDirection.startsWith('column');
  const box = el.getBoundingClientRect();
  const probe = {width: box.width + 'px', minWidth: box.width + 'px', maxWidth: box.width + 'px',
                 height: box.height + 'px', minHeight: box.height + 'px', maxHeight: box.height + 'px',
                 flexGrow: '0', flexShrink: '0', flexBasis: 'auto', alignContent: 'flex-start',
                 [column ? 'columnGap' : 'rowGap']: LINE_GAP + 'px'};
  // Longhands only: the tree's own styles are inline too.
  const saved = Object.keys(probe).map(k => el.style[k]);
  Object.assign(el.style, probe);
  const cross = [...el.children].filter(c => getComputedStyle(c).display !== 'none')
    .map(c => { const r = c.getBoundingClientRect(); return column ? r.left : r.top; });
  Object.keys(probe).forEach((k, i) => el.style[k] = saved[i]);
  // Each line lies a gap further from the first, whichever way the lines run.
  return cross.map(x => Math.abs(Math.round((x - cross[0]) / LINE_GAP)));
}
// Wrapping containers laid out on a single line (see linesOf). A container rewritten not to wrap
// (data-single) is looked at as the wrapping one it stands for: its items must still fit its
// cross size, and wrapping again they must still make one line.
function singleLineWraps(el, out, path, multi, start) {
  const cs = getComputedStyle(el);
  if (!hidden(el) && el.dataset.single && el.children.length) {
    el.style.flexWrap = 'wrap';
    if (countLines(el) > 1) dropFor('LinesChangedByRewriting');
    el.style.flexWrap = '';
  }
  if (!hidden(el) && (cs.flexWrap !== 'nowrap' || el.dataset.single) && el.children.length) {
    const column = cs.flexDirection.startsWith('column');
    const px = v => parseFloat(v) || 0;
    const lineOf = linesOf(el);
    const lines = lineOf.length ? Math.max(...lineOf) + 1 : 1, lineCross = new Array(lines).fill(0);
    [...el.children].filter(c => getComputedStyle(c).display !== 'none').forEach((c, i) => {
      const ccs = getComputedStyle(c), r = c.getBoundingClientRect();
      const outer = column ? r.width + px(ccs.marginLeft) + px(ccs.marginRight)
                           : r.height + px(ccs.marginTop) + px(ccs.marginBottom);
      lineCross[lineOf[i]] = Math.max(lineCross[lineOf[i]], outer);
    });
    if (lines === 1 && cs.flexWrap === 'wrap-reverse') {
      // The engine bounds a single line by the container's own cross minimum and maximum, as
      // CSS does only without wrapping; the align-content:stretch rewriting cannot express
      // that where the bound applies to a container whose cross size CSS leaves indefinite.
      const pad = column ? px(cs.paddingLeft) + px(cs.paddingRight) : px(cs.paddingTop) + px(cs.paddingBottom);
      const min = px(column ? cs.minWidth : cs.minHeight);
      const maxText = column ? cs.maxWidth : cs.maxHeight, max = maxText === 'none' ? Infinity : px(maxText);
      if (lineCross[0] + pad < min - 0.01 || lineCross[0] + pad > max + 0.01) dropFor('SingleLineNotAligned');
    }
    if (lines > 1) {
      // LineSpacingWidensLines: space-between and space-around add their spacing to the lines,
      // which moves and stretches items not aligned to the line's start. Not expressible: dropped.
      const box = el.getBoundingClientRect();
      const pad = column ? px(cs.paddingLeft) + px(cs.paddingRight) : px(cs.paddingTop) + px(cs.paddingBottom);
      const free = (column ? box.width : box.height) - pad - lineCross.reduce((a, b) => a + b, 0);
      if ((cs.alignContent === 'space-between' || cs.alignContent === 'space-around') && free > 0.01)
        dropFor('LineSpacingWidensLines');
      // SpaceAroundCentresOverflow: lines that overflow are centred by space-around, where CSS
      // falls back to the start.
      if (cs.alignContent === 'space-around' && free < -0.01) dropFor('SpaceAroundCentresOverflow');
    }
    if (lines === 1) out.push(path.slice());
    else multi.push(path.slice());
    if (lines === 1) {
      const mode = singleLineMode(el);
      if (mode === 'start') start.push(path.slice());
      if (mode === null || (el.dataset.line && el.dataset.line !== mode)) dropFor('SingleLineNotAligned');
    }
    if (lines === 1) {
      const px = v => parseFloat(v) || 0, box = el.getBoundingClientRect();
      const inner = column ? box.width - px(cs.paddingLeft) - px(cs.paddingRight)
                           : box.height - px(cs.paddingTop) - px(cs.paddingBottom);
      for (const c of el.children) {
        const ccs = getComputedStyle(c), r = c.getBoundingClientRect();
        if (ccs.display === 'none') continue;
        const outer = column ? r.width + px(ccs.marginLeft) + px(ccs.marginRight)
                             : r.height + px(ccs.marginTop) + px(ccs.marginBottom);
        if (outer > inner + 0.01) dropFor('SingleLineNotAligned');
      }
    }
  }
  let i = 0;
  for (const c of el.children) { path.push(i++); singleLineWraps(c, out, path, multi, start); path.pop(); }
}
// How the engine lays out a wrapping container's single line (see singleLineWraps), as the
// rewriting that expresses it: 'fill' (the line fills the container's cross size, as without
// wrapping), 'start' (the line is as large as its items and not moved, as a wrapping line under
// align-content:flex-start), or null where neither expresses it.
// The line fills the container unless the items' outer bases overflow the main size (the
// engine's line break counts bases within each item's bounds; a lone flexible item of a
// container has a basis of 0 there, see SingleFlexChildZeroBasis). Then the line is as large as
// its items (L) bounded by the container's own cross minimum and maximum (Lc): stretched items
// take Lc, while the other items are still aligned within the container's whole cross size (C).
// Only where Lc equals C, or no item stretches, is that the 'fill' layout; only where Lc equals
// L and every item is aligned to the line's start is it the 'start' one.
function singleLineMode(el) {
  const cs = getComputedStyle(el), px = v => parseFloat(v) || 0;
  const column = cs.flexDirection.startsWith('column');
  const items = [...el.children].filter(c => getComputedStyle(c).display !== 'none');
  const crossMin = column ? 'minWidth' : 'minHeight', crossMax = column ? 'maxWidth' : 'maxHeight';
  const mainMin = column ? 'minHeight' : 'minWidth', mainMax = column ? 'maxHeight' : 'maxWidth';
  const alignOf = ccs => {
    const a = ccs.alignSelf === 'auto' ? cs.alignItems : ccs.alignSelf;
    return a === 'normal' ? 'stretch' : a;
  };
  const bound = (v, ccs, min, max) =>
    Math.min(Math.max(v, px(ccs[min])), ccs[max] === 'none' ? Infinity : px(ccs[max]));
  const loose = items.filter(c => {
    const ccs = getComputedStyle(c);
    return alignOf(ccs) === 'stretch' && (ccs[crossMax] === 'none' || px(ccs[crossMax]) !== px(ccs[crossMin]));
  });
  const box = el.getBoundingClientRect();
  const padMain = column ? px(cs.paddingTop) + px(cs.paddingBottom) : px(cs.paddingLeft) + px(cs.paddingRight);
  const padCross = column ? px(cs.paddingLeft) + px(cs.paddingRight) : px(cs.paddingTop) + px(cs.paddingBottom);
  const inner = (column ? box.height : box.width) - padMain;
  const crossInner = (column ? box.width : box.height) - padCross;
  // The line's own size: the items' outer cross sizes in a wrapping line that is not stretched.
  const savedLine = [el.style.flexWrap, el.style.alignContent];
  if (el.dataset.single) el.style.flexWrap = 'wrap';
  el.style.alignContent = 'flex-start';
  const line = items.reduce((a, c) => {
    const ccs = getComputedStyle(c), r = c.getBoundingClientRect();
    return Math.max(a, column ? r.width + px(ccs.marginLeft) + px(ccs.marginRight)
                              : r.height + px(ccs.marginTop) + px(ccs.marginBottom));
  }, 0);
  [el.style.flexWrap, el.style.alignContent] = savedLine;
  const lineMax = cs[crossMax] === 'none' ? Infinity : px(cs[crossMax]);
  const bounded = Math.min(Math.max(line + padCross, px(cs[crossMin])), lineMax) - padCross;
  if (!loose.length || Math.abs(bounded - crossInner) <= 0.01) return 'fill';
  // The items' outer bases, each within its bounds.
  const flexible = [...el.children].filter(c => {
    const ccs = getComputedStyle(c);
    return px(ccs.flexGrow) !== 0 || px(ccs.flexShrink) !== 0;
  });
  const lone = flexible.length === 1 && px(getComputedStyle(flexible[0]).flexGrow) !== 0 &&
               px(getComputedStyle(flexible[0]).flexShrink) !== 0 ? flexible[0] : null;
  const saved = items.map(c => [c.style.flexGrow, c.style.flexShrink, c.style[mainMin], c.style[mainMax]]);
  items.forEach(c => {
    c.style.flexGrow = '0'; c.style.flexShrink = '0'; c.style[mainMin] = '0px'; c.style[mainMax] = 'none';
  });
  const raw = items.map(c => { const r = c.getBoundingClientRect(); return column ? r.height : r.width; });
  items.forEach((c, i) => [c.style.flexGrow, c.style.flexShrink, c.style[mainMin], c.style[mainMax]] = saved[i]);
  const bases = items.reduce((a, c, i) => {
    const ccs = getComputedStyle(c);
    const margins = column ? px(ccs.marginTop) + px(ccs.marginBottom) : px(ccs.marginLeft) + px(ccs.marginRight);
    return a + bound(c === lone ? 0 : raw[i], ccs, mainMin, mainMax) + margins;
  }, 0);
  if (bases <= inner + 0.01) return 'fill';
  const atStart = items.every(c => ['stretch', 'flex-start'].includes(alignOf(getComputedStyle(c))));
  return Math.abs(bounded - line) <= 0.01 && atStart ? 'start' : null;
}
// Containers whose items overflow them while justify-content spreads space around them.
function overflowingSpread(el) {
  const cs = getComputedStyle(el);
  let found = false;
  if (!hidden(el) && (cs.justifyContent === 'space-around' || cs.justifyContent === 'space-evenly')) {
    const row = cs.flexDirection.startsWith('row');
    const px = v => parseFloat(v) || 0;
    const inner = row ? el.getBoundingClientRect().width - px(cs.paddingLeft) - px(cs.paddingRight)
                      : el.getBoundingClientRect().height - px(cs.paddingTop) - px(cs.paddingBottom);
    let used = 0;
    for (const c of el.children) {
      const ccs = getComputedStyle(c);
      if (ccs.display === 'none') continue;
      const r = c.getBoundingClientRect();
      used += row ? r.width + px(ccs.marginLeft) + px(ccs.marginRight)
                  : r.height + px(ccs.marginTop) + px(ccs.marginBottom);
    }
    found = used > inner + 0.01;
  }
  for (const c of el.children) found = overflowingSpread(c) || found;
  return found;
}
// Containers whose items overflow before shrinking while one that shrinks has a main-axis
// padding (CSS scales shrinking by the content-box basis, the engine by the whole basis).
function paddedShrink(el) {
  const cs = getComputedStyle(el);
  let found = false;
  if (!hidden(el)) {
    const row = cs.flexDirection.startsWith('row');
    const px = v => parseFloat(v) || 0;
    const items = [...el.children].filter(c => getComputedStyle(c).display !== 'none');
    const padded = items.some(c => {
      const ccs = getComputedStyle(c);
      return px(ccs.flexShrink) > 0 && (row ? px(ccs.paddingLeft) + px(ccs.paddingRight)
                                            : px(ccs.paddingTop) + px(ccs.paddingBottom)) > 0;
    });
    if (padded) {
      const saved = items.map(c => c.style.flexShrink);
      items.forEach(c => c.style.flexShrink = '0');
      const inner = row ? el.getBoundingClientRect().width - px(cs.paddingLeft) - px(cs.paddingRight)
                        : el.getBoundingClientRect().height - px(cs.paddingTop) - px(cs.paddingBottom);
      let used = 0;
      for (const c of items) {
        const ccs = getComputedStyle(c), r = c.getBoundingClientRect();
        used += row ? r.width + px(ccs.marginLeft) + px(ccs.marginRight)
                    : r.height + px(ccs.marginTop) + px(ccs.marginBottom);
      }
      items.forEach((c, i) => c.style.flexShrink = saved[i]);
      found = used > inner + 0.01;
    }
  }
  for (const c of el.children) found = paddedShrink(c) || found;
  return found;
}
// BasisClampedBeforeFlexing: the engine flexes items from their basis already bounded by their
// minimum and maximum; CSS from the raw basis, freezing items that cross a bound. The
// expected layout gives such items the bounded basis explicitly (top-down).
function clampBases(el) {
  let changed = false;
  if (hidden(el)) return false;
  const cs = getComputedStyle(el);
  const row = cs.flexDirection.startsWith('row');
  for (const c of el.children) {
    const ccs = getComputedStyle(c);
    if (ccs.display === 'none') continue;
    const minKey = row ? 'minWidth' : 'minHeight', maxKey = row ? 'maxWidth' : 'maxHeight';
    const min = parseFloat(ccs[minKey]) || 0, max = ccs[maxKey] === 'none' ? Infinity : parseFloat(ccs[maxKey]);
    const saved = [c.style.flexGrow, c.style.flexShrink, c.style[minKey], c.style[maxKey]];
    c.style.flexGrow = '0'; c.style.flexShrink = '0'; c.style[minKey] = '0px'; c.style[maxKey] = 'none';
    const r = c.getBoundingClientRect();
    const base = row ? r.width : r.height;
    [c.style.flexGrow, c.style.flexShrink, c.style[minKey], c.style[maxKey]] = saved;
    const bounded = base > max ? max : (base < min ? min : base);
    if (Math.abs(bounded - base) > 0.001) {
      // The item's main size stays as it is: a size the ContentSizeCountsBasis rewriting gave it
      // is what its container's content size counts.
      c.style.flexBasis = bounded + 'px';
      changed = true;
    }
  }
  for (const c of el.children) changed = clampBases(c) || changed;
  return changed;
}
function countLines(el) {
  return Math.max(0, ...linesOf(el)) + 1;
}
// OneFreezingRound: the engine's two passes (freeze the items the first distribution puts past
// a bound, then distribute again and clamp); a case is dropped where the second distribution
// still puts an item past a bound, since CSS would then freeze again and share out the rest.
function secondRoundClamps(el) {
  let found = false;
  if (hidden(el)) return false;
  const cs = getComputedStyle(el), px = v => parseFloat(v) || 0;
  const row = cs.flexDirection.startsWith('row');
  const items = [...el.children].filter(c => getComputedStyle(c).display !== 'none');
  if (items.length && (cs.flexWrap === 'nowrap' || countLines(el) === 1)) {
    const box = el.getBoundingClientRect();
    const inner = row ? box.width - px(cs.paddingLeft) - px(cs.paddingRight)
                      : box.height - px(cs.paddingTop) - px(cs.paddingBottom);
    const it = items.map(c => {
      const ccs = getComputedStyle(c);
      const minKey = row ? 'minWidth' : 'minHeight', maxKey = row ? 'maxWidth' : 'maxHeight';
      const min = px(ccs[minKey]), max = ccs[maxKey] === 'none' ? Infinity : px(ccs[maxKey]);
      const saved = [c.style.flexGrow, c.style.flexShrink, c.style[minKey], c.style[maxKey]];
      c.style.flexGrow = '0'; c.style.flexShrink = '0'; c.style[minKey] = '0px'; c.style[maxKey] = 'none';
      const r = c.getBoundingClientRect();
      const raw = row ? r.width : r.height;
      [c.style.flexGrow, c.style.flexShrink, c.style[minKey], c.style[maxKey]] = saved;
      const pad = row ? px(ccs.paddingLeft) + px(ccs.paddingRight) : px(ccs.paddingTop) + px(ccs.paddingBottom);
      const base = Math.min(Math.max(raw, min), max);
      return {base, min: Math.max(min, pad), max, grow: px(ccs.flexGrow), shrink: px(ccs.flexShrink),
              margin: row ? px(ccs.marginLeft) + px(ccs.marginRight) : px(ccs.marginTop) + px(ccs.marginBottom)};
    });
    let free = inner - it.reduce((a, x) => a + x.base + x.margin, 0);
    const factor = x => free > 0 ? x.grow : x.shrink * x.base;
    const bound = v => x => Math.min(Math.max(v(x), x.min), x.max);
    if (Math.abs(free) > 0.01) {
      let total = it.reduce((a, x) => a + factor(x), 0);
      if (free > 0 && total > 0 && total < 1) total = 1;
      const first = x => x.base + (factor(x) ? free * factor(x) / total : 0);
      const frozen = it.filter(x => factor(x) && Math.abs(bound(first)(x) - first(x)) > 0.001);
      let free2 = free - frozen.reduce((a, x) => a + bound(first)(x) - x.base, 0);
      let total2 = total - frozen.reduce((a, x) => a + factor(x), 0);
      const second = x => x.base + (factor(x) && total2 ? free2 * factor(x) / total2 : 0);
      found = it.some(x => factor(x) && !frozen.includes(x) && Math.abs(bound(second)(x) - second(x)) > 0.001);
    }
  }
  for (const c of el.children) found = secondRoundClamps(c) || found;
  return found;
}
// ContentBasisWithinContainer: an item whose basis comes from its content is measured within
// the container's inner main size (a scroll container's main axis excepted) and its own
// maximum, where CSS takes its whole content size. Where that content does not fit the space
// the item may break its own lines or keep a scroll container within it: the case is dropped.
// An item sized by its style (a basis given by the tree, a size, an equal minimum and maximum)
// is not measured. A basis the BasisClampedBeforeFlexing rewriting set is not the tree's own.
function contentBasisWithin(el) {
  let found = false;
  if (hidden(el)) return false;
  const cs = getComputedStyle(el), px = v => parseFloat(v) || 0;
  const row = cs.flexDirection.startsWith('row');
  const box = el.getBoundingClientRect();
  const inner = cs.overflow === 'scroll' ? Infinity
              : row ? box.width - px(cs.paddingLeft) - px(cs.paddingRight)
                    : box.height - px(cs.paddingTop) - px(cs.paddingBottom);
  const minKey = row ? 'minWidth' : 'minHeight', maxKey = row ? 'maxWidth' : 'maxHeight';
  const sizeKey = row ? 'width' : 'height';
  for (const c of el.children) {
    const ccs = getComputedStyle(c);
    if (ccs.display === 'none' || c.dataset.basis || c.style[sizeKey]) continue;
    const max = ccs[maxKey] === 'none' ? Infinity : px(ccs[maxKey]);
    if (max === px(ccs[minKey])) continue;
    const saved = [c.style.flexGrow, c.style.flexShrink, c.style[minKey], c.style[maxKey], c.style.flexBasis];
    c.style.flexGrow = '0'; c.style.flexShrink = '0'; c.style[minKey] = '0px'; c.style[maxKey] = 'none';
    c.style.flexBasis = '';
    const r = c.getBoundingClientRect();
    const content = row ? r.width : r.height;
    [c.style.flexGrow, c.style.flexShrink, c.style[minKey], c.style[maxKey], c.style.flexBasis] = saved;
    if (content > Math.min(inner, max) + 0.01) found = true;
  }
  for (const c of el.children) found = contentBasisWithin(c) || found;
  return found;
}
// ScrollWithinAvailableSpace: a scroll container that is not stretched across its parent takes
// at most the parent's inner cross size less its own margins (as a CSS maximum of that size;
// CSS otherwise gives it its content's size). Top-down.
function boundScrollers(el) {
  if (hidden(el)) return;
  const cs = getComputedStyle(el), px = v => parseFloat(v) || 0;
  const row = cs.flexDirection.startsWith('row');
  const box = el.getBoundingClientRect();
  const inner = row ? box.height - px(cs.paddingTop) - px(cs.paddingBottom)
                    : box.width - px(cs.paddingLeft) - px(cs.paddingRight);
  for (const c of el.children) {
    const ccs = getComputedStyle(c);
    if (ccs.display === 'none' || ccs.overflow !== 'scroll') continue;
    const align = ccs.alignSelf === 'auto' || ccs.alignSelf === 'normal' ? cs.alignItems : ccs.alignSelf;
    const maxKey = row ? 'maxHeight' : 'maxWidth', minKey = row ? 'minHeight' : 'minWidth';
    const fixed = ccs[maxKey] !== 'none' && px(ccs[maxKey]) === px(ccs[minKey]);
    if ((align === 'stretch' || align === 'normal') && !fixed) continue;
    const margins = row ? px(ccs.marginTop) + px(ccs.marginBottom) : px(ccs.marginLeft) + px(ccs.marginRight);
    const max = ccs[maxKey] === 'none' ? Infinity : px(ccs[maxKey]);
    c.style[maxKey] = Math.min(max, inner - margins) + 'px';
  }
  for (const c of el.children) boundScrollers(c);
}
// The quirks CSS cannot express that show in the case, by name (a case showing any is dropped).
let dropped = [];
function dropFor(name) { if (!dropped.includes(name)) dropped.push(name); }
const result = [];
for (const c of document.querySelectorAll('.case')) {
  const boxes = [], single = [], multi = [], start = [];
  dropped = [];
  for (const d of c.querySelectorAll('div')) d.dataset.basis = d.style.flexBasis;
  if (REWRITE.includes('ScrollWithinAvailableSpace')) boundScrollers(c.firstElementChild);
  const clamped = REWRITE.includes('BasisClampedBeforeFlexing') && clampBases(c.firstElementChild);
  walk(c.firstElementChild, boxes);
  singleLineWraps(c.firstElementChild, single, [], multi, start);
  const root = c.firstElementChild;
  if (secondRoundClamps(root)) dropFor('OneFreezingRound');
  if (overflowingSpread(root)) dropFor('NegativeSpaceSpread');
  if (paddedShrink(root)) dropFor('ShrinkScaledByPaddedBasis');
  if (contentBasisWithin(root)) dropFor('ContentBasisWithinContainer');
  result.push({boxes: boxes, single: single, multi: multi, start: start, clamped: clamped, drop: dropped});
}
document.getElementById('out').textContent = JSON.stringify(result);
</script></body></html>
"""


# Cases per page: the page's script lays a page out again at every style it tries, so a long
# page is slow; short pages are rendered by several browsers side by side.
PAGE_CASES = 50
# Browsers run at once (set by --jobs).
JOBS = 4
# The browsers' pool, shared by every seed drawing at once and every rewriting (set up by main()).
PAGES = None


def render(cases, chromium, rewrites=()):
    """Boxes and single-line wrapping containers of each (tree, direction) case."""
    chunks = [cases[i:i + PAGE_CASES] for i in range(0, len(cases), PAGE_CASES)]
    pages = list(PAGES.map(lambda chunk: render_page(chunk, chromium, rewrites), chunks))
    return [r for page in pages for r in page]


# How long a page may take in the browser, in seconds (a long page on a loaded machine takes
# about a minute).
PAGE_TIMEOUT = 600
# The browsers started so far (one for each thread of the pool), closed when the run ends.
BROWSERS = []
OWN_BROWSER = threading.local()


class Browser:
    """A headless browser that stays up and loads page after page, driven through the DevTools
    protocol on a pair of pipes: starting the browser costs far more than a page of cases."""

    def __init__(self, chromium):
        self.dir = tempfile.mkdtemp()
        commands, self.commands = os.pipe()
        self.replies, replies = os.pipe()

        def child_pipes():
            # The protocol's pipes are the child's descriptors 3 (commands) and 4 (replies); every
            # other pipe of this process is closed on exec (close_fds would close these two too).
            a, b = fcntl.fcntl(commands, fcntl.F_DUPFD, 10), fcntl.fcntl(replies, fcntl.F_DUPFD, 10)
            os.dup2(a, 3)
            os.dup2(b, 4)

        cmd = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + os.path.join(self.dir, "profile"), "--window-size=1200,900",
               "--remote-debugging-pipe", "about:blank"]
        self.process = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, close_fds=False, preexec_fn=child_pipes)
        os.close(commands)
        os.close(replies)
        self.buffer, self.last_id, self.events = b"", 0, []

    def send(self, method, params=None, session=None):
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.commands, data):]
        return self.last_id

    def receive(self):
        while b"\0" not in self.buffer:
            if not select.select([self.replies], [], [], PAGE_TIMEOUT)[0]:
                raise RuntimeError("the browser did not answer in %d s" % PAGE_TIMEOUT)
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        wanted = self.send(method, params, session)
        while True:
            message = self.receive()
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]
            if "method" in message:
                self.events.append(message)

    def wait_for(self, method, session):
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method and event.get("sessionId") == session:
                    del self.events[i]
                    return
            message = self.receive()
            if "method" in message:
                self.events.append(message)

    def load(self, path):
        """The text the page at path leaves in its element `out` once it has loaded."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable", session=session)
        self.call("Page.navigate", {"url": "file://" + path}, session)
        self.wait_for("Page.loadEventFired", session)
        result = self.call("Runtime.evaluate", {"expression": "document.getElementById('out').textContent",
                                                "returnByValue": True}, session)
        self.call("Target.closeTarget", {"targetId": target})
        self.events = [e for e in self.events if e.get("sessionId") != session]
        return result["result"]["value"]

    def close(self):
        try:
            self.call("Browser.close")
        except RuntimeError:
            pass
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.replies)
        shutil.rmtree(self.dir, ignore_errors=True)


def render_page(cases, chromium, rewrites):
    """render() for one page of cases, in the browser of the calling thread."""
    body = []
    top = 0
    for tree, direction in cases:
        body.append('<div class="case" style="top:%dpx;direction:%s">%s</div>' % (top, direction, html_of(tree, True)))
        top += 1000
    if not hasattr(OWN_BROWSER, "browser"):
        OWN_BROWSER.browser = Browser(chromium)
        BROWSERS.append(OWN_BROWSER.browser)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "cases.html")
        with open(path, "w", encoding="utf-8") as f:
            f.write(PAGE % ("\n".join(body), json.dumps(list(rewrites))))
        return json.loads(OWN_BROWSER.browser.load(path))


def node_at(tree, path):
    for i in path:
        tree = tree["c"][i]
    return tree


def swap(s, a, b):
    """Swaps two fields of a style; True when they differed."""
    if s.get(a, 0) == s.get(b, 0):
        return False
    x, y = s.pop(a, None), s.pop(b, None)
    if x is not None:
        s[b] = x
    if y is not None:
        s[a] = y
    return True


def mirror_cross_edges(node):
    """Swaps a container's cross paddings and its visible items' cross margins."""
    s = node["s"]
    row = s.get("fd", "row").startswith("row")
    swap(s, "pt", "pb") if row else swap(s, "pl", "pr")
    for c in node["c"]:
        if c["s"].get("display") != "none":
            swap(c["s"], "mt", "mb") if row else swap(c["s"], "ml", "mr")


def swap_wrap_reverse_edges(tree):
    """Mirrors the cross edges of every wrap-reverse container (not hidden)."""
    if tree["s"].get("display") == "none":
        return
    if tree["s"].get("wrap") == "wrap-reverse":
        mirror_cross_edges(tree)
    for c in tree["c"]:
        swap_wrap_reverse_edges(c)


def centre_margins(node):
    """Equal cross margins (same sum) for the centred items of a multi-line container."""
    row = node["s"].get("fd", "row").startswith("row")
    a, b = ("mt", "mb") if row else ("ml", "mr")
    for c in node["c"]:
        cs = c["s"]
        if cs.get("display") == "none" or cs.get("as", node["s"].get("ai", "stretch")) != "center":
            continue
        if cs.get(a, 0) != cs.get(b, 0):
            cs[a] = cs[b] = (cs.get(a, 0) + cs.get(b, 0)) / 2


def basis_as_size(tree):
    """Gives every item with a flex basis that basis as its main size instead."""
    key = "w" if tree["s"].get("fd", "row").startswith("row") else "h"
    for c in tree["c"]:
        if "basis" in c["s"]:
            b = c["s"].pop("basis")
            c["s"]["size" + key] = b
        basis_as_size(c)


def same_boxes(a, b):
    return all(abs(x - y) < 0.01 for p, q in zip(a, b) for x, y in zip(p, q))


def line_fields(s):
    return " ".join("%s=%s" % (k, ("%g" % v) if isinstance(v, (int, float)) else v) for k, v in sorted(s.items()))


def write_case(out, index, tree, direction, tags, boxes, plain):
    out.append("case %d %s%s" % (index, direction, "".join(" quirk=" + t for t in tags)))

    def nodes(n, depth):
        out.append(("n %d %s" % (depth, line_fields(n["s"]))).rstrip())
        for c in n["c"]:
            nodes(c, depth + 1)

    nodes(tree, 0)
    for b in boxes:
        out.append("b %s" % " ".join("%.4f" % v for v in b))
    for b in plain:
        out.append("p %s" % " ".join("%.4f" % v for v in b))
    out.append("end")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--trees", type=int, default=500)
    ap.add_argument("--seed", type=int, action="append")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "tests", "cross_controls",
                                                  "data", "flex_goldens.txt"))
    ap.add_argument("--chromium", default="chromium")
    ap.add_argument("--jobs", type=int, default=JOBS)
    args = ap.parse_args()
    seeds = args.seed or [9]
    globals()["JOBS"] = max(1, args.jobs)
    globals()["PAGES"] = concurrent.futures.ThreadPoolExecutor(max_workers=JOBS)

    # Quirks CSS cannot be made to express; trees where they show are drawn again:
    # NegativeSpaceSpread: space-around and space-evenly share out negative free space.
    # ShrinkScaledByPaddedBasis: shrinking is scaled by the basis with its padding.
    # SingleLineNotAligned where the single line's items overflow the container's cross size
    # (the engine's line then takes their size, as CSS does only for a wrapping container, while
    # under wrap-reverse it is clamped to the container, as CSS does only without wrapping).
    # OneFreezingRound: flexing freezes items at their bounds in one round; an item that would
    # cross a bound only once others froze is clamped, and the space it leaves is not shared.
    # ContentBasisWithinContainer: an item whose basis comes from its content is measured within
    # the container's space, where CSS takes its whole content.
    # LineSpacingWidensLines, SpaceAroundCentresOverflow, and a wrap-reverse single line bounded
    # by its container (see the page's script).
    # BasisNeedsDefinedMainSize: an item's basis goes unused where its container's main size is
    # undefined, which only a scroll container leaves so (told by the styles, see unused_bases;
    # such trees are not rendered).
    # Each filter looks at the plain layout and at the rewritten one (where, say, a scroll
    # container kept within its space makes a single line's items overflow it).
    def rewrite(cases, rendered, names):
        out = []
        for (tree, direction), r in zip(cases, rendered):
            tree = json.loads(json.dumps(tree))
            if "SingleLineNotAligned" in names:
                for path in r["single"]:
                    node = node_at(tree, path)
                    if path in r["start"]:
                        node["s"]["ac"] = "flex-start"
                        node["line"] = "start"
                        continue
                    node["line"] = "fill"
                    if node["s"]["wrap"] == "wrap-reverse":
                        node["s"]["ac"] = "stretch"
                    else:
                        del node["s"]["wrap"]
                        node["single"] = True
            if "CenterInLineIgnoresMargins" in names:
                for path in r["multi"]:
                    centre_margins(node_at(tree, path))
            if "WrapReverseMirrorsBorderBox" in names:
                swap_wrap_reverse_edges(tree)
            if "ContentSizeCountsBasis" in names:
                basis_as_size(tree)
            out.append((tree, direction))
        return render(out, args.chromium, [n for n in names if n in PAGE_QUIRKS])

    # Trees are drawn until enough are kept: a tree is drawn again when, in either direction, a
    # quirk CSS cannot express shows in its plain layout or in its rewritten one, or when the
    # rewriting changes which wrapping containers have a single line (the rewriting of each is
    # chosen by the plain layout's lines).
    # Why trees were drawn again: each reason with the number of trees it showed in, in the
    # plain layout or else in the rewritten one.
    # The seeds draw side by side (their last rounds are short), each from its own generator.
    def draw(seed):
        rng = random.Random(seed)
        trees, plain, expected, dropped, why = [], [], [], 0, {}
        while len(trees) < args.trees:
            drawn = [gen_tree(rng) for _ in range(args.trees - len(trees))]
            # Trees whose styles leave a basis unused are drawn again without being rendered.
            batch = [t for t in drawn if not unused_bases(t)]
            if len(batch) < len(drawn):
                dropped += len(drawn) - len(batch)
                key = ("BasisNeedsDefinedMainSize", "styles")
                why[key] = why.get(key, 0) + len(drawn) - len(batch)
            cases = [(t, d) for t in batch for d in ("ltr", "rtl")]
            r = render(cases, args.chromium)
            # Only the trees the plain layout keeps are rewritten.
            kept = [k for i in range(len(batch)) if not r[2 * i]["drop"] and not r[2 * i + 1]["drop"]
                    for k in (2 * i, 2 * i + 1)]
            e = dict(zip(kept, rewrite([cases[k] for k in kept], [r[k] for k in kept], QUIRKS)))
            for i, t in enumerate(batch):
                pair = (2 * i, 2 * i + 1)
                seen, rewritten = set(), set()
                for k in pair:
                    seen.update(r[k]["drop"])
                    if k not in e:
                        continue
                    rewritten.update(e[k]["drop"])
                    if r[k]["multi"] != e[k]["multi"] or any(p not in r[k]["single"] for p in e[k]["single"]):
                        rewritten.add("LinesChangedByRewriting")
                if seen or rewritten:
                    dropped += 1
                    for name in seen:
                        why[name, "plain"] = why.get((name, "plain"), 0) + 1
                    for name in rewritten - seen:
                        why[name, "rewritten"] = why.get((name, "rewritten"), 0) + 1
                    continue
                trees.append(t)
                plain += [r[k] for k in pair]
                expected += [e[k] for k in pair]
        return trees, plain, expected, dropped, why

    trees, plain, expected, dropped, why = [], [], [], 0, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(seeds)) as pool:
        for seed_trees, seed_plain, seed_expected, seed_dropped, seed_why in pool.map(draw, seeds):
            trees += seed_trees
            plain += seed_plain
            expected += seed_expected
            dropped += seed_dropped
            for key, n in seed_why.items():
                why[key] = why.get(key, 0) + n
    cases = [(t, d) for t in trees for d in ("ltr", "rtl")]
    rendered = plain

    # Quirks CSS can be made to express, each by rewriting the tree:
    # SingleLineNotAligned: a wrapping container laid out on one line treats it as a container
    # that does not wrap (nowrap); under wrap-reverse, as align-content:stretch (and mirrored
    # as below). Where the line's bases overflow the main size and its stretched items take the
    # line's own size rather than the container's, as a wrapping line under
    # align-content:flex-start (the page's singleLineMode tells which).
    # WrapReverseMirrorsBorderBox: a wrap-reverse container mirrors its items' border boxes
    # within its own box, as CSS places them with the container's cross paddings and the
    # items' cross margins swapped.
    # CenterInLineIgnoresMargins: in a container of several lines a centred item's border box
    # is centred in its line, as CSS centres an item whose two cross margins are equal.
    # ContentSizeCountsBasis: an item's point basis counts in its container's content size, as
    # a CSS width (or height) of that size does, where CSS counts the item's content.
    # BasisClampedBeforeFlexing: items flex from their basis bounded by their minimum and
    # maximum, as CSS does with that bounded basis given explicitly (done by the page's script).
    # ScrollWithinAvailableSpace: see the page's script.
    # The expectation applies every quirk; a case is tagged with each quirk whose rewriting
    # alone changes some box (or with all of them when only their combination does).
    # Only the cases whose expectation differs from the plain layout are rewritten quirk by quirk.
    differing = [i for i, r in enumerate(rendered) if not same_boxes(r["boxes"], expected[i]["boxes"])]
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(QUIRKS)) as pool:
        alone = dict(zip(QUIRKS, pool.map(lambda name: dict(zip(differing, rewrite(
            [cases[i] for i in differing], [rendered[i] for i in differing], [name]))), QUIRKS)))
    tags = []
    for i, r in enumerate(rendered):
        if i not in alone[QUIRKS[0]]:
            tags.append([])
            continue
        own = [name for name in QUIRKS if not same_boxes(r["boxes"], alone[name][i]["boxes"])]
        tags.append(own or list(QUIRKS))

    version = subprocess.run([args.chromium, "--version"], capture_output=True, text=True).stdout.strip()
    out = ["# generated from tools/flexgen/flexgen.py --trees %d%s (%s); do not edit" %
           (args.trees, "".join(" --seed %d" % seed for seed in seeds), version),
           "# case <index> <direction> [quirk=<name>]; n <depth> <style>; b <left> <top> <width> <height>;",
           "# p: the browser's plain box where a quirk's expectation replaces it"]
    for i, ((tree, direction), case_tags, r, e) in enumerate(zip(cases, tags, rendered, expected)):
        # The tree is written as generated; a tagged case's boxes are the quirks' expectation,
        # followed by the browser's plain layout of the tree.
        write_case(out, i, tree, direction, case_tags, e["boxes"] if case_tags else r["boxes"],
                   r["boxes"] if case_tags else [])
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("%d cases, %d tagged, %d trees drawn again" % (len(cases), sum(1 for t in tags if t), dropped),
          file=sys.stderr)
    for name in QUIRKS:
        print("  %s: %d cases" % (name, sum(1 for t in tags if name in t)), file=sys.stderr)
    print("drawn again for:", file=sys.stderr)
    for (name, where), n in sorted(why.items()):
        print("  %s (%s): %d trees" % (name, where if where == "styles" else where + " layout", n), file=sys.stderr)


if __name__ == "__main__":
    try:
        main()
    finally:
        for browser in BROWSERS:
            browser.close()
