"""The ride's interface "Prefabs/Ride/RideCanvas": distance and target at the top, steering-mode
buttons and the volume at the top corners, the touch halves at the bottom corners, the countdown,
damage and wrong-way warnings, the continue offer, the game-over panel and the screen fade."""
from .common import obj

WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.84, 0.25, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "pos": [0, 0]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot or anchor),
            "pos": list(pos), "size": list(size)}


def node(name, r, components=None, children=None, active=None):
    o = obj(name, components=components, children=children, active=active)
    o["layer"] = 5
    o["rect"] = r
    return o


def image(sprite=None, color=None, sliced=False, raycast=False, **kw):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "sliced"
    c["color"] = color or WHITE
    c["raycastTarget"] = raycast
    c.update(kw)
    return c


def text(t, size, color=None, align="center", bold=True, **kw):
    c = {"type": "Text", "text": t, "size": size, "align": align, "color": color or WHITE, "bold": bold,
         "raycastTarget": False}
    c.update(kw)
    return c


def button(name, sprite, r, handler, icon=None, caption=None, caption_size=44):
    children = []
    if icon:
        children.append(node("icon", rect((0, 0.5), (20 if caption else 0, 0), (100, 100), (0, 0.5)) if caption else
                             rect((0.5, 0.5), (0, 0), (r["size"][0] * 0.82, r["size"][1] * 0.82)),
                             [image(icon, preserveAspect=True)]))
    if caption:
        inset = {"size": [-130, 0], "pos": [50, 4]} if icon else {"size": [-20, 0], "pos": [0, 4]}
        children.append(node("caption", dict({"anchorMin": [0, 0], "anchorMax": [1, 1]}, **inset),
                             [text(caption, caption_size)]))
    comps = []
    if sprite:
        comps.append(image(sprite, sliced=True, raycast=True))
    else:
        comps.append(image("Ride/UI/Disc", [1, 1, 1, 0.01], raycast=True))
    comps.append({"type": "Button", "onClick": [handler], "transition": "colorTint",
                  "pressedColor": [0.8, 0.8, 0.8, 1]})
    return node(name, r, comps, children)


