"""What the effect tools share: finding a child in a scene description, and one particle effect as an
object description. Every effect draws from its own seed (randomSeed), so showing it never takes a draw
from the game's random numbers."""
import json


def child(o, name):
    for c in o.get('children', []):
        if c.get('name') == name:
            return c
    raise KeyError(name)


def fade(peak=0.15):
    """Alpha keys: in by peak, out by the end of the particle's life."""
    return {'alphas': [[0, 0], [peak, 1], [1, 0]]}


def effect(name, position, active, system):
    ps = {'type': 'ParticleSystem', 'playOnAwake': True, 'blend': 'Additive'}
    ps.update(system)
    return {'name': name, 'position': position, 'active': active, 'components': [ps]}


def write(path, doc, indent):
    with open(path, 'w') as f:
        json.dump(doc, f, indent=indent, ensure_ascii=False)
        f.write('\n')
