"""The parts of each ride scene (the scene files in assets/Scenes/ instantiate them) and the look
presets "Ride/Configs/<Scene>_<n>.json"."""
from .common import MODELS, obj, prim, renderer
from .materials import M
from . import road, traffic
from .road import SCROLLED

LANES = [(-160.0, 0.0, -6.0), (-160.0, 0.0, -2.0), (-160.0, 0.0, 2.0), (-160.0, 0.0, 6.0)]
ROAD_REST_X = 6.65
PIECE = 400.0

# the scenery templates of each scene, in bit order of the masks
SCENERY = {
    "Village": ["TreeRow", "Field", "Farm", "Houses", "StreetLamps", "Fence", "LongField", "Terrace", "BridgeLamps"],
    "Highway": ["TreeRow", "Field", "Industri_Hall", "Industri_Works", "HighwayLamps", "Billboard", "LongField",
                "Industri_Warehouse", "BridgeLamps"],
}
STRETCH = {  # the scenery allowed beside each kind of road piece
    # the bridge's lamps stand on any verge too, so the approach to the lake is not bare
    "Village": {"Country": ["TreeRow", "Field", "Farm", "Fence", "LongField", "BridgeLamps"],
                "Town": ["TreeRow", "Houses", "StreetLamps", "Terrace", "BridgeLamps"], "Water": ["BridgeLamps"]},
    "Highway": {"Open": ["TreeRow", "Field", "HighwayLamps", "Billboard", "LongField", "BridgeLamps"],
                "Industrial": ["Industri_Hall", "Industri_Works", "HighwayLamps", "Billboard", "Industri_Warehouse",
                               "BridgeLamps"],
                "Water": ["BridgeLamps"]},
}
ORDER = {"Village": ["Country", "Town", "Water"], "Highway": ["Open", "Industrial", "Water"]}
LOOKS = {"Village": ["Day", "Dusk", "Night", "Storm"], "Highway": ["Day", "Dusk", "Night", "Fog"]}

PRESETS = {
    # light rotation, sun colour, intensity, ambient intensity, fog (bytes), street lights off, ambient colour
    "Day": ([50, 235, 0], [1.0, 0.96, 0.88, 1], 1.15, 1.0, [190, 222, 248, 255], True, [0.56, 0.62, 0.72, 1]),
    "Dusk": ([14, 300, 0], [1.0, 0.62, 0.36, 1], 1.0, 0.9, [236, 150, 100, 255], True, [0.5, 0.38, 0.42, 1]),
    "Night": ([40, 200, 0], [0.5, 0.6, 0.95, 1], 0.3, 0.8, [14, 22, 46, 255], False, [0.14, 0.16, 0.26, 1]),
    "Storm": ([62, 230, 0], [0.74, 0.77, 0.8, 1], 0.6, 0.9, [112, 118, 124, 255], True, [0.42, 0.44, 0.48, 1]),
    "Fog": ([55, 240, 0], [0.92, 0.92, 0.9, 1], 0.65, 1.0, [204, 208, 210, 255], True, [0.62, 0.64, 0.66, 1]),
}


def mask(scene, names):
    bits = 0
    for n in names:
        bits |= 1 << (SCENERY[scene].index(n) % 32)
    return bits


def presets(files, scene):
    paths = []
    for i, look in enumerate(LOOKS[scene]):
        rot, sun, inten, amb_i, fog, off, amb = PRESETS[look]
        bars = [M + ("Bar_Black_" if m in ("Car_5", "Car_6") else "Bar_Chrome_") + look for m in MODELS]
        files.json(f"Ride/Configs/{scene}_{i}.json", {
            "DirectionalLightRotation": rot, "SunCollor": sun, "lightIntensivity": inten, "sky": M + "Sky" + look,
            "skyboxLightIntensivit": amb_i, "FogColor": fog, "lightOFF": off, "EnviromentLightColor": amb,
            "MaterialNaKierownice": bars})
        paths.append(f"Ride/Configs/{scene}_{i}")
    return paths


