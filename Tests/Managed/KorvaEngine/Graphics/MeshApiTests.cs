using System;
using System.Globalization;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Meshes built and read by scripts, mesh filters and the value types of meshes.
    [TestFixture]
    public class MeshApiTests : SceneFixture
    {
        static readonly Vector3[] kQuad = { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(1, 1, 0) };

        static Mesh Quad(string name)
        {
            var mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = kQuad;
            mesh.triangles = new[] { 0, 2, 1, 2, 3, 1 };
            return mesh;
        }

        [Test]
        public void ChannelsRoundTripAndGrowWithTheVertices()
        {
            var mesh = new Mesh();
            Assert.IsNotNull(mesh.vertices);
            Assert.AreEqual(0, mesh.vertices.Length);
            mesh.vertices = kQuad;
            mesh.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            mesh.colors32 = new[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255), new Color32(0, 0, 255, 255), new Color32(1, 2, 3, 4) };
            mesh.triangles = new[] { 0, 2, 1, 2, 3, 1 };
            mesh.RecalculateBounds();
            Assert.AreEqual(4, mesh.vertexCount);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.center);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.extents);
            Assert.AreEqual(kQuad, mesh.vertices);
            Assert.AreEqual(new Color32(1, 2, 3, 4), mesh.colors32[3]);
            Assert.AreEqual(3f / 255f, mesh.colors[3].b, 1e-7f);
            Assert.AreEqual(new[] { 0, 2, 1, 2, 3, 1 }, mesh.triangles);
            Assert.AreEqual(mesh.uv2, mesh.uv2Alias);

            // Six vertices: the other channels grow, new colours white.
            var six = new Vector3[6];
            Array.Copy(kQuad, six, 4);
            mesh.vertices = six;
            Assert.AreEqual(6, mesh.colors32.Length);
            Assert.AreEqual(new Color32(255, 255, 255, 255), mesh.colors32[5]);
            Assert.AreEqual(6, mesh.uv.Length);

            mesh.normals = null;
            Assert.AreEqual(0, mesh.normals.Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void RefusalsLeaveTheMeshAsItWas()
        {
            Mesh mesh = Quad("Refusing");
            using (var console = new ConsoleCapture())
            {
                mesh.vertices = new Vector3[2];
                mesh.uv = new Vector2[3];
                mesh.SetTriangles(new[] { 0, 1 }, 0);
                mesh.SetTriangles(new[] { 0, 1, 2 }, 4);
                mesh.subMeshCount = -1;
                Assert.AreEqual(MeshTopology.Triangles, mesh.GetTopology(-1));
                Assert.AreEqual(0, mesh.GetTriangles(7).Length);
                string text = console.Text;
                StringAssert.Contains("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.", text);
                StringAssert.Contains("Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", text);
                StringAssert.Contains("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", text);
                StringAssert.Contains("Failed setting triangles. Submesh index is out of bounds.", text);
                StringAssert.Contains("subMeshCount can't be set to negative value", text);
                StringAssert.Contains("Failed getting topology. Submesh index is out of bounds.", text);
                StringAssert.Contains("Failed getting triangles. Submesh index is out of bounds.", text);
            }
            Assert.AreEqual(4, mesh.vertexCount);
            Assert.AreEqual(1, mesh.subMeshCount);
            Assert.AreEqual(6, mesh.triangles.Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void UnreadableMeshesAnswerOnlyTheirCountAndBounds()
        {
            Mesh mesh = Quad("Sealed");
            mesh.RecalculateBounds();
            GraphicsHost.SetMeshReadable(mesh, false);
            using (var console = new ConsoleCapture())
            {
                Assert.AreEqual(0, mesh.vertices.Length);
                mesh.triangles = new[] { 0, 1, 2 };
                mesh.RecalculateNormals();
                mesh.MarkDynamic();
                string text = console.Text;
                StringAssert.Contains("Not allowed to access vertices on mesh 'Sealed'", text);
                StringAssert.Contains("Not allowed to access triangles on mesh 'Sealed'", text);
                StringAssert.Contains("Not allowed to call RecalculateNormals() on mesh 'Sealed'", text);
            }
            Assert.IsFalse(mesh.isReadable);
            Assert.AreEqual(4, mesh.vertexCount);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), mesh.bounds.center);
            GraphicsHost.SetMeshReadable(mesh, true);
            Assert.AreEqual(6, mesh.triangles.Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void SubmeshesStripsAndTopologies()
        {
            Mesh mesh = Quad("Strips");
            mesh.subMeshCount = 3;
            mesh.SetIndices(new[] { 0, 1, 3, 2 }, MeshTopology.Quads, 2);
            Assert.AreEqual(MeshTopology.Quads, mesh.GetTopology(2));
            Assert.AreEqual(new[] { 0, 1, 3, 2 }, mesh.GetIndices(2));
            Assert.AreEqual(new[] { 0, 1, 3, 0, 3, 2 }, mesh.GetTriangles(2));
            mesh.triangles = new[] { 0, 1, 2, 2, 1, 3 };
            Assert.AreEqual(1, mesh.subMeshCount);

            mesh.SetTriangleStrip(new[] { 0, 1, 2, 3 }, 0);
            Assert.AreEqual(new[] { 0, 1, 2, 2, 1, 3 }, mesh.GetTriangles(0));
            mesh.SetTriangleStrip(new[] { 0, 1, 1, 2 }, 0);
            Assert.AreEqual(0, mesh.GetTriangles(0).Length);
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void CombiningAppliesEachMatrix()
        {
            Mesh a = Quad("A"), b = Quad("B");
            var target = new Mesh();
            var combine = new CombineInstance[2];
            combine[0].mesh = a;
            combine[0].transform = Matrix4x4.identity;
            combine[1].mesh = b;
            combine[1].transform = Matrix4x4.TRS(new Vector3(10, 0, 0), Quaternion.identity, Vector3.one);
            target.CombineMeshes(combine);
            Assert.AreEqual(8, target.vertexCount);
            Assert.AreEqual(1, target.subMeshCount);
            Assert.AreEqual(new Vector3(11, 1, 0), target.vertices[7]);
            target.CombineMeshes(combine, false);
            Assert.AreEqual(2, target.subMeshCount);
            Assert.AreEqual(new[] { 4, 6, 5, 6, 7, 5 }, target.GetTriangles(1));

            var dead = new CombineInstance();
            Mesh gone = Quad("Gone");
            Object.DestroyImmediate(gone);
            dead.mesh = gone;
            Assert.IsNull(dead.mesh);
            Assert.AreSame(a, combine[0].mesh);
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            Object.DestroyImmediate(target);
        }

        [Test]
        public void AFilterCopiesItsSharedMeshOnce()
        {
            Mesh shared = Quad("Board");
            GameObject holder = Make("Holder", typeof(MeshFilter));
            var filter = (MeshFilter)holder.GetComponent(typeof(MeshFilter));
            filter.sharedMesh = shared;
            Mesh own = filter.mesh;
            Assert.AreNotSame(shared, own);
            Assert.AreEqual("Board Instance", own.name);
            Assert.AreSame(own, filter.mesh);
            Assert.AreSame(own, filter.sharedMesh);
            Assert.AreEqual(4, own.vertexCount);
            GameObject empty = Make("Empty", typeof(MeshFilter));
            Mesh fresh = ((MeshFilter)empty.GetComponent(typeof(MeshFilter))).mesh;
            Assert.AreEqual(0, fresh.vertexCount);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(fresh);
            Object.DestroyImmediate(shared);
        }

        // The hash the engine defines, from the weights' bits as Python's struct packs them.
        static int PythonHash(BoneWeight w)
        {
            string script = string.Format(CultureInfo.InvariantCulture,
                "import struct\n" +
                "def bits(f): return struct.unpack('<i', struct.pack('<f', f))[0]\n" +
                "def i32(v): return struct.unpack('<i', struct.pack('<I', v & 0xffffffff))[0]\n" +
                "w = [float('{0}'), float('{1}'), float('{2}'), float('{3}')]\n" +
                "b = [{4}, {5}, {6}, {7}]\n" +
                "h = b[0] ^ i32(b[1] << 2) ^ (b[2] >> 2) ^ (b[3] >> 1) ^ i32(bits(w[0]) << 5) ^ i32(bits(w[1]) << 4) ^ (bits(w[2]) >> 4) ^ (bits(w[3]) >> 3)\n" +
                "print(i32(h))",
                Literal(w.weight0), Literal(w.weight1), Literal(w.weight2), Literal(w.weight3),
                w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3);
            return int.Parse(PythonOracle.Run(script, null), CultureInfo.InvariantCulture);
        }

        static string Literal(float value)
        {
            if (value == 0 && 1 / value < 0)
                return "-0.0";
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static BoneWeight Weight(float w0, float w1, float w2, float w3, int b0, int b1, int b2, int b3)
        {
            var weight = new BoneWeight();
            weight.weight0 = w0; weight.weight1 = w1; weight.weight2 = w2; weight.weight3 = w3;
            weight.boneIndex0 = b0; weight.boneIndex1 = b1; weight.boneIndex2 = b2; weight.boneIndex3 = b3;
            return weight;
        }

        [Test]
        public void BoneWeightHashAndEquality()
        {
            BoneWeight plain = Weight(0.5f, 0.25f, -0.125f, 0.125f, 3, -7, 1 << 20, -1);
            BoneWeight negativeZero0 = Weight(-0.0f, 0.25f, 0.5f, 0.25f, 1, 2, 3, 4);
            BoneWeight zero0 = Weight(0.0f, 0.25f, 0.5f, 0.25f, 1, 2, 3, 4);
            BoneWeight negativeZero2 = Weight(0.5f, 0.25f, -0.0f, 0.25f, 1, 2, 3, 4);
            BoneWeight zero2 = Weight(0.5f, 0.25f, 0.0f, 0.25f, 1, 2, 3, 4);
            foreach (BoneWeight w in new[] { plain, negativeZero0, zero0, negativeZero2, zero2 })
                Assert.AreEqual(PythonHash(w), w.GetHashCode(), w.weight0 + " " + w.weight2);
            // The left shift drops the sign bit of weight0; the right shift of weight2 keeps it.
            Assert.AreEqual(zero0.GetHashCode(), negativeZero0.GetHashCode());
            Assert.AreNotEqual(zero2.GetHashCode(), negativeZero2.GetHashCode());
            Assert.IsTrue(zero2 == negativeZero2);
            Assert.IsTrue(zero2.Equals(negativeZero2));

            BoneWeight near = plain;
            near.weight1 += 1e-6f;
            Assert.IsTrue(near == plain);
            Assert.IsFalse(near.Equals(plain));
            Assert.IsFalse(plain.Equals(null));
            BoneWeight otherBone = plain;
            otherBone.boneIndex3 = 0;
            Assert.IsTrue(otherBone != plain);

            var mesh = Quad("Skinned");
            mesh.boneWeights = new[] { plain, zero0, zero2, near };
            Assert.AreEqual(plain, mesh.boneWeights[0]);
            Assert.AreEqual(4, mesh.boneWeights.Length);
            Object.DestroyImmediate(mesh);
        }
    }
}
