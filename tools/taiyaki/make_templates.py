#!/usr/bin/env python3
"""Writes the taiyaki stage templates under resources/ (pan halves, baked cakes, slice clips, the emitter and
the jar of the level scene) and their asset descriptions in resources/assetgen/taiyaki.json, from the taiyaki
models, bake limits and recipes of the game data. Run it again after changing those tables."""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from resources import RES, game_data, write  # noqa: E402

data = game_data()


# The fish of the pan (head at -x, tail fin at +x) in the pan's plane; the cake is the same fish a little
# smaller, so it sits inside the pan's relief.
FISH = [[0.3207, 0.175], [0.2522, 0.2365], [0.1651, 0.2867], [0.0636, 0.3234], [-0.0476, 0.3447],
        [-0.1632, 0.3497], [-0.2777, 0.3381], [-0.3857, 0.3105], [-0.482, 0.2681], [-0.5621, 0.2131],
        [-0.6222, 0.1479], [-0.6594, 0.0758], [-0.672, 0.0], [-0.6594, -0.0758], [-0.6222, -0.1479],
        [-0.5621, -0.2131], [-0.482, -0.2681], [-0.3857, -0.3105], [-0.2777, -0.3381], [-0.1632, -0.3497],
        [-0.0476, -0.3447], [0.0636, -0.3234], [0.1651, -0.2867], [0.2522, -0.2365], [0.3207, -0.175],
        [0.588, -0.21], [0.7, -0.294], [0.658, 0], [0.7, 0.294], [0.588, 0.21]]
X_MIN, X_MAX, HALF_W = -0.672, 0.7, 0.35
THICK = 0.26
# Heights in the pan's space: the fish relief of the bottom half tops out a little above 0.1.
CAVITY_FLOOR = 0.11
CAVITY_TOP = 0.4
# The jar stands on its own anchor over the pan: its local x, z are the region points of the model.
JAR_ANCHOR = [0, 0, 1.0]
JAR_Y = 9.1


def fish_scaled(k, dz=1.0):
    return [[round(x * k, 4), round(y * k * dz, 4)] for x, y in FISH]


def lit(color, shade, **extra):
    m = {'_Color': color, '_SColor': shade}
    m.update(extra)
    return m


def mesh_object(name, mesh, material, **kw):
    o = {'name': name, 'components': [{'type': 'MeshFilter', 'mesh': mesh},
                                      {'type': 'MeshRenderer', 'material': material}]}
    o.update(kw)
    return o


meshes, textures = [], []

# One cake mesh per model, lying flat: length along x, width along z, thickness along y. Its top is mapped
# once by the degree texture.
for m in data['snapperBakeModels']:
    name = m['modelName']
    n = name.replace('Model', '')
    i = int(n)
    plump = 1.0 + 0.04 * (i % 3)
    k = 0.92
    L = (X_MAX - X_MIN) * k
    meshes.append({'path': 'SnapperBakePrefab/Meshes/Cake' + n, 'shape': 'extrude', 'depth': THICK * plump,
                   'bevel': 0.07, 'bevelSegments': 3, 'outline': fish_scaled(k, plump), 'rotation': [90, 0, 0],
                   'uvPlanar': [[1.0 / L, 0, 0, -X_MIN * k / L], [0, 0, 1.0 / (2 * HALF_W * k * plump), 0.5]]})
    meshes.append({'path': 'SnapperBakeModelPrefab/Meshes/Batter' + n, 'shape': 'extrude', 'depth': 0.04,
                   'outline': fish_scaled(0.9, plump), 'rotation': [90, 0, 0]})

meshes.append({'path': 'SnapperBakePrefab/Meshes/Marker', 'shape': 'quad', 'size': [1, 1]})

