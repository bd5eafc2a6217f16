# The boss: a walking machine seen from above, facing +x, in a 240 x 240 cell (2.4 tiles).
import math
from svg import *
HULL, ARMOUR, DARK, GLOW = '#7a2424', '#a3352f', '#2a2a30', '#ffcf3a'
BOSS_FRAMES = ['idle0', 'idle1', 'gun0', 'gun1', 'shut', 'open', 'crouch', 'air', 'kick', 'dead', 'rest']

def leg(ax, ay, fx, fy, bend=1.0):
    # a mech leg: hip at the hull, knee out, a splayed foot
    kx, ky = (ax + fx) / 2 + (ay - fy) * 0.18 * bend, (ay + fy) / 2 + (fx - ax) * 0.18 * bend
    s = limb(ax, ay, kx, ky, '#5b5f69', 14) + limb(kx, ky, fx, fy, '#474b54', 11)
    s += circ(kx, ky, 8, '#8a8f99', sw=3) + circ(fx, fy, 11, DARK, sw=3) + circ(fx - 3, fy - 3, 3, '#ffffff', stroke=None, op=0.25)
    return s

def minigun(spin, fire):
    s = rect(150, 104, 56, 32, '#3a3d45', rx=6)
    for i in range(3):
        y = 110 + i * 10 + (spin * 3.3)
        s += rect(170, y - 3, 50, 6, '#6f737d', rx=3, sw=2.5)
    s += rect(150, 108, 22, 24, '#25272c', rx=4, sw=3)
    if fire:
        s += star(228, 120, 16, '#ff9a1f', n=7, inner=0.4, stroke=None) + circ(224, 120, 7, '#fff2a8', stroke=None)
    return s

def launchers(open_):
    s = ''
    for y in (78, 162):
        s += rect(52, y - 18, 44, 36, '#4a4d56', rx=6)
        for dy in (-8, 8):
            if open_:
                s += circ(74, y + dy, 7, '#101014', sw=3) + circ(74, y + dy, 4, '#e53935', stroke=None)
            else:
                s += circ(74, y + dy, 7, '#6f737d', sw=3)
    return s

def body(frame):
    crouch = frame in ('crouch', 'rest')
    air = frame == 'air'
    dead = frame == 'dead'
    s = shadow(120, 120, 92 if not air else 70, 92 if not air else 70, op=0.3 if not air else 0.18)
    reach = 0.75 if crouch else (0.55 if air else 1.0)
    for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        fx, fy = 120 + sx * 78 * reach + (30 if frame == 'kick' and sx == 1 and sy == 1 else 0), 120 + sy * 84 * reach
        s += leg(120 + sx * 34, 120 + sy * 40, fx, fy, bend=1.4 if crouch else 1.0)
    hull = HULL if not dead else '#4a3030'
    s += rect(62, 66, 118, 108, hull, rx=24, sw=5)
    s += rect(72, 74, 96, 38, lit(hull, 0.18), rx=16, stroke=None, op=0.8)     # lit from the top-left
    s += rect(86, 90, 66, 60, ARMOUR if not dead else '#5a3a3a', rx=12, sw=4)
    s += launchers(frame == 'open')
    # the cockpit eye, to the front
    eye = GLOW if not dead else '#3a3a3a'
    if frame == 'idle1': eye = '#fff08a'
    s += rect(140, 100, 26, 40, '#1b1b20', rx=8, sw=3) + rect(148, 108, 12, 24, eye, rx=5, stroke=None)
    spin = {'gun0': 0, 'gun1': 1}.get(frame, 0)
    s += minigun(spin, frame == 'gun1')
    # hazard stripes on the back plate
    for i in range(4):
        s += poly([(66 + i * 14, 176), (74 + i * 14, 176), (66 + i * 14 + 4, 168), (58 + i * 14 + 4, 168)], GLOW if not dead else '#6a5a2a', stroke=None)
    if dead:
        s += poly([(96, 86), (120, 118), (104, 124), (130, 156)], None, stroke='#111111', sw=4)
        for cx, cy, r in ((100, 70, 18), (130, 56, 14), (150, 76, 12)):
            s += circ(cx, cy, r, '#5a5a5a', stroke=None, op=0.55)
    if frame == 'kick':
        s += path('M 216 150 Q 236 190 200 226', None, stroke='#ffffff', sw=4, extra=' opacity="0.5"')
    return s

def boss_frames():
    return [body(fr) for fr in BOSS_FRAMES]
