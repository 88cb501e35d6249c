#!/usr/bin/env python3
"""Writes the cup and decoration content of the sundae and cone levels from the game data: the sundae
containers (one template "McGlass/glass1" with a child per cup, each cup's texture under
"McGlass/Textures/"), the cone holders' containers ("ConeIceCreamGlass/" + name), the decorations
("McSpoon/" + name and "ConeIceCreamSpoon/" + name, each with its resting rotation `origin`), and their
asset descriptions in resources/assetgen/cups.json.

The decoration is placed on the rim of the sundae cup's first child (the paper cup of the level scene),
read in its own mesh space: the rim points kept are those with z <= 0.1. The cup stands unrotated and
the level camera looks at it from +z, so those points are the half of the rim away from the camera and
the decoration stands behind the cream as seen from the front. The cup's first child must therefore stay
neither rotated nor scaled."""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from resources import RES, game_data, write  # noqa: E402

data = game_data()


def names(table, field):
    seen = []
    for r in data.get(table, []):
        if r[field] not in seen:
            seen.append(r[field])
    return seen


def number(name, prefix):
    return int(name[len(prefix):])


PALETTE = [('#FF8FB1', '#FFFFFF'), ('#7FC8F8', '#FFFFFF'), ('#FFD166', '#E76F51'), ('#95D5B2', '#FFFFFF'),
           ('#C77DFF', '#FFE5EC'), ('#FF6B6B', '#FFF3B0'), ('#4D96FF', '#FFD93D'), ('#F4A261', '#2A9D8F')]


def look(n):
    return PALETTE[(n - 1) % len(PALETTE)]


meshes, textures = [], []

# Sundae containers: a sleeve just outside the paper cup, so the chosen cup wraps the stirred cream.
glasses = names('mcGlasses', 'glassName')
glass_children = []
for name in sorted(glasses, key=lambda g: number(g, 'glass')):
    n = number(name, 'glass')
    base, accent = look(n)
    meshes.append({'path': 'McGlass/Meshes/' + name, 'shape': 'lathe', 'segments': 36,
                   'profile': [[0, -0.01], [0.37, -0.01], [0.39, 0.01], [0.5, 0.8], [0.53, 0.845],
                               [0.5, 0.845], [0.37, 0.05], [0, 0.04]]})
    pattern = [{'stripes': {'colors': [base, accent], 'width': 0.1 + 0.03 * (n % 3), 'angle': 15 * (n % 4)}}] \
        if n % 2 else [{'dots': {'colors': [accent], 'count': 30, 'radius': 0.05 + 0.01 * (n % 3), 'seed': n}}]
    textures.append({'path': 'McGlass/Textures/' + name, 'size': [128, 64], 'opaque': True,
                     'layers': [{'fill': base}] + pattern})
    glass_children.append({'name': name, 'active': False, 'components': [
        {'type': 'MeshFilter', 'mesh': 'McGlass/Meshes/' + name},
        {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF', '_SColor': '#B08AA0',
                                              '_MainTex': 'McGlass/Textures/' + name, '_MainTex_ST': [6, 1, 0, 0]}}]})
# The child of cup N is child N - 1: the cups are numbered from 1 without gaps.
assert [number(c['name'], 'glass') for c in glass_children] == list(range(1, len(glass_children) + 1)), \
    'sundae cups must be glass1..glassN'
write('McGlass/glass1', {'root': {'name': 'glass1', 'children': glass_children}})

# Cone containers: a paper wrapper round the lower part of the cone on the holder.
for name in names('coneIceCreamGlasses', 'glassName'):
    n = number(name, 'cone')
    base, accent = look(n + 3)
    mesh_path = 'ConeIceCreamGlass/Meshes/' + name
    tex_path = 'ConeIceCreamGlass/Textures/' + name
    meshes.append({'path': mesh_path, 'shape': 'lathe', 'segments': 32,
                   'profile': [[0, 0.1], [0.09, 0.1], [0.26, 0.5], [0.29, 0.56], [0.27, 0.56], [0.07, 0.12]]})
    textures.append({'path': tex_path, 'size': [128, 64], 'opaque': True,
                     'layers': [{'fill': base}, {'stripes': {'colors': [base, accent], 'width': 0.12, 'angle': 20 * n}}]})
    write('ConeIceCreamGlass/' + name, {'root': {'name': name, 'position': [0, 0.2, 0], 'components': [
        {'type': 'MeshFilter', 'mesh': mesh_path},
        {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF', '_SColor': '#A88B6E', '_MainTex': tex_path,
                                              '_MainTex_ST': [4, 1, 0, 0]}}]}})