# Degree pictures: the cake's material colour is the batter; the picture darkens it as the bake goes on.
DEGREES = {
    0: {'base': '#FFF8EC', 'edge': '#F4E6CF', 'scale': '#FFFFFF55', 'spots': '#F2DDBB'},
    1: {'base': '#F0C890', 'edge': '#B8743A', 'scale': '#FFE6B855', 'spots': '#C98A4A'},
    2: {'base': '#6A4028', 'edge': '#2E1A10', 'scale': '#8A5A3A66', 'spots': '#1E120A'},
}
for m in data['snapperBakeModels']:
    name = m['modelName']
    seed = int(name.replace('Model', ''))
    for d, c in DEGREES.items():
        textures.append({'path': 'SpritePrefab/SnapperBakeDegree/%s_%d' % (name, d), 'size': [128, 64],
                         'opaque': True, 'layers': [
                             {'fill': c['base']},
                             {'radialGradient': {'center': [0.45, 0.5], 'radius': 1.1, 'inner': c['base'],
                                                 'outer': c['edge']}},
                             {'stripes': {'colors': ['#FFFFFF00', c['scale']], 'width': 0.06, 'angle': 60}},
                             {'dots': {'count': 40, 'radius': 0.05, 'colors': [c['spots']], 'seed': seed + d}}]})
    textures.append({'path': 'SpritePrefab/SnapperBakeDegree/%s_Normal' % name, 'size': [128, 64],
                     'normalMap': {'strength': 2.5}, 'layers': [
                         {'fill': '#808080'},
                         {'stripes': {'colors': ['#707070', '#909090'], 'width': 0.06, 'angle': 60}},
                         {'noise': {'amount': 0.3, 'cells': 12, 'seed': seed}}]})

# Cross-section maps: red 10-19 is the crust, 20-29 the filling, 30-39 the filling's shadow, anything else
# stays white. The cut face's coordinates span the cut, so the crust fills the whole map.
CRUST, FILL, SHADOW = '#0F0000', '#190000', '#230000'
SECTIONS = {
    0: [{'rect': {'center': [0.5, 0.5], 'size': [0.96, 0.96], 'radius': 0.3, 'color': CRUST}},
        {'rect': {'center': [0.5, 0.45], 'size': [0.66, 0.6], 'radius': 0.28, 'color': SHADOW}},
        {'rect': {'center': [0.5, 0.52], 'size': [0.6, 0.54], 'radius': 0.26, 'color': FILL}}],
    1: [{'rect': {'center': [0.5, 0.5], 'size': [0.96, 0.96], 'radius': 0.3, 'color': CRUST}},
        {'rect': {'center': [0.5, 0.42], 'size': [0.62, 0.36], 'radius': 0.15, 'color': SHADOW}},
        {'rect': {'center': [0.5, 0.46], 'size': [0.56, 0.3], 'radius': 0.13, 'color': FILL}}],
    2: [{'rect': {'center': [0.5, 0.5], 'size': [0.96, 0.96], 'radius': 0.3, 'color': CRUST}},
        {'rect': {'center': [0.5, 0.5], 'size': [0.7, 0.5], 'radius': 0.2, 'color': FILL}},
        {'rect': {'center': [0.5, 0.5], 'size': [0.36, 0.18], 'radius': 0.08, 'color': SHADOW}}],
}
for m in data['snapperBakeModels']:
    n = m['modelName'].replace('Model', '')
    for t, layers in SECTIONS.items():
        textures.append({'path': 'SnapperBakePrefab/Textures/%s_%d' % (n, t), 'size': [128, 48], 'opaque': True,
                         'antialias': False, 'layers': [{'fill': '#000000'}] + layers})

textures.append({'path': 'SnapperBakePrefab/Textures/Marker', 'size': [64, 64], 'layers': [
    {'fill': '#FFFFFF00'}, {'circle': {'center': [0.5, 0.5], 'radius': 0.42, 'color': '#FFF6A8CC'}},
    {'ring': {'center': [0.5, 0.5], 'radius': 0.42, 'width': 0.06, 'color': '#FFFFFF'}}]})
textures.append({'path': 'SnapperBakePrefab/Textures/Steam', 'size': [32, 32], 'layers': [
    {'fill': '#FFFFFF00'}, {'radialGradient': {'center': [0.5, 0.5], 'radius': 0.5, 'inner': '#FFFFFFCC',
                                               'outer': '#FFFFFF00'}}]})


def steam(name, active):
    return {'name': name, 'position': [0, 0.15, 0], 'rotation': [-90, 0, 0], 'active': active,
            'components': [{'type': 'ParticleSystem', 'duration': 2.0, 'looping': True, 'playOnAwake': False,
                            'rateOverTime': 10, 'startLifetime': [1.0, 1.6], 'startSpeed': [0.3, 0.6],
                            'startSize': [0.2, 0.4], 'startColor': '#FFFFFFAA', 'startColor2': '#FFFFFF66',
                            'shape': 'Cone', 'shapeAngle': 12, 'shapeRadius': 0.3,
                            'colorOverLifetime': {'alphas': [[0, 0], [0.3, 0.7], [1, 0]]},
                            'texture': 'SnapperBakePrefab/Textures/Steam'}]}


