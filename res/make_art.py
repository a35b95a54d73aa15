#!/usr/bin/env python3
"""Draws the toolbar strip and the application icon as XPM sources.
Run from the repository root: python3 res/make_art.py"""
import math

W, H = 17, 18
PALETTE = {'.': 'None', 'k': '#000000', 'g': '#808080', 'w': '#FFFFFF', 'b': '#0000C0',
           'c': '#00A0E0', 'G': '#008000', 'y': '#E0C000', 'r': '#C00000', 'o': '#C06000',
           's': '#C0C0C0'}

def canvas(w=W, h=H):
    return [['.'] * w for _ in range(h)]

def put(c, x, y, col):
    if 0 <= y < len(c) and 0 <= x < len(c[0]):
        c[y][x] = col

def line(c, x0, y0, x1, y1, col):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        put(c, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), col)

def rect(c, x0, y0, x1, y1, col, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                put(c, x, y, col)
            elif fill:
                put(c, x, y, fill)

def circle(c, cx, cy, r, col, fill=None):
    for y in range(len(c)):
        for x in range(len(c[0])):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) < 0.6:
                put(c, x, y, col)
            elif fill and d < r:
                put(c, x, y, fill)

def magnifier(c):
    circle(c, 6, 6, 4.5, 'k', 'c')
    for i in range(4):
        line(c, 9 + i, 10 + i, 10 + i, 10 + i, 'o')
        line(c, 10 + i, 11 + i, 11 + i, 11 + i, 'o')

def search_all():
    c = canvas(); magnifier(c)
    for x in (2, 14):
        line(c, x, 14, x, 16, 'b')
    line(c, 1, 16, 15, 16, 'b')
    return c

def search_ip():
    c = canvas(); magnifier(c)
    rect(c, 9, 1, 16, 6, 'k', 'w')
    line(c, 11, 2, 11, 5, 'r'); line(c, 13, 2, 13, 5, 'r'); line(c, 14, 2, 14, 3, 'r')
    put(c, 15, 2, 'r'); put(c, 15, 3, 'r')
    return c

def upgrade():
    c = canvas()
    rect(c, 2, 11, 14, 16, 'k', 's')
    for x in range(4, 14, 3):
        line(c, x, 17, x, 17, 'g')
    for i in range(6):
        line(c, 8 - i, 1 + i, 8 + i, 1 + i, 'G')
    rect(c, 6, 7, 10, 10, 'G', 'G')
    return c

def modify_ip():
    c = canvas()
    rect(c, 1, 3, 11, 16, 'g', 'w')
    for y in (6, 9, 12):
        line(c, 3, y, 8, y, 'b')
    for i in range(9):
        put(c, 15 - i, 1 + i, 'y'); put(c, 16 - i, 2 + i, 'o'); put(c, 14 - i, 1 + i, 'k')
    put(c, 6, 11, 'k'); put(c, 7, 11, 'k')
    return c

def key():
    c = canvas()
    circle(c, 5, 9, 3.5, 'k', 'y')
    put(c, 5, 9, '.')
    line(c, 8, 9, 15, 9, 'k'); line(c, 8, 10, 15, 10, 'y')
    line(c, 13, 11, 13, 13, 'k'); line(c, 15, 11, 15, 14, 'k')
    return c

def unlock():
    c = canvas()
    rect(c, 2, 8, 12, 16, 'k', 'y')
    line(c, 7, 11, 7, 13, 'k')
    circle(c, 12, 5, 3.5, 'g')
    for y in range(5, 9):
        put(c, 8, y, '.'); put(c, 9, y, 'g')
    for y in range(5, 18):
        put(c, 16, y, '.')
    return c

def tray(c):
    line(c, 1, 12, 1, 16, 'k'); line(c, 15, 12, 15, 16, 'k'); line(c, 1, 16, 15, 16, 'k')

def import_cfg():
    c = canvas(); tray(c)
    rect(c, 7, 1, 9, 7, 'b', 'b')
    for i in range(5):
        line(c, 4 + i, 8 + i, 12 - i, 8 + i, 'b')
    return c

def export_cfg():
    c = canvas(); tray(c)
    for i in range(5):
        line(c, 8 - i, 1 + i, 8 + i, 1 + i, 'r')
    rect(c, 7, 6, 9, 13, 'r', 'r')
    return c

def globe():
    c = canvas()
    circle(c, 8, 9, 7, 'b', 'c')
    for y in (5, 9, 13):
        half = int(math.sqrt(max(0, 49 - (y - 9) ** 2)))
        line(c, 8 - half, y, 8 + half, y, 'b')
    line(c, 8, 2, 8, 16, 'b')
    for y in range(3, 16):
        dx = int(3.5 * math.sqrt(max(0, 1 - ((y - 9) / 6.5) ** 2)))
        put(c, 8 - dx, y, 'b'); put(c, 8 + dx, y, 'b')
    return c

def flag():
    c = canvas()
    line(c, 3, 1, 3, 17, 'k')
    rect(c, 4, 2, 14, 9, 'r', 'r')
    return c

IMAGES = [search_all, search_ip, upgrade, modify_ip, key, unlock, import_cfg, export_cfg, globe, flag]

def icon():
    c = canvas(32, 32)
    rect(c, 1, 9, 30, 24, 'k', 's')
    rect(c, 2, 10, 29, 12, 'b', 'b')
    for i in range(6):
        rect(c, 3 + i * 4, 16, 5 + i * 4, 19, 'k', 'k')
        put(c, 4 + i * 4, 21, 'G')
    rect(c, 27, 16, 28, 19, 'G', 'G')
    return c

def write_xpm(path, name, rows):
    used = sorted({ch for row in rows for ch in row})
    with open(path, 'w') as f:
        f.write('/* XPM */\n/* Drawn by res/make_art.py. */\n')
        f.write('static const char* const %s[] = {\n' % name)
        f.write('"%d %d %d 1",\n' % (len(rows[0]), len(rows), len(used)))
        for ch in used:
            f.write('"%s c %s",\n' % (ch, PALETTE[ch]))
        f.write(',\n'.join('"%s"' % ''.join(r) for r in rows))
        f.write('};\n')

strip = [sum((img()[y] for img in IMAGES), []) for y in range(H)]
write_xpm('res/toolbar.xpm', 'toolbar_xpm', strip)
write_xpm('res/orvcfgui.xpm', 'orvcfgui_xpm', icon())
