"""Every material of the ride, by resource path."""

M = "Ride/Materials/"
# Scrolled textures repeat this many times along one road piece (400 m), so pieces join seamlessly.
TILES = 66
PIECE = 400.0

PAINTS = {
    "Red": (0.78, 0.09, 0.08), "Blue": (0.1, 0.3, 0.78), "White": (0.92, 0.92, 0.9), "Silver": (0.64, 0.67, 0.7),
    "Yellow": (0.96, 0.74, 0.08), "Green": (0.12, 0.48, 0.28), "Black": (0.09, 0.09, 0.11),
    "Orange": (0.96, 0.44, 0.08), "Teal": (0.06, 0.55, 0.58),
}


def table():
    t = {}

    def m(name, **f):
        t[M + name] = f
        return M + name

    for name, c in PAINTS.items():
        m("Paint_" + name, color=list(c) + [1], specular=0.9, smoothness=0.85)
    m("CarGlass", color=[0.12, 0.16, 0.22, 1], specular=1.0, smoothness=0.95)
    m("CarTrim", color=[0.08, 0.08, 0.09, 1], specular=0.2, smoothness=0.3)
    m("CarChrome", color=[0.8, 0.83, 0.87, 1], specular=1.0, smoothness=0.9)
    m("Tyre", color=[0.06, 0.06, 0.065, 1], specular=0.05, smoothness=0.2)
    m("Hub", color=[0.7, 0.72, 0.75, 1], specular=0.7, smoothness=0.7)
    m("HeadLamp", color=[1, 0.97, 0.88, 1], emission=[0.9, 0.86, 0.7, 1], specular=1, smoothness=0.95)
    m("TailLamp", color=[0.85, 0.05, 0.04, 1], emission=[0.7, 0.04, 0.02, 1])
    m("Indicator", color=[1.0, 0.62, 0.08, 1], emission=[1.0, 0.55, 0.05, 1], unlit=True)
    m("CargoBox", color=[0.94, 0.94, 0.92, 1], specular=0.3, smoothness=0.4)
    m("Boost", color=[0.2, 0.95, 1.0, 1], emission=[0.1, 0.75, 0.95, 1], unlit=True)
    m("BoostPad", color=[0.05, 0.2, 0.35, 0.75], emission=[0.02, 0.2, 0.35, 1], transparent=True, unlit=True)
    # road and ground
    m("Road_Village", texture="Ride/Textures/Road_Village", scale=[TILES, 1], specular=0.15, smoothness=0.3)
    m("Road_Highway", texture="Ride/Textures/Road_Highway", scale=[TILES, 1], specular=0.15, smoothness=0.3)
    m("Grass", texture="Ride/Textures/Grass", specular=0.05, smoothness=0.2)
    m("GrassDry", texture="Ride/Textures/GrassDry", specular=0.05, smoothness=0.2)
    m("Gravel", texture="Ride/Textures/Gravel", specular=0.05, smoothness=0.2)
    m("Pavement", texture="Ride/Textures/Pavement", specular=0.1, smoothness=0.3)
    m("Concrete", texture="Ride/Textures/Concrete", specular=0.1, smoothness=0.3)
    m("Kerb", color=[0.72, 0.72, 0.7, 1], specular=0.1)
    m("Water", texture="Ride/Textures/Water", scale=[800 * TILES / PIECE, 100], color=[0.8, 0.9, 1, 1], specular=1.0, smoothness=0.95)
    m("Bank", color=[0.36, 0.3, 0.22, 1], specular=0.05)
    m("FarGround", color=[0.2, 0.3, 0.16, 1], specular=0.0)
    m("Wheat", texture="Ride/Textures/Wheat", scale=[8, 12], specular=0.05)
    m("Plough", texture="Ride/Textures/Plough", scale=[8, 10], specular=0.05)
    m("Crop", texture="Ride/Textures/Crop", scale=[8, 10], specular=0.05)
    m("Steel", color=[0.66, 0.68, 0.7, 1], specular=0.6, smoothness=0.6)
    m("SteelDark", color=[0.3, 0.32, 0.34, 1], specular=0.4, smoothness=0.5)
    m("RailRed", color=[0.7, 0.16, 0.12, 1], specular=0.3)
    m("ConcreteGrey", color=[0.62, 0.62, 0.6, 1], specular=0.1)
    # scenery
    m("Bark", color=[0.36, 0.25, 0.16, 1], specular=0.05)
    m("Birch", color=[0.9, 0.9, 0.86, 1], specular=0.05)
    m("Leaves", color=[0.22, 0.5, 0.18, 1], specular=0.1, smoothness=0.3)
    m("LeavesLight", color=[0.42, 0.64, 0.22, 1], specular=0.1, smoothness=0.3)
    m("LeavesDark", color=[0.12, 0.36, 0.16, 1], specular=0.1, smoothness=0.3)
    m("LeavesAutumn", color=[0.85, 0.5, 0.15, 1], specular=0.1, smoothness=0.3)
    m("Hay", color=[0.88, 0.74, 0.38, 1], specular=0.05)
    m("Wood", color=[0.55, 0.4, 0.25, 1], specular=0.1)
    m("WoodLight", color=[0.75, 0.62, 0.44, 1], specular=0.1)
    m("RoofRed", color=[0.66, 0.2, 0.14, 1], specular=0.2)
    m("RoofGrey", color=[0.3, 0.32, 0.36, 1], specular=0.25)
    m("RoofBrown", color=[0.4, 0.25, 0.16, 1], specular=0.2)
    m("WallWhite", texture="Ride/Textures/WindowsWhite", specular=0.1)
    m("WallBrick", texture="Ride/Textures/WindowsBrick", specular=0.1)
    m("WallYellow", texture="Ride/Textures/WindowsYellow", specular=0.1)
    m("WallGrey", texture="Ride/Textures/WindowsGrey", specular=0.1)
    m("Plaster", color=[0.9, 0.86, 0.78, 1], specular=0.05)
    m("BarnRed", color=[0.6, 0.14, 0.1, 1], specular=0.1)
    m("Door", color=[0.35, 0.22, 0.14, 1], specular=0.1)
    m("Silo", color=[0.78, 0.8, 0.82, 1], specular=0.7, smoothness=0.7)
    m("Cladding", color=[0.55, 0.6, 0.66, 1], specular=0.3, smoothness=0.5)
    m("CladdingBlue", color=[0.2, 0.36, 0.58, 1], specular=0.3, smoothness=0.5)
    m("Brick", color=[0.55, 0.27, 0.2, 1], specular=0.05)
    m("LampPost", color=[0.22, 0.24, 0.26, 1], specular=0.5, smoothness=0.6)
    m("WindowLit", color=[1.0, 0.8, 0.45, 1], emission=[1.0, 0.78, 0.4, 1], unlit=True)
    m("LightPool", texture="Ride/UI/Glow", color=[1.0, 0.8, 0.5, 0.8], transparent=True, unlit=True)
    m("LampGlass", color=[1.0, 0.93, 0.75, 1], emission=[0.95, 0.82, 0.5, 1], specular=1.0)
    m("SignGreen", color=[0.05, 0.45, 0.25, 1], specular=0.3)
    m("SignWhite", color=[0.95, 0.95, 0.95, 1], emission=[0.1, 0.1, 0.1, 1], specular=0.3)
    m("Hull", color=[0.94, 0.94, 0.92, 1], specular=0.6, smoothness=0.7)
    m("HullBlue", color=[0.12, 0.25, 0.55, 1], specular=0.6, smoothness=0.7)
    m("Sail", color=[0.98, 0.97, 0.93, 1], doubleSided=True, specular=0.1)
    m("Deck", color=[0.62, 0.45, 0.28, 1], specular=0.1)
    # rider
    m("RiderSuit", color=[0.12, 0.13, 0.16, 1], specular=0.35, smoothness=0.55)
    m("RiderJacket", color=[0.85, 0.2, 0.1, 1], specular=0.3, smoothness=0.5)
    m("Helmet", color=[0.95, 0.95, 0.96, 1], specular=1.0, smoothness=0.92)
    m("Visor", color=[0.05, 0.06, 0.1, 1], specular=1.0, smoothness=0.98)
    m("Glove", color=[0.06, 0.06, 0.07, 1], specular=0.2)
    m("Coin", color=[1.0, 0.78, 0.15, 1], emission=[0.45, 0.3, 0.0, 1], specular=1.0, smoothness=0.9)
    m("GaugeFace", color=[0.04, 0.05, 0.06, 1], specular=0.6)
    m("GaugeRim", color=[0.75, 0.78, 0.82, 1], specular=1.0, smoothness=0.9)
    m("Needle", color=[1.0, 0.3, 0.1, 1], emission=[0.8, 0.2, 0.05, 1], unlit=True)
    m("SpeedLine", color=[1, 1, 1, 0.5], transparent=True, unlit=True)
    # handlebars under each look: chrome takes the sky's tint; black bars stay black
    bars = {
        "Day": ((0.86, 0.9, 0.96), (0.1, 0.11, 0.13)), "Dusk": ((0.95, 0.78, 0.62), (0.14, 0.1, 0.09)),
        "Night": ((0.45, 0.5, 0.62), (0.05, 0.05, 0.07)), "Storm": ((0.6, 0.63, 0.66), (0.08, 0.08, 0.09)),
        "Fog": ((0.76, 0.78, 0.8), (0.12, 0.12, 0.13)),
    }
    for look, (chrome, black) in bars.items():
        m("Bar_Chrome_" + look, color=list(chrome) + [1], specular=1.0, smoothness=0.95,
          emission=[c * 0.08 for c in chrome] + [1])
        m("Bar_Black_" + look, color=list(black) + [1], specular=0.5, smoothness=0.6)
    for look in ("Day", "Dusk", "Night", "Storm", "Fog"):
        m("Sky" + look, texture="Ride/Textures/Sky" + look, unlit=True)
    return t