for m in data['snapperBakeModels']:
    name = m['modelName']
    n = name.replace('Model', '')
    i = int(n)
    plump = 1.0 + 0.04 * (i % 3)
    param = m['param_'].split(';')
    markers = param[4].split(',')
    points = [[float(v) for v in p.split(':')] for p in param[1].split(',')]
    # Markers over the three pours: head, middle, tail.
    spots = [-0.35, 0.0, 0.35]
    gaoliang = [{'name': g, 'active': False, 'position': [spots[k % 3], CAVITY_TOP + 0.01, 0],
                 'rotation': [90, 0, 0], 'scale': [0.4, 0.4, 1],
                 'components': [{'type': 'MeshFilter', 'mesh': 'SnapperBakePrefab/Meshes/Marker'},
                                {'type': 'MeshRenderer', 'material': {
                                    'shader': 'Unlit', 'renderQueue': 3000, '_Color': '#FFFFFF',
                                    '_MainTex': 'SnapperBakePrefab/Textures/Marker'}}]}
                for k, g in enumerate(markers)]
    # The filling's wander: a loop over the middle of the fish, in the jar anchor's space.
    path = [[0.25, JAR_Y, 0.12], [-0.3, JAR_Y, 0.1], [-0.3, JAR_Y, -0.1], [0.25, JAR_Y, -0.12]]
    cavity = [[round(x * 0.85, 4), 0, round(y * 0.85 * plump, 4)] for x, y in FISH[:25:2]]
    write('SnapperBakeModelPrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'ModelController', 'region0': {'ref': 'region0'}, 'region1': {'ref': 'region1'},
                        'region2': {'ref': 'region2'}, 'gaoliangParent': {'ref': 'Gaoliang'},
                        'movePathsArr': path, 'cavityOutline': cavity, 'cavityBottom': CAVITY_FLOOR,
                        'cavityTop': CAVITY_TOP}],
        'children': [
            {'name': 'region0', 'active': True, 'children': [
                mesh_object('part0', 'SnapperBakeModelPrefab/Meshes/Batter' + n,
                            lit('#3C3F4A', '#24262E'), position=[0, CAVITY_FLOOR - 0.01, 0])]},
            {'name': 'region1', 'active': False, 'components': [{'type': 'RegionSegment', 'cuts': [0.5]}]},
            {'name': 'region2', 'active': False,
             'components': [{'type': 'RegionSegment', 'cuts': [0.34, 0.67]}]},
            {'name': 'Gaoliang', 'children': gaoliang}]}})
    # The upper half's inner fish, under the lid anchor.
    write('SnapperBakeModelBPrefab/' + name, {'root': {
        'name': name + 'B',
        'children': [mesh_object('Fish', 'SnapperBakeModelPrefab/Meshes/Batter' + n, lit('#6A7896', '#3A4258'),
                                 position=[0, 0.06, 0])]}})
    write('SnapperBakePrefab/' + name, {'root': {
        'name': name,
        'components': [
            {'type': 'MeshFilter', 'mesh': 'SnapperBakePrefab/Meshes/Cake' + n},
            {'type': 'MeshRenderer', 'material': {
                '_Color': '#E8A94F', '_SColor': '#B8742E',
                '_MainTex': 'SpritePrefab/SnapperBakeDegree/%s_1' % name,
                '_BumpMap': 'SpritePrefab/SnapperBakeDegree/%s_Normal' % name}},
            # The cut face: its picture is painted from the cross-section map when the cake is made.
            {'type': 'MeshSliceable', 'cutMaterial': {'_Color': '#FFFFFF', '_SColor': '#E6D6C0'}},
            # One collider, under the point the slicing ray starts from.
            {'type': 'BoxCollider', 'size': [(X_MAX - X_MIN) * 0.92, THICK * plump, 2 * HALF_W * 0.92 * plump],
             'center': [(X_MAX + X_MIN) * 0.46, 0, 0]},
            {'type': 'SnapperBakeSetting', 'reqi': {'ref': 'ReQi'}, 'rampThreshold': 0.5 + 0.02 * (i % 3),
             'rampSmoothing': 0.08}],
        'children': [steam('ReQi', False)]}})
    # The halves part a little and each turns its cut face toward the camera; both stay on the plate (its
    # floor is 1.2 across, its rim 1.9).
    write('SnapperBakePrefab/Animation/' + name, {
        'length': 1.2, 'loop': False, 'curves': [
            {'path': 'Tail', 'property': 'localPosition', 'keys': [
                {'time': 0, 'value': [0, 0, 0]}, {'time': 0.6, 'value': [0.12, 0.04, 0]},
                {'time': 1.2, 'value': [0.16, 0, 0.1]}]},
            {'path': 'Tail', 'property': 'localEulerAngles', 'keys': [
                {'time': 0, 'value': [0, 0, 0]}, {'time': 0.6, 'value': [0, 0, 0]},
                {'time': 1.2, 'value': [0, 30, 0]}]},
            {'path': 'Head', 'property': 'localPosition', 'keys': [
                {'time': 0, 'value': [0, 0, 0]}, {'time': 0.6, 'value': [-0.12, 0.04, 0]},
                {'time': 1.2, 'value': [-0.16, 0, 0.1]}]},
            {'path': 'Head', 'property': 'localEulerAngles', 'keys': [
                {'time': 0, 'value': [0, 0, 0]}, {'time': 0.6, 'value': [0, 0, 0]},
                {'time': 1.2, 'value': [0, -30, 0]}]}]})

