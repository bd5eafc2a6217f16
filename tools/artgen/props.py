# Props, pick-ups, doors, tiles and interface pictures. Each drawing takes the box's width
# and height in SVG units (100 to a tile) and returns its content; light from the top-left.
import math
from svg import *

def box3d(w, h, top, side=None, rx=6, inset=6):
    # a block seen from above: its top face lit, a darker lip on the bottom-right
    side = side or dim(top, 0.35)
    s = rect(inset, inset, w - inset * 2, h - inset * 2, side, rx=rx)
    s += rect(inset, inset, w - inset * 2 - 5, h - inset * 2 - 6, top, rx=rx, stroke=None)
    s += rect(inset + 4, inset + 4, (w - inset * 2) * 0.45, 5, lit(top, 0.35), rx=2, stroke=None, op=0.8)
    return s

# ---------------- pick-ups ----------------
def coin(w, h, empty=False):
    c = '#f2c230' if not empty else '#6b6f7a'
    r = min(w, h) / 2 - 4
    s = circ(w / 2, h / 2, r, dim(c, 0.25)) + circ(w / 2 - 1.5, h / 2 - 1.5, r * 0.78, c, stroke=dim(c, 0.45), sw=2)
    s += path('M %s %s a %s %s 0 0 1 %s %s' % (f(w / 2 - r * 0.5), f(h / 2 - r * 0.35), f(r * 0.6), f(r * 0.6), f(r * 0.55), f(-r * 0.2)), None, stroke='#ffffff', sw=max(2, r * 0.12), extra=' opacity="0.7"')
    s += rect(w / 2 - r * 0.12, h / 2 - r * 0.42, r * 0.24, r * 0.84, dim(c, 0.4), rx=r * 0.1, stroke=None)
    return s
def vest(w, h):
    s = path('M %s 8 L %s 8 L %s 26 L %s 26 L %s 8 L %s 8 L %s %s L %s %s Z' % (f(w*.2), f(w*.38), f(w*.5), f(w*.5), f(w*.62), f(w*.8), f(w*.86), f(h-6), f(w*.14), f(h-6)), '#3f6db5')
    s += rect(w*.22, h*.45, w*.56, h*.14, '#27457a', rx=3, sw=2) + rect(w*.42, h*.3, w*.16, h*.5, '#f2f2f2', rx=2, sw=2) + rect(w*.465, h*.36, w*.07, h*.38, '#e53935', stroke=None)
    return s
def golden_bullet(w, h):
    s = circ(w/2, h/2, min(w, h)/2 - 3, '#ffe27a', stroke=None, op=0.35)
    s += g(rect(w*.3, h*.42, w*.32, h*.16, '#c98a1c') + path('M %s %s L %s %s Q %s %s %s %s Z' % (f(w*.62), f(h*.42), f(w*.68), f(h*.42), f(w*.82), f(h*.5), f(w*.68), f(h*.58)) + ' ', '#ffd54a') + line(w*.62, h*.42, w*.62, h*.58, OUT, 2) + rect(w*.24, h*.4, w*.07, h*.2, '#9a6a12'), rot=-30, cx=w/2, cy=h/2)
    s += star(w*.3, h*.28, w*.08, '#ffffff', n=4, inner=0.3, stroke=None)
    return s
def key(w, h):
    return circ(w*.28, h/2, h*.32, '#f2c230') + circ(w*.28, h/2, h*.13, '#20242c', sw=2) + rect(w*.48, h*.42, w*.46, h*.16, '#f2c230', rx=2) + rect(w*.76, h*.55, w*.07, h*.22, '#f2c230', sw=2.5) + rect(w*.87, h*.55, w*.07, h*.16, '#f2c230', sw=2.5) + rect(w*.18, h*.3, w*.1, h*.06, '#ffffff', stroke=None, op=0.6)
def blue_card(w, h):
    return rect(4, 4, w-8, h-8, '#2f7df2', rx=6) + rect(4, h*.22, w-8, h*.16, '#0d2a5c', stroke=None) + rect(w*.12, h*.5, w*.2, h*.22, '#ffd23f', rx=2, sw=2) + rect(w*.42, h*.55, w*.44, h*.06, '#bcd4ff', stroke=None) + rect(w*.42, h*.66, w*.3, h*.06, '#bcd4ff', stroke=None)
def money_bill(w, h):
    return rect(3, 3, w-6, h-6, '#66bb6a', rx=2, sw=2.5) + circ(w/2, h/2, h*.26, '#a5d6a7', sw=2) + rect(w*.1, h*.3, w*.1, h*.4, '#a5d6a7', stroke=None)
def money_pile(w, h):
    s = shadow(w/2, h/2+2, w*.45, h*.4)
    for i, (x, y) in enumerate(((0.08, 0.45), (0.46, 0.45), (0.26, 0.12), (0.6, 0.1), (0.04, 0.1))):
        if x * w + w*.42 > w: continue
        s += rect(x*w, y*h, w*.4, h*.42, '#4caf50', rx=3) + rect(x*w+4, y*h+4, w*.4-8, h*.1, '#a5d6a7', stroke=None) + line(x*w+w*.2, y*h, x*w+w*.2, y*h+h*.42, '#e8f5e9', 3, stroke='#e8f5e9')
    return s
