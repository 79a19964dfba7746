"""Drawing helpers shared by the card, chess and dice pictures: the DejaVu fonts, glyph masks
that refuse a glyph the font lacks, colour layers over a mask, and the PNG writer.

Everything here is deterministic: fixed font files, no random input, no time stamps."""
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont
from PIL.PngImagePlugin import PngInfo

FONT_DIR = os.environ.get("VYND_DEJAVU_DIR", "/usr/share/fonts/truetype/dejavu")
# The fonts of Debian's fonts-dejavu-core, by the short names the style tables use.
FONTS = {
    "sans": "DejaVuSans.ttf",
    "sans_bold": "DejaVuSans-Bold.ttf",
    "mono": "DejaVuSansMono.ttf",
    "mono_bold": "DejaVuSansMono-Bold.ttf",
    "serif_bold": "DejaVuSerif-Bold.ttf",
}
# A code point no font carries: its rendering is the font's missing-glyph box.
NO_GLYPH = "\U0010FFFD"
GENERATOR = "Vynd tools/content/make_game_pictures.py"

TRANSPARENT = (0, 0, 0, 0)


class GlyphMissing(Exception):
    pass


_fonts = {}


def font(name, size):
    key = (name, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, FONTS[name]), size)
    return _fonts[key]


def _raw_mask(fnt, text):
    mask = fnt.getmask(text, mode="L")
    return mask.size, bytes(mask)


def text_mask(text, name, size):
    """The text's coverage as an "L" image cropped to its ink. Raises GlyphMissing when a
    character renders as the font's missing-glyph box."""
    fnt = font(name, size)
    missing = _raw_mask(fnt, NO_GLYPH)
    for ch in text:
        if not ch.isspace() and _raw_mask(fnt, ch) == missing:
            raise GlyphMissing("%s lacks U+%04X" % (FONTS[name], ord(ch)))
    left, top, right, bottom = fnt.getbbox(text)
    img = Image.new("L", (max(1, right - left), max(1, bottom - top)), 0)
    ImageDraw.Draw(img).text((-left, -top), text, font=fnt, fill=255)
    box = img.getbbox()
    return img.crop(box) if box else img


def fit(mask, width, height):
    """The mask scaled, keeping its proportions, to fit width x height."""
    scale = min(width / mask.width, height / mask.height)
    size = (max(1, round(mask.width * scale)), max(1, round(mask.height * scale)))
    return mask.resize(size, Image.LANCZOS)


def fit_height(mask, height):
    width = max(1, round(mask.width * height / mask.height))
    return mask.resize((width, height), Image.LANCZOS)


def place(mask, size, centre):
    """A full-size "L" image of size with mask centred at centre."""
    full = Image.new("L", size, 0)
    full.paste(mask, (round(centre[0] - mask.width / 2), round(centre[1] - mask.height / 2)))
    return full


def place_at(mask, size, left, top):
    full = Image.new("L", size, 0)
    full.paste(mask, (round(left), round(top)))
    return full


def over(img, colour, mask):
    """Composites colour, with mask as its coverage, over img (both the same size)."""
    layer = Image.new("RGBA", img.size, tuple(colour[:3]) + (0,))
    if len(colour) == 4:
        mask = mask.point(lambda v: v * colour[3] // 255)
    layer.putalpha(mask)
    img.alpha_composite(layer)


def dilate(mask, radius):
    if radius <= 0:
        return mask
    return mask.filter(ImageFilter.MaxFilter(2 * radius + 1))


def erode(mask, radius):
    if radius <= 0:
        return mask
    return mask.filter(ImageFilter.MinFilter(2 * radius + 1))


def intersect(a, b):
    return ImageChops.multiply(a, b)


def shape_mask(size, draw_fn, supersample=4):
    """An "L" mask drawn by draw_fn(ImageDraw, scale) at supersample times the size, then
    reduced, for smooth edges."""
    big = Image.new("L", (size[0] * supersample, size[1] * supersample), 0)
    draw_fn(ImageDraw.Draw(big), supersample)
    return big.resize(size, Image.LANCZOS)


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    import math

    result = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180 / points)
        result.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return result


def hex_colour(text):
    return tuple(int(text[i : i + 2], 16) for i in (0, 2, 4)) + (255,)


def res_name(path):
    """The resource name of a picture path: ".", "/", "\\" and "-" as "_", upper case."""
    for ch in "./\\-":
        path = path.replace(ch, "_")
    return path.upper()


def save_png(img, path):
    """An 8-bit RGBA PNG with a text chunk naming its generator, compressed as tightly as zlib
    goes."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    info = PngInfo()
    info.add_text("Software", GENERATOR)
    img.convert("RGBA").save(path, "PNG", optimize=True, pnginfo=info)
