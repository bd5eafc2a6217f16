# Small SVG helpers for the art generator (not part of the game).
import math
OUT = "#15151c"   # the one outline colour
W = 4             # the one outline weight: 4 units in 100 (0.04 of a tile)
def hx(c):
    c = c.lstrip('#'); return [int(c[i:i+2], 16) for i in (0, 2, 4)]
def mix(a, b, t):
    A, B = hx(a), hx(b)
    return '#%02x%02x%02x' % tuple(round(A[i] + (B[i] - A[i]) * t) for i in range(3))
def lit(c, t=0.35): return mix(c, '#ffffff', t)
def dim(c, t=0.35): return mix(c, '#000000', t)
def f(v): return ('%.2f' % v).rstrip('0').rstrip('.')
def attrs(fill=None, stroke=OUT, sw=W, op=None, extra=''):
    s = ''
    s += ' fill="%s"' % (fill if fill else 'none')
    if stroke: s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw))
    if op is not None: s += ' opacity="%s"' % f(op)
    return s + extra
def rect(x, y, w, h, fill, rx=0, **k):
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), (' rx="%s"' % f(rx)) if rx else '', attrs(fill, **k))
def circ(cx, cy, r, fill, **k):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(fill, **k))
def ell(cx, cy, rx, ry, fill, **k):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(fill, **k))
def poly(pts, fill, **k):
    return '<polygon points="%s"%s/>' % (' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), attrs(fill, **k))
def line(x1, y1, x2, y2, color, w, **k):
    k.setdefault('stroke', color); k['sw'] = w
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(None, **k))
def path(d, fill, **k):
    return '<path d="%s"%s/>' % (d, attrs(fill, **k))
def limb(x1, y1, x2, y2, color, w):
    # an outlined thick stroke: outline first, colour over it
    return line(x1, y1, x2, y2, OUT, w + W * 1.5) + line(x1, y1, x2, y2, color, w)
def shadow(cx, cy, rx, ry, op=0.24):
    # light comes from the top-left: shadows fall to the bottom-right
    return ell(cx + 3, cy + 4, rx, ry, '#000000', stroke=None, op=op)
def g(content, tx=0, ty=0, rot=0, cx=0, cy=0, sx=1, sy=1, op=None):
    t = ''
    if tx or ty: t += 'translate(%s %s) ' % (f(tx), f(ty))
    if rot: t += 'rotate(%s %s %s) ' % (f(rot), f(cx), f(cy))
    if sx != 1 or sy != 1: t += 'scale(%s %s) ' % (f(sx), f(sy))
    o = (' opacity="%s"' % f(op)) if op is not None else ''
    return '<g%s%s>%s</g>' % ((' transform="%s"' % t.strip()) if t else '', o, content)
def star(cx, cy, r, fill, n=5, inner=0.45, rot=-90, **k):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + 180.0 * i / n); rr = r if i % 2 == 0 else r * inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return poly(pts, fill, **k)
def doc(w, h, frames, title):
    # frames: list of svg fragments, each drawn in its own cell of width w
    body = ''.join(g(fr, tx=i * w) for i, fr in enumerate(frames))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
            '<!-- %s -->\n%s\n</svg>\n') % (f(w * len(frames)), f(h), f(w * len(frames)), f(h), title, body)