def gold_bar(w, h, n=0):
    return poly([(6, h-5), (w-6, h-5), (w-16, 5), (16, 5)], '#ffc83a') + poly([(20, 9), (w-20, 9), (w-24, h*.45), (24, h*.45)], '#ffe9a0', stroke=None)
def gold_pile(w, h, broken=False):
    s = shadow(w/2, h*.6, w*.46, h*.35)
    rows = [(5, 0.62), (4, 0.38), (3, 0.14)] if not broken else [(5, 0.55)]
    bw, bh = w / 5.6, h * 0.26 if not broken else h * 0.4
    for n, y in rows:
        x0 = (w - n * bw) / 2
        for i in range(n):
            x = x0 + i * bw
            s += poly([(x+2, y*h+bh), (x+bw-2, y*h+bh), (x+bw-8, y*h), (x+8, y*h)], '#ffc83a', sw=3) + rect(x+10, y*h+3, bw-20, bh*.3, '#fff0b0', stroke=None)
    if broken:
        for cx in (0.2, 0.45, 0.7, 0.85):
            s += poly([(cx*w, h*.5), (cx*w+10, h*.42), (cx*w+16, h*.52)], '#d99a1c', sw=2)
    return s

# ---------------- props ----------------
def crate(w, h):
    s = box3d(w, h, '#b07a3c', rx=4)
    s += line(14, 14, w-18, h-18, '#7a4f22', 6, stroke='#7a4f22') + line(w-18, 14, 14, h-18, '#7a4f22', 6, stroke='#7a4f22') + rect(10, 10, w-24, h-26, None, rx=3, stroke='#7a4f22', sw=4)
    return s
def strongbox(w, h):
    return box3d(w, h, '#59606b', rx=8) + rect(w*.38, h*.3, w*.2, h*.3, '#f2c230', rx=3, sw=3) + circ(w*.48, h*.42, 3, OUT, stroke=None) + rect(w*.12, h*.7, w*.7, 4, '#3a3f48', stroke=None)
def safe(w, h, state='closed'):
    s = shadow(w/2, h/2, w*.44, h*.44) + box3d(w, h, '#6d7580', rx=8)
    if state == 'closed':
        s += circ(w*.5, h*.48, min(w, h)*.2, '#9aa3ad', sw=3)
        for a in range(0, 360, 60):
            r = min(w, h)*.2; s += line(w*.5, h*.48, w*.5+math.cos(math.radians(a))*r, h*.48+math.sin(math.radians(a))*r, OUT, 2.5)
        s += circ(w*.5, h*.48, min(w, h)*.06, '#f2c230', sw=2) + rect(w*.78, h*.35, w*.06, h*.26, '#3a3f48', rx=2, sw=2)
    elif state == 'open':
        s += rect(w*.16, h*.16, w*.6, h*.6, '#1b1d22', rx=4) + rect(w*.24, h*.5, w*.2, h*.14, '#4caf50', rx=2, sw=2)
        s += poly([(w*.16, h*.16), (w*.02, h*.06), (w*.02, h*.86), (w*.16, h*.76)], '#8a929d')
    else:   # burst: door torn away, the box scorched
        s += rect(w*.16, h*.16, w*.6, h*.6, '#111214', rx=4) + star(w*.46, h*.46, min(w, h)*.3, '#2a2a2a', n=7, inner=0.5, stroke=None, op=0.7)
        s += poly([(w*.1, h*.1), (w*.3, h*.2), (w*.2, h*.3)], '#5a6068', sw=2)
    return s
def safe_door(w, h):
    return rect(2, 2, w-4, h-4, '#7a8088', rx=2, sw=2) + rect(w*.4, 2, w*.2, h-4, '#f2c230', stroke=None)
def computer(w, h, hacked=False):
    s = shadow(w/2, h/2, w*.46, h*.42) + rect(4, h*.08, w-8, h*.7, '#2b2f38', rx=6)
    scr = '#0f2a1c' if hacked else '#0c1830'
    s += rect(12, h*.16, w-24, h*.52, scr, rx=3, sw=3)
    if hacked:
        for i in range(4): s += rect(18, h*.22+i*h*.1, (w-36)*(0.9-i*0.17), h*.05, '#39e07a', stroke=None)
        s += circ(w*.8, h*.6, 4, '#39e07a', stroke=None)
    else:
        s += rect(18, h*.22, w*.35, h*.05, '#4fc3f7', stroke=None, op=0.7) + rect(18, h*.32, w*.5, h*.05, '#4fc3f7', stroke=None, op=0.5) + circ(w*.8, h*.6, 4, '#e53935', stroke=None)
    s += rect(w*.2, h*.8, w*.6, h*.14, '#3a3f4b', rx=3, sw=3)
    return s
def power_panel(w, h, broken=False):
    s = shadow(w/2, h/2, w*.44, h*.46) + rect(6, 6, w-12, h-12, '#4a5060', rx=6) + rect(14, 14, w-28, h-28, '#2b2f38', rx=3, sw=3)
    cols = ['#e53935', '#43a047', '#1e88e5', '#fdd835']
    for i, c in enumerate(cols):
        y = 24 + i * (h - 48) / 4
        if broken and i % 2 == 0:
            s += line(22, y+6, w*.45, y+2, c, 4, stroke=c) + line(w*.55, y+10, w-22, y+6, c, 4, stroke=c) + star(w*.5, y+6, 6, '#fff59d', n=4, inner=0.3, stroke=None)
        else:
            s += line(22, y+6, w-22, y+6, c, 4, stroke=c)
    s += rect(w*.7, 8, w*.18, h*.08, '#e53935' if broken else '#39e07a', rx=2, sw=2)
    return s
