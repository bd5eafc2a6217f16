# Writes assets/art/ and the looks of assets/sprites.json that show it.
import json, os, sys, math
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from svg import *
import chars, boss as bossmod, props as P
from common import LOOKS
from bounds import bounds, resolve, S as OLD

ROOT = os.path.join(HERE, '..', '..', 'assets')
ART = ROOT + '/art'
looks = {}

def write(rel, w, h, frames, title):
    os.makedirs(os.path.dirname(ART + '/' + rel), exist_ok=True)
    open(ART + '/' + rel, 'w').write(doc(w, h, frames, title))

def single(name, rel, draw, size=None, offset=None, keep_pivot=True, scale=100, extra=None):
    # one picture over the old look's box (so placement and pivots stay as they were)
    (x0, y0, x1, y1), pivot = bounds(name) if name in OLD else ((-0.5, -0.5, 0.5, 0.5), None)
    if size is None: size = [x1 - x0, y1 - y0]
    if offset is None: offset = [(x0 + x1) / 2, (y0 + y1) / 2]
    w, h = size[0] * scale, size[1] * scale
    write(rel, w, h, [draw(w, h)], name)
    look = {'image': rel, 'size': [round(size[0], 4), round(size[1], 4)]}
    if any(abs(v) > 1e-6 for v in offset): look['offset'] = [round(offset[0], 4), round(offset[1], 4)]
    if pivot and keep_pivot: look['pivot'] = pivot
    if extra: look.update(extra)
    looks[name] = look

def sheet(rel, w, h, frames, names, size, title, extra=None):
    write(rel, w, h, frames, title)
    for i, n in enumerate(names):
        if n is None: continue
        look = {'image': rel, 'frame': i, 'size': size}
        if extra: look.update(extra)
        looks[n] = look

# ---------------- characters ----------------
CH = 1.3   # a character's cell in tiles: the figure inside is about 0.6 x 0.8
F = chars.FRAMES
def names_for(base, dead_name=None, act='act'):
    out = []
    for fr in F:
        if fr == 'idle0': out.append(base)
        elif fr == 'dead': out.append(dead_name or base + '_dead')
        elif fr == 'hurt': out.append(base + '_hurt')
        else: out.append('%s_%s_%s' % (base, act if fr.startswith('act') else fr[:-1], fr[-1]))
    return out

for base, (p, kind, arms) in chars.CHARACTERS.items():
    if base.startswith('player'):
        frames = []
        for fr in F:
            if fr.startswith('act'):   # the player's crouch: smaller, hunched, stepping slowly
                inner = chars.figure(p, kind, 'walk1' if fr == 'act1' else 'idle0', arms)
                frames.append(g(inner, tx=50 * 0.18, ty=50 * 0.18, sx=0.82, sy=0.82))
            else:
                frames.append(chars.figure(p, kind, fr, arms))
        sheet('characters/%s.svg' % base, 100, 100, frames, names_for(base, act='crouch'), [CH, CH], base)
    elif base.startswith('cleaner'):
        frames = [chars.figure(p, kind, fr, 'gun') for fr in F]
        nm = 'npc_cleaner' if base == 'cleaner_1' else 'npc_cleaner2'
        sheet('characters/%s.svg' % base, 100, 100, frames, names_for(nm, act='sweep'), [CH, CH], base)
    else:
        dead = {'bomb_thrower_card': 'bomb_thrower_card_dead'}.get(base)
        sheet('characters/%s.svg' % base, 100, 100, chars.sheet(p, kind, arms), names_for(base, dead), [CH, CH], base)
# the old single names for the cleaners' sweep
looks['npc_cleaner_sweep'] = dict(looks['npc_cleaner_sweep_0']); looks['npc_cleaner_sweep_b'] = dict(looks['npc_cleaner_sweep_1'])
looks['npc_cleaner2_sweep'] = dict(looks['npc_cleaner2_sweep_0']); looks['npc_cleaner2_sweep_b'] = dict(looks['npc_cleaner2_sweep_1'])
looks['player_dead'] = dict(looks['player_0_dead'])
looks['player_crouch'] = dict(looks['player_0_crouch_0'])

