#!/usr/bin/env python3
"""Writes a navigation-mesh set file ('MSET' version 1 of 'DNAV' version 13 tiles) from JSON.

Usage: navmesh_baker.py INPUT.json OUTPUT.bin

Input:
{
  "origin": [x, y, z], "tileWidth": w, "tileHeight": h,        # tile grid (x along x, y along z)
  "maxTiles": n, "maxPolys": n,                                # reference bits (default: counts)
  "tiles": [{
    "x": 0, "y": 0, "layer": 0,
    "verts": [[x, y, z], ...],
    "polys": [{"verts": [i, ...], "flags": 1, "area": 0,
               "detailVerts": [[x, y, z], ...], "detailTris": [[a, b, c], ...]}],
    "offMeshLinks": [{"start": [...], "end": [...], "radius": r, "bidirectional": true,
                      "flags": 1, "area": 2, "linkType": 0, "active": true, "neis": [0, ...] (optional)}],
    "walkableHeight": 2, "walkableRadius": 0.5, "walkableClimb": 0.5,
    "bvTree": true, "heightMesh": false, "linkCapacity": n (optional)
  }]
}
Polygons list their vertices in the core's winding: a unit square is (x, z) = (0, 0), (0, 1),
(1, 1), (1, 0). Edges shared by two
polygons of a tile become inner neighbours; edges on the tile's own border become portals to the
neighbouring tile (side 0 +x, 2 +z, 4 -x, 6 -z). Detail triangles default to the polygon's fan.
Every count is taken from the input; the writer does not check it against the core's limits, so
broken files can be made on purpose ("raw" keys override header fields: {"raw": {"version": 12}};
"bvNodes": [[qminx, qminy, qminz, qmaxx, qmaxy, qmaxz, i], ...] replaces the tree).
"""
import json
import math
import struct
import sys

TILE_MAGIC = 0x444E4156
SET_MAGIC = 0x4D534554
EXTERNAL = 0x8000
EPS = 1e-4


def next_pow2(v):
    v = int(v)
    if v <= 0:
        return 0
    p = 1
    while p < v:
        p <<= 1
    return p


def ilog2(v):
    r = 0
    while v > 1:
        v >>= 1
        r += 1
    return r


def border_side(a, b, tmin, tmax):
    """Side of the tile border the edge a-b lies on, or None."""
    if abs(a[0] - tmax[0]) < EPS and abs(b[0] - tmax[0]) < EPS:
        return 0
    if abs(a[2] - tmax[2]) < EPS and abs(b[2] - tmax[2]) < EPS:
        return 2
    if abs(a[0] - tmin[0]) < EPS and abs(b[0] - tmin[0]) < EPS:
        return 4
    if abs(a[2] - tmin[2]) < EPS and abs(b[2] - tmin[2]) < EPS:
        return 6
    return None


def build_bv_tree(items):
    """items: (poly index, qmin[3], qmax[3]). Returns preorder nodes (qmin, qmax, i)."""
    nodes = []
    # An explicit work list keeps the writer free of recursion limits; "close" fills an inner
    # node's escape count once its subtree is written.
    work = [("build", items)]
    while work:
        kind, payload = work.pop()
        if kind == "close":
            index = payload
            nodes[index][2] = -(len(nodes) - index)
            continue
        part = payload
        qmin = [min(it[1][k] for it in part) for k in range(3)]
        qmax = [max(it[2][k] for it in part) for k in range(3)]
        if len(part) == 1:
            nodes.append([qmin, qmax, part[0][0]])
            continue
        index = len(nodes)
        nodes.append([qmin, qmax, 0])
        axis = 0 if (qmax[0] - qmin[0]) >= (qmax[2] - qmin[2]) else 2
        part = sorted(part, key=lambda it: it[1][axis] + it[2][axis])
        half = len(part) // 2
        work.append(("close", index))
        work.append(("build", part[half:]))
        work.append(("build", part[:half]))
    return nodes


