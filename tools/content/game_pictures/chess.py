"""The chess piece sets: chess/<set>/{w|b}{P,N,B,R,Q,K}.png, 96 x 96 on a transparent
background, for every name the setting games.set_of_chess_pieces lists.

Every piece has a dark outline (it stands out on the ivory squares) and every black piece a
light rim around it (it stands out on the grey squares)."""
from PIL import Image, ImageDraw

from .common import dilate, erode, fit, hex_colour, intersect, over, place, shape_mask, star_points, text_mask

SIZE = 96
PIECES = "PNBRQK"
# The solid signs (U+265A ...) give the body, the outline signs (U+2654 ...) the inner lines.
SOLID = {"K": "\u265A", "Q": "\u265B", "R": "\u265C", "B": "\u265D", "N": "\u265E", "P": "\u265F"}
OUTLINE = {"K": "\u2654", "Q": "\u2655", "R": "\u2656", "B": "\u2657", "N": "\u2658", "P": "\u2659"}

# (white body, black body) of each palette.
PALETTES = {
    "classic": ("FFFFFF", "202020"),
    "cream": ("FFF8E7", "4A2A10"),
    "wood": ("F3D9A4", "5C3A1A"),
    "red": ("FFFFFF", "6A0A0A"),
    "green": ("EEFBEE", "0F3D1E"),
    "blue": ("EAF2FF", "0B2545"),
    "purple": ("F6EEFF", "3B1452"),
    "gold": ("FFF0A8", "3A2E05"),
    "metal": ("E8EAEC", "2E3338"),
    "marble": ("F4F4F4", "3C3C3C"),
}
OUTLINE_INK = hex_colour("101010")
RIM = hex_colour("F8F8F8")
SHADOW = (0, 0, 0, 110)

# The look of each set: kind (glyph with its font, letter in a circle or square, shapes, pixel
# with its grid), palette, and "thick" (a wider outline) or "shadow".
# Keep in step with the sets' captions in content/lang/LANG_EN and LANG_RU.
STYLES = {
    "adventurer": ("glyph:sans", "wood", "shadow"),
    "alpha": ("glyph:sans_bold", "gold", ""),
    "berlin": ("glyph:sans_bold", "classic", ""),
    "cardinal": ("glyph:sans", "red", ""),
    "cases": ("letter:square", "classic", ""),
    "cheq": ("glyph:mono", "classic", ""),
    "chess_samara": ("glyph:sans", "green", ""),
    "chess7": ("pixel:16", "classic", ""),
    "chess24": ("glyph:sans_bold", "blue", ""),
    "chesscom": ("glyph:sans_bold", "wood", "shadow"),
    "chessnut": ("glyph:sans", "wood", "thick"),
    "companion": ("shapes", "classic", ""),
    "condal": ("glyph:sans", "classic", "thick"),
    "dash": ("letter:circle", "blue", ""),
    "dilena": ("glyph:sans", "blue", ""),
    "dubrovny": ("glyph:mono_bold", "wood", ""),
    "fantasy": ("glyph:sans", "purple", ""),
    "fresca": ("glyph:sans_bold", "green", ""),
    "glass": ("glyph:sans", "blue", "shadow"),
    "graffiti": ("shapes", "red", "thick"),
    "graffiti_light": ("shapes", "gold", ""),
    "kingdom": ("glyph:sans", "gold", ""),
    "kosal": ("glyph:mono", "wood", ""),
    "leipzig": ("glyph:sans", "cream", ""),
    "letter": ("letter:circle", "classic", ""),
    "lucena": ("glyph:sans_bold", "cream", ""),
    "maestro": ("glyph:sans", "classic", "shadow"),
    "magnetic": ("letter:square", "red", ""),
    "marble": ("glyph:sans", "marble", ""),
    "maya": ("shapes", "green", ""),
    "mediaeval": ("glyph:sans_bold", "red", "shadow"),
    "merida": ("glyph:sans", "cream", "thick"),
    "metro": ("shapes", "blue", ""),
    "pirouetti": ("glyph:mono_bold", "purple", ""),
    "pixel": ("pixel:32", "classic", ""),
    "reilly": ("letter:circle", "wood", ""),
    "riohacha": ("glyph:sans", "gold", "shadow"),
    "shapes": ("shapes", "classic", "thick"),
    "spatial": ("pixel:24", "blue", ""),
    "staunty": ("glyph:sans_bold", "classic", "thick"),
    "symbol": ("glyph:mono_bold", "classic", ""),
    "symmetric": ("shapes", "purple", ""),
    "tatiana": ("glyph:sans", "purple", "shadow"),
    "tournament": ("glyph:sans_bold", "metal", ""),
    "tournament_metal": ("glyph:sans_bold", "metal", "shadow"),
    "uscf": ("letter:square", "blue", ""),
    "wikipedia": ("glyph:sans", "classic", ""),
}


def names(set_name):
    return ["chess/%s/%s%s.png" % (set_name, colour, piece) for colour in "wb" for piece in PIECES]


def glyph_masks(font_name, piece, box):
    """(body, inner lines) of a piece drawn from the font's chess signs, fitted into box."""
    solid = text_mask(SOLID[piece], font_name, 200)
    lines = text_mask(OUTLINE[piece], font_name, 200)
    # Both signs share one frame: scale them by the same factor, centred on the solid sign.
    scale = min(box / solid.width, box / solid.height)
    size = (SIZE, SIZE)
    body = place(solid.resize((round(solid.width * scale), round(solid.height * scale)), Image.LANCZOS), size, (48, 48))
    inner = place(lines.resize((round(lines.width * scale), round(lines.height * scale)), Image.LANCZOS), size, (48, 48))
    body = filled(body)
    if ink_share(inner) > HEAVY_LINES * ink_share(body):
        # Fonts whose outline signs are nearly solid: a line inside the body's edge instead.
        inner = edge_line(body)
    return body, inner