# the prisoner of the death row and the demo's plain person
PRIS = dict(chars.GUARD, shirt='#e07b1a', sleeve='#e07b1a', pants='#d9651a', hat='#3a2a1a', detail=lambda p: line(30, 40, 62, 40, '#1b1b22', 3) + line(30, 60, 62, 60, '#1b1b22', 3))
sheet('characters/prisoner.svg', 100, 100, [chars.figure(PRIS, 'scarf', fr, 'side') for fr in ('idle0', 'idle1')], ['npc_prisoner', 'npc_prisoner_idle_1'], [CH, CH], 'prisoner')
NPC = dict(chars.GUARD, shirt='#8d6e63', sleeve='#8d6e63', hat='#3e2723', detail=None)
sheet('characters/npc.svg', 100, 100, [chars.figure(NPC, 'scarf', fr, 'side') for fr in ('idle0', 'idle1')], ['npc', 'npc_idle_1'], [CH, CH], 'npc')

# the boss
BF = bossmod.BOSS_FRAMES
bnames = {'idle0': 'boss', 'idle1': 'boss_idle_1', 'gun0': 'boss_minigun', 'gun1': 'boss_minigun_b', 'shut': 'boss_launcher_shut', 'open': 'boss_launcher', 'crouch': 'boss_crouch', 'air': 'boss_air', 'kick': 'boss_kick', 'dead': 'boss_dead', 'rest': 'boss_rest_pose'}
sheet('characters/boss.svg', 240, 240, bossmod.boss_frames(), [bnames[fr] for fr in BF], [2.7, 2.7], 'boss')
looks['boss_air']['size'] = [3.1, 3.1]   # nearer the camera in the air

# ---------------- guns ----------------
# Each gun's box ends at its muzzle, where its barrel object sits; the firing frame is a file of
# its own, as wide again as the flash reaches past the muzzle.
def gun(rel, name, fire_name, w, h, col, flash, offset, pivot=None, extra=(), unit=100):
    # w, h in the look's units; unit: SVG units to one of them; the barrel at 0.46 of the height
    write('weapons/%s.svg' % rel, w * unit, h * unit, [P.rifle(w * unit, h * unit, col)] + [P.rifle(w * unit, h * unit, c) for c in extra], name)
    looks[name] = {'image': 'weapons/%s.svg' % rel, 'frame': 0, 'size': [w, h], 'offset': offset}
    fw = w + flash
    write('weapons/%s_fire.svg' % rel, fw * unit, h * unit, [P.rifle(w * unit, h * unit, col, flash * unit, 2)], fire_name)
    looks[fire_name] = {'image': 'weapons/%s_fire.svg' % rel, 'size': [round(fw, 4), h], 'offset': [round(offset[0] + flash / 2, 4), offset[1]]}
    if pivot:
        looks[name]['pivot'] = pivot; looks[fire_name]['pivot'] = pivot
# the player's gun: the hand at x = -0.3, the muzzle at 0.25 (where its barrel sits)
gun('gun', 'gun', 'gun_fire', 0.55, 0.22, '#2a2a30', 0.3, [-0.025, -0.0088], pivot=[-0.3, 0], extra=('#e8b923',))
looks['gun_golden'] = dict(looks['gun'], frame=1)
# the guard's pistol, in the units of its scaled-down object: the muzzle at x = 9
gun('pistol', 'pistol', 'pistol_fire', 10.6, 5.0, '#3a3a44', 5.0, [3.7, -0.2], unit=20)
# the soldier's machine gun: the muzzle at x = 0.69
gun('m249', 'm249', 'm249_fire', 0.9, 0.26, '#2e3320', 0.3, [0.24, -0.01])

# ---------------- pick-ups ----------------
single('coin', 'pickups/coin.svg', P.coin)
single('vest', 'pickups/vest.svg', P.vest)
single('golden_bullet', 'pickups/golden_bullet.svg', P.golden_bullet)
single('key', 'pickups/key.svg', P.key)
single('blue_card', 'pickups/blue_card.svg', P.blue_card)
single('money_bill', 'pickups/money_bill.svg', P.money_bill)
single('gold_bar', 'pickups/gold_bar.svg', P.gold_bar)

