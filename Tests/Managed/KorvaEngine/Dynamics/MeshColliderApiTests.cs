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

            collider.mesh = null;
            Assert.IsNull(collider.sharedMesh);
            Assert.IsFalse(Physics.Raycast(new Vector3(0, 5, 0), Vector3.down));
            Object.DestroyImmediate(mesh);
        }
    }
}