def padlock(w, h, open_=False):
    s = ''
    if open_:
        s += path('M %s %s L %s %s A %s %s 0 0 1 %s %s' % (f(w*.28), f(h*.5), f(w*.28), f(h*.3), f(w*.22), f(h*.22), f(w*.72), f(h*.18)), None, stroke=OUT, sw=11) + path('M %s %s L %s %s A %s %s 0 0 1 %s %s' % (f(w*.28), f(h*.5), f(w*.28), f(h*.3), f(w*.22), f(h*.22), f(w*.72), f(h*.18)), None, stroke='#b0b6bf', sw=6)
    else:
        s += path('M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s' % (f(w*.28), f(h*.5), f(w*.28), f(h*.3), f(w*.22), f(h*.22), f(w*.72), f(h*.3), f(w*.72), f(h*.5)), None, stroke=OUT, sw=11) + path('M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s' % (f(w*.28), f(h*.5), f(w*.28), f(h*.3), f(w*.22), f(h*.22), f(w*.72), f(h*.3), f(w*.72), f(h*.5)), None, stroke='#b0b6bf', sw=6)
    s += rect(w*.12, h*.45, w*.76, h*.5, '#d4a017', rx=6) + circ(w*.5, h*.65, h*.07, OUT, stroke=None) + rect(w*.47, h*.66, w*.06, h*.16, OUT, stroke=None) + rect(w*.18, h*.5, w*.3, h*.07, '#ffe082', stroke=None)
    return s
def picture(w, h):
    return rect(4, 4, w-8, h-8, '#6b4a2b', rx=3) + rect(14, 14, w-28, h-28, '#87b5d9', sw=2) + poly([(14, h-14), (w*.4, h*.4), (w*.6, h*.65), (w*.75, h*.5), (w-14, h-14)], '#4e7a3a', sw=2) + circ(w*.72, h*.32, h*.08, '#ffe082', stroke=None)
def pillar(w, h):
    # stands up from the floor: a base, the shaft lit on its left, the capital on top
    s = ell(w/2+4, h-14, w*.46, 12, '#000000', stroke=None, op=0.3)
    s += rect(6, h-30, w-12, 22, '#77746e', rx=3) + rect(w*.16, 26, w*.68, h-54, '#a19d95') + rect(w*.2, 30, w*.12, h-62, '#c9c5bc', stroke=None)
    for x in (0.42, 0.58, 0.72): s += line(w*x, 32, w*x, h-30, '#7d7a73', 3, stroke='#7d7a73')
    s += rect(4, 8, w-8, 22, '#b3afa6', rx=3)
    return s
def ceiling_pipe(w, h):
    s = rect(2, h*.2, w-4, h*.6, '#607d8b', rx=h*.3) + rect(8, h*.28, w-16, h*.14, '#90a4ae', stroke=None, rx=3)
    for x in range(int(w*0.12), int(w), int(w*0.25)): s += rect(x, h*.12, 12, h*.76, '#455a64', rx=3, sw=3)
    return s
def ceiling_grate(w, h):
    s = rect(4, 4, w-8, h-8, '#37474f', rx=6, op=0.55)
    for i in range(1, 8): s += line(8 + i*(w-16)/8, 10, 8 + i*(w-16)/8, h-10, '#263238', 5, stroke='#263238')
    s += rect(4, 4, w-8, h-8, None, rx=6, sw=8, stroke='#263238')
    return s
def desk_prop(w, h, top='#8d6e4f'):
    return box3d(w, h, top, rx=5) + rect(w*.2, h*.25, w*.3, h*.22, '#eceff1', rx=2, sw=2)
def chair(w, h):
    return shadow(w/2, h/2, w*.4, h*.4) + rect(8, 8, w-16, h-16, '#455a64', rx=10) + rect(6, 6, 12, h-12, '#37474f', rx=5, sw=3) + circ(w*.55, h*.5, 5, '#263238', stroke=None)
def bucket(w, h):
    return shadow(w/2, h/2, w*.4, h*.4) + circ(w/2, h/2, min(w, h)*.42, '#1e88e5') + circ(w/2, h/2, min(w, h)*.32, '#5aa9e6', sw=2) + circ(w/2-4, h/2-4, min(w, h)*.12, '#bbdefb', stroke=None, op=0.8) + path('M %s %s Q %s %s %s %s' % (f(w*.15), f(h*.5), f(w*.5), f(h*-0.05), f(w*.85), f(h*.5)), None, stroke='#9e9e9e', sw=3)
def plant(w, h):
    s = shadow(w/2, h/2, w*.42, h*.42) + circ(w/2, h/2, min(w, h)*.3, '#8d5a3a')
    for a in range(0, 360, 45):
        r = math.radians(a); s += ell(w/2 + math.cos(r)*w*.22, h/2 + math.sin(r)*h*.22, w*.14, h*.08, '#43a047', sw=2.5, extra=' transform="rotate(%d %s %s)"' % (a, f(w/2 + math.cos(r)*w*.22), f(h/2 + math.sin(r)*h*.22)))
    return s + circ(w/2, h/2, min(w, h)*.1, '#66bb6a', sw=2)
