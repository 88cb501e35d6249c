#!/usr/bin/env python3
"""Writes the shop scene and its pictures:

- resources/scenes/ShopScene.json: the portrait page with the top bar (title at SafeArea/shor_top_bg/PanelText,
  the return button), the three tabs, the three scrolling pages with their eight grids, and UnlockManage;
- resources/ShopPrefab/SpriteBG.json: the cell template (its own picture is the empty cell);
- resources/assetgen/shop.json: the cell, tab, bar and button pictures.

Names matter: ShopCanvas finds the grids by these child paths, and scripts press the tabs and the return
button by name (tasteButton, ShapeButton, MouldButton, returnButton).
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
RES = os.path.join(ROOT, 'resources')

FONT = 'Font/DejaVuSans-Bold'
TOP_BAR = 150   # height of the title bar
TABS = 120      # height of the tab row under it
PINK = '#FF7FA8'
DARK = '#7A4A5E'


def rect(anchor_min, anchor_max, pivot, pos, size):
    return {'type': 'RectTransform', 'anchorMin': anchor_min, 'anchorMax': anchor_max, 'pivot': pivot,
            'anchoredPosition': pos, 'sizeDelta': size}


def image(sprite, color='#FFFFFF', raycast=False, **extra):
    c = {'type': 'Image', 'color': color, 'raycastTarget': raycast}
    if sprite: c['sprite'] = sprite
    c.update(extra)
    return c


def text(value, size, color='#FFFFFF', align='MiddleCenter', key=None):
    comps = [{'type': 'Text', 'text': value, 'font': FONT, 'fontSize': size, 'alignment': align, 'color': color,
              'raycastTarget': False}]
    if key: comps.append({'type': 'LocalizedLabel', 'key': key})
    return comps


def obj(name, components, children=None, active=None):
    o = {'name': name, 'components': components}
    if children: o['children'] = children
    if active is not None: o['active'] = active
    return o


def stretch():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def section(name, grid_name, title_name, columns):
    # A section is a title above its grid; ShopCanvas sizes both to 750 x (rows x row height + 80).
    if columns == 4:
        cell, spacing, left = [150, 150], [25, 20], 37.5
    else:
        cell, spacing, left = [190, 242], [40, 20], 50
    grid = obj(grid_name, [rect([0, 1], [0, 1], [0, 1], [0, 0], [750, 80]),
                           {'type': 'GridLayoutGroup', 'cellSize': cell, 'spacing': spacing,
                            'padding': [left, left, 80, 0], 'constraint': 'FixedColumnCount',
                            'constraintCount': columns}])
    title = obj(title_name, [rect([0, 1], [1, 1], [0.5, 1], [0, -10], [-60, 60])]
                + text(title_name, 40, DARK, 'MiddleLeft'))
    return obj(name, [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [750, 80]),
                      image('ShopPrefab/section_bg', '#FFFFFF', imageType='Sliced')], [title, grid])


def page(name, sections, active=True, extra=None):
    box = obj('Box', [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, 0], [750, 0]),
                      {'type': 'VerticalLayoutGroup', 'spacing': 60, 'padding': [0, 0, 30, 30],
                       'childControlWidth': False, 'childControlHeight': False,
                       'childForceExpandWidth': False, 'childForceExpandHeight': False,
                       'childAlignment': 'UpperCenter'}], sections)
    mask = obj('Mask', [stretch(), image(None, '#FFFFFF00', raycast=True),
                        {'type': 'ScrollRect', 'content': {'ref': 'Canvas/' + name + '/Mask/Box'}}], [box])
    children = [mask] + (extra or [])
    return obj(name, [rect([0, 0], [1, 1], [0.5, 0.5], [0, -(TOP_BAR + TABS) / 2], [0, -(TOP_BAR + TABS)])],
               children, active)


def tab(name, key, x, is_active):
    def picture(pname, sprite, colour):
        return obj(pname, [stretch(), image(sprite, '#FFFFFF', raycast=True)],
                   [obj('Label', [stretch()] + text(key, 34, colour, key=key))])
    on = picture('On', 'ShopPrefab/tab_on', '#FFFFFF')
    off = picture('Off', 'ShopPrefab/tab_off', DARK)
    # The second picture draws over the first: the active tab has "On" second.
    kids = [off, on] if is_active else [on, off]
    return obj(name, [rect([0.5, 1], [0.5, 1], [0.5, 1], [x, -TOP_BAR - 12], [230, 96]), {'type': 'Button'}], kids)


def using_label(name):
    return obj(name, [rect([0, 1], [0, 1], [0.5, 0.5], [95, -200], [180, 40])] + text('USING', 26, '#FFFFFF'))


taste_page = page('TastePanel', [section('PopsiclePanel', 'PopsiclePack', 'T_PopsicleText', 4),
                                 section('TaiyakiOutPanel', 'Pack', 'T_TaiyakiOutText', 4),
                                 section('TaiyakiInPanel', 'Pack', 'T_TaiyakiInText', 4)])
shape_page = page('ShapePanel', [section('PopsiclePanel', 'Pack', 'S_PopsicleText', 4),
                                 section('TaiyakiPanel', 'Pack', 'S_TaiyakiText', 4)])
mould_page = page('MouldPanel', [section('PopsiclePanel', 'Pack', 'M_PopsicleText', 3),
                                 section('TaiyakiPanel', 'Pack', 'M_TaiyakiText', 3),
                                 section('CyclonePanel', 'Pack', 'M_CycloneText', 3)],
                  extra=[using_label('SelectedPopsicle'), using_label('SelectedTaiyakis'),
                         using_label('SelectedCyclone')])

top = obj('SafeArea', [stretch()], [
    obj('shor_top_bg', [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, TOP_BAR]), image('ShopPrefab/shor_top_bg')], [
        obj('PanelText', [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, -10], [420, 90])] + text('FLAVOR', 56)),
        obj('returnButton', [rect([0, 0.5], [0, 0.5], [0, 0.5], [24, -10], [104, 104]),
                             image('ShopPrefab/btn_return', raycast=True), {'type': 'Button'}]),
    ])])
tabs = obj('Tabs', [stretch()], [tab('tasteButton', 'FLAVOR', -245, True), tab('ShapeButton', 'SHAPE', 0, False),
                                 tab('MouldButton', 'MOULD', 245, False)])


def ref(path):
    return {'ref': 'Canvas/' + path}


shop = {'type': 'ShopCanvas',
        'tasteButton': ref('Tabs/tasteButton'), 'ShapeButton': ref('Tabs/ShapeButton'),
        'MouldButton': ref('Tabs/MouldButton'),
        'SelectedPopsicle': ref('MouldPanel/SelectedPopsicle'),
        'SelectedTaiyakis': ref('MouldPanel/SelectedTaiyakis'),
        'SelectedCyclone': ref('MouldPanel/SelectedCyclone'),
        'T_PopsicleText': ref('TastePanel/Mask/Box/PopsiclePanel/T_PopsicleText'),
        'T_TaiyakiOutText': ref('TastePanel/Mask/Box/TaiyakiOutPanel/T_TaiyakiOutText'),
        'T_TaiyakiInText': ref('TastePanel/Mask/Box/TaiyakiInPanel/T_TaiyakiInText'),
        'S_PopsicleText': ref('ShapePanel/Mask/Box/PopsiclePanel/S_PopsicleText'),
        'S_TaiyakiText': ref('ShapePanel/Mask/Box/TaiyakiPanel/S_TaiyakiText'),
        'M_PopsicleText': ref('MouldPanel/Mask/Box/PopsiclePanel/M_PopsicleText'),
        'M_TaiyakiText': ref('MouldPanel/Mask/Box/TaiyakiPanel/M_TaiyakiText'),
        'M_CycloneText': ref('MouldPanel/Mask/Box/CyclonePanel/M_CycloneText'),
        'tastePanel': ref('TastePanel'), 'shapePanel': ref('ShapePanel'), 'mouldPanel': ref('MouldPanel'),
        'returnButton': ref('SafeArea/shor_top_bg/returnButton'),
        'spriteBGObj': 'ShopPrefab/SpriteBG'}

# The pages first, the bar and the tabs over them: a scrolled page slides under the bar.
canvas = obj('Canvas', [{'type': 'Canvas', 'referenceResolution': [750, 1334], 'matchWidthOrHeight': 0.5}, shop],
             [obj('Background', [stretch(), image('ShopPrefab/shop_bg')]), taste_page, shape_page, mould_page,
              top, tabs])
scene = {'objects': [
    {'name': 'Main Camera', 'tag': 'MainCamera', 'position': [0, 0, -10],
     'components': [{'type': 'Camera', 'clearFlags': 'SolidColor', 'backgroundColor': '#FFE9F0'}]},
    {'name': 'Progress', 'components': [{'type': 'UnlockManage'}]},
    canvas]}
with open(os.path.join(RES, 'scenes', 'ShopScene.json'), 'w') as f:
    json.dump(scene, f, indent=1, ensure_ascii=False)
    f.write('\n')

os.makedirs(os.path.join(RES, 'ShopPrefab'), exist_ok=True)
with open(os.path.join(RES, 'ShopPrefab', 'SpriteBG.json'), 'w') as f:
    json.dump({'root': obj('SpriteBG', [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [150, 150]),
                                        image('ShopPrefab/cell_empty')])}, f, indent=1)
    f.write('\n')


def card(path, fill, edge, size=(128, 128), extra=None, radius=0.14):
    layers = [{'rect': {'center': [0.5, 0.5], 'size': [0.94, 0.94], 'radius': radius, 'color': fill,
                        'outline': {'width': 0.035, 'color': edge}}}]
    return {'path': path, 'size': list(size), 'layers': layers + (extra or [])}


textures = [
    # The empty cell (the template's own picture) and the tastes' and shapes' cell.
    card('ShopPrefab/cell_empty', '#FFF4F7', '#F3D3DE'),
    card('ShopPrefab/handbook_bg', '#FFFFFF', '#FFB3CB',
         extra=[{'circle': {'center': [0.5, 0.5], 'radius': 0.36, 'color': '#FFEAF1'}}]),
    # The machine cells: normal, selected (a bright frame) and locked (a padlock).
    card('ShopPrefab/bg_2_nor', '#FFFFFF', '#FFB3CB', size=(128, 164)),
    card('ShopPrefab/bg_2_selection', '#FFF6D6', '#FF7FA8', size=(128, 164),
         extra=[{'rect': {'center': [0.5, 0.16], 'size': [0.8, 0.2], 'radius': 0.08, 'color': PINK}}]),
    card('ShopPrefab/bg_2_locking', '#EDE6EA', '#D5C8CF', size=(128, 164),
         extra=[{'ring': {'center': [0.5, 0.6], 'radius': 0.13, 'width': 0.05, 'color': '#B8A9B1'}},
                {'rect': {'center': [0.5, 0.5], 'size': [0.36, 0.2], 'radius': 0.04, 'color': '#B8A9B1'}},
                {'circle': {'center': [0.5, 0.5], 'radius': 0.03, 'color': '#EDE6EA'}}]),
    {'path': 'ShopPrefab/section_bg', 'size': [64, 64],
     'layers': [{'rect': {'center': [0.5, 0.5], 'size': [0.96, 0.96], 'radius': 0.2, 'color': '#FFFFFFB0'}}],
     'sprite': {'border': [16, 16, 16, 16]}},
    {'path': 'ShopPrefab/shor_top_bg', 'size': [256, 64],
     'layers': [{'gradient': {'from': '#FF6F9C', 'to': '#FF9EBD', 'angle': 90}},
                {'rect': {'center': [0.5, 0.04], 'size': [1, 0.08], 'color': '#E0557F'}}]},
    {'path': 'ShopPrefab/tab_on', 'size': [128, 64],
     'layers': [{'rect': {'center': [0.5, 0.5], 'size': [0.96, 0.9], 'radius': 0.4, 'color': PINK,
                          'outline': {'width': 0.04, 'color': '#E0557F'}}}]},
    {'path': 'ShopPrefab/tab_off', 'size': [128, 64],
     'layers': [{'rect': {'center': [0.5, 0.5], 'size': [0.96, 0.9], 'radius': 0.4, 'color': '#FFFFFF',
                          'outline': {'width': 0.04, 'color': '#FFB3CB'}}}]},
    {'path': 'ShopPrefab/btn_return', 'size': [128, 128],
     'layers': [{'circle': {'center': [0.5, 0.5], 'radius': 0.46, 'color': '#FFFFFF',
                            'outline': {'width': 0.04, 'color': '#E0557F'}}},
                {'shape': {'outline': [[-0.22, 0.0], [0.02, 0.22], [0.02, 0.09], [0.22, 0.09], [0.22, -0.09],
                                       [0.02, -0.09], [0.02, -0.22]], 'center': [0.5, 0.5],
                           'color': '#E0557F'}}]},
    {'path': 'ShopPrefab/shop_bg', 'size': [128, 128],
     'layers': [{'fill': '#FFE9F0'}, {'dots': {'count': 40, 'radius': 0.03, 'colors': ['#FFD6E4'], 'seed': 3}}]},
]
with open(os.path.join(RES, 'assetgen', 'shop.json'), 'w') as f:
    json.dump({'comment': 'The shop scene\'s pictures; written by tools/shop/make_scene.py.', 'textures': textures},
              f, indent=1)
    f.write('\n')
