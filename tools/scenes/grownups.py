"""The levels and the grown-ups' corner in the main scene: the level buttons
of the selection screen, the padlock of the start screen that opens the gate
when held, and the grown-ups' overlay with the gate's check and the corner.

The overlay's panels are 1040 reference pixels wide so that one arrangement
fits both the landscape (1920 x 1080) and the portrait (1080 x 1920) design.
"""
from gen_scenes import (DARK, MIN_BUTTON, arrangement, button, canvas_components, comp, image,
                        obj, rect, ref, stretch)

LEVELS = [("LITTLE", 0), ("MIDDLE", 1), ("BIG", 2)]
LEVEL_W, LEVEL_H = 160, 140
GATE = 150
OVERLAY = "GrownUpsCanvas"
CHECK = OVERLAY + "/Check"
CORNER = OVERLAY + "/Corner"
ACCESS = CORNER + "/Access"
# The access panel: right of the corner in landscape, under it in portrait
# (positions from the corner's centre; the corner moves to make room).
ACCESS_W, ACCESS_H = 640, 580
CORNER_LANDSCAPE, CORNER_PORTRAIT = (-330, 0), (0, 270)
ACCESS_LANDSCAPE, ACCESS_PORTRAIT = (520 + 10 + ACCESS_W / 2, 0), (0, -530 - 10 - ACCESS_H / 2)
GATE_PATH = "InicialCanvas/GrownUps"


def text(name, s, pos, size, font=40, align="MiddleCenter", color=DARK):
    return obj(name, [rect(pos, size), comp("Text", {
        "text": s, "fontSize": font, "color": list(color), "alignment": align,
        "raycastTarget": False})])


def level_buttons(size=(LEVEL_W, LEVEL_H), gap=12):
    """Three level pictures side by side, the chosen one framed."""
    w, h = size
    out = []
    for k, (kind, level) in enumerate(LEVELS):
        x = (k - 1) * (w + gap)
        frame = obj("Selection", [rect((0, 0), (w * 1.08, h * 1.1)),
                                  image("LEVEL_SELECTED")], active=False)
        out.append(button(f"Level{kind.capitalize()}", (x, 0), size,
                          [comp("LevelButtonAction", {"level": level})],
                          face=f"LEVEL_{kind}", extra_children=[frame]))
    return out


def selection_levels():
    """Top right of the selection screen."""
    width = 3 * LEVEL_W + 2 * 12
    return obj("Levels", [rect((-40, -30), (width, LEVEL_H), anchor=(1, 1), pivot=(1, 1))],
               [obj("Row", [rect((width / 2, -LEVEL_H / 2), (width, LEVEL_H), anchor=(0, 1))],
                    level_buttons())])


def gate():
    """The padlock, lower left of the start screen; a ring fills round it while held."""
    return obj("GrownUps", [
        rect((40, 40), (GATE, GATE), anchor=(0, 0), pivot=(0, 0)),
        image("ICON_GROWNUPS", raycast=True, aspect=True),
        comp("GrownUpGate", {
            "holdSeconds": 3,
            "ring": ref(f"{GATE_PATH}/Ring", "Image"),
            "ringSprites": [f"HOLD_RING_{k}" for k in range(12)],
            "check": ref(CHECK), "corner": ref(CORNER),
            "prompt": ref(CHECK + "/Prompt", "Text")}),
    ], [obj("Ring", [rect((0, 0), (GATE * 1.45, GATE * 1.45)), image("HOLD_RING_0")],
            active=False)])


def key(name, pos, size, label, digit, font=64):
    return button(name, pos, size, [comp("GateKeyAction", {
        "digit": digit, "gate": ref(GATE_PATH, "GrownUpGate")})],
        extra_children=[text("Text", label, (0, 0), size, font)])


def check_panel():
    keys = []
    for d in range(1, 10):
        col, row = (d - 1) % 3, (d - 1) // 3
        keys.append(key(f"Key{d}", ((col - 1) * 190, 40 - row * 160), (170, 145), str(d), d))
    return obj("Check", [rect((0, 0), (1040, 860)), image("PANEL")], [
        text("Title", "Grown-ups: tap these numbers in order", (-60, 330), (760, 60), 36),
        text("Prompt", "", (0, 230), (940, 100), 64),
        *keys,
        key("CloseButton", (440, 350), (MIN_BUTTON, MIN_BUTTON), "X", 0, 56),
    ], active=False)