def game_ui():
    top = node("Top", rect((0.5, 1), (0, -18), (620, 170), (0.5, 1)), [
        image("Ride/UI/BannerDark", [1, 1, 1, 0.88], sliced=True)], [
        node("flag", rect((0, 0.5), (22, 8), (96, 96), (0, 0.5)), [image("Ride/UI/Flag", preserveAspect=True)]),
        node("Distance text", rect((0.5, 1), (40, -12), (460, 92), (0.5, 1)), [text("0.00 KM", 76)]),
        node("best", rect((0.5, 0), (40, 22), (460, 48), (0.5, 0)), [text("Target: 0.01 KM", 36, GOLD)]),
    ])
    modes = [
        button("Touch", None, rect((0, 1), (40, -40), (150, 150), (0, 1)), "Manager.useTouchControls",
               icon="Ride/UI/Touch"),
        button("Tilt", None, rect((0, 1), (210, -40), (150, 150), (0, 1)), "Manager.useTiltControls",
               icon="Ride/UI/Tilt"),
    ]
    ring = lambda x: node("mark", rect((0, 1), (x - 10, -30), (170, 170), (0, 1)),
                          [image("Ride/UI/Ring", [0.47, 0.95, 0.4, 1])])
    touch_icon = node("touch icon", rect(stretch=True), None, [
        ring(40),
        node("left arrow", rect((0, 0), (40, 40), (250, 250), (0, 0)), [image("Ride/UI/ArrowLeft", [1, 1, 1, 0.55])]),
        node("right arrow", rect((1, 0), (-40, 40), (250, 250), (1, 0)), [image("Ride/UI/ArrowRight", [1, 1, 1, 0.55])]),
    ])
    tilt_icon = node("tilt icon", rect(stretch=True), None, [
        ring(210),
        node("hint", rect((0.5, 0), (0, 36), (420, 70), (0.5, 0)), [
            image("Ride/UI/BannerDark", [1, 1, 1, 0.6], sliced=True)], [
            node("text", rect(stretch=True), [text("Tilt to steer", 36, bold=False)])]),
    ])
    volume = node("Volume", rect((1, 1), (-40, -60), (420, 110), (1, 1)), [
        image("Ride/UI/BannerDark", [1, 1, 1, 0.75], sliced=True)], [
        node("speaker", rect((0, 0.5), (14, 0), (84, 84), (0, 0.5)), [image("Textures/Icons/Sound", preserveAspect=True)]),
        node("Volume slider", rect((0, 0.5), (112, 0), (280, 44), (0, 0.5)), [
            image("Textures/UI/SliderBack", sliced=True, raycast=True),
            {"type": "Slider", "min": 0, "max": 1, "value": 1,
             "fillRect": "Game UI/Volume/Volume slider/Fill area/Fill",
             "handleRect": "Game UI/Volume/Volume slider/Handle area/Handle",
             "onValueChanged": ["Manager.SetVolume"]}], [
            node("Fill area", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-12, -12], "pos": [0, 0]}, None, [
                node("Fill", rect(stretch=True), [image("Textures/UI/SliderFill", sliced=True)])]),
            node("Handle area", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-40, 0], "pos": [0, 0]}, None, [
                node("Handle", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
                                "size": [56, 30]}, [image("Textures/UI/SliderHandle")])]),
        ]),
    ])
    wrong = node("Wrong direction label", rect((0.5, 1), (0, -205), (820, 100), (0.5, 1)), [
        image("Ride/UI/BannerRed", sliced=True)], [
        node("text", rect(stretch=True), [text("WRONG WAY  x2 BONUS", 44)])], active=False)
    damage = node("Damage warning", rect((0.5, 0.5), (0, 200), (760, 150)), [
        image("Ride/UI/BannerRed", sliced=True)], [
        node("icon", rect((0, 0.5), (24, 4), (110, 110), (0, 0.5)), [image("Ride/UI/Warning", preserveAspect=True)]),
        node("text", {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-140, 0], "pos": [60, 4]}, [
            text("HEAVY DAMAGE!", 64)]),
    ], active=False)
    return node("Game UI", rect(stretch=True), None, [top] + modes + [touch_icon, tilt_icon, volume, wrong, damage],
                active=False)


def panel(name, size, children, active=None):
    return node(name, rect((0.5, 0.5), (0, 0), size), None, [
        node("dim", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [6000, 6000], "pos": [0, 0]},
             [image("Textures/UI/White", [0, 0, 0, 0.35], raycast=True)]),
        node("back", rect(stretch=True), [image("Textures/UI/PanelBack", sliced=True)]),
    ] + children, active)


def game_over():
    buttons = node("buttons", rect((0.5, 0), (0, 56), (840, 130), (0.5, 0)), None, [
        button("Restart", "Textures/UI/ButtonGreen", rect((0, 0.5), (0, 0), (410, 130), (0, 0.5)), "Manager.restart",
               icon="Ride/UI/Restart", caption="Ride again", caption_size=40),
        button("Garage", "Textures/UI/ButtonOrange", rect((1, 0.5), (0, 0), (410, 130), (1, 0.5)), "Manager.garage",
               icon="Ride/UI/Garage", caption="Workshop", caption_size=40),
    ], active=False)
    return panel("game over panel", (940, 760), [
        node("title", rect((0.5, 1), (0, -30), (860, 110), (0.5, 1)), [
            image("Ride/UI/BannerBlue", sliced=True)], [node("text", rect(stretch=True), [text("RIDE OVER", 64)])]),
        node("distance caption", rect((0.5, 1), (0, -160), (800, 50), (0.5, 1)), [
            text("Distance", 38, [0.72, 0.78, 0.86, 1], bold=False)]),
        node("Distance", rect((0.5, 1), (0, -205), (800, 110), (0.5, 1)), [text("0.00 KM", 96)]),
        node("best distance label", rect((0.5, 1), (0, -320), (560, 64), (0.5, 1)), [
            image("Ride/UI/BannerGold", sliced=True)], [
            node("text", rect(stretch=True), [text("NEW BEST DISTANCE!", 36)])], active=False),
        node("coins", rect((0.5, 1), (0, -400), (800, 110), (0.5, 1)), None, [
            node("coin", rect((0.5, 0.5), (-200, 0), (100, 100)), [image("Ride/UI/Coin", preserveAspect=True)]),
            node("coin text", rect((0.5, 0.5), (60, 0), (400, 100)), [text("0", 84, GOLD, "left")]),
        ]),
        node("bonus text", rect((0.5, 1), (0, -505), (800, 50), (0.5, 1)), [
            text("+ near misses and wrong-way bonus", 34, [1.0, 0.62, 0.25, 1])], active=False),
        buttons,
    ], active=False)


