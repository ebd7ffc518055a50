#!/usr/bin/env python3
"""Cuts the page's own text font out of the system's Noto Sans CJK.

The browser game must not depend on what fonts a visitor has, so the page
ships one family covering Latin, Korean and Japanese, cut down to the glyphs
the game can show. The page plays in one language, so each language gets its
own cut: the characters of its column of the language table, the English
column (the fallback of a missing text), printable ASCII (numbers, scores,
brick values) and a few signs the game composes.

    make_webfont.py --table assets/tables/language_table.csv --out DIR

writes DIR/text-LANGUAGE-regular.woff2 and DIR/text-LANGUAGE-bold.woff2 for
english, korean and japanese. Needs fontTools with Brotli (Debian:
python3-fonttools python3-brotli) and fonts-noto-cjk.
"""
import csv
import argparse
import os
import subprocess
import sys

# The Japanese cut of the family: its kana and kanji are the Japanese forms,
# and it carries the whole of Hangul as well.
FACE_INDEX = 0
SOURCES = {
    "regular": ["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"],
    "bold": ["/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"],
}
EXTRA = "×–—…·•’“”‘、。・「」『』（）！？：；～〜↑↓←→★☆♪−"


def find_source(weight):
    for path in SOURCES[weight]:
        if os.path.isfile(path):
            return path
    # Elsewhere than Debian puts it: ask fontconfig.
    style = "Bold" if weight == "bold" else "Regular"
    try:
        path = subprocess.run(["fc-match", "--format=%{file}", f"Noto Sans CJK JP:style={style}"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        path = ""
    if path.endswith(".ttc") and "CJK" in path:
        return path
    sys.exit(f"make_webfont: no Noto Sans CJK {style} font (install fonts-noto-cjk)")


LANGUAGES = ("English", "Korean", "Japanese")


# Rows the browser page shows with the visitor's own fonts before the game
# runs (its loading and failure words, the game's label for screen readers):
# the game never draws them, so their glyphs stay out of its font.
PAGE_ROWS = range(10001900, 10002000)


def page_row(row):
    return bool(row) and row[0].strip().isdigit() and int(row[0]) in PAGE_ROWS


def columns(table):
    """The text of each column of the table, comment lines and page rows left out."""
    with open(table, encoding="utf-8-sig", newline="") as f:
        lines = [l for l in f.read().splitlines() if not l.lstrip().startswith("//")]
    rows = list(csv.reader(lines))
    if not rows:
        return {}
    header = rows[0]
    text = {name: [] for name in header}
    for row in rows[1:]:
        if page_row(row):
            continue
        for name, cell in zip(header, row):
            text[name].append(cell)
    return {name: "".join(cells) for name, cells in text.items()}


def characters(cols, language):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for name in ("English", language):
        chars.update(ch for ch in cols.get(name, "") if ord(ch) > 0x7F and ch not in "\ufeff")
    chars.update(EXTRA)
    return "".join(sorted(chars))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--table", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    try:
        from fontTools import subset  # noqa: F401
        import brotli  # noqa: F401  (woff2 needs it)
    except ImportError as e:
        sys.exit(f"make_webfont: {e} (install python3-fonttools python3-brotli)")

    cols = columns(a.table)
    os.makedirs(a.out, exist_ok=True)
    for old in os.listdir(a.out):  # cuts of an earlier build
        if old.startswith("text-") and old.endswith(".woff2"):
            os.remove(os.path.join(a.out, old))
    for language in LANGUAGES:
        text = characters(cols, language)
        for weight in ("regular", "bold"):
            cut(text, weight, os.path.join(a.out, f"text-{language.lower()}-{weight}.woff2"))


def cut(text, weight, out):
    from fontTools import subset

    opts = subset.Options()
    opts.flavor = "woff2"
    opts.font_number = FACE_INDEX
    opts.hinting = False
    opts.desubroutinize = True
    opts.layout_features = ["kern", "palt", "liga", "ccmp", "locl"]
    opts.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    opts.notdef_outline = True
    font = subset.load_font(find_source(weight), opts)
    sub = subset.Subsetter(opts)
    sub.populate(text=text)
    sub.subset(font)
    tmp = out + ".tmp"
    subset.save_font(font, tmp, opts)
    os.replace(tmp, out)
    print(f"{out}: {len(text)} characters, {os.path.getsize(out) // 1024} KiB")


if __name__ == "__main__":
    main()
