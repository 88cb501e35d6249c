#!/usr/bin/env python3
"""Writes the popsicle stage templates under resources/ and their asset descriptions under
resources/assetgen/popsicle*.json, from the moulds, tastes and toppings of the game data."""
import json, os, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
RES = os.path.join(ROOT, 'resources')
data = json.load(open(os.path.join(RES, 'data', 'game_data.json')))

CUTS = {0: [], 1: [0.5], 2: [0.34, 0.67]}


def write(rel, obj):
    path = os.path.join(RES, rel + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(obj, f, indent=1)
        f.write('\n')


def size_of(index):
    # Each mould a little different: length (x, the stick end at +x), thickness (y) and width (z) of the body.
    return [0.95 + 0.03 * (index % 4), 0.2, 0.5 + 0.02 * (index % 3)]


# Heights in the mould holder's space: the holder sits on the tray, the cavity floor a little above it.
FLOOR = -0.07
WALL_TOP = 0.15
WALL = 0.08
# The popsicle anchor rests at the body's centre on the cavity floor; the body, stick and coat hang from it.
ANCHOR_Y = 8.2 + FLOOR + 0.1
DIP_LINE_DROP = 0.45


def cube(name, position, scale, color, shade):
    return {'name': name, 'position': position, 'scale': scale,
            'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Cube'},
                           {'type': 'MeshRenderer', 'material': {'_Color': color, '_SColor': shade}}]}


