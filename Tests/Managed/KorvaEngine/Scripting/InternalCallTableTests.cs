using System;
using System.Linq;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Every internal call the engine assembly declares is bound to a native function.
    [TestFixture]
    public class InternalCallTableTests
    {
        [Test]
        public void EveryInternalCallResolves()
        {
            string[] unresolved = InternalCalls.Unresolved();
            Assert.AreEqual(0, unresolved.Length, string.Join(", ", unresolved));
        }

        static int CountInternalCalls(Type type)
        {
            const BindingFlags declared = BindingFlags.DeclaredOnly | BindingFlags.Public | BindingFlags.NonPublic |
                                          BindingFlags.Static | BindingFlags.Instance;
            return type.GetMethods(declared).Count(m => (m.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0);
        }

        [Test]
        public void RenderingClassesHaveTheirCallCounts()
        {
            var cases = new[] {
                new { type = typeof(Texture), calls = 18 },
                new { type = typeof(Texture2D), calls = 19 },
                new { type = typeof(Cubemap), calls = 8 },
                new { type = typeof(Texture3D), calls = 6 },
                new { type = typeof(WebCamTexture), calls = 22 },
                new { type = typeof(RenderTexture), calls = 42 },
                new { type = typeof(Screen), calls = 24 },
                new { type = typeof(Mesh), calls = 41 },
                new { type = typeof(MeshFilter), calls = 4 },
                new { type = typeof(CombineInstance), calls = 1 },
                new { type = typeof(Camera), calls = 81 },
                new { type = typeof(Shader), calls = 19 },
                new { type = typeof(Material), calls = 28 },
                new { type = typeof(MaterialPropertyBlock), calls = 7 },
                new { type = typeof(ComputeBuffer), calls = 7 },
                new { type = typeof(Renderer), calls = 33 },
                new { type = typeof(SkinnedMeshRenderer), calls = 13 },
                new { type = typeof(Skybox), calls = 2 },
                new { type = typeof(LODGroup), calls = 10 },
                new { type = typeof(Font), calls = 10 },
                new { type = typeof(TextMesh), calls = 24 },
                new { type = typeof(RenderSettings), calls = 20 },
                new { type = typeof(QualitySettings), calls = 37 },
                new { type = typeof(GL), calls = 30 },
                new { type = typeof(GeometryUtility), calls = 2 },
                new { type = typeof(ComputeShader), calls = 9 },
                new { type = typeof(Gradient), calls = 8 },
                new { type = typeof(Gizmos), calls = 12 },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.calls, CountInternalCalls(c.type), c.type.Name);
        }
    }
}
