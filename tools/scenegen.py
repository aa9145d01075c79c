#!/usr/bin/env python3
"""Writes every scene of the game under scenes/ (or the folder --out names): the highway's scene
and its stress level here, and through the modules below it the template files (tools/models.py), the roadside traps,
the city and night roads, the scenes around the run (tools/menugen.py) and the garage with its
yard (tools/garagegen.py). Edit those and run this again (python3 tools/scenegen.py); the JSON it
writes is what the game loads, tools/scenecheck checks it as part of ./test, and a test fails
while any committed file differs from what this writes. The modules import downward only:
scenelib at the base, this file at the top.
"""
import citygen
import garagegen
import menugen
import nightgen
import roadsidetraps
from scenelib import cli, part
from models import SEGMENT, creator, effects_file, enemies_file, road_segment, scenery_file, vehicles_file, zombies_file
from driving import driving_scene, music, world


# The stress level: the highway with this many times its cars and zombies (cars and zombie attempts
# that much closer together, that many more smart zombies on each verge), for benchmarks on the
# autopilot. It is loaded by name only: no level button and no build index leads a player there.
STRESS = 10
STRESS_CONTROLLER = {"carSpacing": 35 / STRESS, "zombieSpacing": 25 / STRESS, "sideZombieCap": 2 * STRESS}


def gameplay_scene(file_name="GamePlay.json", header="The driving scene: one run, from the start prompt to the scorecard.",
                   controller=None):
    look = world({"ambientColor": [0.42, 0.44, 0.5], "fogColor": [0.72, 0.78, 0.86], "fogStart": 45, "fogEnd": 150,
                  "skyTop": [0.35, 0.55, 0.85], "skyHorizon": [0.78, 0.84, 0.9], "groundColor": [0.3, 0.45, 0.25]},
                 part("Sun", {"type": "Light", "lightType": "directional", "color": [1, 0.95, 0.85], "intensity": 1.1},
                      rotation=(50, -35, 0)))
    # Each creator's x is its nearest to the centre line: far enough that its widest template
    # (a crown 1.3 m across its middle, a wreck turned 35 degrees 1.95 m, a billboard 2.75 m)
    # stays clear of the guard rails at 6.4 m.
    scenery = [
        creator("TreesLeft", ["TreeRound", "TreeTall", "Pine", "TreeRound"], -9, 14, 0.7),
        creator("TreesRight", ["Pine", "TreeRound", "TreeTall", "Pine"], 9, 14, 0.8, 0.3),
        creator("HousesLeft", ["HouseRed", "HouseBlue", "HouseDark", "HouseRed"], -22, 10, 3.1, 0.5),
        creator("HousesRight", ["HouseBlue", "HouseDark", "HouseRed", "HouseBlue"], 22, 10, 2.7, 1.5),
        creator("WrecksLeft", ["WreckRust", "WreckWhite", "Rock", "WreckRust"], -8.7, 2, 4.3, 2.0),
        creator("SignsRight", ["Billboard", "BillboardBlue", "Rock", "Billboard"], 9.6, 3, 5.2, 1.0),
    ]
    driving_scene(file_name, header, look,
                  # The driving theme: fast, in E minor, drums and running arps; other roads set their own numbers.
                  music(tempo=140, key=40, minor=True, drive=90, seed=3, level=0.25),
                  [road_segment("SegmentA", SEGMENT / 2 - 20, "SegmentB"),
                   road_segment("SegmentB", SEGMENT * 1.5 - 20, "SegmentA")],
                  scenery, roadsidetraps.traps(), controller=controller)


def stress_scene():
    gameplay_scene("StressHighway.json",
                   "The stress level: the highway with ten times its cars and zombies, for benchmarks on the autopilot.",
                   STRESS_CONTROLLER)


def main():
    vehicles_file()
    enemies_file()
    zombies_file()
    effects_file()
    scenery_file()
    roadsidetraps.templates_file()
    gameplay_scene()
    stress_scene()
    # The other roads: each level's own module writes its scene and templates.
    citygen.main()
    nightgen.main()
    # The scenes around the run: the privacy gate, the splash, the menu and the loading scene.
    menugen.main()
    garagegen.main()


if __name__ == "__main__":
    cli()
    main()
