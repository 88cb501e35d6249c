#!/usr/bin/env python3
"""Writes the effects of the level scene's Fx group (resources/scenes/IndexScene.json) that the level
shows by reference: the fog over the opened mould (FogFx), the burst of a perfect rating (PerfectFx), the
glitter round a special guest's popsicle (SpecialNpcPopsicleFx) and the coins that spring from the finger
while pouring in a reward level (ClickCoinFx). Each effect draws from its own seed, so showing it never
takes a draw from the game's random numbers."""
import json, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fx'))
from particles import child, effect, fade, write  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
SCENE = os.path.join(ROOT, 'resources', 'scenes', 'IndexScene.json')


# The mould has opened (MouldShakePos at 8.2): cold mist curls up out of it until the popsicle is shown off.
fog = effect('FogFx', [0, 8.45, 0.9], False, {
    'duration': 2, 'looping': True, 'rateOverTime': 7, 'randomSeed': 71, 'maxParticles': 30,
    'startLifetime': [1.4, 2.2], 'startSpeed': [0.15, 0.35], 'startSize': [0.45, 0.8],
    'startColor': '#EAF6FF', 'startColor2': '#C6E4FF', 'shape': 'Circle', 'shapeRadius': 0.55,
    'gravityModifier': -0.04, 'drag': 0.6, 'sizeOverLifetime': [[0, 0.6], [1, 1.4]],
    'colorOverLifetime': {'alphas': [[0, 0], [0.25, 0.55], [1, 0]]},
    'texture': 'SnapperBakePrefab/Textures/Steam'})

# A perfect rating: one burst of gold and white stars over the dessert.
perfect = effect('PerfectFx', [0, 9.1, 0.9], False, {
    'duration': 1.2, 'looping': False, 'rateOverTime': 0, 'randomSeed': 73, 'maxParticles': 40,
    'bursts': [{'time': 0, 'count': 28}], 'startLifetime': [0.6, 1.0], 'startSpeed': [1.6, 3.0],
    'startSize': [0.12, 0.24], 'startColor': '#FFE066', 'startColor2': '#FFFFFF', 'shape': 'Sphere',
    'shapeRadius': 0.2, 'drag': 2.2, 'gravityModifier': 0.15, 'colorOverLifetime': fade(0.05),
    'texture': 'Demo/Textures/Sparkle'})

# A special guest's popsicle glitters on its way to the guest (the level puts it at the body's centre).
special = effect('SpecialNpcPopsicleFx', [0, 0, 0], False, {
    'duration': 1.5, 'looping': True, 'rateOverTime': 16, 'randomSeed': 79, 'maxParticles': 48,
    'startLifetime': [0.6, 1.1], 'startSpeed': [0.1, 0.4], 'startSize': [0.08, 0.18],
    'startColor': '#FFD6F5', 'startColor2': '#FFF3A8', 'shape': 'Sphere', 'shapeRadius': 0.45,
    'simulationSpace': 'World', 'colorOverLifetime': fade(0.2), 'texture': 'Guests/Textures/Sparkle'})

# A reward level pays for pouring: small coins spring from under the finger and fall away.
coins = effect('ClickCoinFx', [0, 0, 0], False, {
    'duration': 0.5, 'looping': False, 'rateOverTime': 0, 'randomSeed': 83, 'maxParticles': 24,
    'bursts': [{'time': 0, 'count': 4}], 'startLifetime': [0.5, 0.8], 'startSpeed': [0.8, 1.5],
    'startSize': [0.07, 0.11], 'startColor': '#FFFFFF', 'startColor2': '#FFF0B0', 'shape': 'Hemisphere',
    'shapeRadius': 0.03, 'gravityModifier': 0.5, 'simulationSpace': 'World', 'blend': 'Alpha',
    'colorOverLifetime': fade(0.05), 'texture': 'SpritePrefab/coin'})

scene = json.load(open(SCENE))
game = next(o for o in scene['objects'] if o.get('name') == 'GameScene')
group = child(game, 'Fx')
for fx in (special, perfect, fog, coins):
    old = child(group, fx['name'])
    old.clear()
    old.update(fx)
write(SCENE, scene, 2)
