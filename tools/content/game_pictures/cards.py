"""The seven card sets: per set back1.png, the 52 faces 01s.png ... 13h.png and the two jokers,
all of the back's size. Faces carry corner indices, number cards their pips, aces one large
suit sign, court cards a large letter and suit sign in a frame; "french" scales the font's
playing-card signs onto the card instead."""
from PIL import Image, ImageDraw

from .common import fit, fit_height, hex_colour, over, place, place_at, shape_mask, star_points, text_mask

SUITS = "scdh"  # spade, club, diamond, heart: the order of the card words
SUIT_SIGNS = {"s": "\u2660", "c": "\u2663", "d": "\u2666", "h": "\u2665"}
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]

# The style of each set. ink: suit letter -> colour; index: the height of the rank's ink in
# the corner (pixels); both_corners: the index repeated upside down at the bottom right;
# back: the back's colours and pattern.
SETS = {
    "bonded": dict(size=(108, 150), face="FFFFFF", edge="000000", ink=dict(s="000000", c="000000", d="B00000", h="B00000"),
                   index=30, both_corners=True, font="sans_bold", back=("1F3A93", "FFFFFF", "lattice")),
    "fortune": dict(size=(72, 100), face="FFF5DC", edge="B8860B", ink=dict(s="2B1D00", c="2B1D00", d="A00000", h="A00000"),
                    index=18, both_corners=True, font="serif_bold", back=("B8860B", "FFF5DC", "diamonds")),
    "french": dict(size=(72, 100), face="FFFFFF", edge="000000", ink=dict(s="000000", c="000000", d="C00000", h="C00000"),
                   glyphs=True, back=("000000", "FFFFFF", "glyph")),
    "luck": dict(size=(72, 100), face="FFFFFF", edge="000000", ink=dict(s="000000", c="006000", d="0033AA", h="C00000"),
                 index=18, both_corners=True, font="sans_bold", back=("006000", "FFFFFF", "stripes")),
    "nox": dict(size=(72, 100), face="1A1A1A", edge="F0F0F0", ink=dict(s="F0F0F0", c="F0F0F0", d="FF8C8C", h="FF8C8C"),
                index=18, both_corners=True, font="sans_bold", back=("F0F0F0", "1A1A1A", "checks")),
    "port": dict(size=(72, 100), face="FFFFFF", edge="000000", ink=dict(s="000000", c="000000", d="C00000", h="C00000"),
                 index=31, both_corners=False, font="sans_bold", back=("C00000", "FFFFFF", "rings")),
    "standard": dict(size=(72, 100), face="FFFFFF", edge="404040", ink=dict(s="000000", c="000000", d="C00000", h="C00000"),
                     index=16, both_corners=True, font="sans", back=("2050A0", "FFFFFF", "waves")),
}

