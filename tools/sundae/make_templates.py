#!/usr/bin/env python3
"""Writes the sundae and cone stage content from the game data: the topping bottles and grains, the mixed
sundae with one hidden topping per topping number, the cream emitter, the cream bodies of the cups, the
vertical taste instruction, the cup and cone holder components, the stirring machine and its animation, the
HUD's stir bar, and their asset descriptions in resources/assetgen/sundae.json."""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from resources import RES, game_data, write  # noqa: E402

data = game_data()

MCSEASONING_LAYER = 18  # "McSeasoning" in the game's layer table


def mesh(name, path, color, shade, position=None, rotation=None, scale=None, extra=None, active=True):
    o = {'name': name, 'components': [{'type': 'MeshFilter', 'mesh': path},
                                      {'type': 'MeshRenderer', 'material': dict({'_Color': color, '_SColor': shade},
                                                                                **(extra or {}))}]}
    if position: o['position'] = position
    if rotation: o['rotation'] = rotation
    if scale: o['scale'] = scale
    if not active: o['active'] = False
    return o


def topping_number(model_name):
    return int(model_name.replace('Seasoning', ''))


# One look per topping number: bottle colour, grain colour, grain shapes and whether grains take random colours.
LOOKS = {
    1: ('#8A5A3C', '#6B3A22', ['McSeasoningPrefab/Meshes/Bean', 'McSeasoningPrefab/Meshes/Chip'], False),
    2: ('#F2C14E', '#E8A94F', ['McSeasoningPrefab/Meshes/Bean'], False),
    3: ('#FF6FA0', '#FFFFFF', ['McSeasoningPrefab/Meshes/Rod'], True),
    4: ('#6BC8FF', '#FFFFFF', ['McSeasoningPrefab/Meshes/Rod', 'McSeasoningPrefab/Meshes/Bean'], True),
    5: ('#E2483A', '#C8102E', ['McSeasoningPrefab/Meshes/Cube'], False),
    6: ('#8BE28B', '#3E8E41', ['McSeasoningPrefab/Meshes/Chip', 'McSeasoningPrefab/Meshes/Cube'], False),
}


def look(n):
    return LOOKS.get(n, LOOKS[1 + (n - 1) % len(LOOKS)])


meshes = [
    {'path': 'McSeasoningBottle/Meshes/Bottle', 'shape': 'lathe', 'segments': 20,
     'profile': [[0, -0.5], [0.16, -0.5], [0.18, -0.46], [0.18, -0.12], [0.1, -0.02], [0.06, 0.02], [0, 0.02]]},
    {'path': 'McSeasoningBottle/Meshes/Cap', 'shape': 'lathe', 'segments': 16,
     'profile': [[0, 0], [0.075, 0], [0.075, 0.08], [0.03, 0.1], [0, 0.1]]},
    {'path': 'McSeasoningPrefab/Meshes/Bean', 'shape': 'sphere', 'radius': 0.03, 'segments': 6, 'rings': 4,
     'scale': [1.3, 0.8, 1]},
    {'path': 'McSeasoningPrefab/Meshes/Rod', 'shape': 'capsule', 'radius': 0.012, 'height': 0.07, 'segments': 5,
     'capRings': 1},
    {'path': 'McSeasoningPrefab/Meshes/Chip', 'shape': 'box', 'size': [0.05, 0.015, 0.04]},
    {'path': 'McSeasoningPrefab/Meshes/Cube', 'shape': 'roundedBox', 'size': [0.04, 0.04, 0.04], 'radius': 0.008,
     'segments': 1},
    {'path': 'McFlurry/Meshes/Mixed', 'shape': 'lathe', 'segments': 28,
     'profile': [[0, 0], [0.36, 0], [0.44, 0.55], [0.4, 0.66], [0.25, 0.74], [0, 0.78]]},
    {'path': 'McFlurry/Meshes/Swirl', 'shape': 'lathe', 'segments': 24,
     'profile': [[0, 0], [0.38, 0], [0.42, 0.3], [0.3, 0.42], [0.12, 0.52], [0, 0.56]]},
    {'path': 'ScenePrefab/Meshes/CupFillLine', 'shape': 'lathe', 'segments': 36,
     'profile': [[0.445, -0.008], [0.455, -0.008], [0.455, 0.008], [0.445, 0.008]]},
]
CUP = [[-0.28, 0.42], [0.28, 0.42], [0.18, -0.42], [-0.18, -0.42]]
textures = [
    {'path': 'UISprites/DrinkEmpty', 'size': [64, 64], 'layers': [
        {'shape': {'outline': CUP, 'center': [0.5, 0.5], 'color': '#FFFFFF'}},
        {'shape': {'outline': CUP, 'center': [0.5, 0.5], 'scale': [0.8, 0.85], 'color': '#9A8FB0'}}]},
]
for i, col in enumerate(['#FFD0DE', '#FF9EB8', '#FF6F9A']):
    textures.append({'path': 'UISprites/DrinkFull%d' % (i + 1), 'size': [64, 64], 'layers': [
        {'shape': {'outline': CUP, 'center': [0.5, 0.5], 'color': '#FFFFFF'}},
        {'shape': {'outline': CUP, 'center': [0.5, 0.5], 'scale': [0.8, 0.85], 'color': col}},
        {'circle': {'center': [0.5, 0.88], 'radius': 0.2, 'color': '#FFF6E8'}}]})