def manager(scene, configs):
    ui = {
        "gameOverPanel": "game over panel", "gameUI": "Game UI", "distanceObject": "game over panel/Distance",
        "gameOverButtons": "game over panel/buttons", "coinText": "game over panel/coins/coin text",
        "bonusText": "game over panel/bonus text", "countDownText": "count down text",
        "bestDistanceText": "Game UI/Top/best", "tiltIcon": "Game UI/tilt icon", "touchIcon": "Game UI/touch icon",
        "adOption": "ad option", "wrongway": "Game UI/Wrong direction label", "adTimer": "ad option/Ad option timer",
        "GameOverCam": "/Game over camera", "bestDistanceLabel": "game over panel/best distance label",
        "distanceText": "Game UI/Top/Distance text", "screenTransition": "screen transition",
        "volumeSlider": "Game UI/Volume/Volume slider"}
    comp = {"type": "Manager", "Configi": configs, "gameID": "4719026" if scene == "Village" else "4719027"}
    comp.update(ui)
    return {"template": "Prefabs/Ride/RideCanvas", "name": "Ride Canvas", "components": [
        comp, {"type": "Animator", "controller": "Ride/Animations/RideSettings"}]}


def game_manager(scene, cars):
    two_way = scene == "Village"
    return {"name": "Game Manager", "components": [
        {"type": "CarSpawner", "leftSameDirection": not two_way, "rightSameDirection": True, "startSpawnWait": 2.0,
         "maxCarsPerWave": 11, "minCarsPerWave": 5, "maxCarSpawnWait": 1.4 if two_way else 1.2,
         "minCarSpawnWait": 0.7 if two_way else 0.6, "maxCarWaveWait": 2.5, "minCarWaveWait": 1.0,
         "carSpawnPos1": list(LANES[0]), "carSpawnPos2": list(LANES[1]), "carSpawnPos3": list(LANES[2]),
         "carSpawnPos4": list(LANES[3]), "cars": traffic.for_scene(cars, scene)},
        {"type": "EnvironmentSpawner", "Psrt": "speed lines", "minObjectsPerWave": 8, "maxObjectsPerWave": 16,
         "minSpawnWait": 2.0, "maxSpawnWait": 3.0, "minWaveWait": 0.4, "maxWaveWait": 1.2,
         "spawnPos1": [-100.0, 0.0, -13.0], "spawnPos2": [-100.0, 0.0, 13.0], "randomSpawnRange": 0,
         "objects": ["Prefabs/Ride/Scenery/" + n for n in SCENERY[scene]]}],
        "children": [obj("speed lines", pos=(-45, 2.5, 0), rot=(0, 0, -90), components=[
            {"type": "ParticleSystem", "loop": True, "playOnAwake": True, "lifetime": [0.35, 0.6], "speed": [30, 30],
             "size": [0.04, 0.08], "endSize": 0.5, "startColor": [1, 1, 1, 0.25], "endColor": [1, 1, 1, 0],
             "rate": 30, "maxParticles": 200, "shape": "cone", "angle": 2, "radius": 8, "additive": True}])]}


def road_sequencer(scene, pieces):
    order = ORDER[scene]
    steps = []
    cur = order[0]
    for i in range(12):
        nxt = order[(order.index(cur) + 1) % len(order)]
        steps.append({"minDelay": 24 if nxt != "Water" else 14, "maxDelay": 40 if nxt != "Water" else 22,
                      "transitionRoadObject": pieces["joins"][(cur, nxt)], "newRoadObject": pieces["pieces"][nxt],
                      "environmentMask": mask(scene, STRETCH[scene][nxt])})
        cur = nxt
    water = [p.rsplit("/", 1)[1] for p in list(pieces["pieces"].values()) + list(pieces["joins"].values())
             if "Water" in p.rsplit("/", 1)[1]]
    return {"name": "Road", "pos": [ROAD_REST_X - PIECE, 0, 0], "components": [
        {"type": "ScrollTexture", "materials": [M + "Road_" + scene] + [M + m for m in SCROLLED] + [M + "Water"]},
        {"type": "RoadTransitions", "roadTransitions": steps, "startRoadObject": "/Start road", "water": "/Water",
         "roadPartsWithWater": sorted(water), "startEnvironmentMask": mask(scene, STRETCH[scene][order[0]]),
         "cloneLast": False}]}


