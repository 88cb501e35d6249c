#!/usr/bin/env python3
"""Writes the machines the level shows for each pot of the game data:

- under the popsicle mould (ScenePrefab/GameScene: MouldShakePos/Mould), PopsiclePotParts1 in the tray and
  PopsiclePotParts2 in the lid, one child per popsicle pot, in id order from 0;
- under the cream machine (McEmitterMachine), CyclonePotParts, one child per cyclone machine;
- the pan textures "Pot/<id>_kaoguo" for every taiyaki pan (0 is the standard pan's own texture, which the
  pan halves carry in the template), in resources/assetgen/pots.json;
- the level scene's references to the three containers and the two pan halves.

A pot's look comes from its picture's colours (the shop shows the same pot). Rerun after changing the game
data's pot tables; the content checker fails when a pot has no machine or texture.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
RES = os.path.join(ROOT, 'resources')
data = json.load(open(os.path.join(RES, 'data', 'game_data.json')))

# The pot colours, matching the pictures (main colour, shadow, detail).
PALETTE = [
    ('#8FD1FF', '#5C93BF', '#FFFFFF'),  # classic blue
    ('#FF99BF', '#C7668B', '#FFFFFF'),  # pink
    ('#8CE6BF', '#58A688', '#FFFFFF'),  # mint
    ('#FFBF66', '#C78838', '#FFF3DE'),  # candy orange
    ('#FFD64D', '#B8941F', '#FFF6C4'),  # gold
]


def colour(i):
    return PALETTE[i % len(PALETTE)]


def mat(c, s):
    return {'_Color': c, '_SColor': s}


def part(name, mesh, position, c, s, scale=None, rotation=None):
    o = {'name': name, 'position': [round(v, 4) for v in position]}
    if rotation: o['rotation'] = rotation
    if scale: o['scale'] = [round(v, 4) for v in scale]
    o['components'] = [{'type': 'MeshFilter', 'mesh': mesh}, {'type': 'MeshRenderer', 'material': mat(c, s)}]
    return o


BOX = 'ScenePrefab/Meshes/WallPanel'  # a unit box, scaled per part
BAND = 'ScenePrefab/Meshes/PotBand'
LID_RIM = 'ScenePrefab/Meshes/PotLidRim'
DOT = 'ScenePrefab/Meshes/PotDot'
HOOD = 'ScenePrefab/Meshes/MachineHood'
SIDE = 'ScenePrefab/Meshes/MachineSide'


def tray_details(k, main, shade, detail):
    """What sets pot k apart on the tray's front face (z = +0.515 in the tray's space)."""
    out = []
    front = 0.52
    if k == 0:  # two feet
        for x in (-0.5, 0.5):
            out.append(part('Foot' + ('L' if x < 0 else 'R'), BOX, [x, -0.14, 0.3], shade, shade,
                            scale=[0.22, 0.06, 0.3]))
    elif k == 1:  # polka dots
        for i, x in enumerate((-0.45, -0.15, 0.15, 0.45)):
            out.append(part('Dot%d' % i, DOT, [x, -0.03, front], detail, '#E6D5DC'))
    elif k == 2:  # ribs
        for i, x in enumerate((-0.5, -0.3, -0.1, 0.1, 0.3, 0.5)):
            out.append(part('Rib%d' % i, BOX, [x, -0.03, front], detail, '#CDE8DC', scale=[0.05, 0.16, 0.03]))
    elif k == 3:  # candy stripes
        for i, x in enumerate((-0.48, -0.24, 0.0, 0.24, 0.48)):
            out.append(part('Stripe%d' % i, BOX, [x, -0.03, front], detail, '#E8D2B0', scale=[0.08, 0.17, 0.03],
                            rotation=[0, 0, 30]))
    else:  # gold corner caps and a gem
        for i, x in enumerate((-0.7, 0.7)):
            out.append(part('Cap%d' % i, DOT, [x, 0.02, 0.45], detail, shade, scale=[1.6, 1.6, 1.6]))
        out.append(part('Gem', DOT, [0, -0.03, front], '#FF5C8A', '#B8325A', scale=[1.4, 1.4, 0.8]))
    return out


def popsicle_tray(k):
    main, shade, detail = colour(k)
    return {'name': 'Pot%d' % k, 'active': k == 0, 'children': [
        part('Band', BAND, [0, -0.04, 0], main, shade)] + tray_details(k, main, shade, detail)}


def popsicle_lid(k):
    # The lid's space: the lid shell sits at (0, 0.13, 0.475); the rim wraps its lower edge.
    main, shade, detail = colour(k)
    kids = [part('Rim', LID_RIM, [0, 0.04, 0.475], main, shade)]
    if k == 1:
        kids += [part('Bow%d' % i, DOT, [x, 0.3, 0.2], main, shade, scale=[1.3, 1.0, 1.0])
                 for i, x in enumerate((-0.45, 0.45))]
    elif k == 2:
        kids.append(part('Stripe', BOX, [0, 0.265, 0.1], main, shade, scale=[1.2, 0.02, 0.08]))
    elif k == 3:
        kids += [part('Candy%d' % i, DOT, [x, 0.29, 0.15], c, c)
                 for i, (x, c) in enumerate(((-0.5, '#FF6F9F'), (-0.35, '#6FD0FF'), (0.35, '#9BE36F'),
                                             (0.5, '#FFE36F')))]
    elif k == 4:
        kids += [part('Crown%d' % i, BOX, [x, 0.3, 0.12], main, shade, scale=[0.07, 0.12, 0.07],
                      rotation=[0, 45, 0]) for i, x in enumerate((-0.2, 0.0, 0.2))]
    return {'name': 'Pot%d' % k, 'active': k == 0, 'children': kids}


def cyclone(k):
    # The cream machine's space: body 1.6 x 1.0 x 0.9 about its centre, the top plate at y 0.55 and the
    # levers along the front at z 0.48; the hood and the side panels keep clear of the levers.
    main, shade, detail = colour(k)
    kids = [part('Hood', HOOD, [0, 0.66, 0], main, shade),
            part('SideL', SIDE, [0.84, 0, 0], main, shade),
            part('SideR', SIDE, [-0.84, 0, 0], main, shade)]
    if k == 1:
        kids += [part('Ear%d' % i, DOT, [x, 0.82, 0], main, shade, scale=[3, 3, 3])
                 for i, x in enumerate((-0.55, 0.55))]
    elif k == 2:
        kids += [part('Rib%d' % i, BOX, [x, 0, 0], detail, '#CDE8DC', scale=[0.03, 0.7, 0.06])
                 for i, x in enumerate((0.89, -0.89))]
    elif k == 3:
        kids += [part('Stripe%d' % i, BOX, [0.89 * sx, y, 0], detail, '#E8D2B0', scale=[0.03, 0.08, 0.8])
                 for i, (sx, y) in enumerate(((1, 0.2), (1, -0.1), (-1, 0.2), (-1, -0.1)))]
    elif k == 4:
        kids += [part('Crown%d' % i, BOX, [x, 0.86, 0], main, shade, scale=[0.12, 0.2, 0.12], rotation=[0, 45, 0])
                 for i, x in enumerate((-0.45, 0.0, 0.45))]
    else:
        kids.append(part('Badge', DOT, [0, 0.66, 0.5], detail, '#C9E4F5', scale=[2.2, 2.2, 0.5]))
    return {'name': 'Cyclone%d' % k, 'active': k == 0, 'children': kids}


def ids(table):
    out = sorted(p['id'] for p in data[table])
    if out != list(range(len(out))):
        raise SystemExit(table + ': pot ids must run 0, 1, 2, ... (they are child indexes in the level)')
    return out


def child(o, name):
    for c in o.get('children', []):
        if c.get('name') == name: return c
    raise KeyError(name)


def put_child(o, new):
    kids = o.setdefault('children', [])
    for i, c in enumerate(kids):
        if c.get('name') == new['name']:
            kids[i] = new
            return
    kids.append(new)


scene_path = os.path.join(RES, 'ScenePrefab', 'GameScene.json')
scene = json.load(open(scene_path))
root = scene['root']
mould = child(child(root, 'MouldShakePos'), 'Mould')
put_child(child(mould, 'Bottom'), {'name': 'PopsiclePotParts1',
                                   'children': [popsicle_tray(k) for k in ids('popsiclePot')]})
put_child(child(mould, 'Lid'), {'name': 'PopsiclePotParts2',
                                'children': [popsicle_lid(k) for k in ids('popsiclePot')]})
put_child(child(root, 'McEmitterMachine'), {'name': 'CyclonePotParts',
                                            'children': [cyclone(k) for k in ids('cyclonePot')]})
# The pan halves wear the standard pan's texture, so another pan's texture replaces the whole look.
shake = child(child(root, 'BakeMould'), 'ShakePart')
pan_halves = [child(shake, 'Bottom'), child(child(shake, 'Lid'), 'LidShell')]
for half in pan_halves:
    for c in half['components']:
        if c['type'] == 'MeshRenderer':
            c['material'] = {'_Color': '#FFFFFF', '_SColor': '#6A7088', '_RampThreshold': 0.45,
                             '_MainTex': 'Pot/0_kaoguo'}
with open(scene_path, 'w') as f:
    json.dump(scene, f, indent=1, ensure_ascii=False)
    f.write('\n')

index_path = os.path.join(RES, 'scenes', 'IndexScene.json')
index = json.load(open(index_path))
gm = index['objects'][0]['components'][0]
assert gm['type'] == 'GameManager'
gm['popsiclePotParts'] = [{'ref': 'GameScene/MouldShakePos/Mould/Bottom/PopsiclePotParts1'},
                          {'ref': 'GameScene/MouldShakePos/Mould/Lid/PopsiclePotParts2'}]
gm['cyclonePotParts'] = {'ref': 'GameScene/McEmitterMachine/CyclonePotParts'}
gm['taiyakiPotParts'] = [{'ref': 'GameScene/BakeMould/ShakePart/Bottom'},
                         {'ref': 'GameScene/BakeMould/ShakePart/Lid/LidShell'}]
for o in index['objects']:
    if o.get('name') == 'GameScene':
        o['children'] = [c for c in o.get('children', []) if c.get('name') != 'Pots']
with open(index_path, 'w') as f:
    json.dump(index, f, indent=2, ensure_ascii=False)
    f.write('\n')


def pan_texture(k):
    # Cast-iron look for the standard pan, enamel in the pan's colour for the others; the fish relief takes
    # the same texture, so the pattern stays fine.
    if k == 0:
        main, dark, light = '#4E5A72', '#3A4458', '#66728C'
    else:
        main, dark, _ = colour(k)
        light = '#FFFFFF'
    return {'path': 'Pot/%d_kaoguo' % k, 'size': [128, 128], 'opaque': True, 'layers': [
        {'fill': main},
        {'dots': {'count': 90, 'radius': 0.018, 'colors': [dark, light + '55'], 'seed': 11 + k}},
        {'noise': {'amount': 0.12, 'cells': 8, 'seed': 5 + k}}]}


meshes = [
    {'path': BAND, 'shape': 'roundedBox', 'size': [1.48, 0.2, 1.03], 'radius': 0.09, 'segments': 3},
    {'path': LID_RIM, 'shape': 'roundedBox', 'size': [1.48, 0.09, 1.03], 'radius': 0.04, 'segments': 2},
    {'path': DOT, 'shape': 'sphere', 'radius': 0.045},
    {'path': HOOD, 'shape': 'roundedBox', 'size': [1.72, 0.2, 1.0], 'radius': 0.09, 'segments': 3},
    {'path': SIDE, 'shape': 'roundedBox', 'size': [0.1, 0.86, 0.86], 'radius': 0.04, 'segments': 2},
]
with open(os.path.join(RES, 'assetgen', 'pots.json'), 'w') as f:
    json.dump({'comment': 'The pots of the level scene: the mould and cream-machine trims and the taiyaki pan '
                          'textures; written by tools/pots/make_templates.py.',
               'meshes': meshes, 'textures': [pan_texture(k) for k in ids('taiyakiPot')]}, f, indent=1)
    f.write('\n')
