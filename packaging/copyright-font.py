#!/usr/bin/python3
"""Writes the package's copyright file: flickball's own paragraphs, then the bundled font's, taken from the
copyright file of the Debian package the font comes from (its `debian/*` paragraph and the licences only
that one uses are left out).

    copyright-font.py OURS FONT_COPYRIGHT FONT_FILES OUT"""
import sys


def paragraphs(text):
    return [p for p in text.strip("\n").split("\n\n") if p.strip()]


def field(paragraph, name):
    for line in paragraph.split("\n"):
        if line.startswith(name + ":"):
            return line[len(name) + 1:].strip()
    return None


def main(ours_path, font_path, font_files, out_path):
    with open(ours_path, encoding="utf-8") as f:
        ours = f.read().rstrip("\n")
    with open(font_path, encoding="utf-8") as f:
        font = paragraphs(f.read())
    files = [p for p in font[1:] if field(p, "Files") == "*"]
    if len(files) != 1:
        sys.exit(f"copyright-font.py: {font_path} has no single 'Files: *' paragraph")
    lines = files[0].split("\n")
    lines[0] = "Files: " + font_files
    used = set(field(files[0], "License").replace(" and ", " or ").split(" or "))
    licences = [p for p in font[1:] if field(p, "Files") is None and field(p, "License") in used]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n\n".join([ours, "\n".join(lines), *licences]) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().split("\n")[-1].strip())
    main(*sys.argv[1:])
