"""The toolkit gallery scene (Gallery.json): every piece of the UI toolkit at
work, in two panels of 960 x 1080 reference pixels that stand side by side in
landscape and one above the other in portrait (OrientationLayout).

Positions are from each panel's lower-left corner. Colours of labels that sit
on the page are dark ink on the light page (contrast well above 4.5:1); the
buttons take theirs from the colour behaviour assets.
"""
from gen_scenes import comp, image, obj, ref, rect, stretch

PANEL_W, PANEL_H = 960, 1080
PAGE = [0.93, 0.95, 0.98, 1]
INK = [0.12, 0.16, 0.26, 1]
WHITE = [1, 1, 1, 1]
CONTENT = "Canvas/Content"
TOOLS = CONTENT + "/Tools"
PAGES = CONTENT + "/Pages"
LOOKS = ["Default", "Primary", "Accent", "Quiet"]


def at(x, y, w, h):
    """A rectangle from its parent's lower-left corner."""
    return rect((x, y), (w, h), (0, 0), (0, 0))


def rt(anchor_min, anchor_max, pivot, size=(0, 0), pos=(0, 0)):
    return comp("RectTransform", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                  "pivot": list(pivot), "sizeDelta": list(size),
                                  "anchoredPosition": list(pos)})


def text(name, s, x, y, w, h, size=32, color=INK, align="MiddleLeft"):
    return obj(name, [at(x, y, w, h), comp("Text", {
        "text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False})])


def fill_text(s, size=32, color=WHITE, align="MiddleCenter"):
    return obj("Text", [stretch(), comp("Text", {
        "text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False})])


def selection_bar():
    return obj("Selection", [rt((0, 0), (1, 0), (0.5, 0), (0, 8)), image(color=WHITE)])


def custom_button(name, label, look, x, y, w, h, extra=(), interactable=True, kind="CustomButton",
                  fields=None, children=None):
    f = {"behaviour": f"{look}ButtonColors"} | (fields or {})
    if not interactable:
        f["interactable"] = False
    comps = [at(x, y, w, h), image(color=WHITE, raycast=True), comp(kind, f)]
    if interactable:
        comps.append(comp("ButtonBehaviour", {"data": "DefaultButtonBehaviourData"}))
    comps += list(extra)
    kids = children if children is not None else [fill_text(label), selection_bar()]
    return obj(name, comps, kids)


# ---- the first panel: buttons, layouts, toggles, an action on a value --------

def looks_rows():
    items = [text("LooksLabel", "Colour behaviours, and the same disabled", 30, 900, 900, 50)]
    for i, look in enumerate(LOOKS):
        items.append(custom_button(f"Button{look}", look, look, 30 + i * 230, 790, 210, 100))
        items.append(custom_button(f"Disabled{look}", look, look, 30 + i * 230, 680, 210, 90,
                                   interactable=False))
    return items


def layout_buttons():
    items = [text("LayoutsLabel", "Icon layouts: top, right, bottom, left", 30, 600, 900, 50)]
    for i, side in enumerate(["Top", "Right", "Bottom", "Left"]):
        items.append(obj(f"Layout{side}", [
            at(30 + i * 230, 450, 210, 140), image(color=WHITE, raycast=True),
            comp("CustomButton", {"behaviour": "PrimaryButtonColors"}),
            comp("CustomButtonLayout", {"iconPosition": side, "iconSpace": 0.4})], [
            obj("Icon", [at(0, 0, 10, 10), image("ICON_PLAY", aspect=True)]),
            obj("Text", [at(0, 0, 10, 10), comp("Text", {
                "text": side, "fontSize": 30, "color": WHITE, "alignment": "MiddleCenter",
                "raycastTarget": False})])]))
    return items


def toggles():
    # The one on shows the highlighted look (deep orange, white label) and a check mark.
    buttons = []
    for i, (name, on) in enumerate([("Small", False), ("Medium", True), ("Large", False)]):
        buttons.append(custom_button(
            f"Toggle{name}", name, "Accent", i * 300, 0, 280, 100,
            kind="CustomSelectableButton",
            fields={"selected": on, "group": ref(TOOLS + "/Toggles")},
            children=[obj("Text", [rt((0, 0), (1, 1), (0.5, 0.5), (-60, 0), (30, 0)), comp("Text", {
                    "text": name, "fontSize": 32, "color": WHITE, "alignment": "MiddleCenter",
                    "raycastTarget": False})]),
                obj("Selection", [rect((14, 0), (64, 64), (0, 0.5), (0, 0.5)),
                                  image("ICON_CHECK", aspect=True)])]))
    return [text("ToggleLabel", "Toggle group: one on at a time, marked with a check", 30, 370,
                 900, 50),
            obj("Toggles", [at(30, 260, 880, 100), comp("CustomSelectableButtonGroup")], buttons)]


def counter():
    # A CustomButtonAction adds one to an observable number; a label shows it live.
    return [text("CounterLabel", "Button action on an observable value", 30, 170, 900, 50),
            obj("Counter", [comp("TapCounter")]),
            custom_button("TapButton", "Tap me", "Primary", 30, 50, 260, 100, extra=[
                comp("IncrementButtonAction", {"counter": ref(TOOLS + "/Counter", "TapCounter")})]),
            obj("TapCount", [at(320, 50, 400, 100), comp("Text", {
                "text": "", "fontSize": 40, "color": INK, "alignment": "MiddleLeft",
                "raycastTarget": False}),
                comp("CountLabel", {"counter": ref(TOOLS + "/Counter", "TapCounter"),
                                    "prefix": "Taps: "})])]


def tools_panel():
    return obj("Tools", [at(0, 0, PANEL_W, PANEL_H), image(color=PAGE)], [
        text("Title", "Toolkit gallery", 30, 980, 560, 80, size=52),
        text("Orientation", "", 560, 990, 380, 60, size=28, align="MiddleRight"),
        *looks_rows(), *layout_buttons(), *toggles(), *counter()])


# ---- the second panel: pages, containers, the auto sizer ----------------------

def master_detail():
    page = PAGES + "/MasterDetailFrame/Page"
    menu = [text(f"MenuItem{i}", s, 30, 380 - i * 80, 300, 60, size=32, color=WHITE)
            for i, s in enumerate(["Home", "Drawings", "Settings"])]
    return obj("MasterDetailFrame", [at(0, 500, 470, 500)], [
        obj("Page", [rt((0, 0), (1, 1), (0, 1)),
                     comp("MasterDetailLayout", {"masterOffsetRight": 90, "overlayOffsetTop": 0})], [
            obj("Detail", [comp("RectTransform"), image(color=[0.99, 0.97, 0.9, 1])], [
                obj("MenuButton", [rect((12, -12), (100, 100), (0, 1), (0, 1)),
                                   image(color=[0.1, 0.4, 0.65, 1], raycast=True), comp("Button"),
                                   comp("MasterDetailToggleButtonAction", {"layout": ref(page)})], [
                    obj("Icon", [rect((0, 0), (64, 64)), image("ICON_MENU", aspect=True)])]),
                text("DetailTitle", "Detail", 130, 400, 300, 60, size=36),
                text("DetailText", "The content. The button at the top left slides the master "
                     "menu in over it.", 30, 40, 390, 330, size=30, align="UpperLeft"),
            ]),
            obj("Overlay", [comp("RectTransform"), image(color=[0, 0, 0, 0.5]),
                            comp("CanvasGroup")]),
            obj("Master", [comp("RectTransform"), image(color=[0.1, 0.16, 0.3, 1])], [
                text("MasterTitle", "Master: the menu", 30, 440, 330, 50, size=30,
                     color=[1, 0.85, 0.55, 1]), *menu]),
        ])])


def navigation():
    nav = PAGES + "/NavigationFrame/Navigation"
    home = obj("Home", [stretch(), image(color=[0.9, 0.95, 1, 1])], [
        text("HomeTitle", "Navigation: home", 20, 400, 410, 60, size=34),
        text("HomeText", "Push a page on the stack", 20, 320, 410, 60, size=30),
        custom_button("PushButton", "Push page", "Primary", 20, 40, 260, 100, extra=[
            comp("NavigationButtonAction", {"navigation": ref(nav, "NavigationPage"),
                                            "page": ref(nav + "/Details", "RectTransform"),
                                            "home": ref(nav + "/Home", "RectTransform")})])])
    details = obj("Details", [stretch(), image(color=[0.93, 0.98, 0.92, 1])], [
        text("DetailsTitle", "Pushed page", 20, 400, 410, 60, size=34),
        text("DetailsText", "Pop it to go back home", 20, 320, 410, 60, size=30),
        custom_button("PopButton", "Pop page", "Quiet", 20, 40, 260, 100, extra=[
            comp("NavigationButtonAction", {"navigation": ref(nav, "NavigationPage"),
                                            "home": ref(nav + "/Home", "RectTransform")})])],
        active=False)
    return obj("NavigationFrame", [at(490, 500, 450, 500)], [
        obj("Navigation", [rt((0, 0), (1, 1), (0, 1)), comp("NavigationPage")], [home, details])])


def paged_list():
    return [
        text("PagedLabel", "Paged: 5 a page", 20, 430, 300, 40, size=28),
        obj("PagedList", [at(20, 110, 280, 315),
                          comp("VerticalLayoutGroup", {
                              "spacing": 4, "childForceExpandWidth": False,
                              "childForceExpandHeight": False, "childControlWidth": False,
                              "childControlHeight": False}),
                          comp("CanvasGroup"),
                          comp("LabelPagedContainer", {
                              "pageSize": 5, "labels": [f"Item {i}" for i in range(1, 12)],
                              "itemTemplate": ref("Templates/Item"),
                              "dividerTemplate": ref("Templates/Divider"),
                              "prevButton": ref(PAGES + "/PrevPage", "Button"),
                              "nextButton": ref(PAGES + "/NextPage", "Button")})]),
        page_button("PrevPage", "ICON_PREV", 20),
        page_button("NextPage", "ICON_NEXT", 160),
    ]


def page_button(name, icon, x):
    return obj(name, [at(x, 10, 140, 90), image(color=[0.1, 0.4, 0.65, 1], raycast=True),
                      comp("Button", {"transition": "ColorTint"})],
               [obj("Icon", [rect((0, 0), (64, 64)), image(icon, aspect=True)])])


def dino_list():
    # All items at once, fed from the scene's labels, inside an auto-sized box.
    names = ["Long-neck", "Three-horn", "Plated back", "Big-head", "Flyer", "Duck-bill"]
    return [
        text("ListLabel", "List: all at once", 330, 430, 300, 40, size=28),
        obj("ListBox", [rect((330, 410), (280, 10), (0, 0), (0, 1)),
                        image(color=[0.84, 0.9, 0.97, 1]),
                        comp("VerticalLayoutGroup", {
                            "padding": {"left": 8, "right": 8, "top": 8, "bottom": 8},
                            "spacing": 0, "childForceExpandWidth": True,
                            "childForceExpandHeight": False, "childControlWidth": True,
                            "childControlHeight": False}),
                        comp("ContentSizeFitter", {"verticalFit": "PreferredSize"}),
                        comp("AutoSizer")], [
            obj("DinoList", [at(0, 0, 264, 10),
                             comp("VerticalLayoutGroup", {
                                 "spacing": 0, "childForceExpandWidth": False,
                                 "childForceExpandHeight": False, "childControlWidth": False,
                                 "childControlHeight": False}),
                             comp("ContentSizeFitter", {"verticalFit": "PreferredSize"}),
                             comp("LabelListContainer", {
                                 "labels": names, "itemTemplate": ref("Templates/Row"),
                                 "dividerTemplate": ref("Templates/RowDivider")})])]),
    ]


def grow_box():
    words = ["Rawr!", "Rawr!", "Rawr!"]
    return [
        text("GrowLabel", "Auto-sized panel", 640, 430, 300, 40, size=28),
        obj("GrowBox", [rect((640, 410), (10, 10), (0, 0), (0, 1)),
                        image(color=[1, 0.93, 0.75, 1]),
                        comp("HorizontalLayoutGroup", {
                            "padding": {"left": 20, "right": 20, "top": 16, "bottom": 16},
                            "childForceExpandWidth": False, "childForceExpandHeight": False,
                            "childControlWidth": True, "childControlHeight": True}),
                        comp("ContentSizeFitter", {"horizontalFit": "PreferredSize",
                                                   "verticalFit": "PreferredSize"}),
                        comp("AutoSizer")], [
            obj("Words", [at(0, 0, 10, 10), comp("Text", {
                "text": words[0], "fontSize": 34, "color": INK, "alignment": "MiddleCenter",
                "raycastTarget": False})])]),
        custom_button("GrowButton", "Longer", "Accent", 640, 120, 260, 100, extra=[
            comp("GrowTextButtonAction", {"text": ref(PAGES + "/GrowBox/Words", "Text"),
                                          "words": words})]),
    ]


def pages_panel():
    return obj("Pages", [at(PANEL_W, 0, PANEL_W, PANEL_H)], [
        text("PagesLabel", "Master-detail page and navigation page", 20, 1010, 920, 50),
        master_detail(), navigation(), *paged_list(), *dino_list(), *grow_box()])


def margins():
    """Opaque page colour left and right of the content."""
    side = 4000
    return obj("Margins", [stretch()], [
        obj("Left", [rt((0, 0), (0, 1), (1, 0.5), (side, side)), image(color=PAGE)]),
        obj("Right", [rt((1, 0), (1, 1), (0, 0.5), (side, side)), image(color=PAGE)])])


def templates():
    item = obj("Item", [at(0, 0, 280, 50), image(color=[0.1, 0.4, 0.65, 1])],
               [fill_text("", size=30)])
    divider = obj("Divider", [at(0, 0, 280, 4), image(color=[0.72, 0.28, 0, 1])])
    row = obj("Row", [at(0, 0, 264, 44)], [fill_text("", size=28, color=INK, align="MiddleLeft")])
    row_divider = obj("RowDivider", [at(0, 0, 264, 2), image(color=[0.55, 0.62, 0.72, 1])])
    return obj("Templates", [comp("RectTransform")], [item, divider, row, row_divider],
               active=False)


def gallery_scene():
    canvas = [comp("RectTransform"),
              comp("Canvas", {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 0}),
              comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                                    "referenceResolution": [1920, 1080],
                                    "screenMatchMode": "Expand"})]
    return {
        "name": "Gallery",
        "objects": [
            obj("Main Camera", [comp("Camera", {"main": True, "orthographicSize": 5,
                                                "backgroundColor": PAGE})]),
            obj("Canvas", canvas, [
                obj("Background", [stretch(), image(color=PAGE)]),
                obj("Content", [rect((0, 0), (2 * PANEL_W, PANEL_H)),
                                comp("OrientationLayout", {
                                    "first": ref(TOOLS, "RectTransform"),
                                    "second": ref(PAGES, "RectTransform"),
                                    "label": ref(TOOLS + "/Orientation", "Text"),
                                    "panelSize": [PANEL_W, PANEL_H]})],
                    # the pages first: the closed master waits left of its page, under
                    # the opaque tools panel or the margins, for want of clipping
                    [pages_panel(), tools_panel(), margins()]),
            ]),
            templates(),
        ],
    }