def filled(mask):
    """The mask with its holes filled: the solid signs cut their details out of the body, and
    the inner lines draw them again."""
    from PIL import ImageChops, ImageDraw

    solid = mask.point(lambda v: 255 if v >= 128 else 0)
    outside = solid.copy()
    ImageDraw.floodfill(outside, (0, 0), 128)
    holes = outside.point(lambda v: 255 if v == 0 else 0)
    return ImageChops.lighter(mask, holes)


# An outline sign covering more than this share of its solid sign reads as a second solid.
HEAVY_LINES = 0.6


def ink_share(mask):
    return sum(i * v for i, v in enumerate(mask.histogram())) / (255 * SIZE * SIZE)


def edge_line(body):
    inner = intersect(body, erode(body, 6).point(lambda v: 0 if v > 128 else 255))
    return intersect(inner, dilate(erode(body, 6), 2))


def letter_masks(frame, piece):
    size = (SIZE, SIZE)
    if frame == "circle":
        body = shape_mask(size, lambda d, s: d.ellipse((12 * s, 12 * s, 84 * s, 84 * s), fill=255))
    else:
        body = shape_mask(size, lambda d, s: d.rounded_rectangle((13 * s, 13 * s, 83 * s, 83 * s), 8 * s, fill=255))
    letter = place(fit(text_mask(piece, "sans_bold", 160), 40, 44), size, (48, 49))
    return body, letter


def shape_polygon(piece):
    """The outline of a piece's shape in a 96 x 96 frame: pawn a disc on a foot, knight a
    triangle, bishop a diamond, rook a battlemented tower, queen a star, king a cross."""
    if piece == "B":
        return [(48, 12), (76, 48), (48, 84), (20, 48)]
    if piece == "N":
        return [(48, 12), (82, 82), (14, 82)]
    if piece == "R":
        return [(20, 14), (32, 14), (32, 24), (42, 24), (42, 14), (54, 14), (54, 24), (64, 24), (64, 14), (76, 14),
                (76, 34), (68, 40), (68, 70), (78, 82), (18, 82), (28, 70), (28, 40), (20, 34)]
    if piece == "Q":
        return star_points(48, 50, 38, 17, points=8, turn=-90)
    if piece == "K":
        return [(40, 12), (56, 12), (56, 32), (78, 32), (78, 48), (56, 48), (56, 84), (40, 84), (40, 48), (18, 48),
                (18, 32), (40, 32)]
    return None


def shape_masks(piece):
    size = (SIZE, SIZE)
    polygon = shape_polygon(piece)
    if polygon is None:  # the pawn
        body = shape_mask(size, lambda d, s: (d.ellipse((32 * s, 18 * s, 64 * s, 50 * s), fill=255),
                                              d.polygon([(36 * s, 46 * s), (60 * s, 46 * s), (72 * s, 80 * s),
                                                         (24 * s, 80 * s)], fill=255)))
    else:
        body = shape_mask(size, lambda d, s: d.polygon([(x * s, y * s) for x, y in polygon], fill=255))
    return body, edge_line(body)


def compose(body, inner, black, palette, extra, outline_width):
    """Rim (black pieces), shadow, dark outline, body and inner lines, in this order."""
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    white_fill, black_fill = (hex_colour(c) for c in PALETTES[palette])
    outline = dilate(body, outline_width)
    if black:
        rim = dilate(outline, 3)
        if extra == "shadow":
            over(img, SHADOW, place(rim, (SIZE, SIZE), (51, 51)))
        over(img, RIM, rim)
    elif extra == "shadow":
        over(img, SHADOW, place(outline, (SIZE, SIZE), (51, 51)))
    over(img, OUTLINE_INK, outline)
    over(img, black_fill if black else white_fill, erode(body, 1))
    if black:
        # Light inner lines, kept off the body's edge so that the dark outline stays whole.
        over(img, white_fill, intersect(inner, erode(body, 4)))
    else:
        over(img, OUTLINE_INK, inner)
    return img


def pixelate(mask, grid):
    """The mask on a coarse grid of grid x grid cells, each cell on or off."""
    small = mask.resize((grid, grid), Image.BOX).point(lambda v: 255 if v >= 112 else 0)
    return small.resize((SIZE, SIZE), Image.NEAREST)


def draw(set_name):
    kind, palette, extra = STYLES[set_name]
    outline_width = 3 if extra == "thick" else 1
    result = {}
    for name in names(set_name):
        stem = name.rsplit("/", 1)[1][:-4]
        black, piece = stem[0] == "b", stem[1]
        if kind.startswith("glyph:") or kind.startswith("pixel:"):
            font_name = kind.split(":")[1] if kind.startswith("glyph:") else "sans_bold"
            body, inner = glyph_masks(font_name, piece, 76)
            if kind.startswith("pixel:"):
                grid = int(kind.split(":")[1])
                body, inner = pixelate(body, grid), intersect(pixelate(inner, grid), erode(pixelate(body, grid), 2))
        elif kind.startswith("letter:"):
            body, inner = letter_masks(kind.split(":")[1], piece)
        else:
            body, inner = shape_masks(piece)
        if kind.startswith("letter:"):
            img = compose(body, Image.new("L", body.size, 0), black, palette, extra, outline_width)
            over(img, OUTLINE_INK if not black else hex_colour(PALETTES[palette][0]), inner)
        else:
            img = compose(body, inner, black, palette, extra, outline_width)
        result[name] = img
    return result
