#!/usr/bin/python3
"""Builds the two TrueType faces the PDF reports embed (normal and bold).

jsPDF embeds only TrueType outlines and does no font fallback, so each face is one file: Inter
(the client's typeface) at weight 400 or 700 for text, with the symbols and emoji Inter lacks
(the Basic Multilingual Plane's dingbats and symbols) taken from Symbola in monochrome. Layout tables are dropped (jsPDF does no shaping) and the
ranges are limited to the scripts the reports print, which keeps the worker's download small.

Sources are Debian packages listed in scripts/setup (fonts-inter-variable, fonts-symbola,
python3-fonttools), so the output is reproducible offline:
    /usr/bin/python3 apps/web/scripts/report-fonts.py
"""
import os
import sys

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem
from fontTools.varLib.instancer import instantiateVariableFont

INTER = '/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf'
SYMBOLS = '/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf'
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'reports', 'fonts')

TEXT_RANGES = [
    (0x0020, 0x024F),  # Latin, Latin-1, Latin Extended A and B (Polish, Czech, Turkish...)
    (0x0300, 0x036F),  # combining marks
    (0x0370, 0x03FF),  # Greek
    (0x0400, 0x052F),  # Cyrillic and its supplement
    (0x1E00, 0x1EFF),  # Latin Extended Additional (Vietnamese)
    (0x2000, 0x206F),  # general punctuation: dashes, quotes, ellipsis, bullets
    (0x20A0, 0x20CF),  # currency signs
    (0x2100, 0x218F),  # letter-like symbols, number forms
    (0x2190, 0x21FF),  # arrows
    (0x2200, 0x22FF),  # mathematical operators
    (0x25A0, 0x25FF),  # geometric shapes
]
SYMBOL_RANGES = [
    (0x2300, 0x23FF),  # technical: watch, hourglass
    (0x2460, 0x24FF),  # enclosed numbers
    (0x2500, 0x27BF),  # boxes, shapes, miscellaneous symbols, dingbats (✅ ✔ ✖ ★)
    (0x2900, 0x297F),  # supplemental arrows
    (0x2B00, 0x2BFF),  # miscellaneous symbols and arrows (⭐ ⬆)
]
# jsPDF reads text by UTF-16 unit and fonts by their 16-bit character map, so emoji beyond the
# Basic Multilingual Plane cannot print with any font; the worker replaces them.


def codepoints(ranges):
    return [cp for start, end in ranges for cp in range(start, end + 1)]


def trimmed(font, ranges):
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF', 'STAT', 'DSIG']
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = ['*']
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints(ranges))
    subsetter.subset(font)
    return font


def build(weight, style, path):
    text = trimmed(instantiateVariableFont(TTFont(INTER), {'wght': weight}), TEXT_RANGES)
    symbols = TTFont(SYMBOLS)
    scale_upem(symbols, text['head'].unitsPerEm)
    covered = set(text.getBestCmap())
    trimmed(symbols, [(cp, cp) for cp in codepoints(SYMBOL_RANGES) if cp not in covered])
    parts = []
    for index, font in enumerate((text, symbols)):
        part = f'{path}.{index}.ttf'
        font.save(part)
        parts.append(part)
    merged = Merger().merge(parts)
    for part in parts:
        os.remove(part)
    # The merger keeps the first font's names; mark the style so viewers list the face correctly.
    for record in merged['name'].names:
        if record.nameID == 2:
            record.string = style
    merged.save(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for weight, style in ((400, 'Regular'), (700, 'Bold')):
        path = os.path.join(OUT, f'report-sans-{style.lower()}.ttf')
        build(weight, style, path)
        print(path, os.path.getsize(path), file=sys.stderr)


if __name__ == '__main__':
    main()