meshes, textures = [], []
for m in data['popsicleModels']:
    name = m['modelName']
    n = name.replace('Model', '')
    i = int(n)
    L, d, W = size_of(i)
    layout = int(m['param_'].split(';')[0])
    markers = m['param_'].split(';')[4].split(',')
    # The region maps band the body along its length: u runs from the stick end (+x, u = 0) to the tip.
    meshes.append({'path': 'PopsiclePrefab/Meshes/Body' + n, 'shape': 'roundedBox', 'size': [L, d, W],
                   'radius': d * 0.45, 'segments': 4,
                   'uvPlanar': [[-1.0 / L, 0, 0, 0.5], [0, 0, 1.0 / W, 0.5]]})
    # The dip judges the line 0.45 below the line object's own height: the band is drawn that far below it.
    meshes.append({'path': 'PopsiclePrefab/Meshes/TargetLine' + n, 'shape': 'box', 'size': [0.03, d * 1.15, W * 1.1],
                   'offset': [-DIP_LINE_DROP, 0, 0]})
    meshes.append({'path': 'ScenePrefab/Meshes/CoatModel' + n, 'shape': 'roundedBox',
                   'size': [L + 0.04, d + 0.05, W + 0.05], 'radius': d * 0.5, 'segments': 4})
    for Lay, cuts in CUTS.items():
        # Region k covers the k-th band from the stick end: red 10 (k + 1) marks it.
        edges = [0.0] + cuts + [1.0]
        layers = [{'fill': '#000000'}]
        for k in range(len(edges) - 1):
            a, b = edges[k], edges[k + 1]
            layers.append({'rect': {'center': [(a + b) / 2, 0.5], 'size': [b - a, 1.0],
                                    'color': '#%02X0000' % (10 * (k + 1))}})
        textures.append({'path': 'PopsiclePrefab/Textures/%s_%d' % (n, Lay), 'size': [128, 64], 'opaque': True,
                         'layers': layers})

    def band_x(k, parts):
        # Centre of band k of parts along the length, band 0 at the stick end.
        return (0.5 - (k + 0.5) / parts) * L

    def region(Lay):
        parts = len(CUTS[Lay]) + 1
        return {'name': 'region%d' % Lay, 'active': Lay == 0,
                'components': [{'type': 'RegionSegment', 'cuts': CUTS[Lay]}] if Lay else [],
                'children': [{'name': 'part%d' % k, 'position': [band_x(k, parts), FLOOR - 0.004, 0],
                              'scale': [L / parts - 0.01, 0.008, W],
                              'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Cube'},
                                             {'type': 'MeshRenderer',
                                              'material': {'_Color': ['#E8F7FF', '#D6EFFF'][k % 2]}}]}
                             for k in range(parts)]}
    names = ['gaoliang0_0', 'gaoliang1_0', 'gaoliang1_1', 'gaoliang2_0', 'gaoliang2_1', 'gaoliang2_2']
    gaoliang = []
    for g in names:
        Lay, k = int(g[8]), int(g[10])
        parts = len(CUTS[Lay]) + 1
        gaoliang.append({'name': g, 'active': False,
                         'position': [band_x(k, parts), WALL_TOP + 0.01, 0], 'rotation': [90, 0, 0],
                         'scale': [L / parts, W, 1],
                         'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Quad'},
                                        {'type': 'MeshRenderer', 'material': {'shader': 'Unlit', 'renderQueue': 3000,
                                                                              '_Color': '#FFFFFF99',
                                                                              '_MainTex': 'ModelPrefab/Textures/Gaoliang'}},
                                        {'type': 'AnimatingGaoliang', 'scrollSpeed': 0.5}]})
    # The open mould: a floor plate and four walls round the cavity, so the poured liquid shows from above.
    wall_h = WALL_TOP - (FLOOR - 0.03)
    wall_y = (WALL_TOP + FLOOR - 0.03) / 2
    shell = {'name': 'Shell', 'children': [
        cube('Floor', [0, FLOOR - 0.015, 0], [L + 2 * WALL, 0.03, W + 2 * WALL], '#BFE6FF', '#7FB8DA'),
        cube('WallStick', [(L + WALL) / 2, wall_y, 0], [WALL, wall_h, W + 2 * WALL], '#BFE6FF', '#7FB8DA'),
        cube('WallTip', [-(L + WALL) / 2, wall_y, 0], [WALL, wall_h, W + 2 * WALL], '#BFE6FF', '#7FB8DA'),
        cube('WallBack', [0, wall_y, -(W + WALL) / 2], [L, wall_h, WALL], '#BFE6FF', '#7FB8DA'),
        cube('WallFront', [0, wall_y, (W + WALL) / 2], [L, wall_h, WALL], '#BFE6FF', '#7FB8DA')]}
    write('ModelPrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'ModelController', 'region0': {'ref': 'region0'}, 'region1': {'ref': 'region1'},
                        'region2': {'ref': 'region2'}, 'gaoliangParent': {'ref': 'Gaoliang'},
                        'needUpsideDown': i % 5 == 0, 'stickDepth': 0.6,
                        'cavityOutline': [[-L / 2, 0, -W / 2], [L / 2, 0, -W / 2],
                                          [L / 2, 0, W / 2], [-L / 2, 0, W / 2]],
                        'cavityBottom': FLOOR, 'cavityTop': WALL_TOP + 0.25,
                        'movePathsArr': [[0.2, 0.8, 0.7], [-0.2, 0.8, 0.9], [0.2, 0.8, 1.1]]}],
        'children': [shell, region(0), region(1), region(2), {'name': 'Gaoliang', 'children': gaoliang}]}})
    # The lid's inner plate, under the lid anchor of the box.
    write('ModelBPrefab/' + name, {'root': {
        'name': name + 'B', 'position': [0, 0, 0],
        'children': [cube('Plate', [0, 0.0, 0], [L + 2 * WALL, 0.03, W + 2 * WALL], '#CBEBFF', '#86BEDE')]}})
    write('PopsiclePrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'PopsicleSetting', 'body': {'ref': 'Body'}, 'targetLine': {'ref': 'TargetLine'},
                        'cameraPos': {'ref': 'CameraPos'}, 'TextureScale': 1.0, 'ZScale': 1.0,
                        'cameraLensScale': 1.2, 'flyToNpcPosScale': 0.6, 'rampThreshold': 0.5,
                        'rampSmoothing': 0.1, 'normalTextureName': 'PopsicleBump', 'shadowColor': '#B9A3C8'}],
        'children': [
            {'name': 'Body', 'components': [{'type': 'MeshFilter', 'mesh': 'PopsiclePrefab/Meshes/Body' + n},
                                            {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF'}}]},
            # The dip line runs across the body a little toward the tip from its middle.
            # Its size is in its mesh: the dip pops the line's own scale to 1.2 and back.
            {'name': 'TargetLine', 'position': [-L * 0.1 + DIP_LINE_DROP, 0, 0],
             'components': [{'type': 'MeshFilter', 'mesh': 'PopsiclePrefab/Meshes/TargetLine' + n},
                            {'type': 'MeshRenderer', 'material': {'shader': 'Unlit', '_Color': '#FFD958'}}]},
            {'name': 'Fx', 'position': [-L * 0.2, d, 0]},
            {'name': 'CameraPos', 'position': [0, 0, -4]}]}})
    write('SaucePrefab/' + name, {'root': {
        'name': name, 'position': [0, ANCHOR_Y, 0.9],
        'components': [{'type': 'MeshFilter', 'mesh': 'ScenePrefab/Meshes/CoatModel' + n},
                       {'type': 'MeshRenderer', 'material': {'_Color': '#6B3A22', '_SColor': '#3E1F10',
                                                             '_RampThreshold': 0.55}},
                       {'type': 'MeshSplitter', 'cutMaterial': {'_Color': '#4E2814', '_SColor': '#2E1408'}}]}})
    for grade in ('20', '50', '80'):
        for mat in data['material_s']:
            count = {'20': 6, '50': 14, '80': 24}[grade]
            pieces = []
            for k in range(count):
                x = ((k * 37) % 100 / 100.0 - 0.5) * L * 0.8
                z = ((k * 61) % 100 / 100.0 - 0.5) * W * 0.8
                pieces.append({'name': 'p%d' % k, 'position': [x, d / 2 + 0.01, z], 'rotation': [0, (k * 47) % 180, 0],
                               'scale': [0.08, 0.03, 0.03],
                               'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Capsule'},
                                              {'type': 'MeshRenderer', 'material': {
                                                  '_Color': ['#FF6FA0', '#6BC8FF', '#FFE066', '#8BE28B'][k % 4]}}]})
            write('SeasoningPrefab/PopsicleSeasoning_/%s_%s_%d' % (name, grade, mat['id']),
                  {'root': {'name': 'Seasoning', 'children': pieces}})

