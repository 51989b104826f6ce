using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class MeshColliderApiTests : SceneFixture
    {
        [Test]
        public void AnAssignedMeshIsWhatRaysHit()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, 0, -1), new Vector3(-1, 0, 1), new Vector3(1, 0, -1), new Vector3(1, 0, 1) };
            mesh.triangles = new int[] { 0, 1, 2, 2, 1, 3 };
            GameObject ground = Make("Ground", typeof(MeshCollider));
            MeshCollider collider = ground.GetComponent<MeshCollider>();
            Assert.IsNull(collider.sharedMesh);
            Assert.IsFalse(Physics.Raycast(new Vector3(0, 5, 0), Vector3.down));

            collider.sharedMesh = mesh;
            Assert.AreEqual(mesh, collider.sharedMesh);
            Assert.AreEqual(mesh, collider.mesh);
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(new Vector3(0.2f, 5, 0.3f), Vector3.down, out hit));
            Assert.AreEqual(5f, hit.distance, 1e-4f);
            Assert.AreEqual(collider, hit.collider);
            Assert.AreEqual(1, hit.faceIndex, "the second triangle, where x + z > 0");
            Assert.IsTrue(Physics.Raycast(new Vector3(-0.5f, 5, -0.4f), Vector3.down, out hit));
            Assert.AreEqual(0, hit.faceIndex);

            collider.mesh = null;
            Assert.IsNull(collider.sharedMesh);
            Assert.IsFalse(Physics.Raycast(new Vector3(0, 5, 0), Vector3.down));
            Object.DestroyImmediate(mesh);
        }

        [Test]
        public void TheLightmapCoordinateIsTheSecondUVThroughTheRenderersTilingAndOffset()
        {
            // uv2 runs from (0, 0) at x = z = -1 to (1, 1) at x = z = 1.
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1, 0, -1), new Vector3(-1, 0, 1), new Vector3(1, 0, -1), new Vector3(1, 0, 1) };
            mesh.uv2 = new Vector2[] { new Vector2(0, 0), new Vector2(0, 1), new Vector2(1, 0), new Vector2(1, 1) };
            mesh.triangles = new int[] { 0, 1, 2, 2, 1, 3 };
            GameObject ground = Make("Lit Ground", typeof(MeshCollider));
            ground.GetComponent<MeshCollider>().sharedMesh = mesh;
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(new Vector3(0.2f, 5, 0.4f), Vector3.down, out hit));
            Assert.AreEqual(0.6f, hit.textureCoord2.x, 1e-4f);
            Assert.AreEqual(0.7f, hit.textureCoord2.y, 1e-4f);
            // Without a renderer the coordinate is the second UV itself.
            Assert.AreEqual(0.6f, hit.lightmapCoord.x, 1e-4f);
            Assert.AreEqual(0.7f, hit.lightmapCoord.y, 1e-4f);

            MeshRenderer renderer = ground.AddComponent<MeshRenderer>();
            renderer.lightmapTilingOffset = new Vector4(0.5f, 0.25f, 0.1f, 0.2f);
            Assert.IsTrue(Physics.Raycast(new Vector3(0.2f, 5, 0.4f), Vector3.down, out hit));
            Assert.AreEqual(0.6f * 0.5f + 0.1f, hit.lightmapCoord.x, 1e-4f);
            Assert.AreEqual(0.7f * 0.25f + 0.2f, hit.lightmapCoord.y, 1e-4f);

            Assert.IsFalse(Physics.Raycast(new Vector3(5, 5, 5), Vector3.down, out hit));
            Assert.Throws<System.NullReferenceException>(delegate { Vector2 missed = hit.lightmapCoord; });
            Object.DestroyImmediate(mesh);
        }
    }
}