numbers = sorted({topping_number(r['seasonModelName']) for r in data['mcSeasonings']})

# Topping bottles: the collider takes the tap, the nozzle is where the grains appear. The bottle's origin is
# its neck, so tipped over the cup the nozzle stands just past the topping point.
for r in data['mcSeasonings']:
    n = topping_number(r['seasonModelName'])
    bottle_col, grain_col, shapes, rnd = look(n)
    write('McSeasoningBottle/' + r['seasoningBottleName'], {'root': {
        'name': r['seasoningBottleName'],
        'components': [{'type': 'BoxCollider', 'center': [0, -0.2, 0], 'size': [0.4, 0.7, 0.4]},
                       {'type': 'McSeasoningEmitterController', 'seasoningEmitterPos': {'ref': 'Nozzle'}}],
        'children': [mesh('Body', 'McSeasoningBottle/Meshes/Bottle', bottle_col, '#00000040',
                          extra={'_RampThreshold': 0.55}),
                     mesh('Cap', 'McSeasoningBottle/Meshes/Cap', '#FFFFFF', '#C9C3D6', position=[0, 0.02, 0]),
                     {'name': 'Nozzle', 'position': [0, 0.14, 0]}]}})

# Grains: on the "McSeasoning" layer, falling at a steady 1 unit per second until the cup takes them.
for model in sorted({r['seasonModelName'] for r in data['mcSeasonings']}):
    n = topping_number(model)
    bottle_col, grain_col, shapes, rnd = look(n)
    write('McSeasoningPrefab/' + model, {'root': {
        'name': model, 'layer': MCSEASONING_LAYER,
        'components': [{'type': 'MeshFilter', 'mesh': shapes[0]},
                       {'type': 'MeshRenderer', 'material': {'_Color': grain_col, '_SColor': '#00000055'}},
                       {'type': 'SeasoningController', 'isNeedRndColor': rnd, 'meshSeasoning': shapes},
                       {'type': 'Rigidbody', 'mass': 0.02, 'useGravity': False, 'drag': 0}]}})

# The mixed sundae: the cream's body and, under its first child, one hidden topping per topping number.
toppings = []
for n in range(1, max(numbers) + 1):
    bottle_col, grain_col, shapes, rnd = look(n)
    bits = []
    for k in range(14):
        a = k * 2.39996
        rr = 0.1 + 0.24 * ((k * 37) % 100) / 100.0
        import math
        bits.append(mesh('Bit%d' % k, shapes[k % len(shapes)],
                         ['#FF6FA0', '#6BC8FF', '#FFE066', '#8BE28B'][k % 4] if rnd else grain_col, '#00000055',
                         position=[round(rr * math.sin(a), 3), round(0.6 + 0.12 * (0.34 - rr), 3),
                                   round(rr * math.cos(a), 3)],
                         rotation=[(k * 53) % 90, (k * 71) % 180, (k * 29) % 90], scale=[1.6, 1.6, 1.6]))
    toppings.append({'name': 'Topping%d' % n, 'active': False, 'children': bits})