for mat in data['material_s']:
    write('SeasoningPrefab/' + mat['modelName'], {'root': {
        'name': mat['modelName'], 'scale': [0.06, 0.025, 0.025],
        'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Capsule'},
                       {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF'}},
                       {'type': 'SeasoningController'}]}})

write('EmitterPrefab/Emitter', {'root': {
    'name': 'Emitter', 'rotation': [90, 0, 0],
    'components': [{'type': 'PourEmitter', 'budget': 280, 'particleRadius': 0.025, 'viscosity': 0.3},
                   {'type': 'ParticleRenderer', 'radiusScale': 2.0}]}})

write('SpritePrefab/TasteInstruction', {'root': {
    'name': 'TasteInstruction',
    'components': [{'type': 'RectTransform', 'sizeDelta': [96, 96]},
                   {'type': 'TasteInstructionController', 'tasteIcon': {'ref': 'Icon'}}],
    'children': [{'name': 'Icon', 'components': [{'type': 'RectTransform', 'sizeDelta': [80, 80]},
                                                 {'type': 'Image'}]}]}})

textures.append({'path': 'PopsiclePrefab/Textures/0_0', 'size': [128, 64], 'opaque': True,
                 'layers': [{'fill': '#0A0000'}]})
textures.append({'path': 'ModelPrefab/Textures/Gaoliang', 'size': [64, 64], 'layers': [
    {'fill': '#FFFFFF00'}, {'stripes': {'colors': ['#FFFFFF00', '#FFF6A8CC'], 'width': 0.18, 'angle': 0}}]})
textures.append({'path': 'PopsiclePrefab/NormalTexture/PopsicleBump', 'size': [128, 128],
                 'normalMap': {'strength': 2.0}, 'layers': [{'fill': '#000000'},
                                                            {'noise': {'amount': 0.25, 'cells': 10, 'seed': 3}}]})
for t in data['popsicles']:
    r, g, b = [float(c) for c in t['tasteColor'].split(',')]
    col = '#%02X%02X%02X' % (round(r * 255), round(g * 255), round(b * 255))
    textures.append({'path': 'SpritePrefab/BottleTexture/' + t['tasteName'], 'size': [64, 64], 'opaque': True,
                     'layers': [{'fill': col}, {'stripes': {'colors': ['#FFFFFF00', '#FFFFFF55'], 'width': 0.1,
                                                            'angle': 45}}]})

json.dump({'comment': 'Popsicle stage meshes: popsicle bodies and moulds.', 'meshes': meshes},
          open(os.path.join(RES, 'assetgen', 'popsicle_meshes.json'), 'w'), indent=1)
json.dump({'comment': 'Popsicle stage textures: region maps, markers, normal map, jar labels.', 'textures': textures},
          open(os.path.join(RES, 'assetgen', 'popsicle_textures.json'), 'w'), indent=1)
print('ok', len(meshes), len(textures))