# ---------------- props ----------------
single('crate', 'props/crate.svg', P.crate)
single('strongbox', 'props/strongbox.svg', P.strongbox)
sheet('props/safe_small.svg', 70, 70, [P.safe(70, 70, 'closed'), P.safe(70, 70, 'open')], ['safe_small', 'safe_small_open'], [0.7, 0.7], 'small safe: shut, open')
sheet('props/safe_large.svg', 130, 110, [P.safe(130, 110, 'closed'), P.safe(130, 110, 'open'), P.safe(130, 110, 'burst')], ['safe_large', 'safe_large_open', 'safe_destroyed'], [1.3, 1.1], 'large safe: shut, open, burst')
single('safe_door', 'props/safe_door.svg', P.safe_door)
sheet('props/computer.svg', 90, 60, [P.computer(90, 60), P.computer(90, 60, True)], ['computer', 'computer_hacked'], [0.9, 0.6], 'computer: off, hacked')
sheet('props/power_panel.svg', 70, 90, [P.power_panel(70, 90), P.power_panel(70, 90, True)], ['power_panel', 'power_panel_broken'], [0.7, 0.9], 'power panel: repaired, broken')
sheet('props/padlock.svg', 50, 50, [P.padlock(50, 50), P.padlock(50, 50, True)], ['padlock', 'padlock_open'], [0.5, 0.5], 'padlock: shut, open')
single('picture', 'props/picture.svg', P.picture)
single('pillar', 'props/pillar.svg', P.pillar)
single('ceiling_pipe', 'props/ceiling_pipe.svg', P.ceiling_pipe)
single('ceiling_grate', 'props/ceiling_grate.svg', P.ceiling_grate)
single('chair', 'props/chair.svg', P.chair)
single('bucket', 'props/bucket.svg', P.bucket)
single('plant', 'props/plant.svg', P.plant)
single('broom', 'props/broom.svg', P.broom)
sheet('props/drinking_fountain.svg', 50, 60, [P.drinking_fountain(50, 60), P.drinking_fountain(50, 60, True)], ['drinking_fountain', 'drinking_fountain_bubbling'], [0.5, 0.6], 'fountain: still, bubbling')
sheet('props/steam_tube.svg', 60, 60, [P.steam_tube(60, 60), P.steam_tube(60, 60, True)], ['steam_tube', 'steam_tube_venting'], [0.6, 0.6], 'floor vent: shut, venting')
single('steam_pipe', 'props/steam_pipe.svg', P.steam_pipe)
sheet('props/walkie.svg', 36, 68, [P.walkie(36, 68), P.walkie(36, 68, 'alert'), P.walkie(36, 68, 'talking')], ['walkie', 'walkie_alert', 'walkie_talking'], [0.36, 0.68], 'walkie-talkie: idle, calling, talking', {'offset': [0, 0.09]})
single('laser_gun', 'props/laser_gun.svg', P.laser_gun)
sheet('props/armed_camera.svg', 40, 60, [P.armed_camera(40, 60, a) for a in (0, -14, 14)], ['armed_camera', 'armed_camera_sweep_a', 'armed_camera_sweep_b'], [0.4, 0.6], 'armed camera: still, sweeping one way and the other')
sheet('characters/security_camera.svg', 80, 86, [P.npc_camera(80, 86), P.npc_camera(80, 86, True)], ['npc_camera'], [0.8, 0.86], 'the talking security camera')
sheet('props/checkpoint.svg', 90, 90, [P.checkpoint(90, 90), P.checkpoint(90, 90, True)], ['checkpoint', 'checkpoint_active'], [0.9, 0.9], 'checkpoint pad: waiting, taken')
single('emergency_lamp', 'props/emergency_lamp.svg', P.emergency_lamp)
single('cutscene_alert', 'ui/alert.svg', P.cutscene_alert)
single('bomb', 'props/bomb.svg', P.bomb_prop)
single('missile', 'props/missile.svg', P.missile)
sz = [1.0, 0.6]; write('props/money_pile.svg', 100, 60, [P.money_pile(100, 60)], 'money pile')
looks['money_pile'] = {'image': 'props/money_pile.svg', 'size': [0.8, 0.5]}
looks['money_pile_small'] = {'image': 'props/money_pile.svg', 'size': [0.45, 0.28]}
write('props/gold_pile.svg', 140, 90, [P.gold_pile(140, 90), P.gold_pile(140, 90, True)], 'gold pile: whole, crumbled')
looks['gold_pile'] = {'image': 'props/gold_pile.svg', 'frame': 0, 'size': [1.4, 0.9]}
looks['gold_pile_broken'] = {'image': 'props/gold_pile.svg', 'frame': 1, 'size': [1.4, 0.9], 'offset': [0, -0.2]}
single('boss_rest', 'props/boss_pad.svg', lambda w, h: circ(w/2, h/2, w/2 - 6, '#2a2a30', op=0.7) + circ(w/2, h/2, w*.36, None, stroke='#f2c230', sw=8) + ''.join(poly([(w/2 + math.cos(math.radians(a))*w*.44, h/2 + math.sin(math.radians(a))*h*.44), (w/2 + math.cos(math.radians(a + 8))*w*.38, h/2 + math.sin(math.radians(a + 8))*h*.38), (w/2 + math.cos(math.radians(a - 8))*w*.38, h/2 + math.sin(math.radians(a - 8))*h*.38)], '#f2c230', stroke=None) for a in range(0, 360, 45)))
single('boss_barrier', 'props/boss_barrier.svg', P.boss_barrier)