write('McFlurry/1', {'root': {
    'name': 'McFlurry',
    'components': [{'type': 'MeshFilter', 'mesh': 'McFlurry/Meshes/Mixed'},
                   {'type': 'MeshRenderer', 'material': {'_Color': '#FFF6E8', '_SColor': '#E0C8C0'}}],
    'children': [{'name': 'Toppings', 'children': toppings}]}})

# The sundae's cream: thick and heavy, 350 particles.
write('EmitterPrefab/McEmitter', {'root': {
    'name': 'McEmitter', 'rotation': [90, 0, 0],
    'components': [{'type': 'PourEmitter', 'budget': 350, 'particleRadius': 0.03, 'viscosity': 0.6},
                   {'type': 'ParticleRenderer', 'radiusScale': 2.25}]}})

# The cream bodies a chosen glass puts in the cup (and a chosen cone in the holder).
for g in data['mcGlasses']:
    write('McCupCream/' + g['glassName'], {'root': mesh(g['glassName'], 'McFlurry/Meshes/Swirl', '#FFF6E8', '#E0C8C0',
                                                        position=[0, 0.3, 0], scale=[0.9, 0.9, 0.9])})
for g in data['coneIceCreamGlasses']:
    write('ConeCream/' + g['glassName'], {'root': mesh(g['glassName'], 'ScenePrefab/Meshes/Cone', '#FFFFFF', '#B77A3A',
                                                       position=[0, 0.2, 0],
                                                       extra={'_MainTex': 'ScenePrefab/Textures/Waffle',
                                                              '_MainTex_ST': [6, 3, 0, 0]})})

write('SpritePrefab/TasteInstructionVertical', {'root': {
    'name': 'TasteInstructionVertical',
    'components': [{'type': 'RectTransform', 'sizeDelta': [110, 110]},
                   {'type': 'Image', 'sprite': 'UISprites/Pill', 'imageType': 'Sliced', 'color': '#FFFFFFCC',
                    'raycastTarget': False},
                   {'type': 'TasteInstructionController', 'tasteIcon': {'ref': 'Icon'}}],
    'children': [{'name': 'Icon', 'components': [{'type': 'RectTransform', 'sizeDelta': [84, 84]},
                                                 {'type': 'Image', 'raycastTarget': False}]}]}})

# The stirring machine's shake: the body jiggles while "isDouDong" holds.
write('Anim/ChurnShake', {'length': 0.2, 'loop': True, 'curves': [
    {'path': 'Body', 'property': 'localPosition', 'keys': [
        {'time': 0, 'value': [0, 0, 0]}, {'time': 0.05, 'value': [0.03, 0.01, 0]},
        {'time': 0.1, 'value': [0, 0, 0]}, {'time': 0.15, 'value': [-0.03, 0.01, 0]},
        {'time': 0.2, 'value': [0, 0, 0]}]},
    {'path': 'Spindle', 'property': 'localEulerAngles', 'keys': [
        {'time': 0, 'value': [0, 0, 0]}, {'time': 0.2, 'value': [0, 360, 0]}]}]})
write('Anim/ChurnIdle', {'length': 1, 'loop': True, 'curves': [
    {'path': 'Body', 'property': 'localPosition', 'keys': [{'time': 0, 'value': [0, 0, 0]}]}]})
write('Anim/ChurnMachine', {
    'parameters': [{'name': 'isDouDong', 'type': 'bool', 'default': False}],
    'layers': [{'name': 'Base', 'defaultState': 'Idle',
                'states': [{'name': 'Idle', 'clip': 'Anim/ChurnIdle'}, {'name': 'DouDong', 'clip': 'Anim/ChurnShake'}],
                'transitions': [{'from': 'Idle', 'to': 'DouDong', 'conditions': [{'bool': 'isDouDong'}]},
                                {'from': 'DouDong', 'to': 'Idle', 'conditions': [{'bool': 'isDouDong', 'is': False}],
                                 'duration': 0.1}]}]})