write('EmitterPrefab/SnapperBakeEmitter', {'root': {
    'name': 'SnapperBakeEmitter', 'rotation': [90, 0, 0],
    'components': [{'type': 'PourEmitter', 'budget': 280, 'particleRadius': 0.025, 'viscosity': 0.5},
                   {'type': 'ParticleRenderer', 'radiusScale': 2.2},
                   # The filling is thicker and sinks a little into the batter.
                   {'type': 'EmitterEnhancer', 'viscosity': 0.8, 'particleRadius': 0.025, 'buoyancy': -0.2}]}})

# The level scene's taiyaki jar: over the pan, upside down, its outlet under it.
scene_path = os.path.join(RES, 'scenes', 'IndexScene.json')
scene = json.load(open(scene_path))
jar = {'name': 'SnapperJarAnchor', 'position': JAR_ANCHOR, 'children': [{
    'name': 'JiangLiaoGuanSnapper', 'active': False, 'position': [points[0][0], JAR_Y, points[0][1]],
    'rotation': [180, 0, 0], 'scale': [0.45, 0.45, 0.45],
    'components': [{'type': 'MeshFilter', 'mesh': 'ScenePrefab/Meshes/Jar'},
                   {'type': 'MeshRenderer', 'material': {'_Color': '#FFF3DC', '_SColor': '#D9C2A0'}},
                   {'type': 'EmitterParentController'}],
    'children': [{'name': 'EmitterOutlet', 'position': [0, 0.56, 0], 'rotation': [180, 0, 0]}]}]}
for root in scene['objects']:
    if root.get('name') != 'GameScene': continue
    for c in root.get('children', []):
        if c['name'] == 'Jars':
            c['children'] = [j for j in c['children']
                             if j['name'] not in ('JiangLiaoGuanSnapper', 'SnapperJarAnchor')] + [jar]
        if c['name'] == 'Fx' and not any(f['name'] == 'SliceSnapperBakeFx' for f in c['children']):
            c['children'].append({
                'name': 'SliceSnapperBakeFx', 'active': False, 'position': [0, 11.2, 1.6],
                'components': [{'type': 'ParticleSystem', 'duration': 1.0, 'looping': False, 'rateOverTime': 0,
                                'bursts': [{'time': 0, 'count': 16}], 'startLifetime': [0.4, 0.8],
                                'startSpeed': [0.8, 1.6], 'startSize': [0.05, 0.12], 'startColor': '#FFF2C8',
                                'startColor2': '#E8A94F', 'shape': 'Sphere', 'shapeRadius': 0.2,
                                'gravityModifier': 0.6, 'texture': 'ScenePrefab/Textures/Spark'}]})
for root in scene['objects']:
    for comp in root.get('components', []):
        if comp.get('type') == 'GameManager':
            comp['jiangLiaoGuanSnapper'] = {'ref': 'GameScene/Jars/SnapperJarAnchor/JiangLiaoGuanSnapper'}
with open(scene_path, 'w') as f:
    json.dump(scene, f, indent=2)
    f.write('\n')

json.dump({'comment': 'Taiyaki stage assets: cakes, degree pictures, cross-section maps, markers.',
           'meshes': meshes, 'textures': textures},
          open(os.path.join(RES, 'assetgen', 'taiyaki.json'), 'w'), indent=1)
print('ok', len(meshes), len(textures))