# Decorations: small shapes standing up from the rim, each leaning a little (its `origin`).
def decoration(folder, name, n):
    base, accent = look(n)
    kind = (n - 1) % 5
    parts = []
    if kind == 0:    # a wafer stick
        meshes.append({'path': folder + 'Meshes/' + name, 'shape': 'roundedBox', 'size': [0.09, 0.6, 0.05], 'radius': 0.02})
        parts.append(('Wafer', folder + 'Meshes/' + name, '#E9C27A', '#B8874A', [0, 0.3, 0]))
    elif kind == 1:  # a chocolate stick with a ball on top
        meshes.append({'path': folder + 'Meshes/' + name, 'shape': 'capsule', 'radius': 0.035, 'height': 0.6})
        meshes.append({'path': folder + 'Meshes/' + name + 'Top', 'shape': 'sphere', 'radius': 0.08})
        parts.append(('Stick', folder + 'Meshes/' + name, '#6B3A22', '#3E2013', [0, 0.3, 0]))
        parts.append(('Ball', folder + 'Meshes/' + name + 'Top', base, accent, [0, 0.62, 0]))
    elif kind == 2:  # a flat spoon
        meshes.append({'path': folder + 'Meshes/' + name, 'shape': 'roundedBox', 'size': [0.05, 0.55, 0.03], 'radius': 0.012})
        meshes.append({'path': folder + 'Meshes/' + name + 'Bowl', 'shape': 'sphere', 'radius': 0.09, 'rings': 10})
        parts.append(('Handle', folder + 'Meshes/' + name, base, accent, [0, 0.38, 0]))
        parts.append(('Bowl', folder + 'Meshes/' + name + 'Bowl', base, accent, [0, 0.05, 0]))
    elif kind == 3:  # a round cookie on its edge
        meshes.append({'path': folder + 'Meshes/' + name, 'shape': 'lathe', 'segments': 24,
                       'profile': [[0, -0.025], [0.2, -0.025], [0.22, 0], [0.2, 0.025], [0, 0.025]]})
        parts.append(('Cookie', folder + 'Meshes/' + name, '#C98B4F', '#8A5A2B', [0, 0.22, 0]))
    else:            # a cherry on a stalk
        meshes.append({'path': folder + 'Meshes/' + name, 'shape': 'sphere', 'radius': 0.11})
        meshes.append({'path': folder + 'Meshes/' + name + 'Stalk', 'shape': 'capsule', 'radius': 0.012, 'height': 0.22})
        parts.append(('Cherry', folder + 'Meshes/' + name, '#D7263D', '#8C1C2B', [0, 0.1, 0]))
        parts.append(('Stalk', folder + 'Meshes/' + name + 'Stalk', '#5C8A3A', '#3A5A24', [0, 0.26, 0]))
    children = []
    for part, path, color, shade, pos in parts:
        children.append({'name': part, 'position': pos, 'rotation': [90, 0, 0] if part == 'Cookie' else [0, 0, 0],
                         'components': [{'type': 'MeshFilter', 'mesh': path},
                                        {'type': 'MeshRenderer', 'material': {'_Color': color, '_SColor': shade}}]})
    origin = [0, 0, -12 - 4 * (n % 3)]
    write(folder + name, {'root': {'name': name, 'rotation': origin,
                                   'components': [{'type': 'McSpoonSetting', 'origin': origin}],
                                   'children': children}})


for name in names('mcSpoons', 'spoonName'):
    decoration('McSpoon/', name, number(name, 'spoon'))
for name in names('coneIceCreamSpoons', 'spoonName'):
    decoration('ConeIceCreamSpoon/', name, number(name, 'spoon') + 2)

with open(os.path.join(RES, 'assetgen', 'cups.json'), 'w') as f:
    json.dump({'comment': 'Cups, cone wrappers and decorations of the sundae and cone levels, written by '
                          'tools/cup/make_templates.py. The decoration sits on the sundae cup\'s rim points with '
                          'z <= 0.1 in its own mesh space: the half away from the camera.',
               'meshes': meshes, 'textures': textures}, f, indent=1)
    f.write('\n')
