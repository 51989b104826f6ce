#!/usr/bin/python3
"""Independent answers about a hand-made navigation mesh (the baker's JSON), for the tests.

  nav_reference.py shortest MESH.json sx sz ex ez
      length of the shortest path from (sx, sz) to (ex, ez) inside the union of the ground
      polygons (x, z), by a visibility graph over the union's vertices (networkx Dijkstra).
  nav_reference.py distances MESH.json x z [x z ...]
      distance of each point to the union (0 inside), one per line.
"""
import json
import sys

import networkx
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union


def ground_union(path):
    with open(path) as f:
        mesh = json.load(f)
    polygons = []
    for tile in mesh["tiles"]:
        verts = tile["verts"]
        for poly in tile["polys"]:
            polygons.append(Polygon([(verts[i][0], verts[i][2]) for i in poly["verts"]]))
    return unary_union(polygons)


def boundary_points(shape):
    geoms = getattr(shape, "geoms", [shape])
    points = []
    for g in geoms:
        points.extend(g.exterior.coords[:-1])
        for ring in g.interiors:
            points.extend(ring.coords[:-1])
    return points


def shortest_path(shape, start, end):
    """The corners of the shortest way inside the shape, or None when there is none."""
    covered = shape.buffer(1e-6)
    nodes = [start, end] + boundary_points(shape)
    graph = networkx.Graph()
    for i, a in enumerate(nodes):
        graph.add_node(i)
        for j in range(i):
            b = nodes[j]
            if a == b or covered.covers(LineString([a, b])):
                graph.add_edge(i, j, weight=Point(a).distance(Point(b)))
    try:
        return [nodes[i] for i in networkx.dijkstra_path(graph, 0, 1)]
    except networkx.NetworkXNoPath:
        return None


def shortest(shape, start, end):
    path = shortest_path(shape, start, end)
    if path is None:
        return float("inf")
    return sum(Point(a).distance(Point(b)) for a, b in zip(path, path[1:]))


def main():
    command, mesh = sys.argv[1], sys.argv[2]
    values = [float(v) for v in sys.argv[3:]]
    shape = ground_union(mesh)
    if command == "shortest":
        print("%.6f" % shortest(shape, (values[0], values[1]), (values[2], values[3])))
    elif command == "distances":
        for i in range(0, len(values), 2):
            print("%.6f" % shape.distance(Point(values[i], values[i + 1])))
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
