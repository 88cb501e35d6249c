#!/usr/bin/env python3
"""Writes the target pictures of the cone recipes, "TargetConeIceCream/" + targetIconName: a waffle cone with
its cream laid out in full along the recipe's own spiral, which the HUD bands in the recipe's colours
(TargetConeIceCreamSetting). The cream matches the level's (ScenePrefab/ConeCream), so a band length means
the same on the target as on the cone being piped."""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from resources import RES, game_data, write  # noqa: E402

data = game_data()
cream = json.load(open(os.path.join(RES, 'ScenePrefab', 'ConeCream.json')))['root']

TARGET_LAYER = 14  # "targetConeIceCream": the target camera draws it
# Templates of the cream desserts keep their world placement: in front of the target camera, which stands at
# (0, -50, 0) looking along +z.
PLACE = [0.12, -50.3, 2.7]


def component(obj, kind):
    return next(dict(c) for c in obj['components'] if c['type'] == kind)


curves = {c['id']: c['curveDatas'] for c in data['coneIceCreamCurves']}
written = set()
for level in data['coneIceCreamLevelDatas']:
    name = level['targetIconName']
    if not name or name in written:
        continue
    written.add(name)
    tube = component(cream, 'TolmCurvedLine3D')
    tube['max_length'] = 1000  # the whole cream, however long the spiral
    tube['frustum_cull_playmode'] = False  # drawn by the target camera, not the main one
    spiral = component(cream, 'SpiralCream')
    spiral['radiuses'] = curves.get(level['coneIceCreamCurveDatas'], spiral['radiuses'])
    write('TargetConeIceCream/' + name, {'root': {
        'name': name, 'layer': TARGET_LAYER, 'position': PLACE, 'rotation': [-18, 0, 0],
        'components': [{'type': 'TargetConeIceCreamSetting', 'sc': {'ref': 'Cream'}}],
        'children': [
            {'name': 'Cone', 'layer': TARGET_LAYER, 'position': [0, -0.76, 0],
             'components': [{'type': 'MeshFilter', 'mesh': 'ScenePrefab/Meshes/Cone'},
                            {'type': 'MeshRenderer', 'material': {'_Color': '#FFFFFF', '_SColor': '#B77A3A',
                                                                  '_MainTex': 'ScenePrefab/Textures/Waffle',
                                                                  '_MainTex_ST': [6, 3, 0, 0]}}],
             'children': [{'name': 'Top', 'layer': TARGET_LAYER, 'position': [0, 0.75, 0],
                           'components': [{'type': 'MeshFilter', 'mesh': 'ScenePrefab/Meshes/ConeTop'},
                                          {'type': 'MeshRenderer',
                                           'material': {'_Color': '#FFF6E8', '_SColor': '#E0C8C0'}}]}]},
            {'name': 'Cream', 'layer': TARGET_LAYER,
             'components': [component(cream, 'MeshFilter'), component(cream, 'MeshRenderer'), tube, spiral]},
        ]}})