# Pip positions of the number cards, in a unit box (column 0 .. 1, row 0 .. 1).
PIPS = {
    2: [(0.5, 0), (0.5, 1)],
    3: [(0.5, 0), (0.5, 0.5), (0.5, 1)],
    4: [(0, 0), (1, 0), (0, 1), (1, 1)],
    5: [(0, 0), (1, 0), (0.5, 0.5), (0, 1), (1, 1)],
    6: [(0, 0), (1, 0), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    7: [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    8: [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0.5, 0.75), (0, 1), (1, 1)],
    9: [(0, 0), (1, 0), (0, 1 / 3), (1, 1 / 3), (0.5, 0.5), (0, 2 / 3), (1, 2 / 3), (0, 1), (1, 1)],
    10: [(0, 0), (1, 0), (0.5, 1 / 6), (0, 1 / 3), (1, 1 / 3), (0, 2 / 3), (1, 2 / 3), (0.5, 5 / 6), (0, 1), (1, 1)],
}

# The font's playing-card signs: the first of each suit (its ace), the back and the jokers.
# The font has no red joker sign (U+1F0BF); the second joker is its white joker instead.
FRENCH_FIRST = {"s": 0x1F0A1, "h": 0x1F0B1, "d": 0x1F0C1, "c": 0x1F0D1}
FRENCH_BACK = 0x1F0A0
FRENCH_JOKERS = (0x1F0CF, 0x1F0DF)


def names(set_name):
    """The picture names of a set, back first."""
    result = ["cards/%s/back1.png" % set_name]
    for value in range(1, 14):
        for suit in SUITS:
            result.append("cards/%s/%02d%s.png" % (set_name, value, suit))
    result += ["cards/%s/01joker.png" % set_name, "cards/%s/02joker.png" % set_name]
    return result


def blank(style):
    w, h = style["size"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    radius = max(4, w // 12)
    mask = shape_mask((w, h), lambda d, s: d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), radius * s, fill=255))
    over(img, hex_colour(style["edge"]), mask)
    inner = shape_mask((w, h), lambda d, s: d.rounded_rectangle((2 * s, 2 * s, (w - 2) * s - 1, (h - 2) * s - 1),
                                                                (radius - 2) * s, fill=255))
    over(img, hex_colour(style["face"]), inner)
    return img


def draw_index(img, style, rank, sign, ink):
    """The rank above the suit sign at the top left (and upside down at the bottom right)."""
    w, h = img.size
    rank_mask = fit_height(text_mask(rank, style["font"], style["index"] * 2), style["index"])
    if rank == "10":  # two digits squeezed to the width of one and a half
        rank_mask = rank_mask.resize((min(rank_mask.width, round(style["index"] * 0.95)), rank_mask.height))
    sign_mask = fit_height(text_mask(sign, "sans", style["index"] * 2), max(8, style["index"] * 2 // 3))
    column = max(rank_mask.width, sign_mask.width)
    left, top = 4, 4
    corner = Image.new("L", img.size, 0)
    corner.paste(rank_mask, (left + (column - rank_mask.width) // 2, top))
    corner.paste(sign_mask, (left + (column - sign_mask.width) // 2, top + rank_mask.height + 2))
    over(img, ink, corner)
    if style["both_corners"]:
        over(img, ink, corner.rotate(180))
    return left + column + 3  # the first column right of the index


def draw_pips(img, style, count, sign, ink, index_right):
    w, h = img.size
    right = w - index_right if style["both_corners"] else w - 5
    area = (index_right, 6, right, h - 6)
    aw, ah = area[2] - area[0], area[3] - area[1]
    pip = min(aw / 2.2, ah / 5.2)
    mask = fit(text_mask(sign, "sans", 96), pip, pip)
    layer = Image.new("L", img.size, 0)
    for col, row in PIPS[count]:
        cx = area[0] + pip / 2 + col * (aw - pip)
        cy = area[1] + pip / 2 + row * (ah - pip)
        layer.paste(mask, (round(cx - mask.width / 2), round(cy - mask.height / 2)))
    over(img, ink, layer)


def draw_centre(img, style, sign, ink, index_right, letter=None):
    w, h = img.size
    inner_w = w - 2 * index_right if style["both_corners"] else w - index_right - 5
    left = index_right if True else 0
    cx = left + inner_w / 2
    if letter is None:
        over(img, ink, place(fit(text_mask(sign, "sans", 160), inner_w * 0.95, h * 0.45), img.size, (cx, h / 2)))
        return
    frame = (left, h * 0.2, left + inner_w, h * 0.8)
    frame_mask = shape_mask(img.size, lambda d, s: d.rectangle([v * s for v in frame], outline=255, width=2 * s))
    over(img, ink, frame_mask)
    fh = frame[3] - frame[1]
    over(img, ink, place(fit(text_mask(letter, style["font"], 120), inner_w * 0.8, fh * 0.45), img.size, (cx, frame[1] + fh * 0.3)))
    over(img, ink, place(fit(text_mask(sign, "sans", 120), inner_w * 0.6, fh * 0.35), img.size, (cx, frame[1] + fh * 0.74)))


def draw_joker(img, style, ink, index_right):
    w, h = img.size
    letters = "JOKER"
    column = Image.new("L", img.size, 0)
    step = (h - 12) / len(letters)
    for i, ch in enumerate(letters):
        m = fit(text_mask(ch, style["font"], 96), index_right - 6, step - 2)
        column.paste(m, (4 + (index_right - 6 - m.width) // 2, round(6 + i * step)))
    over(img, ink, column)
    cx, cy, r = (index_right + w) / 2, h / 2, min(w - index_right, h) * 0.4
    star = shape_mask(img.size, lambda d, s: d.polygon([(x * s, y * s) for x, y in star_points(cx, cy, r, r * 0.45)], fill=255))
    over(img, ink, star)


def draw_back(style):
    w, h = style["size"]
    img = blank(style)
    colour, light, pattern = style["back"]
    colour, light = hex_colour(colour), hex_colour(light)
    inset = 5
    body = shape_mask((w, h), lambda d, s: d.rounded_rectangle((inset * s, inset * s, (w - inset) * s - 1, (h - inset) * s - 1),
                                                               3 * s, fill=255))
    over(img, colour, body)

    def lines(d, s):
        if pattern == "lattice":
            for k in range(-h, w + h, 10):
                d.line([(k * s, 0), ((k + h) * s, h * s)], fill=255, width=s * 2)
                d.line([((k + h) * s, 0), (k * s, h * s)], fill=255, width=s * 2)
        elif pattern == "diamonds":
            for y in range(0, h, 14):
                for x in range(0, w, 12):
                    cx, cy = x + (6 if (y // 14) % 2 else 0), y + 7
                    d.polygon([(cx * s, (cy - 5) * s), ((cx + 4) * s, cy * s), (cx * s, (cy + 5) * s), ((cx - 4) * s, cy * s)], fill=255)
        elif pattern == "stripes":
            for k in range(-h, w + h, 8):
                d.line([(k * s, 0), ((k + h) * s, h * s)], fill=255, width=s * 3)
        elif pattern == "checks":
            for y in range(0, h, 8):
                for x in range(0, w, 8):
                    if (x // 8 + y // 8) % 2:
                        d.rectangle((x * s, y * s, (x + 8) * s - 1, (y + 8) * s - 1), fill=255)
        elif pattern == "rings":
            for r in range(4, max(w, h), 8):
                d.ellipse(((w / 2 - r) * s, (h / 2 - r) * s, (w / 2 + r) * s, (h / 2 + r) * s), outline=255, width=s * 2)
        elif pattern == "waves":
            for y in range(0, h + 8, 8):
                pts = [(x * s, (y + (3 if (x // 6) % 2 else -3)) * s) for x in range(0, w + 6, 6)]
                d.line(pts, fill=255, width=s * 2)

    pattern_mask = shape_mask((w, h), lines)
    inner = shape_mask((w, h), lambda d, s: d.rectangle(((inset + 3) * s, (inset + 3) * s, (w - inset - 3) * s - 1,
                                                         (h - inset - 3) * s - 1), fill=255))
    from PIL import ImageChops

    over(img, light, ImageChops.multiply(pattern_mask, inner))
    return img


def french_card(style, code, ink):
    w, h = style["size"]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    over(img, hex_colour(style["face"]), shape_mask((w, h), lambda d, s: d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), 6 * s, fill=255)))
    glyph = text_mask(chr(code), "sans", 240)
    # The sign is a whole card with its own frame: stretched onto ours edge to edge.
    over(img, ink, glyph.resize((w, h), Image.LANCZOS))
    return img


def draw(set_name):
    """{picture name: image} of one set."""
    style = SETS[set_name]
    result = {}
    for name in names(set_name):
        stem = name.rsplit("/", 1)[1][:-4]
        if style.get("glyphs"):
            if stem == "back1":
                img = french_card(style, FRENCH_BACK, hex_colour("1F3A93"))
            elif stem.endswith("joker"):
                joker = int(stem[:2]) - 1
                img = french_card(style, FRENCH_JOKERS[joker], hex_colour(style["ink"]["s" if joker == 0 else "h"]))
            else:
                value, suit = int(stem[:2]), stem[2]
                code = FRENCH_FIRST[suit] + value - 1 + (1 if value >= 12 else 0)  # skips the knight
                img = french_card(style, code, hex_colour(style["ink"][suit]))
            result[name] = img
            continue
        if stem == "back1":
            result[name] = draw_back(style)
            continue
        img = blank(style)
        if stem.endswith("joker"):
            joker = int(stem[:2]) - 1
            ink = hex_colour(style["ink"]["s" if joker == 0 else "h"])
            draw_joker(img, style, ink, max(16, img.width // 4))
        else:
            value, suit = int(stem[:2]), stem[2]
            ink, sign = hex_colour(style["ink"][suit]), SUIT_SIGNS[suit]
            right = draw_index(img, style, RANKS[value - 1], sign, ink)
            if value == 1:
                draw_centre(img, style, sign, ink, right)
            elif value <= 10:
                draw_pips(img, style, value, sign, ink, right)
            else:
                draw_centre(img, style, sign, ink, right, letter=RANKS[value - 1])
        result[name] = img
    return result
