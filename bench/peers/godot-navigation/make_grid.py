#!/usr/bin/python3
"""Writes the navigation benchmark's mesh: 64 x 64 tiles of 4 x 4 square cells (2 units wide),
with the cells where (7 gx + 13 gz) mod 11 = 0 left out as holes (no two holes touch, so the
mesh stays connected), and random start and end points on walkable cells.

  make_grid.py BAKER_INPUT.json PEER_INPUT.json PAIRS.txt

The first file is tools/NavMeshBaker's input, the second the same polygons and points for the
Godot peer (main.gd): flat vertex coordinates, polygons as vertex indices, point pairs; the third
the pairs for the engine's side, one "sx sy sz ex ey ez" line each.
"""
import json
import random
import sys

TILES = 64
CELLS = 4      # per tile side
CELL = 2.0
PAIRS = 100


def hole(gx, gz):
    return (7 * gx + 13 * gz) % 11 == 0


def main():
    tiles = []
    peer_verts = {}
    peer_polys = []
    for ty in range(TILES):
        for tx in range(TILES):
            verts = {}
            polys = []
            for cz in range(CELLS):
                for cx in range(CELLS):
                    gx, gz = tx * CELLS + cx, ty * CELLS + cz
                    if hole(gx, gz):
                        continue
                    x0, z0 = gx * CELL, gz * CELL
                    corners = [(x0, z0), (x0, z0 + CELL), (x0 + CELL, z0 + CELL), (x0 + CELL, z0)]
                    polys.append({"verts": [verts.setdefault(c, len(verts)) for c in corners]})
                    peer_polys.append([peer_verts.setdefault(c, len(peer_verts)) for c in corners])
            ordered = sorted(verts, key=verts.get)
            tiles.append({"x": tx, "y": ty, "verts": [[x, 0, z] for x, z in ordered], "polys": polys})
    rng = random.Random(1)
    walkable = [(gx, gz) for gz in range(TILES * CELLS) for gx in range(TILES * CELLS) if not hole(gx, gz)]

    def point():
        gx, gz = rng.choice(walkable)
        return [gx * CELL + rng.uniform(0.2, CELL - 0.2), 0.0, gz * CELL + rng.uniform(0.2, CELL - 0.2)]

    pairs = [[point(), point()] for _ in range(PAIRS)]
    with open(sys.argv[1], "w") as f:
        json.dump({"origin": [0, 0, 0], "tileWidth": CELLS * CELL, "tileHeight": CELLS * CELL,
                   "maxTiles": TILES * TILES, "maxPolys": CELLS * CELLS, "tiles": tiles}, f)
    flat = []
    for x, z in sorted(peer_verts, key=peer_verts.get):
        flat += [x, 0.0, z]
    with open(sys.argv[2], "w") as f:
        json.dump({"verts": flat, "polys": peer_polys, "pairs": pairs}, f)
    with open(sys.argv[3], "w") as f:
        for start, end in pairs:
            f.write("%r %r %r %r %r %r\n" % tuple(start + end))
    return 0


if __name__ == "__main__":
    sys.exit(main())
