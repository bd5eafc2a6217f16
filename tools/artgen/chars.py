# Characters seen from above, facing +x, in a 100 x 100 cell per frame (a tile is 100).
import math
from svg import *

SKIN = ['#f1c27d', '#c68642', '#e0ac69', '#8d5524']
FRAMES = ['idle0', 'idle1', 'walk0', 'walk1', 'walk2', 'walk3', 'walk4', 'walk5',
          'run0', 'run1', 'run2', 'run3', 'act0', 'act1', 'hurt', 'dead']

def feet(p, dx, lean=0):
    s = ''
    for side, sgn in ((38, 1), (62, -1)):
        x = 50 + lean + sgn * dx
        s += ell(x, side, 10, 6.5, p['shoe'])
    return s

def hands_gun(p, recoil=0, raised=False):
    # both hands forward, holding whatever the gun object draws at the middle
    hx_ = 70 - recoil
    s = limb(48, 34, hx_, 45, p['sleeve'], 9) + limb(48, 66, hx_ - 2, 55, p['sleeve'], 9)
    s += circ(hx_, 45, 5, p['skin'], sw=3) + circ(hx_ - 2, 55, 5, p['skin'], sw=3)
    return s

def hands_side(p, swing):
    # arms at the sides, swinging as the feet go
    s = limb(46, 30, 52 + swing, 24, p['sleeve'], 8) + limb(46, 70, 52 - swing, 76, p['sleeve'], 8)
    s += circ(52 + swing, 24, 5, p['skin'], sw=3) + circ(52 - swing, 76, 5, p['skin'], sw=3)
    return s

def torso(p, lean=0, breathe=0):
    s = ell(46 + lean, 50, 17, 25 + breathe, p['shirt'])
    s += ell(41 + lean, 42, 7, 10, lit(p['shirt'], 0.22), stroke=None)   # light from the top-left
    return s

def head(p, kind, lean=0):
    x = 50 + lean
    s = ''
    if kind == 'cap':            # the cop's peaked cap with its badge
        s += ell(x + 10, 50, 6, 11, dim(p['hat'], 0.3))
        s += circ(x, 50, 13, p['hat']) + star(x + 2, 50, 5, '#ffd23f', stroke=OUT, sw=1.5)
    elif kind == 'beret':        # the guard's flat black cap
        s += ell(x + 9, 50, 6, 10, '#101014')
        s += circ(x, 50, 13, p['hat']) + rect(x - 4, 46, 8, 8, '#c9ccd6', rx=2, sw=1.5)
    elif kind == 'helmet':       # the soldier's helmet, wider than the head
        s += circ(x, 50, 15.5, p['hat']) + circ(x - 3, 46, 5, lit(p['hat'], 0.2), stroke=None)
        s += line(x - 13, 50, x + 13, 50, dim(p['hat'], 0.35), 2.5, stroke=dim(p['hat'], 0.35))
    elif kind == 'mask':         # the thrower's gas mask: goggles to the front
        s += circ(x, 50, 13.5, p['hat'])
        s += circ(x + 8, 44, 4.5, '#9be7ff', sw=2.5) + circ(x + 8, 56, 4.5, '#9be7ff', sw=2.5)
        s += ell(x + 12, 50, 4, 5, '#303036', sw=2.5)
    elif kind == 'robber':       # the player: hair over a robber's mask, eyes showing
        s += circ(x, 50, 13, p['skin'])
        s += path('M %s 37 A 13 13 0 0 0 %s 63 Z' % (f(x), f(x)), p['hat'])
        s += rect(x + 2, 41, 9, 18, p['mask'], rx=3, sw=2.5)
        s += circ(x + 8, 46, 2, '#ffffff', stroke=None) + circ(x + 8, 54, 2, '#ffffff', stroke=None)
    elif kind == 'scarf':        # the cleaner: headscarf
        s += circ(x, 50, 13, p['skin']) + path('M %s 37 A 13 13 0 0 0 %s 63 L %s 58 L %s 42 Z' % (f(x + 4), f(x + 4), f(x - 2), f(x - 2)), p['hat'])
    s += circ(x - 4, 45, 4, '#ffffff', stroke=None, op=0.22)
    return s

def dead(p, kind, extra=''):
    # lying on the back, head to the left, limbs out; the body stays where it fell
    d = {k: dim(v, 0.25) if isinstance(v, str) and k != 'skin' else v for k, v in p.items()}
    s = ell(50, 52, 40, 24, '#3a0a0a', stroke=None, op=0.35)
    s += limb(56, 44, 82, 30, d['pants'], 9) + limb(56, 56, 84, 70, d['pants'], 9)
    s += ell(86, 28, 6, 8, d['shoe']) + ell(88, 72, 6, 8, d['shoe'])
    s += limb(40, 40, 30, 16, d['sleeve'], 8) + limb(40, 60, 34, 86, d['sleeve'], 8)
    s += circ(30, 15, 5, d['skin'], sw=3) + circ(34, 87, 5, d['skin'], sw=3)
    s += ell(48, 50, 22, 16, d['shirt'])
    s += extra
    s += g(head(d, kind), rot=-90, cx=50, cy=50, tx=-24, ty=0)
    return s