def broom(w, h):
    return line(w/2, 6, w/2, h*.72, '#8b5a2b', 6, stroke='#8b5a2b') + rect(w*.12, h*.68, w*.76, h*.28, '#c9a24a', rx=4, sw=3)
def drinking_fountain(w, h, bubbling=False):
    s = shadow(w/2, h/2, w*.42, h*.44) + rect(4, 6, w-8, h-12, '#cfd8dc', rx=10) + ell(w/2, h*.45, w*.3, h*.26, '#90a4ae', sw=3) + circ(w/2, h*.45, 4, '#455a64', stroke=None)
    if bubbling:
        for cx, cy, r in ((0.45, 0.4, 5), (0.58, 0.36, 4), (0.5, 0.52, 3.5)): s += circ(w*cx, h*cy, r, '#81d4fa', sw=1.5)
    return s + rect(w*.7, h*.8, w*.14, h*.08, '#455a64', rx=2, stroke=None)
def steam_tube(w, h, venting=False):
    s = circ(w/2, h/2, min(w, h)*.46, '#607d8b') + circ(w/2, h/2, min(w, h)*.32, '#37474f', sw=3)
    for i in range(6):
        a = math.radians(i*60); s += line(w/2 + math.cos(a)*w*.1, h/2 + math.sin(a)*h*.1, w/2 + math.cos(a)*w*.3, h/2 + math.sin(a)*h*.3, '#263238', 4, stroke='#263238')
    if venting: s += circ(w/2, h/2, min(w, h)*.3, '#eceff1', stroke=None, op=0.55) + circ(w*.4, h*.4, min(w, h)*.16, '#ffffff', stroke=None, op=0.6)
    return s
def steam_pipe(w, h):
    return rect(4, h*.15, w-8, h*.7, '#90a4ae', rx=h*.35) + rect(10, h*.22, w-20, h*.16, '#cfd8dc', rx=4, stroke=None) + rect(w*.2, 4, 10, h-8, '#607d8b', rx=3, sw=3) + rect(w*.7, 4, 10, h-8, '#607d8b', rx=3, sw=3)
def walkie(w, h, state='idle'):
    s = rect(w*.58, 3, w*.14, h*.35, '#1b1d22', rx=3, sw=3) + rect(8, h*.32, w-16, h*.64, '#2b2f38', rx=8)
    for i in range(3): s += line(w*.28, h*.48 + i*h*.08, w*.72, h*.48 + i*h*.08, '#111216', 3, stroke='#111216')
    led = {'idle': '#3a3f48', 'alert': '#ff5252', 'talking': '#39e07a'}[state]
    s += circ(w*.3, h*.4, 5, led, sw=2)
    if state != 'idle':
        for r in (14, 24): s += path('M %s %s A %s %s 0 0 1 %s %s' % (f(w*.72), f(h*.12 - r*.3), f(r), f(r), f(w*.72 + r*.9), f(h*.12 + r*.5)), None, stroke=led, sw=3)
    return s
def laser_gun(w, h):
    return circ(w/2, h/2, min(w, h)*.44, '#5a5f6b') + circ(w/2, h/2, min(w, h)*.26, '#2b2f38', sw=3) + circ(w/2, h/2, min(w, h)*.12, '#ff1744', stroke=None) + circ(w/2 - 3, h/2 - 3, 3, '#ffffff', stroke=None, op=0.7)
def armed_camera(w, h, sweep=0):
    # looks along -y (down the picture is +y in SVG): the lens at the bottom
    s = rect(w*.15, 4, w*.7, h*.3, '#2b2f38', rx=4) + g(rect(w*.12, h*.24, w*.76, h*.6, '#3a3f4b', rx=8) + circ(w/2, h*.78, w*.22, '#101216', sw=3) + circ(w/2, h*.78, w*.1, '#e53935', stroke=None) + circ(w*.42, h*.72, 3, '#ffffff', stroke=None, op=0.6), rot=sweep, cx=w/2, cy=h*.2)
    return s
def npc_camera(w, h, talk=False):
    return shadow(w/2, h/2, w*.4, h*.4) + rect(w*.1, h*.2, w*.6, h*.6, '#4a4f5c', rx=10) + rect(w*.62, h*.28, w*.3, h*.44, '#2b2f38', rx=6) + circ(w*.8, h*.5, h*.14, '#101216', sw=3) + circ(w*.8, h*.5, h*.06, '#e53935' if not talk else '#ff8a80', stroke=None) + rect(w*.02, h*.44, w*.1, h*.12, '#2b2f38', sw=2)
def checkpoint(w, h, active=False):
    c = '#90a4ae' if not active else '#39e07a'
    return circ(w/2, h/2, min(w, h)*.46, dim(c, 0.5), op=0.85) + circ(w/2, h/2, min(w, h)*.34, c, sw=3) + poly([(w*.42, h*.3), (w*.42, h*.7), (w*.7, h*.5)], '#ffffff', sw=2.5)
def emergency_lamp(w, h):
    return rect(4, 4, w-8, h-8, '#d32f2f', rx=h*.3) + rect(10, 8, w*.4, h*.25, '#ff8a80', rx=4, stroke=None)
def cutscene_alert(w, h):
    return poly([(w/2, 4), (w-4, h-6), (4, h-6)], '#ffd23f', sw=4) + rect(w*.45, h*.32, w*.1, h*.36, OUT, rx=2, stroke=None) + circ(w/2, h*.8, w*.06, OUT, stroke=None)
