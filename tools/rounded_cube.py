#!/usr/bin/env python3
"""RoundedCube: a box mesh with rounded edges, written as a mesh data asset under assets/Meshes/.

The grid points of the box surface (integer coordinates 0..size on each axis) are each used once:
for every height a ring along x at z = 0, along z at x = xSize, back along x at z = zSize and back
along z at x = 0, then the inner points of the top face and of the bottom face, row by row. Each
point is pulled onto a box shrunk by `roundness` and pushed out again along its normal, so edges
and corners turn round. Three sub-meshes hold the faces across z, across x and across y; front
faces wind clockwise, as the engine draws them.

  python3 tools/rounded_cube.py           writes assets/Meshes/RoundedCube.asset.json
  python3 tools/rounded_cube.py --check   checks counts, indices and normals for a few sizes
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


class RoundedCube:
    def __init__(self, x_size=10, y_size=10, z_size=10, roundness=1, offset=(0, 0, 0), scale=(1, 1, 1),
                 mesh_name="Procedural Cube"):
        self.size = (x_size, y_size, z_size)
        self.roundness = roundness
        self.offset = offset
        self.scale = scale
        self.mesh_name = mesh_name
        self.vertices, self.normals, self.cube_uv = [], [], []
        self.sub_meshes = [[], [], []]

    @staticmethod
    def vertex_count(x, y, z):
        return 4 * (x + y + z) - 4 + 2 * ((x - 1) * (y - 1) + (x - 1) * (z - 1) + (y - 1) * (z - 1))

    def generate(self):
        self.create_vertices()
        self.create_triangles()
        return self

    # ---- vertices

    def set_vertex(self, x, y, z):
        r = self.roundness
        inner = [min(max(c, r), s - r) for c, s in zip((x, y, z), self.size)]
        d = [c - i for c, i in zip((x, y, z), inner)]
        length = math.sqrt(sum(v * v for v in d))
        normal = [v / length for v in d] if length > 0.00001 else [0.0, 0.0, 0.0]
        vertex = [(i + n * r) * s + o for i, n, s, o in zip(inner, normal, self.scale, self.offset)]
        self.vertices.append(vertex)
        self.normals.append(normal)
        self.cube_uv.append([x, y, z, 0])

    def create_vertices(self):
        xs, ys, zs = self.size
        for y in range(ys + 1):
            for x in range(xs + 1):
                self.set_vertex(x, y, 0)
            for z in range(1, zs + 1):
                self.set_vertex(xs, y, z)
            for x in range(xs - 1, -1, -1):
                self.set_vertex(x, y, zs)
            for z in range(zs - 1, 0, -1):
                self.set_vertex(0, y, z)
        for y in (ys, 0):
            for z in range(1, zs):
                for x in range(1, xs):
                    self.set_vertex(x, y, z)

    # ---- triangles

    @staticmethod
    def set_quad(triangles, v00, v10, v01, v11):
        # Lower-left, lower-right, upper-left, upper-right: (ll, ul, lr) and (lr, ul, ur).
        triangles += [v00, v01, v10, v10, v01, v11]

    def ring(self):
        xs, _, zs = self.size
        return 2 * (xs + zs)

    def face_vertex(self, gx, gz, top):
        """The index of the top (or bottom) face's grid point (gx, gz)."""
        xs, ys, zs = self.size
        r = self.ring()
        base = ys * r if top else 0
        if gz == 0:
            return base + gx
        if gx == xs:
            return base + xs + gz
        if gz == zs:
            return base + xs + zs + (xs - gx)
        if gx == 0:
            return base + 2 * xs + zs + (zs - gz)
        inner = (ys + 1) * r + (0 if top else (xs - 1) * (zs - 1))
        return inner + (gz - 1) * (xs - 1) + (gx - 1)

    def create_triangles(self):
        xs, ys, zs = self.size
        r = self.ring()
        across_z, across_x, across_y = self.sub_meshes
        for y in range(ys):
            v = y * r
            for i in range(r):
                nxt = v + i + 1 if i < r - 1 else v
                target = across_z if i < xs or xs + zs <= i < 2 * xs + zs else across_x
                self.set_quad(target, v + i, nxt, v + i + r, nxt + r)
        self.create_top_face(across_y)
        self.create_bottom_face(across_y)

    def create_top_face(self, triangles):
        xs, _, zs = self.size
        for gz in range(zs):
            for gx in range(xs):
                self.set_quad(triangles, self.face_vertex(gx, gz, True), self.face_vertex(gx + 1, gz, True),
                              self.face_vertex(gx, gz + 1, True), self.face_vertex(gx + 1, gz + 1, True))

    def create_bottom_face(self, triangles):
        # Seen from below: mirrored along z, so the winding stays clockwise from outside.
        xs, _, zs = self.size
        for gz in range(zs):
            for gx in range(xs):
                self.set_quad(triangles, self.face_vertex(gx, gz + 1, False), self.face_vertex(gx + 1, gz + 1, False),
                              self.face_vertex(gx, gz, False), self.face_vertex(gx + 1, gz, False))

    # ---- colliders (what the editor step would add; the runtime reads them from the template)

    def colliders(self):
        x, y, z = self.size
        r = self.roundness
        boxes = [{"type": "BoxCollider", "fields": {"size": s}}
                 for s in ([x, y - 2 * r, z - 2 * r], [x - 2 * r, y, z - 2 * r], [x - 2 * r, y - 2 * r, z])]
        capsules = []
        for a in (r, y - r):
            for b in (r, z - r):
                capsules.append(([x / 2, a, b], 0, x))
        for a in (r, x - r):
            for b in (r, z - r):
                capsules.append(([a, y / 2, b], 1, y))
        for a in (r, x - r):
            for b in (r, y - r):
                capsules.append(([a, b, z / 2], 2, z))
        caps = [{"type": "CapsuleCollider", "fields": {"center": c, "direction": d, "height": h, "radius": r}}
                for c, d, h in capsules]
        return boxes + caps

    def document(self):
        return {"vertices": self.vertices, "normals": self.normals,
                "colors": [[c / 255 for c in uv] for uv in self.cube_uv], "subMeshes": self.sub_meshes}