def figure(p, kind, frame, arms='gun', item=None):
    i = FRAMES.index(frame)
    lean, dx, swing, breathe, recoil = 0, 0, 0, 0, 0
    if frame.startswith('idle'): breathe = 1.2 * (i % 2)
    if frame.startswith('walk'):
        ph = (i - 2) / 6 * 2 * math.pi; dx = 17 * math.sin(ph); swing = -8 * math.sin(ph)
    if frame.startswith('run'):
        ph = (i - 8) / 4 * 2 * math.pi + 0.6; dx = 24 * math.sin(ph); swing = -12 * math.sin(ph); lean = 3
    if frame == 'dead': return dead(p, kind, item('dead') if item else '')
    s = shadow(50, 50, 28, 32)
    s += feet(p, dx, lean)
    hurt = frame == 'hurt'
    if hurt: lean = -5
    act = frame.startswith('act')
    if arms == 'gun':
        if act: recoil = 6 if frame == 'act0' else 2
        s += torso(p, lean - recoil * 0.5, breathe)
        s += hands_gun(p, recoil) if not hurt else hands_side(p, -10)
    elif arms == 'side':
        s += torso(p, lean, breathe)
        s += hands_side(p, swing if not hurt else -12)
    else:   # a hook of the character's own: baton, bomb, broom
        s += torso(p, lean, breathe)
        s += arms(p, frame, swing)
    if p.get('detail'): s += g(p['detail'](p), tx=lean)
    s += head(p, kind, lean)
    if item: s += item(frame)
    return s

def sheet(p, kind, arms='gun', item=None):
    return [figure(p, kind, fr, arms, item) for fr in FRAMES]

# --- each character's palette and kit ---
def vest_straps(p):
    return line(36, 34, 56, 66, OUT, 3) + line(36, 66, 56, 34, OUT, 3)

def belt(col):
    return lambda p: rect(28, 47, 34, 6, col, rx=2, sw=2)

COP = dict(shirt='#2c4fa8', sleeve='#2c4fa8', pants='#1b2a55', shoe='#111116', skin=SKIN[1], hat='#16234a',
           detail=lambda p: rect(36, 30, 8, 6, '#ffd23f', rx=1, sw=1.5))
GUARD = dict(shirt='#7c8594', sleeve='#6b7482', pants='#2c3038', shoe='#111116', skin=SKIN[0], hat='#1c1f26',
             detail=lambda p: rect(30, 47, 32, 6, '#1c1f26', rx=2, sw=2) + rect(34, 31, 7, 4, '#c9ccd6', sw=1.5))
SOLDIER = dict(shirt='#4f5a2c', sleeve='#46502a', pants='#3a4224', shoe='#1b1b14', skin=SKIN[2], hat='#5d6a34',
               detail=lambda p: ell(40, 40, 6, 5, '#3a4224', stroke=None) + ell(52, 60, 7, 5, '#6b7a3c', stroke=None) + ell(44, 62, 4, 3, '#2e351c', stroke=None) + vest_straps(p))
BOMBER = dict(shirt='#e8731c', sleeve='#d9651a', pants='#3b2a1c', shoe='#1b140e', skin=SKIN[3], hat='#2b2b30',
              detail=lambda p: rect(30, 44, 30, 12, '#2b2b30', rx=3, sw=2) + circ(36, 50, 3.5, '#c62828', sw=1.5) + circ(45, 50, 3.5, '#c62828', sw=1.5) + circ(54, 50, 3.5, '#c62828', sw=1.5))
CARD = dict(BOMBER, shirt='#8e3fb0', sleeve='#7d3599', hat='#1d1d22',
            detail=lambda p: rect(30, 44, 30, 12, '#1d1d22', rx=3, sw=2) + rect(36, 28, 14, 9, '#2f7df2', rx=2, sw=2) + circ(45, 50, 3.5, '#c62828', sw=1.5))
CLEANER_A = dict(shirt='#f2d64b', sleeve='#f2d64b', pants='#e9e4d0', shoe='#6b6b70', skin=SKIN[0], hat='#4fb3a9',
                 detail=lambda p: rect(34, 36, 20, 28, '#e9e4d0', rx=4, sw=2))
CLEANER_B = dict(shirt='#f5f0e1', sleeve='#f5f0e1', pants='#d7d2c0', shoe='#6b6b70', skin=SKIN[1], hat='#e57aa1',
                 detail=lambda p: rect(34, 36, 20, 28, '#8fd3f4', rx=4, sw=2))
