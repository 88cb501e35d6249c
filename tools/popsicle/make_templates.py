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
    # Each mould a little different: width, height and depth of the popsicle body.
    return [0.8 + 0.03 * (index % 4), 1.5 + 0.05 * (index % 3), 0.32]


meshes, textures = [], []
for m in data['popsicleModels']:
    name = m['modelName']
    n = name.replace('Model', '')
    i = int(n)
    w, h, d = size_of(i)
    layout = int(m['param_'].split(';')[0])
    markers = m['param_'].split(';')[4].split(',')
    meshes.append({'path': 'PopsiclePrefab/Meshes/Body' + n, 'shape': 'roundedBox', 'size': [w, h, d],
                   'radius': min(w, d) * 0.45, 'segments': 4})
    meshes.append({'path': 'ModelPrefab/Meshes/Mould' + n, 'shape': 'roundedBox', 'size': [w + 0.3, 0.45, h + 0.3],
                   'radius': 0.12, 'segments': 3})
    for L, cuts in CUTS.items():
        # Region k covers the k-th band across the body (u from 0): red 10 k marks it.
        edges = [0.0] + cuts + [1.0]
        layers = [{'fill': '#000000'}]
        for k in range(len(edges) - 1):
            a, b = edges[k], edges[k + 1]
            layers.append({'rect': {'center': [(a + b) / 2, 0.5], 'size': [b - a, 1.0],
                                    'color': '#%02X0000' % (10 * (k + 1))}})
        textures.append({'path': 'PopsiclePrefab/Textures/%s_%d' % (n, L), 'size': [64, 128], 'opaque': True,
                         'layers': layers})

    def region(L):
        return {'name': 'region%d' % L, 'active': L == 0,
                'components': [{'type': 'RegionSegment', 'cuts': CUTS[L]}] if L else [],
                'children': [{'name': 'part%d' % k, 'position': [(0.5 - (k + 0.5) / (len(CUTS[L]) + 1)) * w, 0.23, 0.9],
                              'scale': [w / (len(CUTS[L]) + 1), 0.02, h],
                              'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Cube'},
                                             {'type': 'MeshRenderer', 'material': {'_Color': '#DDF3FF'}}]}
                             for k in range(len(CUTS[L]) + 1)]}
    names = ['gaoliang0_0', 'gaoliang1_0', 'gaoliang1_1', 'gaoliang2_0', 'gaoliang2_1', 'gaoliang2_2']
    gaoliang = []
    for g in names:
        L, k = int(g[8]), int(g[10])
        parts = len(CUTS[L]) + 1
        gaoliang.append({'name': g, 'active': False,
                         'position': [(0.5 - (k + 0.5) / parts) * w, 0.25, 0.9], 'rotation': [90, 0, 0],
                         'scale': [w / parts, h, 1],
                         'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Quad'},
                                        {'type': 'MeshRenderer', 'material': {'shader': 'Unlit', 'renderQueue': 3000,
                                                                              '_Color': '#FFFFFF99',
                                                                              '_MainTex': 'ModelPrefab/Textures/Gaoliang'}},
                                        {'type': 'AnimatingGaoliang', 'scrollSpeed': 0.5}]})
    write('ModelPrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'ModelController', 'region0': {'ref': 'region0'}, 'region1': {'ref': 'region1'},
                        'region2': {'ref': 'region2'}, 'gaoliangParent': {'ref': 'Gaoliang'},
                        'needUpsideDown': i % 5 == 0, 'stickDepth': 0.6,
                        'cavityOutline': [[-w / 2, 0, 0.9 - h / 2], [w / 2, 0, 0.9 - h / 2],
                                          [w / 2, 0, 0.9 + h / 2], [-w / 2, 0, 0.9 + h / 2]],
                        'cavityBottom': 0.05, 'cavityTop': 0.45,
                        'movePathsArr': [[0.2, 0.8, 0.7], [-0.2, 0.8, 0.9], [0.2, 0.8, 1.1]]}],
        'children': [
            {'name': 'Shell', 'position': [0, 0, 0.9],
             'components': [{'type': 'MeshFilter', 'mesh': 'ModelPrefab/Meshes/Mould' + n},
                            {'type': 'MeshRenderer', 'material': {'_Color': '#BFE6FF', '_SColor': '#7FB8DA'}}]},
            region(0), region(1), region(2),
            {'name': 'Gaoliang', 'children': gaoliang}]}})
    write('ModelBPrefab/' + name, {'root': {
        'name': name + 'B', 'position': [0, 0, 0],
        'components': [{'type': 'MeshFilter', 'mesh': 'ModelPrefab/Meshes/Mould' + n},
                       {'type': 'MeshRenderer', 'material': {'_Color': '#CBEBFF', '_SColor': '#86BEDE'}}]}})
    write('PopsiclePrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'PopsicleSetting', 'body': {'ref': 'Body'}, 'targetLine': {'ref': 'TargetLine'},
                        'cameraPos': {'ref': 'CameraPos'}, 'TextureScale': 1.0, 'ZScale': 1.0,
                        'cameraLensScale': 1.2, 'flyToNpcPosScale': 0.6, 'rampThreshold': 0.5,
                        'rampSmoothing': 0.1, 'normalTextureName': 'PopsicleBump', 'shadowColor': '#B9A3C8'}],
        'children': [
            {'name': 'Body', 'components': [{'type': 'MeshFilter', 'mesh': 'PopsiclePrefab/Meshes/Body' + n},
                                            {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF'}}]},
            {'name': 'TargetLine', 'position': [0, -h * 0.1, 0], 'scale': [w * 1.1, 0.03, d * 1.1],
             'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Cube'},
                            {'type': 'MeshRenderer', 'material': {'shader': 'Unlit', '_Color': '#FFD958'}}]},
            {'name': 'Fx', 'position': [0, h * 0.3, 0]},
            {'name': 'CameraPos', 'position': [0, 0, -4]}]}})
    for grade in ('20', '50', '80'):
        for mat in data['material_s']:
            count = {'20': 6, '50': 14, '80': 24}[grade]
            pieces = []
            for k in range(count):
                x = ((k * 37) % 100 / 100.0 - 0.5) * w * 0.8
                y = ((k * 61) % 100 / 100.0 - 0.5) * h * 0.8
                pieces.append({'name': 'p%d' % k, 'position': [x, y, -d / 2 - 0.01], 'rotation': [0, 0, (k * 47) % 180],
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
    'components': [{'type': 'PourEmitter', 'budget': 280, 'particleRadius': 0.035, 'viscosity': 0.3},
                   {'type': 'ParticleRenderer', 'radiusScale': 2.0}]}})

write('SpritePrefab/TasteInstruction', {'root': {
    'name': 'TasteInstruction',
    'components': [{'type': 'RectTransform', 'sizeDelta': [96, 96]},
                   {'type': 'TasteInstructionController', 'tasteIcon': {'ref': 'Icon'}}],
    'children': [{'name': 'Icon', 'components': [{'type': 'RectTransform', 'sizeDelta': [80, 80]},
                                                 {'type': 'Image'}]}]}})

textures.append({'path': 'PopsiclePrefab/Textures/0_0', 'size': [64, 128], 'opaque': True,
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
