#!/usr/bin/env python3
"""Writes the popsicle stage templates under resources/ and their asset descriptions under
resources/assetgen/popsicle*.json, from the moulds, tastes and toppings of the game data."""
import json, math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shapes

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from resources import RES, game_data, write  # noqa: E402

data = game_data()


def size_of(index):
    # Length (x, the stick end at +x), thickness (y) and width (z) of the body: the box round its outline.
    along, across = shapes.SIZES[index]
    return [along, 0.2, across]


def flat(outline):
    # An outline's (across, along) points as the extrusion plane's (x, y): x the mould's length axis with the
    # tip at -x, y its width (z once the extrusion is laid flat).
    return [[round(-a, 5), round(c, 5)] for c, a in outline]


def lying(mesh):
    # Extrusions are built along z; laid flat they stand along y, their outline in the mould's x-z plane.
    mesh['rotation'] = [90, 0, 0]
    return mesh


class MeshData:
    """A mesh computed here, written for the asset generator's "mesh" shape."""

    def __init__(self):
        self.v, self.n, self.t = [], [], []

    def quad(self, a, b, c, d, normal):
        base = len(self.v)
        for p in (a, b, c, d):
            self.v.append([round(x, 5) for x in p])
            self.n.append(list(normal))
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [c[i] - a[i] for i in range(3)]
        cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        if sum(cr[i] * normal[i] for i in range(3)) >= 0:
            self.t += [base, base + 1, base + 2, base, base + 2, base + 3]
        else:
            self.t += [base, base + 2, base + 1, base, base + 3, base + 2]

    def json(self, path):
        return {'path': path, 'shape': 'mesh', 'vertices': self.v, 'normals': self.n, 'triangles': self.t}


def tray_mesh(path, outline, L, W, bottom, top):
    """The mould's walls: a block round the cavity whose hole follows the outline, seen from its middle."""
    X, Z = L / 2 + WALL, W / 2 + WALL
    pts = [(-a, c) for c, a in outline]  # (x, z)
    angles = sorted(set([math.atan2(z, x) % (2 * math.pi) for x, z in pts] +
                        [math.atan2(sz * Z, sx * X) % (2 * math.pi) for sx in (1, -1) for sz in (1, -1)]))
    ring = []
    for ang in angles:
        dx, dz = math.cos(ang), math.sin(ang)
        r = shapes.far_hit(pts, 0.0, 0.0, dx, dz) or 0.0
        t = min(X / abs(dx) if abs(dx) > 1e-9 else 1e9, Z / abs(dz) if abs(dz) > 1e-9 else 1e9)
        ring.append(((r * dx, r * dz), (t * dx, t * dz)))
    m = MeshData()
    for k in range(len(ring)):
        (i0, o0), (i1, o1) = ring[k], ring[(k + 1) % len(ring)]
        m.quad((i0[0], top, i0[1]), (i1[0], top, i1[1]), (o1[0], top, o1[1]), (o0[0], top, o0[1]), (0, 1, 0))
        # The cavity's side faces its middle.
        ex, ez = i1[0] - i0[0], i1[1] - i0[1]
        nx, nz = -ez, ex
        mx, mz = (i0[0] + i1[0]) / 2, (i0[1] + i1[1]) / 2
        if nx * mx + nz * mz > 0:
            nx, nz = -nx, -nz
        ln = math.hypot(nx, nz) or 1
        m.quad((i0[0], bottom, i0[1]), (i1[0], bottom, i1[1]), (i1[0], top, i1[1]), (i0[0], top, i0[1]),
               (nx / ln, 0, nz / ln))
    for (a, b, normal) in (((X, -Z), (X, Z), (1, 0, 0)), ((-X, Z), (-X, -Z), (-1, 0, 0)),
                           ((X, Z), (-X, Z), (0, 0, 1)), ((-X, -Z), (X, -Z), (0, 0, -1))):
        m.quad((a[0], bottom - 0.03, a[1]), (b[0], bottom - 0.03, b[1]), (b[0], top, b[1]), (a[0], top, a[1]),
               normal)
    return m.json(path)


