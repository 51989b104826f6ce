using System.Collections.Generic;
using KorvaEngine;

// What one probe made, destroyed by the probe's Clear: the game objects first, then the assets
// (meshes, terrain data) they used, each in the order they were made.
public class ProbeObjects
{
    readonly List<GameObject> m_GameObjects = new List<GameObject>();
    readonly List<Object> m_Assets = new List<Object>();

    public GameObject Keep(GameObject made)
    {
        m_GameObjects.Add(made);
        return made;
    }

    public T KeepAsset<T>(T asset) where T : Object
    {
        m_Assets.Add(asset);
        return asset;
    }

    // A game object with the components at the position, kept.
    public GameObject Make(string name, Vector3 position, params System.Type[] components)
    {
        GameObject made = Keep(new GameObject(name, components));
        made.transform.position = position;
        return made;
    }

    // A unit square in the xz plane of two triangles, normals up, kept.
    public Mesh MakeUnitSquare()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 0, 1), new Vector3(1, 0, 1) };
        mesh.normals = new Vector3[] { Vector3.up, Vector3.up, Vector3.up, Vector3.up };
        mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
        return KeepAsset(mesh);
    }

    // Destroys one kept game object now.
    public void Destroy(GameObject made)
    {
        m_GameObjects.Remove(made);
        Object.DestroyImmediate(made);
    }

    public void DestroyAll()
    {
        foreach (GameObject made in m_GameObjects)
            Object.DestroyImmediate(made);
        foreach (Object asset in m_Assets)
            Object.DestroyImmediate(asset);
        m_GameObjects.Clear();
        m_Assets.Clear();
    }
}