def corner_button(name, pos, size, action, label="", font=56):
    children = [text("Text", label, (0, 0), size, font)] if label else []
    return button(name, pos, size, [comp("CornerButtonAction", {
        "action": action, "corner": ref(CORNER, "GrownUpCorner")})], extra_children=children)


def volume_row(name, y, down, up):
    row = f"{CORNER}/{name}"
    return obj(name, [rect((0, y), (1040, 140))], [
        text("Label", name, (-340, 0), (300, 100), 42, "MiddleLeft"),
        corner_button("Down", (-110, 0), (MIN_BUTTON, MIN_BUTTON), down, "-", 72),
        obj("Bar", [rect((160, 0), (360, 50)), image(color=DARK)], [
            obj("Fill", [comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "pivot": [0, 0.5], "sizeDelta": [-8, -8],
                                                "anchoredPosition": [4, 0]}),
                         image(color=(0.16, 0.62, 0.31, 1))]),
        ]),
        text("Value", "", (160, 0), (360, 50), 34, color=(1, 1, 1, 1)),
        corner_button("Up", (430, 0), (MIN_BUTTON, MIN_BUTTON), up, "+", 72),
    ]), row


def corner_panel():
    sound, sound_path = volume_row("Sound", 58, "SoundDown", "SoundUp")
    music, music_path = volume_row("Music", -72, "MusicDown", "MusicUp")
    levels = obj("Levels", [rect((160, 330), (3 * 168 + 24, 140))],
                 level_buttons((168, 140)))
    return obj("Corner", [
        rect(CORNER_LANDSCAPE, (1040, 1080)), image("PANEL"),
        comp("GrownUpCorner", {
            "music": ref("Music", "AudioSource"),
            "badges": ref("SelecaoCanvas/Cards", "ProgressBadges"),
            "moreDinos": ref("SelecaoCanvas/Cards/MoreDinos", "MoreDinosCard"),
            "levels": ref(CORNER + "/Levels"),
            "voiceText": ref(CORNER + "/Voice/Value", "Text"),
            "soundText": ref(sound_path + "/Value", "Text"),
            "musicText": ref(music_path + "/Value", "Text"),
            "soundFill": ref(sound_path + "/Bar/Fill", "RectTransform"),
            "musicFill": ref(music_path + "/Bar/Fill", "RectTransform"),
            "starsText": ref(CORNER + "/Stars/Clear/Text", "Text"),
            "moreText": ref(CORNER + "/More/Switch/Text", "Text"),
            "addressText": ref(CORNER + "/More/Address", "Text"),
            "versionText": ref(CORNER + "/Version", "Text"),
            "switchText": ref(ACCESS + "/Switch/Toggle/Text", "Text"),
            "paceText": ref(ACCESS + "/Pace/Value", "Text"),
            "holdFreeText": ref(ACCESS + "/HoldFree/Toggle/Text", "Text"),
            "pictures": ref("PictureImport", "PictureImport"),
            "pictureText": ref(CORNER + "/Pictures/Value", "Text"),
            "removeText": ref(CORNER + "/Pictures/Remove/Text", "Text")}),
    ], [
        text("Title", "Grown-ups' corner", (-60, 465), (700, 70), 48),
        button("CloseButton", (440, 450), (MIN_BUTTON, MIN_BUTTON),
               [comp("GateKeyAction", {"digit": 0, "gate": ref(GATE_PATH, "GrownUpGate")})],
               icon="ICON_CLOSE", icon_size=100),
        text("LevelLabel", "Drawings start at", (-340, 330), (300, 100), 38, "MiddleLeft"),
        levels,
        obj("Voice", [rect((0, 190), (1040, 140))], [
            text("Label", "Voice", (-340, 0), (300, 100), 42, "MiddleLeft"),
            corner_button("Previous", (-110, 0), (MIN_BUTTON, MIN_BUTTON), "VoicePrevious", "<", 64),
            text("Value", "", (160, 0), (380, 100), 40),
            corner_button("Next", (430, 0), (MIN_BUTTON, MIN_BUTTON), "VoiceNext", ">", 64),
        ]),
        sound, music,
        obj("Stars", [rect((0, -204), (1040, 140))], [
            text("Label", "Stars", (-340, 0), (300, 100), 42, "MiddleLeft"),
            corner_button("Clear", (160, 0), (680, MIN_BUTTON), "ClearStars", "Clear", 38),
        ]),
        obj("More", [rect((0, -338), (1040, 140))], [
            text("Label", "More dinosaurs", (-340, 0), (300, 100), 38, "MiddleLeft"),
            corner_button("Switch", (-80, 0), (200, MIN_BUTTON), "MoreDinos", "On", 44),
            obj("Address", [rect((270, 0), (420, 120)), comp("Text", {
                "text": "", "fontSize": 26, "color": DARK, "alignment": "MiddleLeft",
                "wrap": True, "raycastTarget": False})]),
        ]),
        # The family's own pictures, one at a time.
        obj("Pictures", [rect((0, -472), (1040, 140))], [
            corner_button("Previous", (-450, 0), (MIN_BUTTON, MIN_BUTTON), "PicturePrevious", "<", 64),
            text("Value", "", (-290, 0), (170, 100), 30),
            corner_button("Next", (-130, 0), (MIN_BUTTON, MIN_BUTTON), "PictureNext", ">", 64),
            corner_button("Add", (40, 0), (MIN_BUTTON, MIN_BUTTON), "AddPicture", "Add", 38),
            corner_button("Recut", (220, 0), (200, MIN_BUTTON), "PictureRecut", "New cut", 38),
            corner_button("Remove", (420, 0), (200, MIN_BUTTON), "PictureRemove", "Remove", 38),
        ]),
        text("Version", "", (300, 470), (300, 40), 26),
        access_panel(),
    ], active=False)


