using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Static batching of scripted meshes: which objects share a combined mesh, and its vertices
    // against numpy's transform of the inputs.
    [TestFixture]
    public class StaticBatchingTests : SceneFixture
    {
        const string kShader = "Shader \"Test/Plain\" { SubShader { Pass { } } }";

        readonly List<Object> m_Assets = new List<Object>();

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [TearDown]
        public void DestroyAssets()
        {
            foreach (Object asset in m_Assets)
                Object.DestroyImmediate(asset);
            m_Assets.Clear();
        }

        // A mesh of the vertex count on a spiral, with one triangle per submesh.
        Mesh MakeMesh(int vertexCount, int submeshes)
        {
            var mesh = new Mesh();
            var vertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                vertices[i] = new Vector3(Mathf.Cos(i * 0.01f) * (1 + i * 1e-4f), i * 1e-3f, Mathf.Sin(i * 0.01f));
            mesh.vertices = vertices;
            mesh.subMeshCount = submeshes;
            for (int s = 0; s < submeshes; ++s)
                mesh.SetTriangles(new[] { 3 * s, 3 * s + 1, 3 * s + 2 }, s);
            m_Assets.Add(mesh);
            return mesh;
        }

        GameObject MakeObject(string name, Mesh mesh, Vector3 position, Quaternion rotation, Vector3 scale, params Material[] materials)
        {
            GameObject go = Make(name, typeof(MeshFilter), typeof(MeshRenderer));
            go.transform.position = position;
            go.transform.rotation = rotation;
            go.transform.localScale = scale;
            ((MeshFilter)go.GetComponent(typeof(MeshFilter))).sharedMesh = mesh;
            ((Renderer)go.GetComponent(typeof(Renderer))).sharedMaterials = materials;
            return go;
        }

        Material MakeMaterial()
        {
            var material = new Material(kShader);
            m_Assets.Add(material);
            return material;
        }

        static Mesh MeshOf(GameObject go)
        {
            return ((MeshFilter)go.GetComponent(typeof(MeshFilter))).sharedMesh;
        }

        static Renderer RendererOf(GameObject go)
        {
            return (Renderer)go.GetComponent(typeof(Renderer));
        }

        [Test]
        public void MeshesThatWouldPassTheLimitTogetherStayApart()
        {
            Material material = MakeMaterial();
            Mesh large = MakeMesh(40000, 1), medium = MakeMesh(30000, 1);
            GameObject a = MakeObject("A", large, Vector3.zero, Quaternion.identity, Vector3.one, material);
            GameObject b = MakeObject("B", medium, Vector3.one, Quaternion.identity, Vector3.one, material);
            StaticBatchingUtility.Combine(new[] { a, b }, null);
            Assert.AreSame(large, MeshOf(a));
            Assert.AreSame(medium, MeshOf(b));
            Assert.IsFalse(RendererOf(a).isPartOfStaticBatch);
            Assert.IsFalse(RendererOf(b).isPartOfStaticBatch);
        }

        // numpy: every input vertex through its object's matrix; the count and the box around them.
        const string kTransformScript =
            "import sys, struct, numpy as np\n" +
            "data = sys.stdin.buffer.read()\n" +
            "n = struct.unpack_from('<i', data, 0)[0]\n" +
            "offset = 4\n" +
            "expected = []\n" +
            "for _ in range(n):\n" +
            "    m = np.frombuffer(data, '<f4', 16, offset).astype(np.float64).reshape(4, 4, order='F'); offset += 64\n" +
            "    count = struct.unpack_from('<i', data, offset)[0]; offset += 4\n" +
            "    v = np.frombuffer(data, '<f4', count * 3, offset).astype(np.float64).reshape(count, 3); offset += count * 12\n" +
            "    expected.append((np.hstack([v, np.ones((count, 1))]) @ m.T)[:, :3])\n" +
            "expected = np.vstack(expected)\n" +
            "print(len(expected), ' '.join(repr(float(v)) for v in list(expected.min(axis=0)) + list(expected.max(axis=0))))\n";

        [Test]
        public void MeshesUpToTheLimitShareOneCombinedMesh()
        {
            Material material = MakeMaterial();
            GameObject[] gos =
            {
                MakeObject("First", MakeMesh(30000, 1), new Vector3(1, 2, 3), Quaternion.AngleAxis(30, Vector3.up), Vector3.one, material),
                MakeObject("Second", MakeMesh(30000, 1), new Vector3(-4, 0, 1), Quaternion.AngleAxis(-70, new Vector3(1, 1, 0)), new Vector3(2, 1, 0.5f), material),
                MakeObject("Third", MakeMesh(4000, 1), new Vector3(0, -3, 0), Quaternion.identity, new Vector3(-1, 1, 1), material),
            };
            var inputs = new Dictionary<GameObject, Mesh>();
            foreach (GameObject go in gos)
                inputs[go] = MeshOf(go);
            StaticBatchingUtility.Combine(gos, null);
            Mesh combined = MeshOf(gos[0]);
            Assert.AreEqual("Combined Mesh (root: scene)", combined.name);
            Assert.AreEqual(64000, combined.vertexCount);
            Assert.AreEqual(3, combined.subMeshCount);
            foreach (GameObject go in gos)
            {
                Assert.AreSame(combined, MeshOf(go), go.name);
                Assert.IsTrue(RendererOf(go).isPartOfStaticBatch, go.name);
            }

            var stream = new MemoryStream();
            var writer = new BinaryWriter(stream);
            writer.Write(gos.Length);
            // The array comes back in batch order.
            foreach (GameObject go in gos)
            {
                Matrix4x4 m = go.transform.localToWorldMatrix;
                for (int i = 0; i < 16; ++i)
                    writer.Write(m[i % 4, i / 4]);
                Vector3[] vertices = inputs[go].vertices;
                writer.Write(vertices.Length);
                foreach (Vector3 v in vertices)
                {
                    writer.Write(v.x);
                    writer.Write(v.y);
                    writer.Write(v.z);
                }
            }
            // The combined mesh keeps no vertices for scripts: its bounds show where they went.
            string[] answer = PythonOracle.Run(kTransformScript, stream.ToArray()).Split(' ');
            Assert.AreEqual("64000", answer[0]);
            Bounds bounds = combined.bounds;
            Vector3[] corners = { bounds.min, bounds.max };
            for (int i = 0; i < 6; ++i)
                Assert.AreEqual(double.Parse(answer[1 + i], CultureInfo.InvariantCulture), corners[i / 3][i % 3], 1e-4, "bound " + i);

            // A second run finds every renderer batched already.
            StaticBatchingUtility.Combine(gos, null);
            foreach (GameObject go in gos)
                Assert.AreSame(combined, MeshOf(go), go.name);
            m_Assets.Add(combined);
        }

        [Test]
        public void ExtraMaterialsAreCutWithOneWarning()
        {
            Material a = MakeMaterial(), b = MakeMaterial(), c = MakeMaterial();
            GameObject many = MakeObject("Many", MakeMesh(100, 2), Vector3.zero, Quaternion.identity, Vector3.one, a, b, c);
            GameObject other = MakeObject("Other", MakeMesh(100, 1), Vector3.one, Quaternion.identity, Vector3.one, a);
            using (var console = new ConsoleCapture())
            {
                StaticBatchingUtility.Combine(new[] { many, other }, null);
                string text = console.Text;
                StringAssert.Contains("Mesh has more materials (3) than subsets (2)", text);
                Assert.AreEqual(text.IndexOf("more materials"), text.LastIndexOf("more materials"));
            }
            Assert.AreEqual(new[] { a, b }, RendererOf(many).sharedMaterials);
            Mesh combined = MeshOf(many);
            Assert.AreSame(combined, MeshOf(other));
            Assert.AreEqual(3, combined.subMeshCount);
            m_Assets.Add(combined);
        }

        [Test]
        public void AMissingObjectIsSkippedAndTheRestBatched()
        {
            Material material = MakeMaterial();
            GameObject a = MakeObject("A", MakeMesh(10, 1), Vector3.zero, Quaternion.identity, Vector3.one, material);
            GameObject b = MakeObject("B", MakeMesh(10, 1), Vector3.one, Quaternion.identity, Vector3.one, material);
            GameObject lone = MakeObject("Lone", MakeMesh(10, 1), Vector3.one, Quaternion.identity, Vector3.one, material);
            StaticBatchingUtility.Combine(new[] { a, null, b }, null);
            Assert.IsTrue(RendererOf(a).isPartOfStaticBatch);
            Assert.IsTrue(RendererOf(b).isPartOfStaticBatch);
            m_Assets.Add(MeshOf(a));
            // A single object makes no batch.
            Mesh own = MeshOf(lone);
            StaticBatchingUtility.Combine(new[] { lone }, null);
            Assert.AreSame(own, MeshOf(lone));
            Assert.IsFalse(RendererOf(lone).isPartOfStaticBatch);
        }

        // A mesh without submeshes still takes its place in the batch: its vertices are counted into
        // the next objects' offsets, so they are combined too and the next triangles find theirs.
        [Test]
        public void AMeshWithoutSubmeshesKeepsTheOffsetsOfTheRest()
        {
            Material material = MakeMaterial();
            GameObject bare = MakeObject("Bare", MakeMesh(5, 0), new Vector3(100, 0, 0), Quaternion.identity, Vector3.one, material);
            GameObject first = MakeObject("First", MakeMesh(3, 1), Vector3.zero, Quaternion.identity, Vector3.one, material);
            GameObject second = MakeObject("Second", MakeMesh(3, 1), Vector3.one, Quaternion.identity, Vector3.one, material);
            string text;
            using (var console = new ConsoleCapture())
            {
                StaticBatchingUtility.Combine(new[] { bare, first, second }, null);
                text = console.Text;
            }
            Mesh combined = MeshOf(first);
            m_Assets.Add(combined);
            Assert.AreSame(combined, MeshOf(second));
            Assert.AreEqual(11, combined.vertexCount);
            Assert.AreEqual(2, combined.subMeshCount);
            StringAssert.DoesNotContain("out of bounds", text);
            Assert.AreEqual(100, combined.bounds.max.x, 1.5f);
        }

        // The index step writes into the mesh the vertex step made; without one it reports and stops.
        [Test]
        public void IndicesWithoutACombinedMeshAreRefused()
        {
            System.Type record = typeof(Mesh).Assembly.GetType("KorvaEngine.MeshSubsetCombineUtility+SubMeshInstance");
            System.Reflection.MethodInfo combine = typeof(StaticBatchingUtility).GetMethod(
                "InternalCombineIndices", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            using (var console = new ConsoleCapture())
            {
                combine.Invoke(null, new object[] { System.Array.CreateInstance(record, 2), null });
                StringAssert.Contains("StaticBatchingUtility: the combined mesh is missing", console.Text);
            }
        }

        [Test]
        public void WithARootTheBatchIsInItsSpace()
        {
            Material material = MakeMaterial();
            GameObject root = Make("Root");
            root.transform.position = new Vector3(10, 0, 0);
            GameObject a = MakeObject("A", MakeMesh(3, 1), new Vector3(11, 0, 0), Quaternion.identity, Vector3.one, material);
            GameObject b = MakeObject("B", MakeMesh(3, 1), new Vector3(12, 0, 0), Quaternion.identity, Vector3.one, material);
            GameObject outside = MakeObject("Outside", MakeMesh(3, 1), Vector3.zero, Quaternion.identity, Vector3.one, material);
            a.transform.parent = root.transform;
            b.transform.parent = root.transform;
            StaticBatchingUtility.Combine(root);
            Mesh combined = MeshOf(a);
            Assert.AreEqual("Combined Mesh (root: Root)", combined.name);
            Assert.IsFalse(RendererOf(outside).isPartOfStaticBatch);
            // In the root's space the objects sit one and two units right of the origin.
            float low = float.MaxValue, high = float.MinValue;
            foreach (Vector3 v in MakeMesh(3, 1).vertices)
            {
                low = Mathf.Min(low, v.x);
                high = Mathf.Max(high, v.x);
            }
            Assert.AreEqual(low + 1, combined.bounds.min.x, 1e-5f);
            Assert.AreEqual(high + 2, combined.bounds.max.x, 1e-5f);
            m_Assets.Add(combined);
        }
    }
}
