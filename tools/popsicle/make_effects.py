#!/usr/bin/env python3
"""Writes the popsicle stage effects the level turns on by name into the level scenery
(resources/ScenePrefab/GameScene.json): the sparkle over the closed box before the first tap
(mubiaoxuegao), the two bursts as the mould appears (dianji1, dianji2), the puff of cold as the lid closes
(closeFx) and the frost that flies off the mould while it shakes (douDongFx). The level resolves these
names when the scene loads; contentcheck reports any that goes missing."""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fx'))
from particles import child, effect, fade, write  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
SCENE = os.path.join(ROOT, 'resources', 'ScenePrefab', 'GameScene.json')


def put_child(o, new):
    kids = o.setdefault('children', [])
    for i, c in enumerate(kids):
        if c.get('name') == new['name']:
            kids[i] = new
            return
    kids.append(new)


# Over the closed box on the counter (MouldShakePos at 8.2): a slow glow and a few sparkles that draw the
# eye to where the popsicle is made; hidden at the first tap.
mubiaoxuegao = effect('mubiaoxuegao', [0, 0.55, 0], True, {
    'duration': 2, 'looping': True, 'rateOverTime': 9, 'randomSeed': 31, 'maxParticles': 40,
    'startLifetime': [0.9, 1.4], 'startSpeed': [0.05, 0.2], 'startSize': [0.12, 0.26],
    'startColor': '#FFF6C8', 'startColor2': '#FFC2E0', 'shape': 'Hemisphere', 'shapeRadius': 0.9,
    'colorOverLifetime': fade(0.3), 'texture': 'Demo/Textures/Sparkle'})

# The two clicks as the mould and its lid pop in: white-gold bursts at the tray and at the lid.
def click(name, position, seed):
    return effect(name, position, False, {
        'duration': 0.8, 'looping': False, 'rateOverTime': 0, 'randomSeed': seed, 'maxParticles': 24,
        'bursts': [{'time': 0, 'count': 16}], 'startLifetime': [0.35, 0.6], 'startSpeed': [1.2, 2.2],
        'startSize': [0.08, 0.16], 'startColor': '#FFFFFF', 'startColor2': '#FFE27A', 'shape': 'Sphere',
        'shapeRadius': 0.25, 'drag': 2.5, 'colorOverLifetime': fade(0.05),
        'texture': 'ScenePrefab/Textures/Spark'})

dianji1 = click('dianji1', [0.55, 0.15, 0.2], 41)
dianji2 = click('dianji2', [-0.55, 0.15, -0.2], 43)

# The lid shuts: a ring of cold mist puffs out from the box's rim.
closeFx = effect('closeFx', [0, 0.1, 0], False, {
    'duration': 1.2, 'looping': False, 'rateOverTime': 0, 'randomSeed': 53, 'maxParticles': 40,
    'bursts': [{'time': 0, 'count': 16}], 'startLifetime': [0.5, 0.9], 'startSpeed': [1.0, 1.8],
    'startSize': [0.12, 0.24], 'startColor': '#9FD4FF', 'startColor2': '#D8EEFF', 'shape': 'Circle',
    'shapeRadius': 1.0, 'drag': 2.0, 'gravityModifier': -0.05, 'colorOverLifetime': fade(0.1),
    'texture': 'ScenePrefab/Textures/Glow'})

# While the finger holds the freezing, frost sparkles fly off the shaking box.
douDongFx = effect('douDongFx', [0, 0.25, 0], False, {
    'duration': 1, 'looping': True, 'rateOverTime': 26, 'randomSeed': 61, 'maxParticles': 60,
    'startLifetime': [0.4, 0.8], 'startSpeed': [0.6, 1.4], 'startSize': [0.07, 0.15],
    'startColor': '#FFFFFF', 'startColor2': '#A8DCFF', 'shape': 'Sphere', 'shapeRadius': 0.8,
    'drag': 1.5, 'colorOverLifetime': fade(0.1), 'texture': 'Demo/Textures/Sparkle'})

scene = json.load(open(SCENE))
shake = child(scene['root'], 'MouldShakePos')
for fx in (mubiaoxuegao, closeFx, douDongFx):
    put_child(shake, fx)
mould = child(shake, 'Mould')
for fx in (dianji1, dianji2):
    put_child(mould, fx)
write(SCENE, scene, 1)