def reflektor(scene):
    """The night lights: lamp light along the verges and the beam ahead of the bike."""
    lamps = []
    for i, x in enumerate((-6.0, -34.0, -62.0)):
        for s in (-1, 1):
            lamps.append(obj(f"lamp light {i}{'L' if s < 0 else 'R'}", pos=(x + (0 if s > 0 else -14), 7.0, s * 9.5),
                             components=[{"type": "Light", "kind": "point", "color": [1.0, 0.82, 0.55, 1],
                                          "intensity": 1.3, "range": 20.0}]))
    beam = obj("beam", pos=(1.0, 1.7, 0), rot=(9, 270, 0), components=[
        {"type": "Light", "kind": "spot", "color": [1.0, 0.95, 0.85, 1], "intensity": 2.2, "range": 75.0,
         "spotAngle": 55.0}])
    return {"name": "REFLEKTOR", "children": [beam] + lamps}


def templates(files, cars, bikes, pieces, scenery):
    files.json("Ride/Animations/RideSettings.anim.json", {
        "length": 0.1, "events": [{"t": 0.0, "handler": "SetSettings", "type": "Manager"}]})
    files.json("Ride/Animations/RideSettings.controller.json", {
        "default": "Set", "states": [{"name": "Set", "clip": "Ride/Animations/RideSettings"}]})
    boats = [p for k, p in scenery.items() if k.startswith("boat:")]
    files.prefab("Prefabs/Ride/Water", {
        "name": "Water", "components": [{"type": "RiverBoats", "boats": boats, "minBoats": 3, "maxBoats": 7}],
        "children": [obj("surface", pos=(0, -0.05, 0), rot=(0, 180, 0), components=[
            renderer(prim("plane", size=[800, 800], segments=4), [M + "Water"], False)])]})
    files.prefab("Prefabs/Ride/Sun", {"name": "Directional light", "rot": [50, 235, 0], "components": [
        {"type": "Light", "kind": "directional", "color": [1, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True,
         "shadowStrength": 0.6}]})
    files.prefab("Prefabs/Ride/GameOverCamera", {"name": "Game over camera", "pos": [18, 15, 0], "rot": [36, 270, 0],
                                                 "components": [{"type": "Camera", "enabled": False, "fieldOfView": 55,
                                                                 "nearClipPlane": 0.3, "farClipPlane": 520,
                                                                 "clearFlags": "skybox", "depth": 2}]})
    files.prefab("Prefabs/Ride/BikeSpawn", {"name": "Bike spawn", "components": [
        {"type": "AddCar", "drivableCars": bikes}]})
    files.prefab("Prefabs/Ride/Music", {"name": "Music", "components": [
        {"type": "AudioSource", "loop": False, "playOnAwake": False, "volume": 0.7},
        {"type": "MixPlayer", "Songs": ["Sounds/Ride/Song1", "Sounds/Ride/Song2", "Sounds/Ride/Song3"],
         "m_source": "Music"}]})
    for scene in ("Village", "Highway"):
        configs = presets(files, scene)
        files.prefab(f"Prefabs/Ride/{scene}/Interface", manager(scene, configs))
        files.prefab(f"Prefabs/Ride/{scene}/GameManager", game_manager(scene, cars))
        files.prefab(f"Prefabs/Ride/{scene}/Road", road_sequencer(scene, pieces[scene]))
        files.prefab(f"Prefabs/Ride/{scene}/Reflektor", reflektor(scene))
        files.prefab(f"Prefabs/Ride/{scene}/RoadManager", {
            "name": "Road manager", "pos": [ROAD_REST_X, 0, 0], "components": [{"type": "SimpleReciver"}],
            "children": road.behind(files, scene)})
