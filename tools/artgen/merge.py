import json, os
from common import ASSETS, LOOKS, old_sprites
P = os.path.join(ASSETS, 'sprites.json')
old = old_sprites()
new = json.load(open(LOOKS))
out = {}
for k, v in old['sprites'].items():
    out[k] = new.get(k, v)
for k, v in new.items():
    if k not in out: out[k] = v
# looks still "like" a replaced one would inherit shape keys: make them art of their base
# (the lettered stand-ins nothing shows any more): dropped
for k, v in list(out.items()):
    if 'like' in v and v['like'] in new and k not in new:
        print('dropped, still like an art look:', k)
        del out[k]
lines = ['{', '  "comment": "A look per sprite name, in world units (a tile is 1 x 1). Characters, props, tiles and the interface are drawn art (\\"image\\": a file under assets/art/, see its README); beams, rings, trails and lights stay shapes drawn by code. Characters face +x until flipX mirrors them.",', '  "sprites": {']
items = list(out.items())
for i, (k, v) in enumerate(items):
    lines.append('    %s: %s%s' % (json.dumps(k), json.dumps(v), ',' if i + 1 < len(items) else ''))
lines += ['  }', '}']
open(P, 'w').write('\n'.join(lines) + '\n')