def bomb_prop(w, h, lit_=False):
    r = min(w, h)*.36
    s = circ(w*.45, h*.55, r, '#26262c') + circ(w*.38, h*.46, r*.25, '#ffffff', stroke=None, op=0.4) + rect(w*.6, h*.14, w*.16, h*.2, '#5a5a60', rx=2, sw=2.5)
    s += star(w*.78, h*.12, w*.12, '#ff9a1f' if not lit_ else '#fff2a8', n=6, inner=0.45, stroke=None)
    return s
def missile(w, h):
    return rect(w*.12, h*.25, w*.66, h*.5, '#cfd8dc', rx=h*.2, sw=3) + poly([(w*.78, h*.25), (w*.98, h*.5), (w*.78, h*.75)], '#e53935', sw=3) + poly([(w*.12, h*.25), (w*.02, h*.04), (w*.26, h*.25)], '#78909c', sw=2.5) + poly([(w*.12, h*.75), (w*.02, h*.96), (w*.26, h*.75)], '#78909c', sw=2.5) + rect(w*.2, h*.32, w*.4, h*.1, '#ffffff', stroke=None, op=0.6)
def broom_stub(w, h): return broom(w, h)

# ---------------- guns (drawn from the hand end, muzzle to +x) ----------------
def rifle(w, h, col, flash=0.0, recoil=0):
    # the gun fills w x h, its barrel ending at the right edge, level with 0.46 of the height;
    # a flash (a length past the muzzle, in the same units) widens the picture to the right
    s = g(rect(w*.06, h*.3, w*.72, h*.34, col, rx=3) + rect(w*.55, h*.38, w*.45 - 1, h*.16, dim(col, 0.2), rx=2, sw=2.5) + rect(w*.3, h*.58, w*.1, h*.36, dim(col, 0.3), rx=2, sw=2.5) + rect(w*.5, h*.58, w*.12, h*.3, dim(col, 0.3), rx=2, sw=2.5) + rect(w*.1, h*.34, w*.3, h*.08, lit(col, 0.3), stroke=None), tx=-recoil)
    if flash:
        r = flash * 0.5
        s += star(w + r, h*.46, r, '#ff6d00', n=7, inner=0.6, stroke=None) + ell(w + r*0.9, h*.46, r*1.0, h*.38, '#ff9100', stroke=None) + ell(w + r*0.7, h*.46, r*0.7, h*.2, '#ffc400', stroke=None)
    return s

# ---------------- tiles ----------------
def floor_tile(base, kind):
    s = rect(0, 0, 100, 100, base, stroke=None)
    if kind == 'marble':
        s += rect(0, 0, 50, 50, lit(base, 0.08), stroke=None) + rect(50, 50, 50, 50, lit(base, 0.08), stroke=None) + path('M 10 20 Q 30 30 42 12', None, stroke=dim(base, 0.12), sw=1.5) + path('M 60 70 Q 76 62 90 84', None, stroke=dim(base, 0.12), sw=1.5)
    elif kind == 'carpet':
        for y in range(10, 100, 20):
            for x in range(10, 100, 20): s += circ(x, y, 2.5, lit(base, 0.12), stroke=None)
    elif kind == 'concrete':
        for cx, cy, r in ((22, 30, 3), (70, 18, 2), (58, 66, 4), (16, 80, 2), (86, 54, 2.5)): s += circ(cx, cy, r, dim(base, 0.15), stroke=None)
    elif kind == 'plates':
        s += rect(4, 4, 92, 92, None, stroke=dim(base, 0.25), sw=2) + circ(10, 10, 2.5, dim(base, 0.3), stroke=None) + circ(90, 10, 2.5, dim(base, 0.3), stroke=None) + circ(10, 90, 2.5, dim(base, 0.3), stroke=None) + circ(90, 90, 2.5, dim(base, 0.3), stroke=None)
    elif kind == 'checker':
        s += rect(0, 0, 50, 50, dim(base, 0.12), stroke=None) + rect(50, 50, 50, 50, dim(base, 0.12), stroke=None)
    elif kind == 'hex':
        for cx, cy in ((25, 25), (75, 25), (50, 70), (0, 70), (100, 70)):
            s += poly([(cx + 18 * math.cos(math.radians(a)), cy + 18 * math.sin(math.radians(a))) for a in range(0, 360, 60)], None, stroke=dim(base, 0.18), sw=2)
    s += line(0, 99, 100, 99, dim(base, 0.2), 2, stroke=dim(base, 0.2)) + line(99, 0, 99, 100, dim(base, 0.2), 2, stroke=dim(base, 0.2))
    return s
