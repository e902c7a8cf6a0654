#!/usr/bin/env python3
"""Writes the game's scene files from the art's layout.

    python3 tools/scenes/gen_scenes.py [--out SCENES_DIR] [--check]

Reads assets/drawings/layout.json (the first drawing places the round's pieces
and places until a drawing is chosen) and writes assets/scenes/Intro.json,
Main.json, build.json and the toolkit gallery's Gallery.json (tools/scenes/gallery.py).
Deterministic: the same run writes the same bytes.
--check writes nothing and fails when a committed file differs.

All sizes are reference pixels of a 1920x1080 design; every canvas scales it
with Expand, so the whole design stays visible on any aspect.
"""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
REF_W, REF_H = 1920, 1080

# Children's sizes: nothing a finger must hit is smaller than these.
MIN_BUTTON = 140
MIN_PIECE = 160

# The round: the board (the outline) in the middle, the pieces around it.
BOARD_SCALE = 0.8
BOARD_W, BOARD_H = 1000 * BOARD_SCALE, 800 * BOARD_SCALE
BOARD_CENTER = (0, -30)  # from the canvas centre
# Loose pieces sit in boxes around the board; a piece fits its box, aspect kept.
SLOT_W, SLOT_H = 270, 340
SLOTS = [  # centres, from the lower-left of the design
    (140, 900), (420, 900), (140, 540), (420, 540), (140, 180),
    (1500, 900), (1500, 540), (1780, 540), (1500, 180), (1780, 180),
]
# Which slot piece i starts in: mixed, so the head is not always first.
SLOT_OF_PIECE = [6, 2, 9, 0, 7, 4, 1, 8, 3, 5]
# Portrait: a 1080x1920 design at the landscape design's scale on the turned
# screen, so a piece is as big on screen either way. The board spans the
# width; the pieces stand in rows, four above it, three and three below.
PORTRAIT_W, PORTRAIT_H = 1080, 1920
PORTRAIT_BOARD_SCALE = 1.25  # of the landscape board: 1000 wide
PORTRAIT_BOARD_CENTER = (0, 40)
PORTRAIT_HOMES = [(-405, 610), (-135, 610), (135, 610), (405, 610),
                  (-300, -540), (0, -540), (300, -540),
                  (-300, -820), (0, -820), (300, -820)]
PIECE_MAX = 260  # longer side of a loose piece: it must fit its box beside the board
MARKER = 110  # number marker above the marked place
FOCUS_DARK, FOCUS_LIGHT = 12, 6  # the focus ring's bands
EDGE = 14  # how far the marked place's dark rim reaches beyond its glow
FINISHED_MOMENT = 1.5  # seconds the finished dinosaur is alive before the panel

# The floating menu, top right: toggle at the corner, the panel opens leftwards.
MENU_BUTTON = 140
MENU_PITCH = 150
MENU_HEIGHT = 180

BG_COLOR = [0.55, 0.8, 0.95, 1]
DARK = [0.18, 0.14, 0.3, 1]


# ---- building blocks ---------------------------------------------------------

def obj(name, components=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, fields=None, enabled=True):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "anchoredPosition": [round(pos[0], 2), round(pos[1], 2)],
        "sizeDelta": [round(size[0], 2), round(size[1], 2)]})


def stretch():
    return comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                                  "anchoredPosition": [0, 0]})


def image(sprite=None, color=(1, 1, 1, 1), raycast=False, aspect=False):
    f = {"color": list(color), "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if aspect:
        f["preserveAspect"] = True
    return comp("Image", f)


def canvas_components(order, mode="ScreenSpaceOverlay", group=True):
    c = [comp("RectTransform"),
         comp("Canvas", {"renderMode": mode, "sortingOrder": order} |
              ({"planeDistance": 10, "worldCamera": {"ref": "Main Camera", "component": "Camera"}}
               if mode == "ScreenSpaceCamera" else {})),
         comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                               "referenceResolution": [REF_W, REF_H],
                               "screenMatchMode": "Expand"})]
    if group:
        c.append(comp("CanvasGroup"))
    return c


