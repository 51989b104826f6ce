using System;
using System.Globalization;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Frustum planes and box tests, the scene's lightmaps and light probes, and compute shaders
    // from scripts.
    [TestFixture]
    public class GeometryApiTests
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [SetUp]
        public void FreshSettings()
        {
            GraphicsHost.ResetSettings();
        }

        static float[] Values(Plane plane)
        {
            return new[] { plane.normal.x, plane.normal.y, plane.normal.z, plane.distance };
        }

        [Test]
        public void TheIdentitysPlanesAreTheUnitCubesFaces()
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.identity);
            var expected = new[] { new[] { 1f, 0, 0, 1 }, new[] { -1f, 0, 0, 1 }, new[] { 0f, 1, 0, 1 },
                                   new[] { 0f, -1, 0, 1 }, new[] { 0f, 0, 1, 1 }, new[] { 0f, 0, -1, 1 } };
            Assert.AreEqual(6, planes.Length);
            for (int i = 0; i < 6; ++i)
                Assert.AreEqual(expected[i], Values(planes[i]), "plane " + i);
        }

        // numpy's row sums and differences, normalised by the normal's length.
        const string kPlanesScript =
            "import sys, numpy as np\n" +
            "m = np.array([float(v) for v in sys.argv[1:]], dtype=np.float64).reshape(4, 4, order='F')\n" +
            "r = [m[0], m[1], m[2], m[3]]\n" +
            "for p in [r[3] + r[0], r[3] - r[0], r[3] + r[1], r[3] - r[1], r[3] + r[2], r[3] - r[2]]:\n" +
            "    print(' '.join(repr(float(v)) for v in p / np.linalg.norm(p[:3])))\n";

        [Test]
        public void PlanesOfRandomMatricesMatchNumpy()
        {
            var random = new System.Random(7);
            for (int round = 0; round < 4; ++round)
            {
                var m = new Matrix4x4();
                var arguments = new string[16];
                for (int i = 0; i < 16; ++i)
                {
                    m[i % 4, i / 4] = (float)(random.NextDouble() * 4 - 2);
                    arguments[i] = m[i % 4, i / 4].ToString("R", CultureInfo.InvariantCulture);
                }
                Plane[] planes = GeometryUtility.CalculateFrustumPlanes(m);
                string[] lines = PythonOracle.RunWithArguments(kPlanesScript, string.Join(" ", arguments)).Split('\n');
                for (int p = 0; p < 6; ++p)
                {
                    string[] values = lines[p].Trim().Split(' ');
                    float[] actual = Values(planes[p]);
                    for (int k = 0; k < 4; ++k)
                        Assert.AreEqual(double.Parse(values[k], CultureInfo.InvariantCulture), actual[k], 1e-5, "round " + round + " plane " + p);
                }
            }
        }

        [Test]
        public void ACameraGivesTheProductOfItsMatrices()
        {
            var holder = new GameObject("Eye", typeof(Camera));
            var camera = (Camera)holder.GetComponent(typeof(Camera));
            camera.transform.position = new Vector3(1, 2, -3);
            Plane[] direct = GeometryUtility.CalculateFrustumPlanes(camera.projectionMatrix * camera.worldToCameraMatrix);
            Plane[] fromCamera = GeometryUtility.CalculateFrustumPlanes(camera);
            for (int i = 0; i < 6; ++i)
                Assert.AreEqual(Values(direct[i]), Values(fromCamera[i]));
            Object.DestroyImmediate(holder);
            Assert.Throws<NullReferenceException>(() => GeometryUtility.CalculateFrustumPlanes((Camera)null));
        }

        [Test]
        public void TooFewPlanesToFillAreRefused()
        {
            MethodInfo extract = typeof(GeometryUtility).GetMethod("INTERNAL_CALL_Internal_ExtractPlanes", BindingFlags.NonPublic | BindingFlags.Static);
            var planes = new Plane[5];
            var error = Assert.Throws<TargetInvocationException>(() => extract.Invoke(null, new object[] { planes, Matrix4x4.identity }));
            Assert.IsInstanceOf<ArgumentException>(error.InnerException);
        }

        [Test]
        public void BoxesAgainstPlanes()
        {
            Plane[] frustum = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.identity);
            var inside = new Bounds(Vector3.zero, Vector3.one);
            var beyondRight = new Bounds(new Vector3(3, 0, 0), Vector3.one);
            // Its near face lies on the right plane (x = 1): touching counts as inside.
            var touching = new Bounds(new Vector3(1.5f, 0, 0), Vector3.one);
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(new Plane[0], beyondRight));
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(frustum, inside));
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(frustum, beyondRight));
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(frustum, touching));
            // Every plane counts, also past the 32nd.
            var many = new Plane[40];
            for (int i = 0; i < many.Length; ++i)
                many[i] = frustum[0];
            many[39] = frustum[1];
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(many, beyondRight));
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(new[] { frustum[0] }, beyondRight));
        }

        [Test]
        public void LightmapListsAreReplacedWhole()
        {
            Assert.AreEqual(0, LightmapSettings.lightmaps.Length);
            var first = new Texture2D(4, 4);
            var second = new Texture2D(4, 4);
            var entry = new LightmapData();
            entry.lightmap = first;
            entry.indirectLightmap = second;
            LightmapSettings.lightmaps = new[] { entry, new LightmapData() };
            LightmapData[] read = LightmapSettings.lightmaps;
            Assert.AreEqual(2, read.Length);
            Assert.AreNotSame(entry, read[0]);
            Assert.AreSame(first, read[0].lightmap);
            Assert.AreSame(second, read[0].indirectLightmap);
            Assert.IsNull(read[1].lightmapAlias);
            Assert.IsNull(read[1].indirectLightmap);
            var error = Assert.Throws<NullReferenceException>(() => LightmapSettings.lightmaps = new[] { entry, null });
            Assert.AreEqual("(null)", error.Message);
            Assert.AreEqual(2, LightmapSettings.lightmaps.Length);
            LightmapSettings.lightmaps = null;
            Assert.AreEqual(0, LightmapSettings.lightmaps.Length);
            LightmapSettings.lightmapsMode = LightmapsMode.Directional;
            Assert.AreEqual(LightmapsMode.Directional, LightmapSettings.lightmapsMode);
            ColorSpace baked = LightmapSettings.bakedColorSpace;
            LightmapSettings.bakedColorSpace = baked == ColorSpace.Gamma ? ColorSpace.Linear : ColorSpace.Gamma;
            Assert.AreEqual(baked, LightmapSettings.bakedColorSpace);
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
        }

        [Test]
        public void AtMost254LightmapsAreKept()
        {
            var entries = new LightmapData[300];
            for (int i = 0; i < entries.Length; ++i)
                entries[i] = new LightmapData();
            using (var console = new ConsoleCapture())
            {
                LightmapSettings.lightmaps = entries;
                StringAssert.Contains("Can't use 300 lightmaps, since that would exceed the 254 lightmaps limit.", console.Text);
            }
            Assert.AreEqual(254, LightmapSettings.lightmaps.Length);
        }

        // Two tetrahedra sharing the face B C D, with random coefficients; then for each query
        // point the blend of the corners of the tetrahedron holding it (barycentric weights
        // solved by numpy), or zeros when none holds it.
        const string kProbesScript =
            "import numpy as np\n" +
            "p = np.array([[0, 0, 0], [2, 0, 0], [0, 2, 0], [0, 0, 2], [2, 2, 2]], dtype=np.float64)\n" +
            "sh = np.random.default_rng(5).uniform(-1, 1, (5, 27)).astype(np.float32).astype(np.float64)\n" +
            "cells = [[0, 1, 2, 3], [4, 1, 2, 3]]\n" +
            "neighbours = [[1, -1, -1, -1], [0, -1, -1, -1]]\n" +
            "print(' '.join(repr(float(v)) for v in p.ravel()))\n" +
            "print(' '.join(repr(float(v)) for v in sh.ravel()))\n" +
            "print(' '.join(str(v) for c, n in zip(cells, neighbours) for v in c + n))\n" +
            "m = []\n" +
            "for c in cells:\n" +
            "    q = p[c]\n" +
            "    inv = np.linalg.inv(np.column_stack([q[0] - q[3], q[1] - q[3], q[2] - q[3]]))\n" +
            "    m += list(np.column_stack([inv, np.zeros(3)]).ravel())\n" +
            "print(' '.join(repr(float(v)) for v in m))\n" +
            "for x in [[0.3, 0.4, 0.5], [1.2, 1.1, 1.0], [1.9, 1.9, 1.9], [-1, -1, -1], [3, 0.1, 0.1]]:\n" +
            "    out = np.zeros(27)\n" +
            "    for c in cells:\n" +
            "        w = np.linalg.solve(np.vstack([p[c].T, np.ones(4)]), np.append(x, 1.0))\n" +
            "        if (w >= -1e-9).all():\n" +
            "            out = w @ sh[c]\n" +
            "            break\n" +
            "    print(' '.join(repr(float(v)) for v in out))\n";

        static readonly Vector3[] kProbeQueries =
        {
            new Vector3(0.3f, 0.4f, 0.5f), new Vector3(1.2f, 1.1f, 1.0f), new Vector3(1.9f, 1.9f, 1.9f),
            new Vector3(-1, -1, -1), new Vector3(3, 0.1f, 0.1f),
        };

        static float[] Floats(string line)
        {
            string[] parts = line.Trim().Split(' ');
            var values = new float[parts.Length];
            for (int i = 0; i < parts.Length; ++i)
                values[i] = (float)double.Parse(parts[i], CultureInfo.InvariantCulture);
            return values;
        }

        [Test]
        public void ProbesBlendTheCornersOfTheTetrahedronAroundThePoint()
        {
            string[] lines = PythonOracle.RunWithArguments(kProbesScript, "").Split('\n');
            float[] coefficients = Floats(lines[1]);
            string[] cellText = lines[2].Trim().Split(' ');
            var cells = new int[cellText.Length];
            for (int i = 0; i < cells.Length; ++i)
                cells[i] = int.Parse(cellText[i], CultureInfo.InvariantCulture);
            LightProbes probes = GraphicsHost.MakeLightProbes(Floats(lines[0]), coefficients, cells, Floats(lines[3]));
            Assert.AreEqual(5, probes.count);
            Assert.AreEqual(2, probes.cellCount);
            Assert.AreEqual(new Vector3(2, 2, 2), probes.positions[4]);
            Assert.AreEqual(coefficients, probes.coefficients);
            Assert.AreNotSame(probes.coefficients, probes.coefficients);
            var renderer = (Renderer)new GameObject("Probed", typeof(MeshRenderer)).GetComponent(typeof(MeshRenderer));
            var blended = new float[27];
            for (int q = 0; q < kProbeQueries.Length; ++q)
            {
                float[] expected = Floats(lines[4 + q]);
                foreach (Renderer with in new[] { null, renderer })
                {
                    for (int k = 0; k < 27; ++k)
                        blended[k] = 99;
                    probes.GetInterpolatedLightProbe(kProbeQueries[q], with, blended);
                    for (int k = 0; k < 27; ++k)
                        Assert.AreEqual(expected[k], blended[k], 1e-5f, "query " + q + " coefficient " + k);
                }
            }
            var error = Assert.Throws<ArgumentException>(() => probes.GetInterpolatedLightProbe(Vector3.zero, null, new float[26]));
            Assert.AreEqual("Coefficients array must have 9*3 elements", error.Message);
            Assert.Throws<ArgumentException>(() => probes.GetInterpolatedLightProbe(Vector3.zero, null, null));
            // Coefficients are replaced whole: 5 x 27 of them, no other count.
            var doubled = new float[coefficients.Length];
            for (int i = 0; i < doubled.Length; ++i)
                doubled[i] = 2 * coefficients[i];
            error = Assert.Throws<ArgumentException>(() => probes.coefficients = new float[27]);
            Assert.AreEqual("Coefficients array must have probeCount*9*3 elements", error.Message);
            Assert.AreEqual(coefficients, probes.coefficients);
            probes.coefficients = doubled;
            Assert.AreEqual(doubled, probes.coefficients);
            probes.GetInterpolatedLightProbe(new Vector3(0, 0, 2), null, blended);
            for (int k = 0; k < 27; ++k)
                Assert.AreEqual(doubled[3 * 27 + k], blended[k], 1e-5f, "corner D, coefficient " + k);
            Object.DestroyImmediate(renderer.gameObject);
            Object.DestroyImmediate(probes);
        }

        [Test]
        public void TheScenesProbesAreReplaceable()
        {
            Assert.IsNull(LightmapSettings.lightProbes);
            LightProbes probes = GraphicsHost.MakeLightProbes(new float[0], new float[0], new int[0], new float[0]);
            Assert.AreEqual(0, probes.count);
            Assert.AreEqual(0, probes.positions.Length);
            Assert.AreEqual(0, probes.coefficients.Length);
            var blended = new float[27];
            blended[3] = 5;
            probes.GetInterpolatedLightProbe(Vector3.one, null, blended);
            Assert.AreEqual(new float[27], blended, "no tetrahedra: zeros");
            LightmapSettings.lightProbes = probes;
            Assert.AreSame(probes, LightmapSettings.lightProbes);
            LightmapSettings.lightProbes = null;
            Assert.IsNull(LightmapSettings.lightProbes);
            LightmapSettings.lightProbes = probes;
            Object.DestroyImmediate(probes);
            Assert.IsNull(LightmapSettings.lightProbes);
            Assert.Throws<NullReferenceException>(() => { int count = probes.count; });
            Assert.Throws<NullReferenceException>(() => probes.GetInterpolatedLightProbe(Vector3.one, null, blended));
            // The probe set is looked at before the array.
            Assert.Throws<NullReferenceException>(() => probes.GetInterpolatedLightProbe(Vector3.one, null, new float[3]));
        }

        // No device here runs compute, but a buffer keeps what it is given, in whole elements and
        // no more than it holds.
        [Test]
        public void ComputeBuffersKeepTheirData()
        {
            var buffer = new ComputeBuffer(4, 8);
            Assert.AreEqual(4, buffer.count);
            Assert.AreEqual(8, buffer.stride);
            buffer.SetData(new[] { new Vector2(1, 2), new Vector2(3, 4), new Vector2(5, 6), new Vector2(7, 8), new Vector2(9, 10) });
            var read = new Vector2[4];
            buffer.GetData(read);
            Assert.AreEqual(new[] { new Vector2(1, 2), new Vector2(3, 4), new Vector2(5, 6), new Vector2(7, 8) }, read);
            // Three ints are one whole element and half of the next: only the first is written. The
            // rest are the bits of the floats 3 to 8 (python struct).
            buffer.SetData(new[] { 11, 12, 13 });
            var ints = new int[8];
            buffer.GetData(ints);
            Assert.AreEqual(new[] { 11, 12, 1077936128, 1082130432, 1084227584, 1086324736, 1088421888, 1090519040 }, ints);
            buffer.Dispose();
            buffer.Dispose();

            // A bool marshals as 4 bytes but takes 1 in its array: a copy of its marshalled size
            // would read and write past the array. One byte is less than an element of 4.
            var flags = new ComputeBuffer(1, 4);
            flags.SetData(new[] { 0x01010101 });
            var flag = new bool[1];
            flags.GetData(flag);
            Assert.IsFalse(flag[0]);
            flags.SetData(new[] { 0 });
            flags.SetData(new[] { true });
            var word = new int[1];
            flags.GetData(word);
            Assert.AreEqual(0, word[0]);
            flags.Release();

            Assert.Throws<NullReferenceException>(() => { int count = buffer.count; });
            Assert.Throws<NullReferenceException>(() => buffer.SetData(new int[2]));
            Assert.Throws<NullReferenceException>(() => buffer.GetData(new int[2]));
        }

        [Test]
        public void ComputeShadersKeepTheirBindingsButDoNotRun()
        {
            ComputeShader shader = GraphicsHost.MakeComputeShader();
            Assert.AreEqual(-1, shader.FindKernel("CSMain"));
            shader.SetFloat("speed", 2);
            shader.SetInt("count", 3);
            shader.SetVector("offset", Vector4.one);
            shader.SetFloats("weights", 1, 2, 3);
            shader.SetInts("indices");
            using (var console = new ConsoleCapture())
            {
                shader.Dispatch(0, 1, 1, 1);
                StringAssert.Contains("Platform does not support compute shaders", console.Text);
            }
            var buffer = new ComputeBuffer(4, 4);
            shader.SetBuffer(0, "data", buffer);
            buffer.Release();
            Assert.Throws<NullReferenceException>(() => shader.SetBuffer(0, "data", buffer));
            Assert.Throws<NullReferenceException>(() => shader.SetBuffer(0, "data", null));
            Assert.Throws<NullReferenceException>(() => shader.SetTexture(0, "tex", null));
            Object.DestroyImmediate(shader);
        }
    }
}