def wall_tile(top, kind):
    side = dim(top, 0.45)
    s = rect(0, 0, 100, 100, side, stroke=None) + rect(0, 0, 100, 84, top, stroke=None)
    s += rect(0, 0, 100, 6, lit(top, 0.3), stroke=None) + rect(0, 0, 6, 84, lit(top, 0.18), stroke=None)
    if kind == 'brick':
        for y, off in ((28, 0), (56, 25)):
            s += line(0, y, 100, y, dim(top, 0.25), 3, stroke=dim(top, 0.25))
        for x in (50,): s += line(x, 6, x, 28, dim(top, 0.25), 3, stroke=dim(top, 0.25)) + line(x - 25, 28, x - 25, 56, dim(top, 0.25), 3, stroke=dim(top, 0.25)) + line(x + 25, 28, x + 25, 56, dim(top, 0.25), 3, stroke=dim(top, 0.25)) + line(x, 56, x, 84, dim(top, 0.25), 3, stroke=dim(top, 0.25))
    elif kind == 'panel':
        s += rect(14, 16, 72, 56, None, stroke=dim(top, 0.25), sw=3, rx=4)
    elif kind == 'steel':
        for x, y in ((14, 16), (86, 16), (14, 70), (86, 70)): s += circ(x, y, 4, dim(top, 0.3), stroke=None)
        s += line(50, 6, 50, 84, dim(top, 0.2), 3, stroke=dim(top, 0.2))
    s += line(0, 84, 100, 84, OUT, 2, stroke=OUT)
    return s
def desk_tile(floor_base, floor_kind, top):
    # cover stands on the floor's own floor
    return floor_tile(floor_base, floor_kind) + box3d(100, 100, top, rx=6, inset=5) + rect(20, 24, 26, 20, '#eceff1', rx=2, sw=2) + rect(58, 52, 22, 14, dim(top, 0.25), rx=2, stroke=None)

# ---------------- doors ----------------
def door(w, h, col='#8b5a2b', mark=None, open_=False):
    s = rect(0, 0, w, h, '#2a2a30', stroke=None)
    if open_:
        s += rect(2, 2, w*.12, h-4, col, rx=2, sw=2.5) + rect(w - w*.12 - 2, 2, w*.12, h-4, col, rx=2, sw=2.5)
    else:
        s += rect(2, 2, w/2 - 3, h-4, col, rx=3, sw=3) + rect(w/2 + 1, 2, w/2 - 3, h-4, col, rx=3, sw=3)
        s += rect(6, 5, w/2 - 14, h*.18, lit(col, 0.3), stroke=None) + circ(w/2 - 8, h/2, 2.5, '#f2c230', stroke=None) + circ(w/2 + 8, h/2, 2.5, '#f2c230', stroke=None)
    if mark: s += mark(w, h)
    return s
def pips(n):
    return lambda w, h: ''.join(circ(w/2 + (i - (n - 1) / 2) * 12, h/2, 4.5, '#ffffff', sw=2) for i in range(n))
def card_mark(w, h): return rect(w*.44, h*.2, w*.12, h*.6, '#2f7df2', rx=2, sw=2)
def key_mark(w, h): return rect(w*.44, h*.18, w*.12, h*.64, '#d4a017', rx=3, sw=2) + circ(w/2, h/2, 2.5, OUT, stroke=None)
def exit_mark(w, h):
    return rect(w*.34, h*.12, w*.32, h*.76, '#1b8f3a', rx=3, sw=2) + poly([(w*.4, h*.5), (w*.52, h*.24), (w*.52, h*.38), (w*.62, h*.38), (w*.62, h*.62), (w*.52, h*.62), (w*.52, h*.76)], '#ffffff', stroke=None)
def door_automatic(w, h, open_=False):
    col = '#8d96a3'
    s = rect(0, 0, w, h, '#1b1d22', stroke=None)
    if open_: return s + rect(2, 2, w*.14, h-4, col, sw=2.5) + rect(w*.86 - 2, 2, w*.14, h-4, col, sw=2.5)
    return s + rect(2, 2, w/2 - 2, h-4, col, sw=3) + rect(w/2, 2, w/2 - 2, h-4, col, sw=3) + rect(w*.45, h*.3, w*.1, h*.4, '#2f7df2', rx=2, stroke=None)
def door_grid(w, h):
    s = rect(0, h*.3, w, h*.4, '#3a3f48', stroke=None, op=0.6)
    for i in range(9): s += line(4 + i * (w - 8) / 8, 2, 4 + i * (w - 8) / 8, h - 2, '#9aa0a8', 4, stroke='#9aa0a8')
    return s + rect(2, 2, w - 4, h - 4, None, sw=3, stroke='#5a6068')
def door_vault(w, h, open_=False):
    r = min(w, h) / 2 - 4
    s = circ(w/2, h/2, r, '#3e4450')
    if open_:
        return s + circ(w/2, h/2, r*.82, '#0d0f12', sw=3) + circ(w/2, h/2, r*.5, '#16181d', stroke=None)
    s += circ(w/2, h/2, r*.86, '#9aa3ad', sw=4) + circ(w/2 - r*.1, h/2 - r*.1, r*.6, lit('#9aa3ad', 0.2), stroke=None, op=0.6)
    for a in range(0, 360, 30): s += circ(w/2 + math.cos(math.radians(a))*r*.72, h/2 + math.sin(math.radians(a))*r*.72, r*.05, '#5a6068', stroke=None)
    s += circ(w/2, h/2, r*.3, '#6d7580', sw=4)
    for a in (0, 120, 240): s += line(w/2, h/2, w/2 + math.cos(math.radians(a))*r*.48, h/2 + math.sin(math.radians(a))*r*.48, '#f2c230', 7, stroke='#f2c230')
    return s + circ(w/2, h/2, r*.1, '#f2c230')
def door_secret(w, h, col):
    return rect(0, 0, w, h, col, stroke=None) + rect(0, 0, w, h*.3, lit(col, 0.25), stroke=None) + line(w/2, 0, w/2, h, dim(col, 0.3), 2, stroke=dim(col, 0.3))