def from_center(x, y):
    """Design coordinates (lower-left origin) to an offset from the centre."""
    return (x - REF_W / 2, y - REF_H / 2)


def button(name, pos, size, actions, face="BUTTON", icon=None, anchor=(0.5, 0.5),
           pivot=(0.5, 0.5), sfx="ButtonDefault", active=True, icon_size=None, extra_children=()):
    """A button with its actions and the button sound; the icon sits on the face."""
    assert min(size) >= MIN_BUTTON, f"{name} is too small for a finger: {size}"
    comps = [rect(pos, size, anchor, pivot), image(face, raycast=True, aspect=False),
             comp("Button")]
    comps += actions
    comps.append(comp("SFXButtonAction", {"type": sfx}))
    children = []
    if icon:
        s = icon_size or min(size) * 0.8
        children.append(obj("Icon", [rect((0, 0), (s, s)), image(icon, aspect=True)]))
    children += list(extra_children)
    return obj(name, comps, children, active)


def main_action(action):
    return comp("MainButtonAction", {"action": action})


def camera():
    return obj("Main Camera", [comp("Camera", {"main": True, "orthographicSize": 5,
                                               "backgroundColor": BG_COLOR})])


# ---- the intro -----------------------------------------------------------------

def intro_scene():
    # Three dinosaur heads peek out in turn around the title: a little life.
    peeks = [("DESENHO_1_01", (-640, 260), 300), ("DESENHO_4_01", (660, 250), 300),
             ("DESENHO_6_01", (0, -400), 260)]
    peek_objs = [obj(f"Peek{k + 1}", [rect(p, (s, s)), image(sp, aspect=True)])
                 for k, (sp, p, s) in enumerate(peeks)]
    return {
        "name": "Intro",
        "objects": [
            camera(),
            obj("SceneController", [comp("SceneController")]),
            obj("IntroController", [comp("IntroController")]),
            # The stored sound switch holds from the first screen on.
            obj("StoredSound", [comp("StoredSoundSettings")]),
            obj("Canvas", canvas_components(0, group=False), [
                obj("Background", [stretch(), image("BACKGROUND"), comp("CoverParent")]),
                obj("Title", [rect((0, 40), (1200, 800)), image("TITLE", aspect=True)]),
                obj("Peeks", [stretch(), comp("PecaInstru", {"images": [
                    ref(f"Canvas/Peeks/Peek{k + 1}", "Image") for k in range(3)]})], peek_objs),
            ]),
        ],
    }


# ---- the main scene ------------------------------------------------------------

def arrangement(canvas, rects):
    """Landscape and portrait boxes (x, y, w, h) for rects under `canvas`."""
    return comp("ScreenArrangement", {
        "scaler": ref(canvas, "CanvasScaler"),
        "landscapeReference": [REF_W, REF_H], "portraitReference": [PORTRAIT_W, PORTRAIT_H],
        "rects": [ref(f"{canvas}/{path}", "RectTransform") for path, _, _ in rects],
        "landscapeBoxes": [list(land) for _, land, _ in rects],
        "portraitBoxes": [list(tall) for _, _, tall in rects]})


def start_canvas():
    # Portrait: the title above, the buttons stacked below it, larger.
    rects = [("Title", (0, 150, 1050, 700), (0, 330, 1040, 693)),
             ("PlayButton", (0, -330, 440, 176), (0, -280, 600, 240)),
             ("InstructionsButton", (400, -330, 200, 176), (0, -600, 300, 240))]
    return obj("InicialCanvas", canvas_components(1) + [arrangement("InicialCanvas", rects)], [
        obj("Title", [rect((0, 150), (1050, 700)), image("TITLE", aspect=True)]),
        button("PlayButton", (0, -330), (440, 176), [main_action("ShowSelecao")],
               icon="ICON_PLAY", icon_size=140),
        button("InstructionsButton", (400, -330), (200, 176), [main_action("ShowInstrucoes")],
               icon="ICON_INSTRUCTIONS", icon_size=130),
        grownups.gate(),
    ], active=False)


