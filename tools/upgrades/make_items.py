#!/usr/bin/env python3
"""Builds the shop front the scene-upgrade overview looks at, places every upgrade piece on it and writes the
materials the upgrade steps name.

The overview camera stands at (-23.7, 13.3, 13.4) turned (4.3, 153.4, 0), outside the room the level is
played in, which it never sees. So the shop as the overview shows it is its own set: a front with its
counter, shelves, lamps and sign, built in a frame turned like the camera (x to the screen's right, y up,
z away from the camera) on the ground in front of it. Writes resources/EnvironmentPrefabs/Storefront.json,
the piece templates resources/EnvironmentPrefabs/upgradeItems/<name>.json (each with its
UpgradeItemsControl: its renderers, a sparkle and a pop), the materials resources/Materials/<name>.mat, and
sets each upgrade step's uiposition in the game data to where the overview shows the step's new pieces (kept
far enough from the sides for the free look's pair of buttons). Rerun after changing the layout or a step."""
import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
RES = os.path.join(ROOT, 'resources')

# The overview camera and its lens (vertical fit) and the interface's reference size.
CAM_POS = (-23.7, 13.3, 13.4)
CAM_ROT = (4.3, 153.4, 0.0)
TAN_HALF_V = 18.66 / (2 * 25.56453)
UI_W, UI_H = 750.0, 1334.0
# The frame's origin: on the ground 30 units in front of the camera.
YAW = CAM_ROT[1]
GROUND = 5.0
DIST = 30.0
# The shop stands a little to the screen's right, clear of the level room's corner on the left.
SHIFT = 0.8


# The looks the steps' material names stand for (toon colours; glass blends).
MATERIALS = {
    'wood_light': {'_Color': '#E8C196', '_SColor': '#B98A5E'},
    'glass_clear': {'_Color': '#DDF3FFB0', '_SColor': '#A9CFE3', 'renderQueue': 3000},
    'candy_mix': {'_Color': '#FF9EC4', '_SColor': '#D46F98'},
    'marble_white': {'_Color': '#F7F5F2', '_SColor': '#C9C4BE'},
    'brass': {'_Color': '#E6C15A', '_SColor': '#A9832C'},
}
# The pop a bought piece plays: it swells and settles within the second its animator runs.
POP = {'layers': [{'name': 'Base', 'defaultState': 'Pop', 'states': [{'name': 'Pop', 'clip': 'EnvironmentPrefabs/Anim/UpgradePopClip'}]}]}
POP_CLIP = {'length': 0.8, 'loop': False, 'curves': [{'path': '', 'property': 'localScale', 'keys': [
    {'time': 0, 'value': [1, 1, 1]}, {'time': 0.25, 'value': [1.12, 1.12, 1.12]},
    {'time': 0.5, 'value': [0.96, 0.96, 0.96]}, {'time': 0.8, 'value': [1, 1, 1]}]}]}
# The free look puts two buttons 90 units to each side of the spot: the spot keeps them on the screen.
SPOT_X = 375 - 90 - 110
SPOT_Y = 667 - 60


def rad(d):
    return d * math.pi / 180


RIGHT = (math.cos(rad(YAW)), 0.0, -math.sin(rad(YAW)))
FWD = (math.sin(rad(YAW)), 0.0, math.cos(rad(YAW)))
ORIGIN = (CAM_POS[0] + DIST * FWD[0] + SHIFT * RIGHT[0], GROUND, CAM_POS[2] + DIST * FWD[2] + SHIFT * RIGHT[2])


def world(p):
    """A point of the frame (x right, y up, z away) in the world."""
    x, y, z = p
    return (ORIGIN[0] + x * RIGHT[0] + z * FWD[0], y, ORIGIN[2] + x * RIGHT[2] + z * FWD[2])


def to_ui(p):
    """Where a world point shows in the overview, as a local position on the interface (centre 0, 0)."""
    px, py, pz = (p[i] - CAM_POS[i] for i in range(3))
    # Inverse of Ry(yaw) then Rx(pitch).
    cy, sy = math.cos(rad(YAW)), math.sin(rad(YAW))
    x1, z1 = px * cy - pz * sy, px * sy + pz * cy
    cp, sp = math.cos(rad(CAM_ROT[0])), math.sin(rad(CAM_ROT[0]))
    y2, z2 = py * cp + z1 * sp, -py * sp + z1 * cp
    tan_h = TAN_HALF_V * UI_W / UI_H
    return (x1 / z2 / tan_h * UI_W / 2, y2 / z2 / TAN_HALF_V * UI_H / 2)


def mat(color, shadow=None):
    return {'_Color': color, '_SColor': shadow or shade(color)}


def shade(color, k=0.82):
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return '#%02X%02X%02X' % (int(r * k), int(g * k), int(b * k))