def bake_tile(tile, grid):
    ox, oy, oz = grid["origin"]
    tw, th = grid["tileWidth"], grid["tileHeight"]
    tx, ty = tile.get("x", 0), tile.get("y", 0)
    tmin = (ox + tx * tw, None, oz + ty * th)
    tmax = (ox + (tx + 1) * tw, None, oz + (ty + 1) * th)

    verts = [list(map(float, v)) for v in tile["verts"]]
    polys = tile["polys"]
    links = tile.get("offMeshLinks", [])

    # Inner neighbours by shared vertex pairs.
    edge_owner = {}
    for pi, p in enumerate(polys):
        pv = p["verts"]
        for j in range(len(pv)):
            a, b = pv[j], pv[(j + 1) % len(pv)]
            edge_owner.setdefault((a, b), []).append(pi)
    inner_edges = 0
    portal_edges = 0
    poly_records = []
    for pi, p in enumerate(polys):
        pv = p["verts"]
        neis = []
        for j in range(len(pv)):
            a, b = pv[j], pv[(j + 1) % len(pv)]
            other = [q for q in edge_owner.get((b, a), []) if q != pi]
            if other:
                neis.append(other[0] + 1)
                inner_edges += 1
                continue
            side = None
            if a < len(verts) and b < len(verts):
                side = border_side(verts[a], verts[b], tmin, tmax)
            if side is not None:
                neis.append(EXTERNAL | side)
                portal_edges += 1
            else:
                neis.append(0)
        if "neis" in p:
            neis = p["neis"]
        poly_records.append((pv, neis, p.get("flags", 1), p.get("area", 0), 0))

    # Off-mesh connection polygons come last, each with two vertices of its own.
    off_base = len(poly_records)
    off_records = []
    for li, link in enumerate(links):
        start = list(map(float, link["start"]))
        end = list(map(float, link["end"]))
        vi = len(verts)
        verts.append(start)
        verts.append(end)
        poly_index = off_base + li
        flags = 1 if link.get("active", True) else 0
        poly_records.append(([vi, vi + 1, 0, 0, flags, link.get("linkType", 0)], link.get("neis", [0] * 6),
                             link.get("flags", 1), link.get("area", 0), 1))
        ex = math.floor((end[0] - ox) / tw)
        ey = math.floor((end[2] - oz) / th)
        side = 0xFF
        if (ex, ey) != (tx, ty):
            side = {(1, 0): 0, (1, 1): 1, (0, 1): 2, (-1, 1): 3, (-1, 0): 4, (-1, -1): 5, (0, -1): 6,
                    (1, -1): 7}[(max(-1, min(1, ex - tx)), max(-1, min(1, ey - ty)))]
        off_records.append((start + end, float(link.get("radius", 0.5)), poly_index,
                            1 if link.get("bidirectional", True) else 0, side))

    # Detail meshes: the polygon's fan unless given.
    detail_meshes = []
    detail_verts = []
    detail_tris = []
    for pi, p in enumerate(polys):
        n = len(p["verts"])
        dverts = p.get("detailVerts", [])
        tris = p.get("detailTris")
        if tris is None:
            tris = [[0, i, i + 1] for i in range(1, n - 1)]
        detail_meshes.append((len(detail_verts), len(detail_tris), len(dverts), len(tris)))
        detail_verts.extend(list(map(float, v)) for v in dverts)
        detail_tris.extend(tris)

    ys = [v[1] for v in verts] or [0.0]
    bmin = [tmin[0], min(ys), tmin[2]]
    bmax = [tmax[0], max(ys), tmax[2]]
    extent = max(bmax[0] - bmin[0], bmax[1] - bmin[1], bmax[2] - bmin[2], 1e-3)
    quant = float(tile.get("bvQuantFactor", min(100.0, 30000.0 / extent)))

    bv_nodes = [[n[0:3], n[3:6], n[6]] for n in tile.get("bvNodes", [])]
    if tile.get("bvTree", True) and polys and not bv_nodes:
        items = []
        for pi, p in enumerate(polys):
            pts = [verts[i] for i in p["verts"] if i < len(verts)]
            lo = [min(v[k] for v in pts) for k in range(3)]
            hi = [max(v[k] for v in pts) for k in range(3)]
            qlo = [max(0, int(math.floor((lo[k] - bmin[k]) * quant))) for k in range(3)]
            qhi = [min(65535, int(math.ceil((hi[k] - bmin[k]) * quant))) for k in range(3)]
            items.append((pi, qlo, qhi))
        bv_nodes = build_bv_tree(items)

    link_capacity = tile.get("linkCapacity", inner_edges + portal_edges * 4 + len(links) * 4 + 1)
    flags = 1 if tile.get("heightMesh", False) else 0

    header = {
        "magic": TILE_MAGIC, "version": 13, "x": tx, "y": ty, "layer": tile.get("layer", 0), "userId": 0,
        "polyCount": len(poly_records), "vertCount": len(verts), "maxLinkCount": link_capacity,
        "detailMeshCount": len(detail_meshes), "detailVertCount": len(detail_verts),
        "detailTriCount": len(detail_tris), "bvNodeCount": len(bv_nodes), "offMeshConCount": len(off_records),
        "offMeshBase": off_base, "flags": flags,
    }
    header.update(tile.get("raw", {}))
    out = bytearray()
    out += struct.pack("<Ii13iI", header["magic"], header["version"], header["x"], header["y"], header["layer"],
                       header["userId"], header["polyCount"], header["vertCount"], header["maxLinkCount"],
                       header["detailMeshCount"], header["detailVertCount"], header["detailTriCount"],
                       header["bvNodeCount"], header["offMeshConCount"], header["offMeshBase"], header["flags"])
    out += struct.pack("<3f", tile.get("walkableHeight", 2.0), tile.get("walkableRadius", 0.5),
                       tile.get("walkableClimb", 0.5))
    out += struct.pack("<3f", *bmin) + struct.pack("<3f", *bmax) + struct.pack("<f", quant)
    assert len(out) == 104
    for v in verts:
        out += struct.pack("<3f", *v)
    for pv, neis, pflags, area, ptype in poly_records:
        slots = list(pv) + [0] * (6 - len(pv))
        nslots = list(neis) + [0] * (6 - len(neis))
        count = 2 if ptype == 1 else len(pv)
        out += struct.pack("<I6H6HIBBxx", 0xFFFFFFFF, *slots[:6], *nslots[:6], pflags, count,
                           (area & 0x3F) | (ptype << 6))
    out += b"\0" * (12 * link_capacity)
    for vb, tb, vc, tc in detail_meshes:
        out += struct.pack("<IIHH", vb, tb, vc, tc)
    for v in detail_verts:
        out += struct.pack("<3f", *v)
    for t in detail_tris:
        out += struct.pack("<3Hxx", *t)
    for qmin, qmax, i in bv_nodes:
        out += struct.pack("<3H3Hi", *qmin, *qmax, i)
    for pos, rad, poly, bidir, side in off_records:
        out += struct.pack("<6fffHBBI", *pos, rad, -1.0, poly, bidir, side, 0)
    return bytes(out)


def bake(grid):
    tiles = grid.get("tiles", [])
    max_tiles = grid.get("maxTiles", max(1, len(tiles)))
    max_polys = grid.get("maxPolys", max([len(t["polys"]) + len(t.get("offMeshLinks", [])) for t in tiles] or [1]))
    tile_bits = ilog2(next_pow2(max_tiles))
    poly_bits = ilog2(next_pow2(max_polys))
    out = bytearray()
    out += struct.pack("<IiI", SET_MAGIC, grid.get("setVersion", 1), grid.get("tileCount", len(tiles)))
    out += struct.pack("<5f2i", *grid.get("origin", [0, 0, 0]), grid.get("tileWidth", 10.0),
                       grid.get("tileHeight", 10.0), max_tiles, max_polys)
    for index, tile in enumerate(tiles):
        blob = bake_tile(tile, grid)
        ref = tile.get("ref", (1 << (poly_bits + tile_bits)) | (index << poly_bits))
        out += struct.pack("<Ii", ref & 0xFFFFFFFF, len(blob)) + blob
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(sys.argv[1]) as f:
        grid = json.load(f)
    data = bake(grid)
    with open(sys.argv[2], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
