# Points the animators' states at the drawn frames.
import json, os
from common import ASSETS
A = os.path.join(ASSETS, 'animators') + '/'
def cycle(state, names):
    n = len(names)
    state['look']['sprite'] = names[0]
    state['frames'] = [{'at': round(state['length'] * i / n, 4), 'sprite': names[i]} for i in range(1, n)]
def load(n): return json.load(open(A + n + '.json'))
def save(n, d): open(A + n + '.json', 'w').write(json.dumps(d, indent=2, ensure_ascii=False) + '\n')
def ground(name, base, dead, act=('Attack',)):
    d = load(name)
    for s in d['states']:
        s.setdefault('look', {})
        nm = s['name']
        if nm in ('Wander', 'Chase', 'Arrive'):
            cycle(s, [base, base + '_idle_1'])
        elif nm == 'WanderRun':
            cycle(s, ['%s_walk_%d' % (base, i) for i in range(6)])
        elif nm == 'Run':
            cycle(s, ['%s_run_%d' % (base, i) for i in range(4)])
        elif nm in act:
            cycle(s, [base + '_act_0', base + '_act_1'])
        elif nm == 'Dead':
            s['look']['sprite'] = dead; s.pop('frames', None)
    save(name, d)
ground('Cop', 'cop', 'cop_dead')
ground('Security', 'security_guard', 'security_guard_dead')
ground('Military', 'soldier', 'soldier_dead')
ground('Bomberman', 'bomb_thrower', 'bomb_thrower_dead', act=('ThrowLeft', 'ThrowRight'))
ground('CardBomberman', 'bomb_thrower_card', 'bomb_thrower_card_dead', act=('ThrowLeft', 'ThrowRight'))
# the player: one controller for the four skins, each showing its own frames
d = load('Player')
for s in d['states']:
    s.setdefault('look', {})
    nm = s['name']
    if nm == 'Idle': cycle(s, ['~', '~_idle_1'])
    elif nm == 'Walk': cycle(s, ['~_walk_%d' % i for i in range(6)])
    elif nm == 'Crouch':
        cycle(s, ['~_crouch_0', '~_crouch_1'])
    elif nm == 'Hit': s['look']['sprite'] = '~_hurt'; s.pop('frames', None)
    elif nm == 'Dead': s['look']['sprite'] = '~_dead'; s.pop('frames', None)
save('Player', d)
d = load('Boss01')
for s in d['states']:
    if s['name'] == 'Idle': cycle(s, ['boss', 'boss_idle_1'])
save('Boss01', d)
d = load('Cleaner')
for s in d['states']:
    if s['name'] == 'Sweeping': cycle(s, ['~_sweep_0', '~_sweep_1'])
    if s['name'] == 'Interact': s['look']['sprite'] = '~'
save('Cleaner', d)
d = load('ArmedCamera')
for s in d['states']:
    if s['name'] == 'Resting':
        s['look']['sprite'] = 'armed_camera'
        s['frames'] = [{'at': 1, 'sprite': 'armed_camera_sweep_a'}, {'at': 2, 'sprite': 'armed_camera'}, {'at': 3, 'sprite': 'armed_camera_sweep_b'}]
    if s['name'] == 'Watching': s['look']['sprite'] = 'armed_camera'
save('ArmedCamera', d)

# a hit makes the body flinch for a moment, then it goes on as it was
def hurt(name, base):
    d = load(name)
    d['parameters']['Hurt'] = 'trigger'
    d['states'] = [s for s in d['states'] if s['name'] != 'Hurt']
    back = [{'to': 'Chase', 'exitTime': 1, 'when': {'param': 'isRandomMove', 'is': False}},
            {'to': 'Wander', 'exitTime': 1}]
    d['states'].append({'name': 'Hurt', 'comment': 'The flinch of a hit.', 'length': 0.16, 'loop': False,
                        'look': {'sprite': base + '_hurt'}, 'transitions': back})
    death = [t for t in d.get('anyState', []) if t['to'] == 'Dead']
    others = [t for t in d.get('anyState', []) if t['to'] not in ('Dead', 'Hurt')]
    d['anyState'] = death + others + [{'to': 'Hurt', 'when': {'param': 'Hurt'}}]
    save(name, d)
for n, b in (('Cop', 'cop'), ('Security', 'security_guard'), ('Military', 'soldier'),
             ('Bomberman', 'bomb_thrower'), ('CardBomberman', 'bomb_thrower_card')):
    hurt(n, b)