def part(name, mesh, pos, scale=(1, 1, 1), color='#FFFFFF', rot=(0, 0, 0), shadow=None):
    return {'name': name, 'position': list(pos), 'rotation': list(rot), 'scale': list(scale),
            'components': [{'type': 'MeshFilter', 'mesh': 'ScenePrefab/Meshes/' + mesh},
                           {'type': 'MeshRenderer', 'material': mat(color, shadow)}]}


def box(name, pos, size, color, rot=(0, 0, 0), shadow=None):
    return part(name, 'Board', pos, size, color, rot, shadow)


def sparkle(pos):
    """The sparkle a bought piece shows for a second."""
    return {'name': 'Sparkle', 'position': list(pos), 'active': False,
            'components': [{'type': 'ParticleSystem', 'playOnAwake': True, 'blend': 'Additive', 'duration': 1.0,
                            'looping': False, 'rateOverTime': 0, 'randomSeed': 27, 'maxParticles': 40,
                            'bursts': [{'time': 0, 'count': 30}], 'startLifetime': [0.5, 0.9],
                            'startSpeed': [2.0, 3.5], 'startSize': [0.25, 0.5], 'startColor': '#FFFFFF',
                            'startColor2': '#FFE27A', 'shape': 'Sphere', 'shapeRadius': 1.0, 'drag': 2.0,
                            'colorOverLifetime': {'alphas': [[0, 0], [0.05, 1], [1, 0]]},
                            'texture': 'ScenePrefab/Textures/Spark'}]}


# ---- The pieces, in the frame; each root's children are relative to its anchor ----

def jar(name, pos, color):
    return [part(name, 'Jar', pos, (1.3, 1.3, 1.3), '#E9F7FF'),
            part(name + 'Candy', 'Candy', (pos[0], pos[1] + 0.3, pos[2]), (2.2, 2.2, 2.2), color)]


def counter(top, body, trim):
    return [box('Body', (0, 1.25, 0), (7.4, 2.5, 1.1), body),
            box('Top', (0, 2.6, 0), (7.9, 0.25, 1.45), top),
            box('PanelL', (-1.85, 1.2, -0.57), (3.2, 1.6, 0.05), trim),
            box('PanelR', (1.85, 1.2, -0.57), (3.2, 1.6, 0.05), trim)]


def leaves(scale, color, count=6):
    out = []
    for i in range(count):
        out.append(part('Leaf%d' % i, 'Leaf', (0, 0.35 * scale, 0), (scale * 2.2, scale * 2.2, scale * 2.2), color,
                        rot=(28 if i % 2 else -28, i * 360.0 / count, 0)))
    return out