# ---------------- doors ----------------
DW, DH = 100, 28
def door_look(name, rel, draw, h=DH):
    single(name, rel, draw)
single('door', 'doors/door.svg', lambda w, h: P.door(w, h))
single('door_open', 'doors/door_open.svg', lambda w, h: P.door(w, h, open_=True))
single('door_locked', 'doors/door_locked.svg', lambda w, h: P.door(w, h, '#6b4a2b', P.key_mark))
single('door_card', 'doors/door_card.svg', lambda w, h: P.door(w, h, '#5a6270', P.card_mark))
single('door_exit', 'doors/door_exit.svg', lambda w, h: P.door(w, h, '#3a6b46', P.exit_mark))
for i in range(1, 5):
    single('door_arena%d' % i, 'doors/door_arena%d.svg' % i, lambda w, h, i=i: P.door(w, h, ['#a3453a', '#3a6ba3', '#3aa35a', '#7a3aa3'][i - 1], P.pips(i)))
sheet('doors/door_automatic.svg', 100, 24, [P.door_automatic(100, 24), P.door_automatic(100, 24, True)], ['door_automatic', 'door_automatic_open'], [1, 0.24], 'sliding door: shut, open')
single('door_grid', 'doors/door_grid.svg', P.door_grid)
sheet('doors/door_vault.svg', 180, 180, [P.door_vault(180, 180), P.door_vault(180, 180, True)], ['door_vault', 'door_vault_open'], [1.8, 1.8], 'round vault door: shut, open')

# ---------------- tiles: one palette per floor ----------------
FLOORS = {
    # name: (floor colour, floor pattern, wall colour, wall pattern, desk colour)
    'bank':      ('#d9cdb4', 'marble',   '#3d5a4a', 'panel', '#8d6e4f'),
    'computers': ('#4f6478', 'carpet',   '#2a3b4d', 'panel', '#c7ccd4'),
    'deathrow':  ('#5c5c60', 'concrete', '#3a2326', 'brick', '#7a7f88'),
    'money':     ('#3f6b52', 'checker',  '#1f2e26', 'steel', '#a89060'),
    'gold':      ('#6b5138', 'hex',      '#2e241b', 'steel', '#5a4636'),
    'arena1':    ('#7a5a52', 'plates',   '#4a1e1a', 'brick', '#6b7078'),
    'arena2':    ('#4e6680', 'plates',   '#1c2c44', 'steel', '#6b7078'),
    'arena3':    ('#5a7550', 'plates',   '#1e3a22', 'brick', '#6b7078'),
    'arena4':    ('#6e5a80', 'plates',   '#321e44', 'steel', '#6b7078'),
    'final':     ('#4a4e56', 'plates',   '#1b1d22', 'steel', '#7a2424'),
}
for fl, (fc, fk, wc, wk, dc) in FLOORS.items():
    write('tiles/%s.svg' % fl, 100, 100, [P.floor_tile(fc, fk), P.wall_tile(wc, wk), P.desk_tile(fc, fk, dc)], '%s: floor, wall, cover' % fl)