def access_panel():
    """Play without dragging, beside the corner (below it in portrait)."""
    def row(name, y, label, controls):
        return obj(name, [rect((0, y), (ACCESS_W, 140))],
                   [text("Label", label, (-170, 0), (260, 120), 36, "MiddleLeft")] + controls)
    return obj("Access", [rect((ACCESS_LANDSCAPE[0], ACCESS_LANDSCAPE[1]), (ACCESS_W, ACCESS_H)),
                          image("PANEL")], [
        text("Title", "Play without dragging", (0, 240), (ACCESS_W - 40, 60), 38),
        row("Switch", 115, "One switch", [
            corner_button("Toggle", (160, 0), (200, MIN_BUTTON), "SwitchAccess", "Off", 44)]),
        row("Pace", -30, "Scan pace", [
            corner_button("Down", (-5, 0), (MIN_BUTTON, MIN_BUTTON), "PaceDown", "-", 72),
            text("Value", "", (115, 0), (100, 60), 34),
            corner_button("Up", (235, 0), (MIN_BUTTON, MIN_BUTTON), "PaceUp", "+", 72)]),
        row("HoldFree", -175, "Tap to pick", [
            corner_button("Toggle", (160, 0), (200, MIN_BUTTON), "HoldFree", "Off", 44)]),
    ])


def overlay_canvas():
    # The same panels in portrait, at the portrait design's scale.
    corner_box = (1040, 1060)
    rects = [("Corner", (*CORNER_LANDSCAPE, *corner_box), (*CORNER_PORTRAIT, *corner_box)),
             ("Corner/Access", (*ACCESS_LANDSCAPE, ACCESS_W, ACCESS_H),
              (*ACCESS_PORTRAIT, ACCESS_W, ACCESS_H))]
    return obj(OVERLAY, canvas_components(25) + [arrangement(OVERLAY, rects)], [
        obj("Dim", [stretch(), image(color=(0.1, 0.05, 0.2, 0.6), raycast=True)]),
        check_panel(),
        corner_panel(),
    ], active=False)


def overlay_state():
    return comp("OverlayGrownUpsState", {"canvas": ref(OVERLAY),
                                         "transition": "FadeCanvasStateTransition"})