def ad_option():
    return panel("ad option", (820, 640), [
        node("title", rect((0.5, 1), (0, -30), (740, 110), (0.5, 1)), [
            image("Ride/UI/BannerBlue", sliced=True)], [node("text", rect(stretch=True), [text("CONTINUE?", 64)])]),
        node("timer back", rect((0.5, 0.5), (0, 40), (250, 250)), [image("Ride/UI/Ring", [0.85, 0.87, 0.9, 1])]),
        node("Ad option timer", rect((0.5, 0.5), (0, 40), (250, 250)), [
            image("Ride/UI/Ring", [0.47, 0.88, 0.35, 1], imageType="filled", fillMethod="radial360",
                  fillAmount=1.0, fillOrigin=2, fillClockwise=True)]),
        node("play", rect((0.5, 0.5), (0, 40), (150, 150)), [image("Ride/UI/Watch", preserveAspect=True)]),
        node("hint", rect((0.5, 0.5), (0, -118), (740, 50)), [
            text("Watch a video to ride on", 36, [0.78, 0.83, 0.9, 1], bold=False)]),
        node("choices", rect((0.5, 0), (0, 46), (720, 120), (0.5, 0)), None, [
            button("Watch", "Textures/UI/ButtonGreen", rect((0, 0.5), (0, 0), (390, 120), (0, 0.5)),
                   "Manager.watchAd", icon="Textures/Icons/Ad", caption="Watch"),
            button("Skip", "Textures/UI/ButtonGrey", rect((1, 0.5), (0, 0), (300, 120), (1, 0.5)),
                   "Manager.skipAdOption", caption="Skip"),
        ]),
    ], active=False)


def templates(files):
    files.json("Ride/Animations/FadeIn.anim.json", {
        "length": 0.6, "tracks": [{"property": "CanvasGroup.alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.6, "v": 0}]}]})
    files.json("Ride/Animations/FadeOut.anim.json", {
        "length": 0.8, "tracks": [{"property": "CanvasGroup.alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.8, "v": 1}]}]})
    files.json("Ride/Animations/ScreenTransition.controller.json", {
        "parameters": {"transition": False}, "default": "Open",
        "states": [{"name": "Open", "clip": "Ride/Animations/FadeIn"}, {"name": "Close", "clip": "Ride/Animations/FadeOut"}],
        "transitions": [{"from": "*", "to": "Close", "when": {"transition": True}}]})
    canvas = {
        "name": "Ride Canvas", "layer": 5,
        "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "scaleMode": "expand", "sortOrder": 10}],
        "children": [
            game_ui(),
            node("count down text", rect((0.5, 0.5), (0, 290), (900, 360)), [
                text("3", 300, [1.0, 0.8, 0.2, 1]), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False,
                                                      "interactable": False}]),
            game_over(),
            ad_option(),
            node("screen transition", rect(stretch=True), [
                image("Textures/UI/White", [0, 0, 0, 1]),
                {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False, "interactable": False},
                {"type": "Animator", "controller": "Ride/Animations/ScreenTransition"}]),
        ]}
    files.prefab("Prefabs/Ride/RideCanvas", canvas)