names = {'bank': ('TileFloor2', 'TileWall2', 'TileDesk'), 'computers': ('computers_floor', 'computers_wall', 'computers_desk'),
         'deathrow': ('deathrow_floor', 'deathrow_wall', 'deathrow_desk'), 'money': ('money_floor', 'money_wall', 'money_desk'),
         'gold': ('gold_floor', 'gold_wall', 'gold_desk'), 'final': ('final_floor', 'final_wall', 'final_desk')}
for i in range(1, 5): names['arena%d' % i] = ('arena%d_floor' % i, 'arena%d_wall' % i, 'arena%d_desk' % i)
for fl, ns in names.items():
    for k, n in enumerate(ns): looks[n] = {'image': 'tiles/%s.svg' % fl, 'frame': k, 'size': [1, 1]}
# the shared tiles: the bank's own, and the demo's
for k, n in enumerate(('tile_floor', 'tile_wall', 'tile_cover')): looks[n] = {'image': 'tiles/bank.svg', 'frame': k, 'size': [1, 1]}
looks['TileFloor'] = dict(looks['tile_floor']); looks['TileWall'] = dict(looks['tile_wall'])
looks['tile_wall_low'] = dict(looks['tile_wall']); looks['tile_floor_dark'] = {'image': 'tiles/final.svg', 'frame': 0, 'size': [1, 1]}
looks['tile_marking'] = {'image': 'tiles/bank.svg', 'frame': 0, 'size': [1, 1], 'color': '#ffe9a0'}
looks['tile_carpet'] = {'image': 'tiles/computers.svg', 'frame': 0, 'size': [1, 1]}
looks['tile_vault'] = {'image': 'tiles/money.svg', 'frame': 0, 'size': [1, 1]}
single('door_secret', 'doors/door_secret.svg', lambda w, h: P.door_secret(w, h, '#2a3b4d'), size=[1, 0.3], offset=[0, 0])

# ---------------- interface ----------------
single('ui_panel', 'ui/panel.svg', lambda w, h: P.panel(w, h))
single('ui_panel_talk', 'ui/panel_talk.svg', lambda w, h: P.panel(w, h, '#1b1d29'))
single('ui_panel_light', 'ui/panel_light.svg', lambda w, h: P.panel(w, h, '#eceff1', '#90a4ae', 0.97))
for n, c in (('ui_button', '#f2b33d'), ('ui_button_red', '#d9453a'), ('ui_button_green', '#3aa35a'), ('ui_button_blue', '#3a7bd5')):
    col = c if n == 'ui_button' else c
    single(n, 'ui/%s.svg' % n[3:], lambda w, h, col=col: P.button(w, h, col))
