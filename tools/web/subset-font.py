#!/usr/bin/python3
"""Cuts a TrueType font down to printable ASCII and every other character in the given source files.

    subset-font.py FONT OUT SOURCE...

The game draws only its own texts, and all of them are in its sources."""
import sys

from fontTools import subset


def main(font, out, sources):
    text = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            text.update(ch for ch in f.read() if ord(ch) > 0x7E)
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(text)))
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: subset-font.py FONT OUT SOURCE...")
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