def boss_barrier(w, h):
    return rect(0, 0, w, h, '#e53935', stroke=None, op=0.35) + ''.join(poly([(i*20, 0), (i*20 + 10, 0), (i*20, h), (i*20 - 10, h)], '#ffd23f', stroke=None, op=0.9) for i in range(0, int(w/20) + 2)) + rect(1, 1, w-2, h-2, None, sw=2)

# ---------------- interface ----------------
def panel(w, h, fill='#1e2230', edge='#f2b33d', op=0.94):
    return rect(4, 4, w-8, h-8, fill, rx=min(w, h)*.08, stroke=edge, sw=max(4, min(w, h)*.02), op=op) + rect(12, 12, w-24, h*.06, '#ffffff', rx=4, stroke=None, op=0.06)
def button(w, h, col):
    s = rect(3, 3, w-6, h-6, dim(col, 0.35), rx=h*.28, sw=max(3, h*.05))
    s += rect(3, 3, w-6, h-12, col, rx=h*.28, stroke=None) + rect(h*.3, h*.14, w-h*.6, h*.16, lit(col, 0.4), rx=h*.08, stroke=None, op=0.7)
    return s
def round_button(w, h, col, icon=''):
    r = min(w, h)/2 - 4
    return circ(w/2, h/2, r, dim(col, 0.35), sw=max(3, r*.08)) + circ(w/2, h/2 - r*.06, r*.88, col, stroke=None) + ell(w/2 - r*.25, h/2 - r*.45, r*.4, r*.18, '#ffffff', stroke=None, op=0.35) + icon
def icon_x(w, h):
    return line(w*.32, h*.32, w*.68, h*.68, '#ffffff', w*.12, stroke='#ffffff') + line(w*.68, h*.32, w*.32, h*.68, '#ffffff', w*.12, stroke='#ffffff')
def icon_pause(w, h):
    return rect(w*.33, h*.3, w*.12, h*.4, '#ffffff', rx=3, stroke=None) + rect(w*.55, h*.3, w*.12, h*.4, '#ffffff', rx=3, stroke=None)
def icon_arrow(w, h, left=False):
    pts = [(w*.38, h*.28), (w*.68, h*.5), (w*.38, h*.72)]
    if left: pts = [(w - x, y) for x, y in pts]
    return poly(pts, '#ffffff', stroke=None)
def icon_dash(w, h):
    return poly([(w*.26, h*.3), (w*.46, h*.5), (w*.26, h*.7)], '#ffffff', stroke=None) + poly([(w*.48, h*.3), (w*.68, h*.5), (w*.48, h*.7)], '#ffffff', stroke=None) + line(w*.18, h*.5, w*.1, h*.5, '#ffffff', 4, stroke='#ffffff')
def icon_crouch(w, h):
    return circ(w*.5, h*.34, w*.08, '#ffffff', stroke=None) + path('M %s %s Q %s %s %s %s L %s %s' % (f(w*.38), f(h*.7), f(w*.5), f(h*.44), f(w*.62), f(h*.56), f(w*.66), f(h*.7)), None, stroke='#ffffff', sw=w*.07) + poly([(w*.4, h*.76), (w*.6, h*.76), (w*.5, h*.86)], '#ffffff', stroke=None)
def icon_grab(w, h):
    return rect(w*.32, h*.34, w*.36, h*.36, '#ffffff', rx=w*.04, stroke=None) + rect(w*.36, h*.38, w*.28, h*.28, '#b07a3c', stroke=None) + path('M %s %s l %s 0 M %s %s l %s 0' % (f(w*.16), f(h*.52), f(w*.12), f(w*.72), f(h*.52), f(w*.12)), None, stroke='#ffffff', sw=w*.06)
def icon_hand(w, h):
    return circ(w*.5, h*.56, w*.16, '#ffffff', stroke=None) + ''.join(rect(w*(.34 + i*.09), h*.26, w*.07, h*.3, '#ffffff', rx=w*.03, stroke=None) for i in range(4))
def heart(w, h, state='full', col='#e53935'):
    d = 'M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (f(w*.5), f(h*.9), f(w*.05), f(h*.55), f(w*.1), f(h*.08), f(w*.5), f(h*.3), f(w*.9), f(h*.08), f(w*.95), f(h*.55), f(w*.5), f(h*.9))
    if state == 'empty': return path(d, '#3a3d45')
    s = path(d, col)
    if state == 'half':
        s = path(d, '#3a3d45') + path('M %s %s C %s %s %s %s %s %s Z' % (f(w*.5), f(h*.9), f(w*.05), f(h*.55), f(w*.1), f(h*.08), f(w*.5), f(h*.3)), col, stroke=None) + path(d, None)
    return s + ell(w*.32, h*.3, w*.1, h*.06, '#ffffff', stroke=None, op=0.55)
def portrait(w, h, p, kind, draw_head):
    return circ(w/2, h/2, min(w, h)/2 - 4, '#2a2f3d', sw=6) + g(draw_head, tx=0, ty=0)