single('ui_button_round', 'ui/button_round.svg', lambda w, h: P.round_button(w, h, '#f2b33d'))
single('ui_x', 'ui/x.svg', lambda w, h: P.round_button(w, h, '#e0533d', P.icon_x(w, h)))
single('ui_pause', 'ui/pause.svg', lambda w, h: P.round_button(w, h, '#3a4256', P.icon_pause(w, h)))
single('ui_arrow_right', 'ui/arrow_right.svg', lambda w, h: P.round_button(w, h, '#f2b33d', P.icon_arrow(w, h)))
single('ui_arrow_left', 'ui/arrow_left.svg', lambda w, h: P.round_button(w, h, '#f2b33d', P.icon_arrow(w, h, True)))
single('ui_interact', 'ui/interact.svg', lambda w, h: P.round_button(w, h, '#3aa35a', P.icon_hand(w, h)))
single('ui_grab', 'ui/grab.svg', lambda w, h: P.round_button(w, h, '#3a4256', P.icon_grab(w, h)))
single('ui_dash', 'ui/dash.svg', lambda w, h: P.round_button(w, h, '#3a4256', P.icon_dash(w, h)))
single('ui_crouch', 'ui/crouch.svg', lambda w, h: P.round_button(w, h, '#3a4256', P.icon_crouch(w, h)))
single('ui_joystick_base', 'ui/joystick_base.svg', lambda w, h: P.joystick(w, h))
single('ui_joystick_handle', 'ui/joystick_handle.svg', lambda w, h: P.joystick(w, h, True))
single('ui_coin', 'ui/coin.svg', lambda w, h: P.coin(w, h))
single('ui_coin_empty', 'ui/coin_empty.svg', lambda w, h: P.coin(w, h, True))
single('ui_golden_mark', 'ui/golden_mark.svg', P.gold_mark)
single('ui_sound_on', 'ui/sound_on.svg', lambda w, h: P.sound_icon(w, h), size=[0.7, 0.6], offset=[0, 0])
single('ui_sound_off', 'ui/sound_off.svg', lambda w, h: P.sound_icon(w, h, False), size=[0.7, 0.6], offset=[0, 0])
single('ui_check', 'ui/check.svg', P.check_icon)
single('ui_lock', 'ui/lock.svg', P.lock_icon)
single('ui_balloon_e', 'ui/balloon.svg', P.balloon, extra={'label': 'E', 'labelColor': '#1e2230', 'labelSize': 0.6})
single('ui_enemies_alive', 'ui/enemies_alive.svg', P.alert_icon)
single('ui_enemies_dead', 'ui/enemies_dead.svg', P.enemies_dead)
single('ui_vault_button', 'ui/vault_button.svg', lambda w, h: P.vault_button(w, h))
single('ui_vault_button_locked', 'ui/vault_button_locked.svg', lambda w, h: P.vault_button(w, h, True))
for i, c in enumerate(('#a3453a', '#3a6ba3', '#3aa35a', '#7a3aa3'), 1):
    single('arena_mini_%d' % i, 'ui/arena_%d.svg' % i, lambda w, h, c=c: P.arena_mini(w, h, c), extra={'label': str(i), 'labelColor': '#ffffff'})
single('arena_mini_todo', 'ui/arena_todo.svg', lambda w, h: P.arena_mini(w, h, '#3a3d45', False))
single('arenas_plate', 'props/arenas_plate.svg', lambda w, h: poly([(w/2 + math.cos(math.radians(a))*w*.46, h/2 + math.sin(math.radians(a))*h*.46) for a in range(30, 390, 60)], '#5a6270', sw=5) + poly([(w/2 + math.cos(math.radians(a))*w*.3, h/2 + math.sin(math.radians(a))*h*.3) for a in range(30, 390, 60)], '#f2c230', sw=3) + ''.join(circ(w/2 + dx*w*.1, h/2 + dy*h*.1, w*.04, c, stroke=None) for (dx, dy), c in zip(((-1, -1), (1, -1), (-1, 1), (1, 1)), ('#a3453a', '#3a6ba3', '#3aa35a', '#7a3aa3'))))
for kind in ('straight', 'corner', 'tee'):
    single('pipe_' + kind, 'puzzles/pipe_%s.svg' % kind, lambda w, h, k=kind: P.pipe_piece(w, h, k))
single('pipe_inlet', 'puzzles/pipe_inlet.svg', P.pipe_inlet)
single('wire_end_left', 'puzzles/wire_end_left.svg', lambda w, h: P.wire_end(w, h, 'left'))
single('wire_end_right', 'puzzles/wire_end_right.svg', lambda w, h: P.wire_end(w, h, 'right'))
single('wire_end', 'puzzles/wire_end.svg', lambda w, h: P.wire_end(w, h, 'right'))
for st in ('full', 'half', 'empty'):
    single('heart_' + st, 'ui/heart_%s.svg' % st, lambda w, h, st=st: P.heart(w, h, st), size=[0.9, 0.8], offset=[0, 0])
for st in ('full', 'half'):
    single('heart_blue_' + st, 'ui/heart_blue_%s.svg' % st, lambda w, h, st=st: P.heart(w, h, st, '#2f7df2'), size=[0.9, 0.8], offset=[0, 0])