def selection_canvas(drawings):
    cards = []
    w, h = 450, 360
    for k, d in enumerate(drawings):
        col, row = k % 3, k // 3
        pos = ((col - 1) * 520, 190 - row * 400)
        cards.append(obj(f"Dino{d['index']}", [
            rect(pos, (w, h)), image(d["thumbnail"], raycast=True, aspect=True), comp("Button"),
            comp("SelectDinoButtonAction", {"action": "ShowGame", "desenhoIndex": d["index"]}),
            comp("SFXButtonAction", {"type": "ButtonDefault"})]))
    # Portrait: the cards in two columns on a tall container, laid out by the
    # "more dinosaurs" card's grid.
    rects = [("Cards", (0, -40, 1560, 800), (0, -90, 1040, 1560))]
    return obj("SelecaoCanvas", canvas_components(1) + [arrangement("SelecaoCanvas", rects)], [
        button("BackButton", (40, -30), (200, 150), [main_action("ShowInicial")],
               icon="ICON_BACK", anchor=(0, 1), pivot=(0, 1), icon_size=120),
        button("InstructionsButton", (280, -30), (200, 150), [main_action("ShowInstrucoes")],
               icon="ICON_INSTRUCTIONS", anchor=(0, 1), pivot=(0, 1), icon_size=120),
        obj("Cards", [rect((0, -40), (1560, 800)), *progress_components(),
                      comp("CardPages", {
                          "previousButton": ref("SelecaoCanvas/Cards/PreviousPage", "Button"),
                          "nextButton": ref("SelecaoCanvas/Cards/NextPage", "Button")})],
            cards + [more_dinos_card((w, h)), *page_arrows()]),
        grownups.selection_levels(),
    ], active=False)


def page_arrows():
    # Shown only past one screen of cards; the card grid places them.
    return [button(name, (0, 0), (180, 180), [], icon=icon, active=False)
            for name, icon in (("PreviousPage", "ICON_PREV"), ("NextPage", "ICON_NEXT"))]


# ---- progress, hints, voices ---------------------------------------------------

def progress_components():
    return [comp("ProgressBadges", {"starSprite": "STAR", "starSize": 150})]


def more_dinos_card(size):
    # Shown only when CONTENT_BASE_URL is set; its bar fills while packs come.
    cards = "SelecaoCanvas/Cards"
    me = cards + "/MoreDinos"
    return obj("MoreDinos", [
        rect((0, 0), size), image("MORE_MORE", raycast=True, aspect=True), comp("Button"),
        comp("MoreDinosCard", {
            "cards": ref(cards), "badges": ref(cards, "ProgressBadges"),
            "face": ref(me, "Image"), "bar": ref(me + "/Bar"),
            "fill": ref(me + "/Bar/Fill", "RectTransform"),
            "moreSprite": "MORE_MORE", "waitSprite": "MORE_WAIT",
            "faultSprite": "MORE_FAULT", "doneSprite": "MORE_DONE", "newSprite": "MORE_NEW"}),
        comp("SFXButtonAction", {"type": "ButtonDefault"}),
    ], [
        obj("Bar", [comp("RectTransform", {"anchorMin": [0.12, 0.06], "anchorMax": [0.88, 0.06],
                                           "pivot": [0.5, 0], "sizeDelta": [0, 34],
                                           "anchoredPosition": [0, 0]}),
                    image(color=DARK)], [
            obj("Fill", [comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [0, 1],
                                                "sizeDelta": [-8, -8], "anchoredPosition": [4, 0],
                                                "pivot": [0, 0.5]}),
                         image(color=(0.16, 0.62, 0.31, 1))]),
        ], active=False),
    ])


def round_helpers():
    """Components on the Round object that watch the round."""
    game = ref("MainController", "MainGameState")
    return [comp("ProgressRecorder", {"game": game}),
            comp("StuckHint", {"waitSeconds": 8, "game": game,
                               "drawer": ref("Round", "ControllFinal")}),
            comp("NumberVoice", {"game": game, "drawer": ref("Round", "ControllFinal"),
                                 "source": ref("Round", "AudioSource")})]