PLAYER = [
    dict(shirt='#f28c28', sleeve='#e07b1a', pants='#2a2d3a', shoe='#111116', skin=SKIN[0], hat='#3b2414', mask='#1b1b22'),
    dict(shirt='#1fb59b', sleeve='#17a08a', pants='#1d2a30', shoe='#111116', skin=SKIN[2], hat='#0f0f12', mask='#063b33'),
    dict(shirt='#6a3fa0', sleeve='#5c348c', pants='#1a1626', shoe='#0c0c10', skin=SKIN[1], hat='#e8e8f0', mask='#0c0c10'),
    dict(shirt='#e0c12a', sleeve='#cdb020', pants='#3e3a22', shoe='#1b1a10', skin=SKIN[3], hat='#1b1a10', mask='#6b3b10'),
]
def skin_detail(i):
    if i == 1: return lambda p: line(34, 32, 58, 68, '#0b5c50', 4, stroke='#0b5c50')            # a sash
    if i == 2: return lambda p: rect(30, 46, 32, 8, '#1a1626', rx=2, sw=2)                      # a long coat's belt
    if i == 3: return lambda p: rect(29, 34, 34, 32, '#6b6a44', rx=6, sw=2.5) + rect(36, 44, 6, 12, '#3e3a22', sw=1.5)  # armour plate
    return lambda p: rect(31, 45, 30, 10, '#5a3b22', rx=3, sw=2)                                 # a money belt
for i, pp in enumerate(PLAYER): pp['detail'] = skin_detail(i)

def cop_baton(p, frame, swing):
    if frame == 'act0':    # the baton raised back
        return limb(48, 66, 62, 70, p['sleeve'], 9) + circ(62, 70, 5, p['skin'], sw=3) + limb(62, 70, 52, 92, '#111116', 5) + limb(46, 32, 58, 28, p['sleeve'], 8) + circ(58, 28, 5, p['skin'], sw=3)
    if frame == 'act1':    # brought down to the front, with the swish
        return path('M 70 88 Q 96 70 92 40', None, stroke='#ffffff', sw=3, extra=' opacity="0.6"') + limb(48, 64, 72, 58, p['sleeve'], 9) + circ(72, 58, 5, p['skin'], sw=3) + limb(72, 58, 95, 48, '#111116', 5) + limb(46, 32, 58, 28, p['sleeve'], 8) + circ(58, 28, 5, p['skin'], sw=3)
    s = hands_side(p, swing)
    return s + limb(52 - swing, 76, 60 - swing, 90, '#111116', 5)    # the baton hangs at the side

def bomb(cx, cy, r=7):
    return circ(cx, cy, r, '#26262c') + circ(cx - 2, cy - 2, 2, '#ffffff', stroke=None, op=0.5) + line(cx + r * 0.6, cy - r * 0.6, cx + r, cy - r * 1.2, '#c9a04a', 2, stroke='#c9a04a') + circ(cx + r, cy - r * 1.25, 2, '#ff9a1f', stroke=None)

def thrower_arms(p, frame, swing):
    if frame == 'act0':    # the bomb drawn back for the throw
        return limb(46, 30, 58, 26, p['sleeve'], 8) + circ(58, 26, 5, p['skin'], sw=3) + limb(46, 70, 28, 80, p['sleeve'], 8) + circ(28, 80, 5, p['skin'], sw=3) + bomb(22, 84)
    if frame == 'act1':    # thrown: the arm follows through forward
        return limb(46, 30, 58, 26, p['sleeve'], 8) + circ(58, 26, 5, p['skin'], sw=3) + limb(46, 68, 78, 62, p['sleeve'], 8) + circ(78, 62, 5, p['skin'], sw=3) + g(bomb(92, 56, 5))
    return hands_side(p, swing) + bomb(58 - swing, 80, 5.5)

def cleaner_arms(p, frame, swing):
    # both hands on the broom, pushing it ahead; the sweep swings it
    sw_ = {'act0': -10, 'act1': 10}.get(frame, 0)
    return limb(46, 34, 64, 46 + sw_ * 0.3, p['sleeve'], 8) + limb(46, 66, 60, 54 + sw_ * 0.3, p['sleeve'], 8) + limb(50, 50 + sw_ * 0.2, 88, 50 + sw_, '#8b5a2b', 4) + rect(84, 38 + sw_, 8, 24, '#c9a24a', rx=2, sw=2.5) + circ(64, 46, 5, p['skin'], sw=3) + circ(60, 54, 5, p['skin'], sw=3)

def card_item(frame):
    return '' if frame != 'dead' else ''

CHARACTERS = {
    'player_0': (PLAYER[0], 'robber', 'gun'), 'player_1': (PLAYER[1], 'robber', 'gun'),
    'player_2': (PLAYER[2], 'robber', 'gun'), 'player_3': (PLAYER[3], 'robber', 'gun'),
    'cop': (COP, 'cap', cop_baton), 'security_guard': (GUARD, 'beret', 'gun'),
    'soldier': (SOLDIER, 'helmet', 'gun'), 'bomb_thrower': (BOMBER, 'mask', thrower_arms),
    'bomb_thrower_card': (CARD, 'mask', thrower_arms),
    'cleaner_1': (CLEANER_A, 'scarf', cleaner_arms), 'cleaner_2': (CLEANER_B, 'scarf', cleaner_arms),
}