# portraits: the face seen from the front, in a round frame
def face(skin, hair, mask=None, hat=None, extra=''):
    def draw(w, h):
        s = circ(w/2, h/2, w/2 - 4, '#2a2f3d', sw=6)
        s += ell(w/2, h*.92, w*.36, h*.22, hat or '#444', sw=4)
        s += circ(w/2, h*.48, w*.26, skin, sw=4)
        s += path('M %s %s A %s %s 0 0 1 %s %s Z' % (f(w*.24), f(h*.44), f(w*.26), f(w*.26), f(w*.76), f(h*.44)), hair)
        if mask: s += rect(w*.26, h*.42, w*.48, h*.12, mask, rx=6, sw=3) + circ(w*.4, h*.48, w*.04, '#ffffff', stroke=None) + circ(w*.6, h*.48, w*.04, '#ffffff', stroke=None)
        else: s += circ(w*.4, h*.5, w*.03, OUT, stroke=None) + circ(w*.6, h*.5, w*.03, OUT, stroke=None)
        s += path('M %s %s Q %s %s %s %s' % (f(w*.42), f(h*.62), f(w*.5), f(h*.67), f(w*.58), f(h*.62)), None, stroke=OUT, sw=3)
        return s + extra
    return draw
for i, p in enumerate(chars.PLAYER):
    single('player_portrait_%d' % i, 'ui/portrait_player_%d.svg' % i, face(p['skin'], p['hat'], p['mask'], p['shirt']), size=[1, 1], offset=[0, 0])
def dj_extra(w, h): return path('M %s %s A %s %s 0 0 1 %s %s' % (f(w*.2), f(h*.5), f(w*.3), f(w*.3), f(w*.8), f(h*.5)), None, stroke='#e53935', sw=7) + rect(w*.14, h*.44, w*.12, h*.18, '#e53935', rx=4, sw=3) + rect(w*.74, h*.44, w*.12, h*.18, '#e53935', rx=4, sw=3)
single('ui_portrait_dj', 'ui/portrait_dj.svg', face(chars.SKIN[3], '#111116', None, '#6a3fa0', dj_extra(100, 100)), size=[1, 1], offset=[0, 0])
single('ui_portrait_cleaner', 'ui/portrait_cleaner.svg', face(chars.SKIN[0], '#4fb3a9', None, '#f2d64b'), size=[1, 1], offset=[0, 0])
single('ui_portrait_camera', 'ui/portrait_camera.svg', lambda w, h: circ(w/2, h/2, w/2 - 4, '#2a2f3d', sw=6) + g(P.npc_camera(w*.8, h*.8, True), tx=w*.1, ty=h*.1), size=[1, 1], offset=[0, 0])

# the menu's backdrop: the bank's facade at night
def facade(w, h):
    s = '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0b1026"/><stop offset="1" stop-color="#2a2f55"/></linearGradient></defs>'
    s += rect(0, 0, w, h, 'url(#sky)', stroke=None)
    for i in range(40):
        s += circ((i * 397) % w, (i * 211) % (h * .45), 2 + (i % 3), '#ffffff', stroke=None, op=0.5)
    s += circ(w*.84, h*.16, h*.07, '#f5f0d0', stroke=None)
    s += rect(w*.18, h*.34, w*.64, h*.56, '#3a3550', sw=6)
    s += poly([(w*.14, h*.35), (w*.5, h*.16), (w*.86, h*.35)], '#4a4466', sw=6)
    s += circ(w*.5, h*.28, h*.045, '#f2c230', sw=4)
    for i in range(6):
        x = w*.22 + i * w*.112
        s += rect(x, h*.4, w*.04, h*.44, '#6b6488', sw=4) + rect(x + 4, h*.42, w*.012, h*.4, '#8a84a8', stroke=None)
    for i in range(5):
        x = w*.268 + i * w*.112
        s += rect(x, h*.5, w*.05, h*.14, '#f2d06b' if i % 2 == 0 else '#1b1830', sw=3)
    s += rect(w*.44, h*.66, w*.12, h*.24, '#1b1830', sw=4) + rect(w*.1, h*.88, w*.8, h*.04, '#2a2640', sw=4)
    s += rect(0, h*.9, w, h*.1, '#161425', stroke=None)
    return s
single('menu_background', 'ui/menu_background.svg', facade, scale=100)

json.dump(looks, open(LOOKS, 'w'), indent=1)
print(len(looks), 'looks')
