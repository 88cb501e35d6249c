"""What the content tools share: where the resources are, the game data, and writing one JSON description
under resources/ the way the game's files are kept (one-space indent, a closing newline)."""
import json, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
RES = os.path.join(ROOT, 'resources')


def game_data():
    return json.load(open(os.path.join(RES, 'data', 'game_data.json')))


def write(rel, obj):
    path = os.path.join(RES, rel + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(obj, f, indent=1)
        f.write('\n')