def check():
    problems = []
    for size in [(1, 1, 1), (2, 3, 4), (10, 10, 10), (3, 1, 2)]:
        cube = RoundedCube(*size, roundness=min(1, min(size) // 2) if min(size) > 1 else 0).generate()
        x, y, z = size
        n = len(cube.vertices)
        if n != RoundedCube.vertex_count(x, y, z):
            problems.append(f"{size}: {n} vertices, expected {RoundedCube.vertex_count(x, y, z)}")
        for i, (expected, sub) in enumerate(zip((x * y * 12, y * z * 12, x * z * 12), cube.sub_meshes)):
            if len(sub) != expected:
                problems.append(f"{size}: sub-mesh {i} has {len(sub)} indices, expected {expected}")
            if any(not 0 <= v < n for v in sub):
                problems.append(f"{size}: sub-mesh {i} has an index out of range")
        centre = [s / 2 for s in size]
        for sub in cube.sub_meshes:
            for t in range(0, len(sub), 3):
                a, b, c = (cube.vertices[k] for k in sub[t:t + 3])
                u = [b[i] - a[i] for i in range(3)]
                v = [c[i] - a[i] for i in range(3)]
                face = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
                mid = [(a[i] + b[i] + c[i]) / 3 - centre[i] for i in range(3)]
                if sum(f * m for f, m in zip(face, mid)) <= 0:
                    problems.append(f"{size}: triangle {t // 3} faces inward")
                    break
        for vert, normal in zip(cube.vertices, cube.normals):
            # Points inside the shrunk box keep a zero normal (roundness 0 has only those).
            if any(normal) and sum((vert[i] - centre[i]) * normal[i] for i in range(3)) <= 0:
                problems.append(f"{size}: a vertex normal points inward")
                break
        used = {k for sub in cube.sub_meshes for k in sub}
        if len(used) != n:
            problems.append(f"{size}: {n - len(used)} vertices belong to no triangle")
    for p in problems:
        print("rounded_cube:", p)
    return not problems


if __name__ == "__main__":
    if "--check" in sys.argv:
        sys.exit(0 if check() else 1)
    cube = RoundedCube().generate()
    path = os.path.join(ROOT, "Meshes", "RoundedCube.asset.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(cube.document(), f)
        f.write("\n")
    print(f"wrote {os.path.relpath(path, ROOT)}: {len(cube.vertices)} vertices")
