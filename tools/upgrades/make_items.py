#!/usr/bin/env python3
"""Gives every scene-upgrade template (resources/EnvironmentPrefabs/upgradeItems/*.json) its
UpgradeItemsControl, listing the piece's mesh renderers (what a step's material list recolours), and writes
the materials the game data's steps name as resources/Materials/<name>.mat. Rerun after adding a template
or a material name to the upgrade steps."""
import glob
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
RES = os.path.join(ROOT, 'resources')

# The looks the steps' material names stand for (toon colours; glass blends).
MATERIALS = {
    'wood_light': {'_Color': '#E8C196', '_SColor': '#B98A5E'},
    'glass_clear': {'_Color': '#DDF3FFB0', '_SColor': '#A9CFE3', 'renderQueue': 3000},
    'candy_mix': {'_Color': '#FF9EC4', '_SColor': '#D46F98'},
    'marble_white': {'_Color': '#F7F5F2', '_SColor': '#C9C4BE'},
    'brass': {'_Color': '#E6C15A', '_SColor': '#A9832C'},
}


def renderers(o, path, out):
    if any(c.get('type') == 'MeshRenderer' for c in o.get('components', [])):
        out.append(path or '.')
    for c in o.get('children', []):
        renderers(c, (path + '/' if path else '') + c['name'], out)


for f in sorted(glob.glob(os.path.join(RES, 'EnvironmentPrefabs', 'upgradeItems', '*.json'))):
    doc = json.load(open(f))
    root = doc['root']
    paths = []
    renderers(root, '', paths)
    comps = [c for c in root.get('components', []) if c.get('type') != 'UpgradeItemsControl']
    comps.append({'type': 'UpgradeItemsControl', 'itemRenderers': [{'ref': p} for p in paths]})
    root['components'] = comps
    with open(f, 'w') as out:
        json.dump(doc, out, indent=1)
        out.write('\n')

data = json.load(open(os.path.join(RES, 'data', 'game_data.json')))
names = sorted({n for step in data['upgradeScene'] for lst in step['itemMaterials'] for n in lst.split(':') if n})
missing = [n for n in names if n not in MATERIALS]
if missing:
    raise SystemExit('no look for the materials ' + ', '.join(missing))
os.makedirs(os.path.join(RES, 'Materials'), exist_ok=True)
for n in names:
    with open(os.path.join(RES, 'Materials', n + '.mat'), 'w') as out:
        json.dump(MATERIALS[n], out)
        out.write('\n')
