"""The shared palette of the interface and the icons."""
from .raster import hex_colour as h

WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)

SLATE_900 = h("161c25")
SLATE_800 = h("1f2733")
SLATE_700 = h("2a3443")
SLATE_600 = h("364356")
SLATE_500 = h("4a5a72")
SLATE_300 = h("8f9db1")
SLATE_100 = h("dfe5ee")

# Badge colours: (light top, dark bottom)
ORANGE = (h("ffa14a"), h("e8641c"))
GREEN = (h("78e05a"), h("2e9f3e"))
GOLD = (h("ffe066"), h("e39b12"))
RED = (h("ff6b5e"), h("c92f2a"))
BLUE = (h("5bb6ff"), h("2767d6"))
PURPLE = (h("b487ff"), h("6f3fd6"))
TEAL = (h("4fe0cf"), h("179a95"))
GREY = (h("aab3bd"), h("6a737d"))
SLATE = (h("5d6d86"), h("323d4f"))
PINK = (h("ff8cc0"), h("d6417f"))

BRONZE = (h("f0b27a"), h("a8612c"))
SILVER = (h("eef2f6"), h("9aa6b4"))
GOLDEN = (h("ffe680"), h("d89a10"))

CASH = h("5fed26")
STEEL = h("c9d2dc")
STEEL_DARK = h("7c8794")
RUBBER = h("2b2f36")