PIECES = {
    'counter_wood': ((0, GROUND, -0.9), counter('#E8B07A', '#C98A55', '#B47443')),
    'counter_marble': ((0, GROUND, -0.9), counter('#FFFFFF', '#F3EFEA', '#E6C15A')),
    'shelf_small': ((-2.1, 10.4, 3.35), [box('Board', (0, 0, 0), (2.6, 0.15, 0.6), '#D9A066')] +
                    jar('Jar', (0.5, 0.08, 0), '#FF9EC4')),
    'shelf_large': ((-2.0, 9.5, 3.35), [box('BoardLow', (0, 0, 0), (3.8, 0.16, 0.7), '#E8C196'),
                                        box('BoardHigh', (0, 1.7, 0), (3.8, 0.16, 0.7), '#E8C196'),
                                        box('BracketL', (-1.7, 0.85, 0.2), (0.12, 1.7, 0.3), '#C89A6C'),
                                        box('BracketR', (1.7, 0.85, 0.2), (0.12, 1.7, 0.3), '#C89A6C')]),
    'jar_row': ((-2.0, 9.58, 3.3), sum((jar('Jar%d' % i, (-1.35 + 0.9 * i, 0, 0), c) for i, c in
                                        enumerate(['#FF9EC4', '#FFE066', '#8FD3FF', '#9BE29B'])), []) +
                sum((jar('TopJar%d' % i, (-0.9 + 0.9 * i, 1.7, 0), c) for i, c in
                     enumerate(['#FFB347', '#C9A0FF', '#FF7F7F'])), [])),
    'lamp_simple': ((1.8, 15.3, 1.0), [part('Cord', 'Cord', (0, -1.2, 0), (1, 1, 1), '#555555'),
                                       part('Shade', 'LampShade', (0, -1.5, 0), (1.6, 1.6, 1.6), '#8FC9F2'),
                                       part('Bulb', 'Bulb', (0, -1.45, 0), (1.6, 1.6, 1.6), '#FFF6B0')]),
    'lamp_pendant': ((0, 15.3, 1.0), sum(([part('Cord%d' % i, 'Cord', (x, -1.6, 0), (1, 1.35, 1), '#8A6D3B'),
                                           part('Shade%d' % i, 'LampShade', (x, -1.9, 0), (2.2, 2.2, 2.2),
                                                '#F2C14E'),
                                           part('Bulb%d' % i, 'Bulb', (x, -1.85, 0), (2, 2, 2), '#FFF6B0')]
                                          for i, x in enumerate([-2.4, 0, 2.4])), [])),
    'plant_small': ((3.55, GROUND, -2.0), [part('Pot', 'PlantPot', (0, 0, 0), (1.6, 1.6, 1.6), '#E58B6A')] +
                    leaves(1.4, '#6CCB7A', 5)),
    'plant_big': ((3.65, GROUND, -2.2), [part('Pot', 'PlantPot', (0, 0, 0), (2.4, 2.6, 2.4), '#6FA8DC')] +
                  leaves(2.6, '#4FB86A', 8)),
    'bench': ((1.2, GROUND, -2.6), [box('Seat', (0, 1.0, 0), (2.6, 0.2, 0.8), '#FF8FB1'),
                                    box('Back', (0, 1.75, 0.35), (2.6, 0.9, 0.12), '#FF8FB1'),
                                    box('LegL', (-1.1, 0.5, 0), (0.16, 1.0, 0.7), '#7A5A8C'),
                                    box('LegR', (1.1, 0.5, 0), (0.16, 1.0, 0.7), '#7A5A8C')]),
    'awning_stripe': ((0, 14.2, -1.75), [box('Stripe%d' % i, (-3.85 + 1.1 * i, 0, 0), (1.1, 0.12, 2.2),
                                            '#FF7FA8' if i % 2 else '#FFFFFF', rot=(22, 0, 0))
                                        for i in range(8)] +
                      [part('Scallop%d' % i, 'Flag', (-3.85 + 1.1 * i, -0.42, -1.02), (3.6, 1.2, 1),
                            '#FFFFFF' if i % 2 else '#FF7FA8') for i in range(8)]),
    'neon_sign': ((0, 16.6, -1.65), [box('Sign', (0, 0, 0), (4.8, 1.3, 0.12), '#2B1E3F'),
                                     box('GlowTop', (0, 0.58, -0.08), (4.6, 0.09, 0.05), '#FF4FD8'),
                                     box('GlowBottom', (0, -0.58, -0.08), (4.6, 0.09, 0.05), '#FF4FD8'),
                                     box('GlowLeft', (-2.3, 0, -0.08), (0.09, 1.2, 0.05), '#FF4FD8'),
                                     box('GlowRight', (2.3, 0, -0.08), (0.09, 1.2, 0.05), '#FF4FD8')] +
                  [part('Star%d' % i, 'Candy', (-1.6 + 0.8 * i, 0, -0.1), (2.4, 2.4, 0.6), c)
                   for i, c in enumerate(['#6CF2FF', '#FFE066', '#FF7FA8', '#9BFF9B', '#6CF2FF'])]),
    'balloons': ((-3.6, 13.6, -1.9), [part('Balloon%d' % i, 'Candy', p, (5, 6, 5), c) for i, (p, c) in
                                      enumerate([((-0.5, 0.2, 0), '#FF6B85'), ((0.1, 0.9, 0.1), '#FFD24A'),
                                                 ((0.6, 0.1, -0.1), '#6FC3FF')])] +
                 [part('String%d' % i, 'Cord', (x, -1.2, 0), (1, 1.1, 1), '#FFFFFF') for i, x in
                  enumerate([-0.5, 0.1, 0.6])]),
}


def piece_template(name, anchor, children):
    w = world(anchor)
    renderers = [{'ref': c['name']} for c in children]
    fx = sparkle((0, 1.0, -0.5))
    root = {'name': name, 'position': [round(v, 4) for v in w], 'rotation': [0, YAW, 0],
            'children': children + [fx],
            'components': [{'type': 'Animator', 'controller': 'EnvironmentPrefabs/Anim/UpgradePop'},
                           {'type': 'UpgradeItemsControl', 'itemRenderers': renderers,
                            'SpecialEffects': [{'ref': 'Sparkle'}], 'Animators': [{'ref': '.'}]}]}
    return {'root': root}


def piece_centre(name):
    anchor, children = PIECES[name]
    xs = [anchor[0] + c['position'][0] for c in children]
    ys = [anchor[1] + c['position'][1] for c in children]
    zs = [anchor[2] + c['position'][2] for c in children]
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, (min(zs) + max(zs)) / 2)


# ---- The fixed front ----

