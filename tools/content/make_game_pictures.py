#!/usr/bin/env python3
"""Draws the game pictures the program carries: the seven card sets, the chess piece sets and
the dice sheet, from geometry and the DejaVu fonts (Debian's fonts-dejavu-core) alone.

  make_game_pictures.py --list
      prints the resource name of every picture, one a line (what the build embeds)
  make_game_pictures.py <folder>
      writes every picture into the folder under its resource name, the list "IMGS" of those
      names, and "PICTURE_NAMES" ("<family> <picture name>" a line) for the tests
  make_game_pictures.py --sheets <folder> [family ...]
      writes one contact sheet per family ("cards/port", "chess/letter", "dice"; all when none
      is named): every picture at its size on the table green and on both square colours

  --french-jokers <hex>,<hex> replaces the code points of the "french" jokers (a test's way
  to name a glyph the font lacks).

The same input gives the same bytes: fixed fonts, no random input, no time stamps. A glyph the
font lacks stops the run (exit code 1) with the code point in the message."""
import multiprocessing
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from game_pictures import cards, chess, dice  # noqa: E402
from game_pictures.common import GlyphMissing, res_name  # noqa: E402

# The piece sets: the names of the setting games.set_of_chess_pieces, in its order.
CHESS_SETS = sorted(chess.STYLES)
CARD_SETS = sorted(cards.SETS)
TABLE_GREEN = (0, 128, 0, 255)
SQUARES = [(255, 255, 240, 255), (128, 128, 128, 255)]  # ivory, grey
# Worker processes for drawing: the build runs at most three jobs at once.
WORKERS = 3


def families():
    """[(family, [picture name, ...])] in a fixed order."""
    result = [("cards/" + s, cards.names(s)) for s in CARD_SETS]
    result += [("chess/" + s, chess.names(s)) for s in CHESS_SETS]
    result.append(("dice", dice.names()))
    return result


def draw_family(family):
    kind, _, name = family.partition("/")
    if kind == "cards":
        return cards.draw(name)
    if kind == "chess":
        return chess.draw(name)
    return dice.draw()


def _work(args):
    family, folder, jokers = args
    if jokers:
        cards.FRENCH_JOKERS = jokers
    from game_pictures.common import save_png

    try:
        pictures = draw_family(family)
    except GlyphMissing as e:
        return "%s: %s" % (family, e)
    for name, img in pictures.items():
        save_png(img, os.path.join(folder, res_name(name)))
    return None


def write_all(folder, jokers):
    os.makedirs(folder, exist_ok=True)
    fams = families()
    with multiprocessing.Pool(WORKERS) as pool:
        for error in pool.imap(_work, [(f, folder, jokers) for f, _ in fams], chunksize=1):
            if error:  # the first refusal ends the run
                pool.terminate()
                print("make_game_pictures: " + error, file=sys.stderr)
                return 1
    with open(os.path.join(folder, "IMGS"), "w", newline="\n") as out:
        for _, picture_names in fams:
            out.writelines(res_name(n) + "\n" for n in picture_names)
    with open(os.path.join(folder, "PICTURE_NAMES"), "w", newline="\n") as out:
        for family, picture_names in fams:
            out.writelines("%s %s\n" % (family, n) for n in picture_names)
    return 0


def contact_sheet(family):
    from PIL import Image

    pictures = list(draw_family(family).values())
    gap = 6
    cell_w = max(p.width for p in pictures) + gap
    cell_h = max(p.height for p in pictures) + gap
    per_row = max(1, min(len(pictures), 1200 // cell_w))
    rows = (len(pictures) + per_row - 1) // per_row
    band_h = rows * cell_h + gap
    sheet = Image.new("RGBA", (per_row * cell_w + gap, band_h * 3), TABLE_GREEN)
    for band, colour in enumerate([TABLE_GREEN] + SQUARES):
        sheet.paste(colour, (0, band * band_h, sheet.width, (band + 1) * band_h))
        for i, picture in enumerate(pictures):
            x = gap + (i % per_row) * cell_w
            y = band * band_h + gap + (i // per_row) * cell_h
            sheet.alpha_composite(picture, (x, y))
    return sheet


def write_sheets(folder, wanted):
    from game_pictures.common import save_png

    known = [f for f, _ in families()]
    for family in wanted or known:
        if family not in known:
            print("make_game_pictures: no family %s" % family, file=sys.stderr)
            return 2
        save_png(contact_sheet(family), os.path.join(folder, family.replace("/", "_") + "_sheet.png"))
    return 0


def main(argv):
    jokers = None
    if "--french-jokers" in argv:
        at = argv.index("--french-jokers")
        jokers = tuple(int(v, 16) for v in argv[at + 1].split(","))
        del argv[at : at + 2]
    if argv == ["--list"]:
        for _, picture_names in families():
            for name in picture_names:
                print(res_name(name))
        return 0
    if len(argv) >= 2 and argv[0] == "--sheets":
        return write_sheets(argv[1], argv[2:])
    if len(argv) == 1 and not argv[0].startswith("-"):
        started = time.monotonic()
        code = write_all(argv[0], jokers)
        if code == 0:
            print("Made the game pictures in %.1f s" % (time.monotonic() - started))
        return code
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
