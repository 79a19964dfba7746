"""The dice sheet dice/white.png: 6 x 6 cells of 112 pixels. Row 0 pips, row 1 digits, row 2
arithmetic signs, row 3 properties, row 4 card suits with a bat and a star, row 5 six rolling
frames. White faces, dark ink, red hearts and diamonds."""
from PIL import Image

from .common import fit, hex_colour, over, place, shape_mask, star_points, text_mask

CELL = 112
NAME = "dice/white.png"
FACE = hex_colour("FFFFFF")
EDGE = hex_colour("303030")
INK = hex_colour("1A1A1A")
RED = hex_colour("C00000")
PIP_SPOTS = {
    1: [(1, 1)],
    2: [(0, 0), (2, 2)],
    3: [(0, 0), (1, 1), (2, 2)],
    4: [(0, 0), (2, 0), (0, 2), (2, 2)],
    5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)],
    6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)],
}
# Rows 2 to 4 by font sign (None: drawn), with the ink of each.
SIGNS = [
    [("+", INK), ("\u2212", INK), ("\u00F7", INK), ("\u00D7", INK), ("?", INK), ("$", INK)],
    [("\u2665", INK), ("\u26A0", INK), ("\u26A1", INK), ("\u2694", INK), (None, INK), (None, INK)],
    [("\u2665", RED), ("\u2660", INK), ("\u2663", INK), ("\u2666", RED), (None, INK), (None, RED)],
]


def names():
    return [NAME]


def face(size=CELL, angle=0):
    """A die's white face, rounded, turned by angle degrees (the rolling frames)."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    m = 10
    mask = shape_mask((size, size), lambda d, s: d.rounded_rectangle((m * s, m * s, (size - m) * s, (size - m) * s), 16 * s, fill=255))
    inner = shape_mask((size, size), lambda d, s: d.rounded_rectangle(((m + 4) * s, (m + 4) * s, (size - m - 4) * s, (size - m - 4) * s),
                                                                      12 * s, fill=255))
    over(img, EDGE, mask)
    over(img, FACE, inner)
    return img


def pips(img, count, ink=INK, radius=9):
    step = 26
    layer = shape_mask(img.size, lambda d, s: [d.ellipse(((30 + x * step - radius) * s, (30 + y * step - radius) * s,
                                                          (30 + x * step + radius) * s, (30 + y * step + radius) * s), fill=255)
                                               for x, y in PIP_SPOTS[count]])
    over(img, ink, layer)


def sign(img, text, ink, box=62):
    over(img, ink, place(fit(text_mask(text, "sans_bold" if text.isalnum() or text in "+?$" else "sans", 160), box, box),
                         img.size, (CELL / 2, CELL / 2)))


def shield(d, s):
    d.polygon([(x * s, y * s) for x, y in [(32, 28), (56, 22), (80, 28), (78, 58), (56, 88), (34, 58)]], fill=255)


def arrow(d, s):
    d.polygon([(x * s, y * s) for x, y in [(28, 52), (64, 52), (64, 36), (86, 56), (64, 76), (64, 60), (28, 60)]], fill=255)
    d.polygon([(x * s, y * s) for x, y in [(24, 44), (36, 44), (42, 56), (36, 68), (24, 68), (30, 56)]], fill=255)


def bat(d, s):
    wing = [(56, 46), (66, 40), (86, 38), (82, 48), (88, 56), (78, 56), (72, 66), (64, 58), (56, 68),
            (48, 58), (40, 66), (34, 56), (24, 56), (30, 48), (26, 38), (46, 40)]
    d.polygon([(x * s, y * s) for x, y in wing], fill=255)
    d.polygon([(x * s, y * s) for x, y in [(50, 40), (52, 32), (55, 38), (57, 38), (60, 32), (62, 40)]], fill=255)


def star(d, s):
    d.polygon([(x * s, y * s) for x, y in star_points(56, 58, 32, 13)], fill=255)


DRAWN = {(1, 4): shield, (1, 5): arrow, (2, 4): bat, (2, 5): star}


def cell(row, column):
    if row == 5:
        img = face().rotate(column * 15, resample=Image.BICUBIC)
        # A blurred count of pips: the face is turning.
        pips(img, (column % 6) + 1, ink=(90, 90, 90, 255), radius=6)
        return img
    img = face()
    if row == 0:
        pips(img, column + 1)
    elif row == 1:
        sign(img, str(column + 1), INK)
    else:
        text, ink = SIGNS[row - 2][column]
        if text is None:
            over(img, ink, shape_mask(img.size, DRAWN[(row - 2, column)]))
        else:
            sign(img, text, ink)
    return img


def draw():
    sheet = Image.new("RGBA", (CELL * 6, CELL * 6), (0, 0, 0, 0))
    for row in range(6):
        for column in range(6):
            sheet.alpha_composite(cell(row, column), (column * CELL, row * CELL))
    return {NAME: sheet}