def band_outline(outline, L, u0, u1):
    # The band between u0 and u1 of the length from the stick end (at along = -L/2; outline coordinates run
    # toward the tip).
    return shapes.clip(outline, -L / 2 + L * u0, -L / 2 + L * u1)


# Heights in the mould holder's space: the holder sits on the tray, the cavity floor a little above it.
FLOOR = -0.07
WALL_TOP = 0.15
WALL = 0.08
# The popsicle anchor rests at the body's centre on the cavity floor; the body, stick and coat hang from it.
ANCHOR_Y = 8.2 + FLOOR + 0.1
DIP_LINE_DROP = 0.45
# A topping piece, loose in the mould and frozen on the popsicle alike; the loose ones take the scene's
# background colours (GameScene's cameraBackground), and so do the frozen ones.
PIECE_SCALE = [0.06, 0.025, 0.025]
PIECE_COLORS = ['#417CE9', '#EDEA71', '#F2B343', '#F46F59']


def cube(name, position, scale, color, shade):
    return {'name': name, 'position': position, 'scale': scale,
            'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Cube'},
                           {'type': 'MeshRenderer', 'material': {'_Color': color, '_SColor': shade}}]}


meshes, textures = [], []
outlines, model_cuts = {}, {}
for m in data['popsicleModels']:
    name = m['modelName']
    n = name.replace('Model', '')
    i = int(n)
    L, d, W = size_of(i)
    outline = shapes.outline(i)
    outlines[i] = outline
    # Layout L cuts the body into L + 1 bands of equal area.
    CUTS = {lay: shapes.equal_cuts(outline, lay + 1) for lay in range(3)}
    model_cuts[i] = CUTS
    layout = int(m['param_'].split(';')[0])
    markers = m['param_'].split(';')[4].split(',')
    # The body is the outline, extruded and rounded. The region maps band it along its length: u runs from the
    # stick end (+x, u = 0) to the tip.
    meshes.append(lying({'path': 'PopsiclePrefab/Meshes/Body' + n, 'shape': 'extrude', 'outline': flat(outline),
                         'depth': d, 'bevel': d * 0.4, 'bevelSegments': 3,
                         'uvPlanar': [[-1.0 / L, 0, 0, 0.5], [0, 0, 1.0 / W, 0.5]]}))
    # The dip judges the line 0.45 below the line object's own height: the band is drawn that far below it,
    # as wide as the body where it crosses it.
    line_width = shapes.width_at(outline, L * 0.1) or W
    meshes.append({'path': 'PopsiclePrefab/Meshes/TargetLine' + n, 'shape': 'box',
                   'size': [0.03, d * 1.15, line_width * 1.1], 'offset': [-DIP_LINE_DROP, 0, 0]})
    # The coat is a thin shell over the same outline.
    meshes.append(lying({'path': 'ScenePrefab/Meshes/CoatModel' + n, 'shape': 'extrude',
                         'outline': flat(shapes.grown(outline, 0.022)), 'depth': d + 0.045, 'bevel': d * 0.45,
                         'bevelSegments': 3}))
    meshes.append(tray_mesh('ModelPrefab/Meshes/Tray' + n, outline, L, W, FLOOR, WALL_TOP))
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
        # Each band of the cavity, for its floor marker and its highlight; the mesh is centred on the band's
        # middle, where its object stands.
        for k in range(len(edges) - 1):
            band = band_outline(outline, L, edges[k], edges[k + 1])
            mid = -L / 2 + L * (edges[k] + edges[k + 1]) / 2
            meshes.append(lying({'path': 'ModelPrefab/Meshes/Band%s_%d_%d' % (n, Lay, k), 'shape': 'extrude',
                                 'outline': flat([(c, a - mid) for c, a in band]), 'depth': 0.004}))

    def band_middle(Lay, k):
        edges = [0.0] + CUTS[Lay] + [1.0]
        return -(-L / 2 + L * (edges[k] + edges[k + 1]) / 2)

    def region(Lay):
        parts = len(CUTS[Lay]) + 1
        # The floor markers lie just above the floor plate, so the two never share a plane.
        return {'name': 'region%d' % Lay, 'active': Lay == 0,
                'components': [{'type': 'RegionSegment', 'cuts': CUTS[Lay]}] if Lay else [],
                'children': [{'name': 'part%d' % k, 'position': [band_middle(Lay, k), FLOOR + 0.003, 0],
                              'components': [{'type': 'MeshFilter',
                                              'mesh': 'ModelPrefab/Meshes/Band%s_%d_%d' % (n, Lay, k)},
                                             {'type': 'MeshRenderer',
                                              'material': {'_Color': ['#E8F7FF', '#D6EFFF'][k % 2]}}]}
                             for k in range(parts)]}
    names = ['gaoliang0_0', 'gaoliang1_0', 'gaoliang1_1', 'gaoliang2_0', 'gaoliang2_1', 'gaoliang2_2']
    gaoliang = []
    for g in names:
        Lay, k = int(g[8]), int(g[10])
        gaoliang.append({'name': g, 'active': False, 'position': [band_middle(Lay, k), WALL_TOP + 0.01, 0],
                         'components': [{'type': 'MeshFilter', 'mesh': 'ModelPrefab/Meshes/Band%s_%d_%d' % (n, Lay, k)},
                                        {'type': 'MeshRenderer', 'material': {'shader': 'Unlit', 'renderQueue': 3000,
                                                                              '_Color': '#FFFFFF99',
                                                                              '_MainTex': 'ModelPrefab/Textures/Gaoliang'}},
                                        {'type': 'AnimatingGaoliang', 'scrollSpeed': 0.5}]})
    # The open mould: a floor plate and a block whose hole is the body's outline, so the poured liquid shows
    # from above in the shape it will freeze to.
    shell = {'name': 'Shell', 'children': [
        cube('Floor', [0, FLOOR - 0.015, 0], [L + 2 * WALL, 0.03, W + 2 * WALL], '#BFE6FF', '#7FB8DA'),
        {'name': 'Walls', 'components': [{'type': 'MeshFilter', 'mesh': 'ModelPrefab/Meshes/Tray' + n},
                                         {'type': 'MeshRenderer',
                                          'material': {'_Color': '#BFE6FF', '_SColor': '#7FB8DA'}}]}]}
    write('ModelPrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'ModelController', 'region0': {'ref': 'region0'}, 'region1': {'ref': 'region1'},
                        'region2': {'ref': 'region2'}, 'gaoliangParent': {'ref': 'Gaoliang'},
                        'needUpsideDown': i % 5 == 0, 'stickDepth': 0.6,
                        'cavityOutline': [[round(-a, 5), 0, round(c, 5)] for c, a in outline],
                        'cavityBottom': FLOOR, 'cavityTop': WALL_TOP + 0.25,
                        'movePathsArr': [[0.2, 0.8, 0.7], [-0.2, 0.8, 0.9], [0.2, 0.8, 1.1]]}],
        'children': [shell, region(0), region(1), region(2), {'name': 'Gaoliang', 'children': gaoliang}]}})
    # The lid's inner plate, under the lid anchor of the box.
    # The lid's decal: the mould's outline in white, painted in the poured tastes when the mould closes.
    span = max(L, W)
    textures.append({'path': 'ModelPrefab/Textures/Emblem' + n, 'size': [128, 128], 'layers': [
        {'fill': '#FFFFFF00'},
        {'shape': {'outline': [[round(c * 0.8 / span, 4), round(a * 0.8 / span, 4)] for c, a in outline],
                   'center': [0.5, 0.5], 'color': '#FFFFFF', 'border': {'width': 0.03, 'color': '#B0B0B0'}}}]})
    write('ModelBPrefab/' + name, {'root': {
        'name': name + 'B', 'position': [0, 0, 0],
        'children': [cube('Plate', [0, 0.0, 0], [L + 2 * WALL, 0.03, W + 2 * WALL], '#CBEBFF', '#86BEDE')]}})
    write('PopsiclePrefab/' + name, {'root': {
        'name': name,
        'components': [{'type': 'PopsicleSetting', 'body': {'ref': 'Body'}, 'targetLine': {'ref': 'TargetLine'},
                        'cameraPos': {'ref': 'CameraPos'}, 'TextureScale': 1.0, 'ZScale': 1.0,
                        'cameraLensScale': 1.2, 'flyToNpcPosScale': 1.0, 'rampThreshold': 0.5,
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
    # The frozen toppings lie on the body's top face, inside its outline.
    inner = shapes.grown(outline, -0.06)
    for grade in ('20', '50', '80'):
        for mat in data['material_s']:
            count = {'20': 6, '50': 14, '80': 24}[grade]
            pieces = []
            k = j = 0
            while k < count and j < 2000:
                c = ((j * 61) % 100 / 100.0 - 0.5) * W
                a = ((j * 37) % 100 / 100.0 - 0.5) * L
                j += 1
                if not shapes.inside(inner, c, a):
                    continue
                # The pieces scattered into the mould, frozen in: their shape, size and colours (the scene's
                # background colours), sunk into the face so that the chocolate coat covers them where it goes.
                # Both faces: the dip and the hand-over turn the popsicle round.
                for side, face in ((1, ''), (-1, 'b')):
                    pieces.append({'name': 'p%d%s' % (k, face),
                                   'position': [round(-a, 4), round(side * (d / 2 + 0.004), 4), round(c, 4)],
                                   'rotation': [0, (k * 47) % 180, 0], 'scale': PIECE_SCALE,
                                   'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Capsule'},
                                                  {'type': 'MeshRenderer', 'material': {
                                                      '_Color': PIECE_COLORS[k % 4]}}]})
                k += 1
            write('SeasoningPrefab/PopsicleSeasoning_/%s_%s_%d' % (name, grade, mat['id']),
                  {'root': {'name': 'Seasoning', 'children': pieces}})


for mat in data['material_s']:
    write('SeasoningPrefab/' + mat['modelName'], {'root': {
        'name': mat['modelName'], 'scale': PIECE_SCALE,
        'components': [{'type': 'MeshFilter', 'mesh': 'Builtin/Capsule'},
                       {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF'}},
                       {'type': 'SeasoningController'}]}})

write('EmitterPrefab/Emitter', {'root': {
    'name': 'Emitter', 'rotation': [90, 0, 0],
    # Thick enough that a taste stays where it lands on the one poured before, instead of sinking under it;
    # it crawls rather than runs, and sets once it has landed, so each region's colour keeps to its band.
    'components': [{'type': 'PourEmitter', 'budget': 280, 'particleRadius': 0.025, 'viscosity': 0.85,
                    'damping': 0.999, 'landingSpeed': 1.0, 'setWeight': 0.05},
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


# The mould's card icon and the recipes' target pictures draw the same outlines as the bodies: the icons in the
# cards' blue, the pictures banded in the recipe's tastes as the frozen popsicle will be.
ICON_SCALE = 0.58  # picture units per scene unit, the same for every mould so sizes compare too
STICK_TOP = 0.28


def picture_outline(outline):
    L = max(a for _, a in outline) - min(a for _, a in outline)
    cy = STICK_TOP + L * ICON_SCALE / 2 - 0.02
    return cy, [[round(c * ICON_SCALE, 4), round(a * ICON_SCALE, 4)] for c, a in outline]


def stick_layer():
    return {'rect': {'center': [0.5, 0.17], 'size': [0.1, 0.26], 'radius': 0.04, 'color': '#E9C28A',
                     'outline': {'width': 0.02, 'color': '#B8874A'}}}


def darker(col, k=0.6):
    r, g, b = int(col[1:3], 16), int(col[3:5], 16), int(col[5:7], 16)
    return '#%02X%02X%02XFF' % (round(r * k), round(g * k), round(b * k))


def taste_colour(tid):
    for t in data['popsicles']:
        if t['id'] == tid:
            r, g, b = [float(c) for c in t['tasteColor'].split(',')]
            return '#%02X%02X%02X' % (round(r * 255), round(g * 255), round(b * 255))
    sys.exit('no taste %d' % tid)


pictures, results = {}, {}
for m in data['popsicleModels']:
    i = int(m['modelName'].replace('Model', ''))
    cy, pts = picture_outline(outlines[i])
    pictures['SpritePrefab/Model/' + m['modelName']] = {
        'path': 'SpritePrefab/Model/' + m['modelName'], 'size': [128, 128], 'layers': [
            stick_layer(),
            {'shape': {'outline': pts, 'center': [0.5, cy], 'color': '#8FD3FF',
                       'border': {'width': 0.035, 'color': '#3C8DC4'}}},
            {'circle': {'center': [0.5 - 0.1, cy + 0.1], 'radius': 0.045, 'color': '#FFFFFFAA'}}]}
models_by_id = {m['id']: m for m in data['popsicleModels']}
for level in data['levelDatas']:
    m = models_by_id[level['modelId']]
    i = int(m['modelName'].replace('Model', ''))
    outline = outlines[i]
    L = size_of(i)[0]
    colours = [taste_colour(int(t)) for t in str(level['tasteOrder']).split(',')]
    # Region 1 lies at the stick end; a mould filled from the other end gives it the last taste poured.
    if i % 5 == 0:
        colours = colours[::-1]
    cuts = model_cuts[i][len(colours) - 1]
    edges = [0.0] + cuts + [1.0]
    cy, _ = picture_outline(outline)
    layers = [stick_layer()]
    for k, col in enumerate(colours):
        band = band_outline(outline, L, edges[k], edges[k + 1])
        layers.append({'shape': {'outline': [[round(c * ICON_SCALE, 4), round(a * ICON_SCALE, 4)] for c, a in band],
                                 'center': [0.5, cy], 'color': col + 'FF'}})
    layers.append({'shape': {'outline': picture_outline(outline)[1], 'center': [0.5, cy], 'color': '#FFFFFF00',
                             'border': {'width': 0.025, 'color': darker(colours[0])}}})
    layers.append({'circle': {'center': [0.5 - 0.1, cy + 0.1], 'radius': 0.04, 'color': '#FFFFFF66'}})
    path = 'UISprites/Target/' + level['targetIconName']
    pictures[path] = {'path': path, 'size': [128, 128], 'layers': layers}

    # The result panel's picture of the wanted popsicle: the same, with the chocolate down to the dip line.
    shown = dict(pictures[path], path='SpritePrefab/TargetPopsicle/' + level['targetIconName'],
                 layers=list(layers))
    if level['sauceType'] != 0:
        coat = shapes.clip(shapes.grown(outline, 0.02), L * 0.1, L)
        shown['layers'].insert(-1, {'shape': {
            'outline': [[round(c * ICON_SCALE, 4), round(a * ICON_SCALE, 4)] for c, a in coat],
            'center': [0.5, cy], 'color': '#6B3A22', 'border': {'width': 0.02, 'color': '#3E1F10'}}})
    results[shown['path']] = shown

result_path = os.path.join(RES, 'assetgen', 'result.json')
result = json.load(open(result_path))
for k, t in enumerate(result['textures']):
    if t['path'] in results:
        result['textures'][k] = results.pop(t['path'])
if results:
    sys.exit('result.json has no entry for ' + ', '.join(sorted(results)))
open(result_path, 'w').write(json.dumps(result, indent=1, ensure_ascii=False) + '\n')

hud_path = os.path.join(RES, 'assetgen', 'hud.json')
lines = open(hud_path).read().split('\n')
for n, line in enumerate(lines):
    s = line.strip()
    if s.startswith('{"path": "'):
        p = s[len('{"path": "'):].split('"', 1)[0]
        if p in pictures:
            comma = ',' if s.endswith(',') else ''
            lines[n] = line[:len(line) - len(line.lstrip())] + json.dumps(pictures.pop(p)) + comma
if pictures:
    sys.exit('hud.json has no entry for ' + ', '.join(sorted(pictures)))
open(hud_path, 'w').write('\n'.join(lines))