def sound_icon(w, h, on=True):
    s = poly([(w*.12, h*.36), (w*.32, h*.36), (w*.56, h*.14), (w*.56, h*.86), (w*.32, h*.64), (w*.12, h*.64)], '#f2b33d', sw=3)
    if on:
        for r in (0.18, 0.32): s += path('M %s %s A %s %s 0 0 1 %s %s' % (f(w*.62), f(h*(.5 - r)), f(w*r), f(h*r), f(w*.62), f(h*(.5 + r))), None, stroke='#f2b33d', sw=4)
    else:
        s += line(w*.66, h*.34, w*.9, h*.66, '#e53935', 6, stroke='#e53935') + line(w*.9, h*.34, w*.66, h*.66, '#e53935', 6, stroke='#e53935')
    return s
def check_icon(w, h):
    return rect(4, 4, w-8, h-8, '#2a2f3d', rx=8, stroke='#f2b33d') + path('M %s %s L %s %s L %s %s' % (f(w*.24), f(h*.52), f(w*.42), f(h*.7), f(w*.76), f(h*.3)), None, stroke='#39e07a', sw=w*.1)
def lock_icon(w, h):
    return path('M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s' % (f(w*.3), f(h*.5), f(w*.3), f(h*.3), f(w*.2), f(h*.2), f(w*.7), f(h*.3), f(w*.7), f(h*.5)), None, stroke='#424242', sw=w*.1) + rect(w*.16, h*.44, w*.68, h*.5, '#9e9e9e', rx=6) + circ(w/2, h*.66, w*.06, '#424242', stroke=None)
def joystick(w, h, handle=False):
    if handle: return circ(w/2, h/2, min(w, h)/2 - 4, '#ffffff', stroke='#ffffff', op=0.6) + circ(w/2 - w*.1, h/2 - h*.1, w*.14, '#ffffff', stroke=None, op=0.5)
    return circ(w/2, h/2, min(w, h)/2 - 4, '#ffffff', stroke='#ffffff', sw=4, op=0.22) + circ(w/2, h/2, min(w, h)*.3, None, stroke='#ffffff', sw=3, op=0.3)
def balloon(w, h):
    return path('M 6 6 L %s 6 L %s %s L %s %s L %s %s L %s %s L 6 %s Z' % (f(w-6), f(w-6), f(h*.8), f(w*.6), f(h*.8), f(w*.5), f(h-3), f(w*.4), f(h*.8), f(h*.8)), '#ffffff', sw=4)
def alert_icon(w, h):
    return round_button(w, h, '#f2b33d', rect(w*.45, h*.24, w*.1, h*.34, '#ffffff', rx=3, stroke=None) + circ(w/2, h*.7, w*.06, '#ffffff', stroke=None))
def enemies_dead(w, h):
    return round_button(w, h, '#39a85a', path('M %s %s L %s %s L %s %s' % (f(w*.28), f(h*.52), f(w*.44), f(h*.68), f(w*.74), f(h*.34)), None, stroke='#ffffff', sw=w*.1))
def vault_button(w, h, locked=False):
    col = '#6b6f7a' if locked else '#f2b33d'
    return round_button(w, h, col, door_vault(w*.6, h*.6).replace('<', '<', 1) and g(door_vault(w*.6, h*.6), tx=w*.2, ty=h*.2))
def arena_mini(w, h, col, done=True):
    s = rect(4, 4, w-8, h-8, col, rx=w*.14, stroke='#2fd06a' if done else '#6b6f7a', sw=w*.07)
    if not done: s += circ(w/2, h*.44, w*.14, None, stroke='#ffffff', sw=w*.06) + circ(w/2, h*.74, w*.04, '#ffffff', stroke=None)
    return s
def pipe_piece(w, h, kind):
    s = rect(2, 2, w-4, h-4, '#37474f', rx=6, sw=3)
    c = '#4fc3f7'
    if kind == 'straight': s += rect(0, h*.36, w, h*.28, c, stroke=OUT, sw=3)
    elif kind == 'corner': s += path('M 0 %s L %s %s L %s %s L %s %s L %s %s L 0 %s Z' % (f(h*.36), f(w*.64), f(h*.36), f(w*.64), f(h), f(w*.36), f(h), f(w*.36), f(h*.64), f(h*.64)), c, sw=3)
    elif kind == 'tee': s += rect(0, h*.36, w, h*.28, c, stroke=OUT, sw=3) + rect(w*.36, h*.5, w*.28, h*.5, c, stroke=OUT, sw=3)
    s += circ(w/2, h/2, w*.1, '#263238', stroke=None)
    return s
def pipe_inlet(w, h):
    return rect(2, 2, w-4, h-4, '#4fc3f7', rx=h*.3) + rect(w*.1, h*.2, w*.8, h*.2, '#b3e5fc', rx=4, stroke=None)
def wire_end(w, h, side):
    # a plug housing; the wire's colour comes from the image's tint, so it is drawn white
    s = rect(6, h*.14, w-12, h*.72, '#ffffff', rx=h*.2, stroke='#263238', sw=6)
    if side == 'left': s += rect(w*.78, h*.38, w*.2, h*.24, '#b0bec5', stroke='#263238', sw=3)
    else: s += rect(w*.02, h*.38, w*.2, h*.24, '#263238', stroke='#263238', sw=3)
    return s
def gold_mark(w, h):
    return circ(w/2, h/2, min(w, h)/2 - 4, '#2a2f3d', sw=4, stroke='#f2c230') + g(golden_bullet(w*.8, h*.8), tx=w*.1, ty=h*.1)