def effect(name, position, **fields):
    base = {'type': 'ParticleSystem', 'playOnAwake': False, 'duration': 1, 'looping': False, 'rateOverTime': 0,
            'blend': 'Additive', 'texture': 'Demo/Textures/Sparkle', 'randomSeed': 7}
    base.update(fields)
    return {'name': name, 'position': position, 'active': False, 'components': [base]}


def cup_parts(tips_y, point_parent_y):
    return [
        {'name': 'TasteTipsPos', 'position': [0, tips_y, 0]},
        # Scaled so the topping point's own coordinates (x within -1..1, y 3.5 or 4) stay over the cup.
        {'name': 'SeasoningRig', 'position': [0, point_parent_y, 0], 'scale': [0.25, 0.25, 0.25],
         'children': [{'name': 'McSeasoningPoint', 'position': [0, 3.5, -0.4]}]},
        {'name': 'McSeasoningCenter', 'position': [0, 0.05, 0]},
        {'name': 'SpoonPos', 'position': [0.12, 0.75, 0.05], 'rotation': [0, 0, -20]},
        effect('ShowFx', [0, 0.9, 0], bursts=[{'time': 0, 'count': 24}], startLifetime=[0.5, 0.9],
               startSpeed=[0.4, 1.0], startSize=[0.08, 0.16], shape='Sphere', shapeRadius=0.4,
               startColor='#FFFFFF', startColor2='#FFF2A8'),
        effect('WaterDropsFx', [0, 0.85, 0], looping=True, rateOverTime=30, startLifetime=[0.3, 0.5],
               startSpeed=[0.5, 0.9], startSize=[0.04, 0.07], gravityModifier=1.0, shape='Circle',
               shapeRadius=0.3, startColor='#FFF6E8', blend='Alpha'),
        effect('StarFx', [0, 1.0, 0], looping=True, rateOverTime=12, startLifetime=[0.6, 1.0],
               startSpeed=[0.1, 0.3], startSize=[0.1, 0.2], shape='Sphere', shapeRadius=0.6,
               startColor='#FFE066', startColor2='#FFFFFF'),
    ]


def octagon(r):
    import math
    return [[round(r * math.cos(k * math.pi / 4 + math.pi / 8), 4), 0, round(r * math.sin(k * math.pi / 4 + math.pi / 8), 4)]
            for k in range(8)]


def cup_component(at, body, xue, creams, line):
    def ref(path):
        return {'ref': at + '/' + path}
    c = {'type': 'McCupSetting', 'tasteTipsPos': ref('TasteTipsPos'),
         'mcSeasoningPoint': ref('SeasoningRig/McSeasoningPoint'),
         'mcSeasoningCenter': ref('McSeasoningCenter'), 'spoonPos': ref('SpoonPos'),
         'body': ref(body), 'creamCups': creams, 'showFx': ref('ShowFx'),
         'waterDropsFx': ref('WaterDropsFx'), 'starFx': ref('StarFx'), 'targetLine': ref(line),
         'cavityOutline': octagon(0.4), 'cavityBottom': 0.06, 'cavityTop': 1.4}
    if xue: c['xueGaoJia'] = ref(xue)
    return c


scene_path = os.path.join(RES, 'ScenePrefab', 'GameScene.json')
scene = json.load(open(scene_path))


def child(o, name):
    for c in o.get('children', []):
        if c['name'] == name: return c
    raise KeyError(name)


def put_child(o, new):
    kids = o.setdefault('children', [])
    for i, c in enumerate(kids):
        if c['name'] == new['name']:
            kids[i] = new
            return
    kids.append(new)


def put_component(o, comp):
    comps = o.setdefault('components', [])
    for i, c in enumerate(comps):
        if c['type'] == comp['type']:
            comps[i] = comp
            return
    comps.append(comp)


root = scene['root']
cup = child(root, 'McCup')
put_component(cup, cup_component('McCup', 'CupModel', None, ['McCupCream/' + g['glassName'] for g in data['mcGlasses']],
                                 'TargetLine'))
