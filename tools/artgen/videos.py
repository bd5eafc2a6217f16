import json, os
from common import ASSETS
V = os.path.join(ASSETS, 'videos') + '/'
def load(n): return json.load(open(V + n + '.json'))
def save(n, d): open(V + n + '.json', 'w').write(json.dumps(d, indent=2, ensure_ascii=False) + '\n')
def sprite(name, pos, size, to=None, **k):
    it = {'sprite': name, 'position': pos, 'size': size}
    if to: it['to'] = to
    it.update(k); return it
def texts(c): return [i for i in c['items'] if 'key' in i]
def shapes(c): return [i for i in c['items'] if 'shape' in i]
for lang in ('EN', 'PT'):
    d = load('CutsceneInitial' + lang)
    c = d['cards']
    # 1: the city at night, and the robber on the way
    c[0]['items'] = shapes(c[0]) + [sprite('player_0_walk_1', [-560, -250], [150, 150], to=[560, -250])] + texts(c[0])
    # 2: the bank
    c[1]['items'] = [sprite('menu_background', [0, 10], [1000, 566])] + texts(c[1])
    # 3: the robber and the DJ on the line
    c[2]['items'] = [sprite('player_portrait_0', [-300, 30], [320, 320]), sprite('walkie_talking', [0, 30], [90, 170]), sprite('ui_portrait_dj', [300, 30], [320, 320])] + texts(c[2])
    # 4: the crew walks in
    crew = ['player_0_walk_2', 'player_1_walk_4', 'player_3_walk_0']
    circles = [i for i in shapes(c[3]) if i['shape'] == 'circle']
    others = [i for i in shapes(c[3]) if i['shape'] != 'circle']
    c[3]['items'] = others + [sprite(crew[n], i['position'], [200, 200], to=i.get('to')) for n, i in enumerate(circles)] + texts(c[3])
    # 5: the floors on the way down, with their guards
    c[4]['items'] = shapes(c[4]) + [sprite('cop', [-150, 80], [120, 120]), sprite('security_guard', [150, -60], [120, 120], flip=None) if False else sprite('security_guard', [150, -60], [120, 120]), sprite('safe_large', [300, -130], [130, 110])] + texts(c[4])
    # 6: the lasers and the cops
    lines = [i for i in shapes(c[5]) if i['shape'] == 'rect']
    guards = ['cop', 'soldier', 'bomb_thrower']
    circ6 = [i for i in shapes(c[5]) if i['shape'] == 'circle']
    c[5]['items'] = [dict(i, color='#ff1744') for i in lines] + [sprite(guards[n % 3], i['position'], [150, 150], to=i.get('to')) for n, i in enumerate(circ6)] + [sprite('boss', [0, 200], [260, 260])] + texts(c[5])
    # 7: the vault
    c[6]['items'] = [sprite('door_vault', [0, 40], [340, 340])] + texts(c[6])
    save('CutsceneInitial' + lang, d)
    d = load('CutsceneFinal' + lang)
    c = d['cards']
    c[0]['items'] = [sprite('boss_dead', [0, 60], [420, 420])] + texts(c[0])
    c[1]['items'] = shapes(c[1]) + [sprite('money_pile', [-200, 40], [200, 120], to=[900, 40])] + texts(c[1])
    c[2]['items'] = shapes(c[2]) + [sprite('gold_pile', [-260, -250], [220, 140]), sprite('money_pile', [260, -250], [200, 120])] + texts(c[2])
    c[3]['items'] = [sprite('player_portrait_0', [0, 80], [260, 260])] + texts(c[3])
    save('CutsceneFinal' + lang, d)
d = load('Splash')
c = d['cards'][0]
c['items'] = [sprite('door_vault', [0, 40], [320, 320])] + texts(c)
save('Splash', d)