STOREFRONT = [
    box('Street', (1.0, GROUND - 0.15, -4.5), (16, 0.3, 19), '#A99BBE', shadow='#9A8BB0'),
    box('Kerb', (1.0, GROUND + 0.02, -4.4), (16, 0.1, 0.3), '#FFFFFF'),
    box('ShopFloor', (0, GROUND + 0.1, 1.4), (8.4, 0.2, 4.6), '#D9A066', shadow='#C48A52'),
    box('BackWall', (0, 10.5, 3.8), (8.8, 11.0, 0.3), '#FFC2D6', shadow='#F7B0C7'),
    box('Wainscot', (0, 6.1, 3.62), (8.4, 2.0, 0.08), '#FF8FB1', shadow='#EE7FA1'),
    box('WindowFrame', (2.1, 11.7, 3.62), (2.9, 2.9, 0.04), '#FFFFFF'),
    box('Window', (2.1, 11.7, 3.58), (2.6, 2.6, 0.06), '#8ECFFF', shadow='#7DC2F5'),
    box('PillarLeft', (-4.45, 10.7, 1.3), (0.8, 11.4, 5.2), '#FF8FB1', shadow='#F27CA0'),
    box('PillarRight', (4.45, 10.7, 1.3), (0.8, 11.4, 5.2), '#FF8FB1', shadow='#F27CA0'),
    box('SignBand', (0, 16.6, 1.3), (9.8, 2.0, 5.4), '#FF6F9E', shadow='#EE5F8E'),
    box('RoofTrim', (0, 17.75, 1.3), (10.2, 0.3, 5.8), '#FFFFFF'),
    box('Ceiling', (0, 15.55, 1.5), (8.2, 0.1, 4.6), '#FFE0EA'),
    box('NeighbourRight', (9.2, 11.0, 3.0), (8.4, 12.0, 4.0), '#9ED9C6', shadow='#8CCAB6'),
    box('NeighbourRoof', (9.2, 17.1, 3.0), (8.8, 0.3, 4.4), '#FFFFFF'),
    box('Sky', (0, 16.0, 14.0), (48, 34, 0.2), '#9FD8FF', shadow='#9FD8FF'),
]


def main():
    front = {'root': {'name': 'Storefront', 'position': [round(v, 4) for v in world((0, 0, 0))],
                      'rotation': [0, YAW, 0], 'children': STOREFRONT}}
    # The fixed front's y values are world heights: its root stands at height 0.
    front['root']['position'][1] = 0
    with open(os.path.join(RES, 'EnvironmentPrefabs', 'Storefront.json'), 'w') as out:
        json.dump(front, out, indent=1)
        out.write('\n')
    for name, (anchor, children) in PIECES.items():
        with open(os.path.join(RES, 'EnvironmentPrefabs', 'upgradeItems', name + '.json'), 'w') as out:
            json.dump(piece_template(name, anchor, children), out, indent=1)
            out.write('\n')
    os.makedirs(os.path.join(RES, 'EnvironmentPrefabs', 'Anim'), exist_ok=True)
    for name, doc in (('UpgradePop', POP), ('UpgradePopClip', POP_CLIP)):
        with open(os.path.join(RES, 'EnvironmentPrefabs', 'Anim', name + '.json'), 'w') as out:
            json.dump(doc, out, indent=1)
            out.write('\n')
    # The game data keeps one step a line: only the numbers of uiposition change.
    path = os.path.join(RES, 'data', 'game_data.json')
    data = json.load(open(path))
    lines = open(path).read().split('\n')
    for step in data['upgradeScene']:
        if step['id'] == 1 or not step['itemNames']:
            continue
        cs = [world(piece_centre(n)) for n in step['itemNames']]
        c = tuple(sum(p[i] for p in cs) / len(cs) for i in range(3))
        x, y = to_ui(c)
        x, y = max(-SPOT_X, min(SPOT_X, x)), max(-SPOT_Y, min(SPOT_Y, y))
        head = '{"id": %d, "cost": %d,' % (step['id'], step['cost'])
        at = [i for i, line in enumerate(lines) if line.strip().startswith(head) and '"uiposition"' in line]
        if len(at) != 1:
            raise SystemExit('no single line for upgrade step %d' % step['id'])
        lines[at[0]] = re.sub(r'"uiposition": \[[^\]]*\]', '"uiposition": [%d, %d]' % (round(x), round(y)),
                              lines[at[0]])
        print(step['id'], step['itemNames'], [round(x), round(y)])
    with open(path, 'w') as out:
        out.write('\n'.join(lines))
    names = sorted({n for step in data['upgradeScene'] for lst in step['itemMaterials'] for n in lst.split(':') if n})
    missing = [n for n in names if n not in MATERIALS]
    if missing:
        raise SystemExit('no look for the materials ' + ', '.join(missing))
    os.makedirs(os.path.join(RES, 'Materials'), exist_ok=True)
    for n in names:
        with open(os.path.join(RES, 'Materials', n + '.mat'), 'w') as out:
            json.dump(MATERIALS[n], out)
            out.write('\n')

main()
