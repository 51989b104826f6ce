using System.Collections.Generic;
using KorvaEngine;

// A cloth driven from script; each call reports what the script saw, one line per value.
public class ClothProbe : MonoBehaviour
{
    static readonly ProbeObjects s_Made = new ProbeObjects();
    static Cloth s_Cloth;

    static string R(float value) { return value.ToString("R"); }
    static string R(Vector3 v) { return R(v.x) + " " + R(v.y) + " " + R(v.z); }

    public static void Clear()
    {
        s_Made.DestroyAll();
        s_Cloth = null;
    }

    // An interactive cloth (seen through its base class) on a game object at the position; the
    // object is switched off before the cloth is added when `active` is false.
    public static Cloth MakeCloth(bool active, Vector3 position)
    {
        GameObject made = s_Made.Make("Cloth", position);
        if (!active)
            made.SetActive(false);
        s_Cloth = made.AddComponent("InteractiveCloth") as Cloth;
        return s_Cloth;
    }

    // A unit square in the xz plane of two triangles, normals up.
    public static Mesh MakeSquare()
    {
        return s_Made.MakeUnitSquare();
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
        GameObject made = s_Made.Keep(new GameObject("ClothRenderer"));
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
        s_Made.Destroy(made);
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