def round_canvas(drawing):
    s = BOARD_SCALE
    glow = drawing["glowMargin"] * s

    def at(p):
        return (p["x"] * s + p["width"] * s / 2, p["y"] * s + p["height"] * s / 2)

    def size(p):
        return (p["width"] * s, p["height"] * s)

    places = []
    for k, p in enumerate(drawing["pieces"]):
        places.append(obj(f"Lugar{k + 1:02d}", [
            rect(at(p), size(p), anchor=(0, 0)),
            image(p["sprite"], color=(1, 1, 1, 0), raycast=True),
            comp("ComparePosition"),
            comp("PlaceHighlight", {
                "glow": ref(f"GameCanvas/Board/Brilhos/Brilho{k + 1:02d}", "Image"),
                "edge": ref(f"GameCanvas/Board/Bordas/Borda{k + 1:02d}", "Image"),
                "base": ref(f"GameCanvas/Board/Bordas/Borda{k + 1:02d}/Base", "Image"),
                "edgeWidth": EDGE,
                "marker": ref(f"GameCanvas/Board/Numeros/Numero{k + 1:02d}", "Image")}),
        ], active=False))
    # The piece's own shape, glowing softly, where it goes: over the pieces
    # already placed, under the loose and held ones. Shown with its place.
    glows = [obj(f"Brilho{k + 1:02d}", [
        rect(at(p), (p["width"] * s + 2 * glow, p["height"] * s + 2 * glow), anchor=(0, 0)),
        image(p["glow"], color=(1, 0.86, 0.2, 0.8))], active=False)
        for k, p in enumerate(drawing["pieces"])]
    # Under each glow, a dark rim and a light base in the same shape, so the
    # mark does not rest on its colour; they follow their glow.
    edges = [obj(f"Borda{k + 1:02d}", [
        rect(at(p), (p["width"] * s + 2 * (glow + EDGE), p["height"] * s + 2 * (glow + EDGE)),
             anchor=(0, 0)),
        image(p["glow"], color=(0.12, 0.08, 0.35, 1))], [
        obj("Base", [comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                            "sizeDelta": [-2 * EDGE, -2 * EDGE],
                                            "anchoredPosition": [0, 0]}),
                     image(p["glow"])])], active=False)
        for k, p in enumerate(drawing["pieces"])]
    # The drawing filling in: one picture per piece, shown once it is in place,
    # stacked back to front as the drawing is.
    order = sorted(range(10), key=lambda k: drawing["pieces"][k]["layer"])
    filled = [obj(f"Pronta{k + 1:02d}", [rect(at(drawing["pieces"][k]), size(drawing["pieces"][k]),
                                              anchor=(0, 0)),
                                         image(drawing["pieces"][k]["sprite"])], active=False)
              for k in order]
    # Number markers ride above their place, over the pieces already placed.
    markers = [obj(f"Numero{k + 1:02d}", [
        rect((at(p)[0], at(p)[1] + p["height"] * s / 2), (MARKER, MARKER), anchor=(0, 0),
             pivot=(0.5, 0)),
        image(f"NUMERO_{k + 1}", aspect=True)], active=False)
        for k, p in enumerate(drawing["pieces"])]
    pieces = []
    for k, p in enumerate(drawing["pieces"]):
        sx, sy = SLOTS[SLOT_OF_PIECE[k]]
        pieces.append(obj(f"Peca{k + 1:02d}", [
            rect(from_center(sx, sy), (SLOT_W, SLOT_H)),
            image(p["sprite"], aspect=True),
            comp("HitArea"),
            comp("PecaControll", {
                "audiocontroll": ref("Round", "AudioControll"),
                "pecaFinal": ref(f"GameCanvas/Board/Lugares/Lugar{k + 1:02d}"),
                "setarFinal": ref("Round", "ControllFinal"),
                "maingame": ref("MainController", "MainGameState"),
                "Posicao": k,
            }),
        ]))
    bx, by = BOARD_CENTER
    # The whole screen dims at once; the panel grows over it.
    dim = obj("ParabensDim", [stretch(), image(color=(0.1, 0.05, 0.2, 0.5), raycast=True)],
              active=False)
    # The panel grows over the whole dimmed drawing (its card: x 20..780 and
    # y 30..530 of the 800 x 600 picture, from the lower left), up to the
    # screen's width, the board shrinking under it if need be; the finished
    # drawing sits in its window.
    parabens = obj("Parabens", [stretch()], [
        obj("Panel", [rect((0, 60), (900, 675)), image("CONGRATS", aspect=True),
                      comp("FitAround", {"content": ref("GameCanvas/Board/Prontas"),
                                         "shrink": ref("GameCanvas/Board"),
                                         "bodyMin": [20 / 800, 30 / 600],
                                         "bodyMax": [780 / 800, 530 / 600], "margin": 24})], [
            obj("Finished", [comp("RectTransform", {"anchorMin": [0.228, 0.127],
                                                    "anchorMax": [0.772, 0.707],
                                                    "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}),
                             image(drawing["thumbnail"], aspect=True)]),
        ]),
        button("RestartButton", (-160, -400), (280, 170),
               [comp("GameButtonAction", {"game": ref("MainController", "MainGameState"),
                                          "action": "Restart"})],
               icon="ICON_RESTART", icon_size=130),
        button("ChooseButton", (160, -400), (280, 170), [main_action("ShowSelecao")],
               icon="ICON_BACK", icon_size=130),
    ], active=False)
    arrangement = comp("RoundArrangement", {
        "scaler": ref("GameCanvas", "CanvasScaler"),
        "landscapeReference": [REF_W, REF_H], "portraitReference": [PORTRAIT_W, PORTRAIT_H],
        "board": ref("GameCanvas/Board", "RectTransform"),
        "boardCard": ref("GameCanvas/BoardCard", "RectTransform"),
        "boardLandscape": [bx, by], "boardPortrait": list(PORTRAIT_BOARD_CENTER),
        "boardLandscapeScale": 1, "boardPortraitScale": PORTRAIT_BOARD_SCALE,
        "landscapeHomes": [[round(c, 2) for c in from_center(*SLOTS[SLOT_OF_PIECE[k]])]
                           for k in range(10)],
        "portraitHomes": [list(PORTRAIT_HOMES[SLOT_OF_PIECE[k]]) for k in range(10)],
        "game": ref("MainController", "MainGameState")})
    return obj("GameCanvas", canvas_components(2, mode="ScreenSpaceCamera") + [arrangement], [
        # A pale card lifts the board off the busy background.
        obj("BoardCard", [rect((bx, by), (BOARD_W + 60, BOARD_H + 60)),
                          image("PANEL", color=(1, 1, 1, 0.75))]),
        obj("Board", [rect((bx, by), (BOARD_W, BOARD_H)), image(drawing["outline"])], [
            obj("Lugares", [stretch()], places),
            obj("Prontas", [stretch()], filled),
            obj("Bordas", [stretch()], edges),
            obj("Brilhos", [stretch()], glows),
            obj("Numeros", [stretch()], markers),
        ]),
        obj("Pecas", [stretch()], pieces),
        dim,
        parabens,
    ], active=False)


def menu_canvas():
    # Buttons hang from the panel's left edge: as the panel shrinks to width 0
    # at the screen's right edge they slide off the screen, no mask needed.
    # Closed-menu order from the left: back, sound, music, restart (shown only
    # in the round, where the open width grows from 690 to 850).
    def slot(k):
        return (MENU_PITCH * k + 80, 0)

    sz = (MENU_BUTTON, MENU_BUTTON)
    left = dict(anchor=(0, 0.5), pivot=(0.5, 0.5))
    panel = obj("Panel", [
        rect((0, 0), (0, MENU_HEIGHT), anchor=(1, 0.5), pivot=(1, 0.5)),
        # Takes hits, so a press on the open menu's bar never reaches a piece below.
        image("PANEL", color=(1, 1, 1, 0.92), raycast=True),
    ], [
        button("BackButton", slot(0), sz, [main_action("ShowSelecao")], icon="ICON_BACK", **left),
        button("SoundButton", slot(1), sz, [comp("AudioToggleButtonAction", {
            "audioOnSprite": "ICON_SOUND_ON", "audioOffSprite": "ICON_SOUND_OFF",
            "image": ref("MenuCanvas/FloatingMenu/Panel/SoundButton/Icon", "Image")})],
            icon="ICON_SOUND_ON", **left),
        button("MusicButton", slot(2), sz, [comp("MusicToggleButtonAction", {
            "audioSource": ref("Music", "AudioSource"),
            "audioOnSprite": "ICON_MUSIC_ON", "audioOffSprite": "ICON_MUSIC_OFF",
            "image": ref("MenuCanvas/FloatingMenu/Panel/MusicButton/Icon", "Image")})],
            icon="ICON_MUSIC_ON", **left),
        button("RestartButton", slot(3), sz, [comp("GameButtonAction", {
            "game": ref("MainController", "MainGameState"), "action": "Restart"})],
            icon="ICON_RESTART", active=False, **left),
    ])
    toggle = button("ToggleButton", (-20 - 80, 0), (160, 160),
                    [comp("FloatingMenuToggleButtonAction")], icon="ICON_MENU",
                    anchor=(1, 0.5), sfx="ToggleMenu")
    # Portrait: the same menu at the portrait design's scale, as big as in landscape.
    return obj("MenuCanvas", canvas_components(10, group=False) + [arrangement("MenuCanvas", [])], [
        obj("FloatingMenu", [
            rect((-10, -10), (900, MENU_HEIGHT + 20), anchor=(1, 1), pivot=(1, 1)),
            comp("FloatingMenuController", {
                "rectTransform": ref("MenuCanvas/FloatingMenu/Panel", "RectTransform")}),
        ], [panel, toggle], active=False),
    ])


def instructions_canvas():
    pages = []
    for page in range(1, 4):
        hints = []
        for k in range(1, 4):
            pos = ((k - 2) * 460, 40)
            # The card stays; the hint picture fades in and out on it in turn.
            hints.append(obj(f"Card{k}", [rect(pos, (440, 330)),
                                          image(color=(1, 1, 1, 0.55))]))
            hints.append(obj(f"Hint{k}", [rect(pos, (440, 330)),
                                          image(f"HINT_{page}_{k}", aspect=True)]))
        pages.append(obj(f"Page{page}", [stretch(), comp("PecaInstru", {"images": [
            ref(f"InstrucoesCanvas/Panel/Pages/Page{page}/Hint{k}", "Image")
            for k in range(1, 4)]})], hints + [
            obj("Number", [rect((0, -250), (120, 120)), image(f"NUMERO_{page}", aspect=True)]),
        ], active=page == 1))
    return obj("InstrucoesCanvas", canvas_components(20), [
        obj("Dim", [stretch(), image(color=(0.1, 0.05, 0.2, 0.5), raycast=True)]),
        obj("Panel", [rect((0, 0), (1600, 900)), image("PANEL")], [
            obj("Pages", [stretch(), comp("InstructionsController", {
                "buttonPrev": ref("InstrucoesCanvas/Panel/PrevButton", "Button"),
                "buttonNext": ref("InstrucoesCanvas/Panel/NextButton", "Button")})], pages),
            button("PrevButton", (-560, -330), (220, 160), [], icon="ICON_PREV", icon_size=130),
            button("NextButton", (560, -330), (220, 160), [], icon="ICON_NEXT", icon_size=130),
            button("CloseButton", (-40, -40), (160, 160), [main_action("HideInstrucoes")],
                   icon="ICON_CLOSE", anchor=(1, 1), pivot=(1, 1), icon_size=120),
        ]),
    ], active=False)


def notice_canvas():
    # What became of a picture brought in, over every screen; passes touches.
    # At the top, between the corner buttons: the grown-ups' corner has its
    # picture buttons at the bottom. Portrait: below the top row, narrower and
    # taller, its text on two lines at the same size.
    rects = [("Notice", (0, -20, 820, 180), (0, -190, 1000, 200))]
    return obj("NoticeCanvas", canvas_components(30, group=False) +
               [arrangement("NoticeCanvas", rects)], [
        obj("Notice", [rect((0, -20), (820, 180), anchor=(0.5, 1), pivot=(0.5, 1)),
                       image(color=(0.1, 0.05, 0.2, 0.8))], [
            obj("Text", [stretch(), comp("Text", {"text": "", "fontSize": 40,
                                                  "color": [1, 1, 1, 1],
                                                  "raycastTarget": False})]),
        ], active=False),
    ])


def main_scene(drawings):
    d0 = drawings[0]
    fade = "FadeCanvasStateTransition"
    return {
        "name": "Main",
        "objects": [
            camera(),
            obj("SceneController", [comp("SceneController")]),
            # The stored switches hold from the start screen on, music included.
            obj("Music", [comp("AudioSource", {"clip": "music", "loop": True}),
                          comp("MusicFocusPause"),
                          comp("StoredSoundSettings", {"music": ref("Music", "AudioSource")})]),
            obj("Round", [
                comp("AudioSource"),
                comp("AudioControll", {"source": ref("Round", "AudioSource"),
                                       "somError": "error", "somAcerto": "correct",
                                       "somParabens": "congratulations"}),
                comp("ControllFinal", {
                    "pecasFinais": [ref(f"GameCanvas/Board/Lugares/Lugar{k:02d}")
                                    for k in range(1, 11)],
                    "numerosFinais": [ref(f"GameCanvas/Board/Numeros/Numero{k:02d}")
                                      for k in range(1, 11)],
                    "valorMin": 1, "valorMax": 10}),
                # Lays the chosen drawing out on the board as the round is entered.
                comp("DrawingLayout", {
                    "board": ref("GameCanvas/Board", "RectTransform"),
                    "outline": ref("GameCanvas/Board", "Image"),
                    "pieceMinSize": MIN_PIECE, "pieceMaxSize": PIECE_MAX,
                    "markersOnPlaces": False, "markersAbovePlaces": True,
                    "defaultDesenho": d0["index"],
                    "filled": [ref(f"GameCanvas/Board/Prontas/Pronta{k:02d}", "Image")
                               for k in range(1, 11)],
                    "glows": [ref(f"GameCanvas/Board/Brilhos/Brilho{k:02d}", "Image")
                              for k in range(1, 11)],
                    "finished": ref("GameCanvas/Parabens/Panel/Finished", "Image")}),
                *round_helpers(),
            ]),
            obj("MainController", [
                comp("StateMachine"),
                comp("MainController", {
                    "instrucoes": ref("InstrucoesCanvas"),
                    "floatingMenu": ref("MenuCanvas/FloatingMenu", "FloatingMenuController"),
                    "floatingMenuRestartButton": ref("MenuCanvas/FloatingMenu/Panel/RestartButton"),
                    "overlayStates": ref("OverlayStates", "StateMachine")}),
                comp("MainInicialState", {"canvas": ref("InicialCanvas"), "transition": fade}),
                comp("MainSelecaoState", {"canvas": ref("SelecaoCanvas"), "transition": fade}),
                comp("MainGameState", {
                    "canvas": ref("GameCanvas"), "transition": fade,
                    "pecas": [ref(f"GameCanvas/Pecas/Peca{k:02d}") for k in range(1, 11)],
                    "pecasFinais": [ref(f"GameCanvas/Board/Lugares/Lugar{k:02d}")
                                    for k in range(1, 11)],
                    "floatingMenu": ref("MenuCanvas/FloatingMenu"),
                    "desenhofinal": ref("GameCanvas/Board"),
                    "Parabens": ref("GameCanvas/Parabens"),
                    "panelDim": ref("GameCanvas/ParabensDim"),
                    "celebrate": ref("GameCanvas/Board"),
                    "finishedMoment": FINISHED_MOMENT,
                    "imagemFundo": ref("GameCanvas/Board", "Image"),
                    "controllFinal": ref("Round", "ControllFinal"),
                    "audiocrontroll": ref("Round", "AudioControll"),
                    "drawingLayout": ref("Round", "DrawingLayout")}),
            ]),
            # Escape and the phone's back key do the on-screen back.
            obj("BackKey", [comp("BackKeyNavigation")]),
            *access_objects(),
            obj("OverlayStates", [
                comp("StateMachine"),
                comp("OverlayNoneState"),
                comp("OverlayInstrucoesState", {"canvas": ref("InstrucoesCanvas"),
                                                "transition": fade}),
                grownups.overlay_state(),
            ]),
            obj("BackgroundCanvas", canvas_components(-10, mode="ScreenSpaceCamera", group=False), [
                obj("Background", [stretch(), image("BACKGROUND"), comp("CoverParent")]),
            ]),
            start_canvas(),
            selection_canvas(drawings),
            round_canvas(d0),
            menu_canvas(),
            instructions_canvas(),
            focus_canvas(),
            grownups.overlay_canvas(),
            notice_canvas(),
            # A picture dropped on the window becomes a drawing with its card.
            obj("PictureImport", [comp("PictureImport", {
                "cards": ref("SelecaoCanvas/Cards/MoreDinos", "MoreDinosCard"),
                "notice": ref("NoticeCanvas/Notice"),
                "noticeText": ref("NoticeCanvas/Notice/Text", "Text"), "noticeSeconds": 6})]),
        ],
    }


def access_objects():
    """Play without a finger: keys, pads and a switch, and hold-free dragging."""
    return [obj("Access", [comp("RoundPicker"), comp("KeyboardPlay"), comp("SwitchScan"),
                           comp("HoldFreeDrag", {"board": ref("GameCanvas/Board")})])]


def focus_canvas():
    """The focus ring, above every screen: a dark band outside a light one, so
    it reads on the pale board and the dark background alike."""
    def band(name, inset, width, color):
        def edge(anchor_min, anchor_max, size, pivot):
            return comp("RectTransform", {"anchorMin": anchor_min, "anchorMax": anchor_max,
                                          "pivot": pivot, "anchoredPosition": [0, 0],
                                          "sizeDelta": size})
        grow = -2 * inset
        return [
            obj(f"{name}Top", [edge([0, 1], [1, 1], [grow, width], [0.5, 1 + inset / width]),
                               image(color=color)]),
            obj(f"{name}Bottom", [edge([0, 0], [1, 0], [grow, width], [0.5, -inset / width]),
                                  image(color=color)]),
            obj(f"{name}Left", [edge([0, 0], [0, 1], [width, grow], [-inset / width, 0.5]),
                                image(color=color)]),
            obj(f"{name}Right", [edge([1, 0], [1, 1], [width, grow], [1 + inset / width, 0.5]),
                                 image(color=color)]),
        ]
    ring = obj("Ring", [comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                               "pivot": [0, 0], "anchoredPosition": [0, 0],
                                               "sizeDelta": [100, 100]})],
               band("Dark", 0, FOCUS_DARK, (0.08, 0.1, 0.35, 1))
               + band("Light", FOCUS_DARK, FOCUS_LIGHT, (1, 1, 1, 1)), active=False)
    return obj("FocusCanvas", canvas_components(30, group=False) + [
        comp("FocusRing", {"ring": ref("FocusCanvas/Ring", "RectTransform")})], [ring])


grownups = None  # tools/scenes/grownups.py, imported by build_files


# ---- output --------------------------------------------------------------------

def dump(doc):
    return json.dumps(doc, indent=1, ensure_ascii=True) + "\n"


def build_files():
    import gallery  # the toolkit gallery; it builds on the blocks above
    global grownups
    import grownups  # the levels and the grown-ups' corner, on the same blocks
    with open(os.path.join(ROOT, "assets", "drawings", "layout.json"), encoding="utf-8") as f:
        drawings = json.load(f)["drawings"]
    if len(drawings) != 6 or any(len(d["pieces"]) != 10 for d in drawings):
        raise SystemExit("layout.json: expected six drawings of ten pieces")
    return {
        "Intro.json": dump(intro_scene()),
        "Main.json": dump(main_scene(drawings)),
        "build.json": dump({"scenes": ["Intro.json", "Main.json"]}),
        "Gallery.json": dump(gallery.gallery_scene()),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "scenes"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    files = build_files()
    if files != build_files():
        raise SystemExit("scene generator is not deterministic")
    stale = []
    for name, text in sorted(files.items()):
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        raise SystemExit("stale scene files (run tools/scenes/gen_scenes.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