# The grains rest on the cream: a thin floor at the cream's height takes them.
put_component(cup, {'type': 'BoxCollider', 'center': [0, 0.6, 0], 'size': [0.8, 0.08, 0.8]})
for part in cup_parts(1.25, 0):
    put_child(cup, part)
put_child(cup, {'name': 'TargetLine', 'position': [0, 0.62, 0], 'active': False,
                'components': [{'type': 'MeshFilter', 'mesh': 'ScenePrefab/Meshes/CupFillLine'},
                               {'type': 'MeshRenderer', 'material': {'shader': 'Unlit', '_Color': '#FFD958'}}]})

cone = child(root, 'ConeIceCreamContainer')
put_component(cone, cup_component('ConeIceCreamContainer', 'Cone', 'XueGaoJia',
                                  ['ConeCream/' + g['glassName'] for g in data['coneIceCreamGlasses']], 'TargetLine'))
put_component(cone, {'type': 'BoxCollider', 'center': [0, 1.0, 0], 'size': [0.5, 0.06, 0.5]})
for part in cup_parts(1.6, 0.2):
    put_child(cone, part)

machine = child(root, 'McEmitterMachine')
# The sundae's cream leaves from the outlet under the machine body (the pour looks for it on the first child).
put_child(child(machine, 'Body'), {'name': 'EmitterOutlet', 'position': [0, -0.82, 0.1]})

# The bottles stand on a raised stand behind the cup, high enough to be seen (and tapped) over its rim.
shelf = child(root, 'McFlurryShelf')
child(shelf, 'Shelf')['scale'] = [1, 3.1, 0.45]
for place in child(shelf, 'McSeasonBottleParent')['children']:
    place['position'][1] = 0.77

churn = child(root, 'McChurnMachine')
put_component(churn, {'type': 'McFlurryShakeMachineController', 'switchOnTran': {'ref': 'McChurnMachine/Switch'}})
put_component(churn, {'type': 'Animator', 'controller': 'Anim/ChurnMachine'})

with open(scene_path, 'w') as f:
    json.dump(scene, f, indent=1, ensure_ascii=False)
    f.write('\n')

# The HUD's stir bar: three cups along it fill at a third, two thirds and the end.
canvas_path = os.path.join(RES, 'UIPrefab', 'Canvas.json')
canvas = json.load(open(canvas_path))
tap = child(canvas['root'], 'TapPanel')
bar = child(tap, 'ChurnSlider')
# Active in the scene so its component starts with the level, sets its cups empty and hides the bar.
bar['active'] = True
for i in range(3):
    put_child(bar, {'name': 'Drink%d' % i, 'components': [
        {'type': 'RectTransform', 'anchorMin': [(i + 1) / 3.0, 0.5], 'anchorMax': [(i + 1) / 3.0, 0.5],
         'pivot': [0.5, 0.5], 'anchoredPosition': [-12 if i == 2 else 0, 38], 'sizeDelta': [56, 56]},
        {'type': 'Image', 'color': '#FFFFFF', 'raycastTarget': False, 'sprite': 'UISprites/DrinkEmpty'}]})
put_component(bar, {'type': 'ChurnSliderController',
                    'drinkIcons': ['UISprites/DrinkEmpty'] + ['UISprites/DrinkFull%d' % (i + 1) for i in range(3)],
                    'drinkImages': [{'ref': 'TapPanel/ChurnSlider/Drink%d' % i} for i in range(3)],
                    'timeTiao': {'ref': 'TapPanel/ChurnSlider/timeTiao'}})
with open(canvas_path, 'w') as f:
    json.dump(canvas, f, indent=1, ensure_ascii=False)
    f.write('\n')

json.dump({'comment': 'Sundae and cone stage content: topping bottles and grains, the mixed sundae, the cup fill '
                      'line and the stir bar cups.', 'meshes': meshes, 'textures': textures},
          open(os.path.join(RES, 'assetgen', 'sundae.json'), 'w'), indent=1)
print('ok', len(meshes), len(textures))
