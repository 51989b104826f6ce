using System.Collections.Generic;
using KorvaEngine;

// A cloth driven from script; each call reports what the script saw, one line per value.
public class ClothProbe : MonoBehaviour
{
    static readonly List<GameObject> s_Made = new List<GameObject>();
    static readonly List<Mesh> s_Meshes = new List<Mesh>();
    static Cloth s_Cloth;

    static string R(float value) { return value.ToString("R"); }
    static string R(Vector3 v) { return R(v.x) + " " + R(v.y) + " " + R(v.z); }

    public static void Clear()
    {
        foreach (GameObject made in s_Made)
            Object.DestroyImmediate(made);
        foreach (Mesh mesh in s_Meshes)
            Object.DestroyImmediate(mesh);
        s_Made.Clear();
        s_Meshes.Clear();
        s_Cloth = null;
    }

    // An interactive cloth (seen through its base class) on a game object at the position; the
    // object is switched off before the cloth is added when `active` is false.
    public static Cloth MakeCloth(bool active, Vector3 position)
    {
        GameObject made = new GameObject("Cloth");
        made.transform.position = position;
        s_Made.Add(made);
        if (!active)
            made.SetActive(false);
        s_Cloth = made.AddComponent("InteractiveCloth") as Cloth;
        return s_Cloth;
    }

    // A unit square in the xz plane of two triangles, normals up.
    public static Mesh MakeSquare()
    {
        Mesh mesh = new Mesh();
        mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 0, 1), new Vector3(1, 0, 1) };
        mesh.normals = new Vector3[] { Vector3.up, Vector3.up, Vector3.up, Vector3.up };
        mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
        s_Meshes.Add(mesh);
        return mesh;
    }

    // Sets one float property of the cloth and reads it back.
    public static float SetFloat(string name, float value)
    {
        switch (name)
        {
            case "thickness": s_Cloth.thickness = value; return s_Cloth.thickness;
            case "bendingStiffness": s_Cloth.bendingStiffness = value; return s_Cloth.bendingStiffness;
            case "stretchingStiffness": s_Cloth.stretchingStiffness = value; return s_Cloth.stretchingStiffness;
            case "damping": s_Cloth.damping = value; return s_Cloth.damping;
        }
        return float.NaN;
    }

    public static string Others()
    {
        List<string> lines = new List<string>();
        lines.Add("defaults " + R(s_Cloth.externalAcceleration) + " " + s_Cloth.useGravity + " " + s_Cloth.selfCollision + " " + s_Cloth.enabled);
        s_Cloth.externalAcceleration = new Vector3(1, -2, 3.5f);
        s_Cloth.randomAcceleration = new Vector3(0.25f, 0, -4);
        lines.Add("external " + R(s_Cloth.externalAcceleration));
        lines.Add("random " + R(s_Cloth.randomAcceleration));
        s_Cloth.useGravity = false;
        s_Cloth.selfCollision = true;
        lines.Add("flags " + s_Cloth.useGravity + " " + s_Cloth.selfCollision);
        s_Cloth.enabled = false;
        lines.Add("enabled " + s_Cloth.enabled);
        Cloth found = s_Cloth.GetComponent(typeof(Cloth)) as Cloth;
        lines.Add("found " + (found == s_Cloth));
        return string.Join("\n", lines.ToArray());
    }

    public static string Vertices()
    {
        List<string> lines = new List<string>();
        Vector3[] vertices = s_Cloth.vertices;
        Vector3[] normals = s_Cloth.normals;
        lines.Add("counts " + (vertices == null ? "null" : vertices.Length.ToString()) + " " + (normals == null ? "null" : normals.Length.ToString()));
        if (vertices != null)
            foreach (Vector3 v in vertices)
                lines.Add("vertex " + R(v));
        if (normals != null)
            foreach (Vector3 n in normals)
                lines.Add("normal " + R(n));
        return string.Join("\n", lines.ToArray());
    }

    // A cloth renderer's flag, on an inactive object; the renderer brings its cloth.
    public static string Renderer()
    {
        List<string> lines = new List<string>();
        GameObject made = new GameObject("ClothRenderer");
        s_Made.Add(made);
        made.SetActive(false);
        ClothRenderer renderer = made.AddComponent<ClothRenderer>();
        lines.Add("default " + renderer.pauseWhenNotVisible);
        renderer.pauseWhenNotVisible = false;
        lines.Add("set " + renderer.pauseWhenNotVisible);
        lines.Add("cloth " + (made.GetComponent(typeof(Cloth)) != null));
        return string.Join("\n", lines.ToArray());
    }

    // Reads a property of a destroyed cloth.
    public static string Destroyed()
    {
        Cloth cloth = s_Cloth;
        GameObject made = cloth.gameObject;
        s_Made.Remove(made);
        Object.DestroyImmediate(made);
        try
        {
            return "destroyed " + R(cloth.thickness);
        }
        catch (System.NullReferenceException)
        {
            return "destroyed thrown";
        }
    }
}
