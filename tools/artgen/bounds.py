import json, math
from common import old_sprites
S = old_sprites()['sprites']
def resolve(n):
    j = S[n]
    if 'like' in j:
        m = dict(resolve(j['like'])); m.update({k: v for k, v in j.items() if k != 'like'}); return m
    return j
def bounds(n):
    j = resolve(n)
    parts = [j] + j.get('parts', [])
    xs, ys = [], []
    for p in parts:
        w, h = p.get('size', [1, 1]); ox, oy = p.get('offset', [0, 0]); r = math.radians(p.get('rotation', 0))
        for cx, cy in ((-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2)):
            xs.append(ox + cx*math.cos(r) - cy*math.sin(r)); ys.append(oy + cx*math.sin(r) + cy*math.cos(r))
    if j.get('facing'):
        w, h = j.get('size', [1, 1]); xs.append(w/2 + max(0.12, w*0.22))
    return [min(xs), min(ys), max(xs), max(ys)], j.get('pivot')
