using System.Collections.Generic;
using KorvaEngine;

// An interactive cloth driven from script; each call reports what the script saw, one line per
// value.
public class InteractiveClothProbe : MonoBehaviour
{
    static readonly ProbeObjects s_Made = new ProbeObjects();
    static InteractiveCloth s_Cloth;
    static BoxCollider s_Box;

    static string R(float value) { return value.ToString("R"); }

    public static void Clear()
    {
        s_Made.DestroyAll();
        s_Cloth = null;
        s_Box = null;
    }

    // A unit square in the xz plane at height 5, and a box of side 0.1 around its corner (0, 5, 0).
    public static InteractiveCloth MakeCloth()
    {
        s_Cloth = s_Made.Make("Cloth", new Vector3(0, 5, 0)).AddComponent<InteractiveCloth>();
        GameObject box = s_Made.Make("Box", new Vector3(0, 5, 0));
        s_Box = box.AddComponent<BoxCollider>();
        s_Box.size = new Vector3(0.1f, 0.1f, 0.1f);
        return s_Cloth;
    }

    public static Mesh MakeSquare()
    {
        return s_Made.MakeUnitSquare();
    }

    // Sets one float property and reads it back.
    public static float SetFloat(string name, float value)
    {
        switch (name)
        {
            case "friction": s_Cloth.friction = value; return s_Cloth.friction;
            case "density": s_Cloth.density = value; return s_Cloth.density;
            case "pressure": s_Cloth.pressure = value; return s_Cloth.pressure;
            case "collisionResponse": s_Cloth.collisionResponse = value; return s_Cloth.collisionResponse;
            case "tearFactor": s_Cloth.tearFactor = value; return s_Cloth.tearFactor;
            case "attachmentTearFactor": s_Cloth.attachmentTearFactor = value; return s_Cloth.attachmentTearFactor;
            case "attachmentResponse": s_Cloth.attachmentResponse = value; return s_Cloth.attachmentResponse;
        }
        return float.NaN;
    }

    // The mesh, the room a tear factor makes and the torn flag.
    public static string MeshAndTearing()
    {
        List<string> lines = new List<string>();
        lines.Add("before " + (s_Cloth.mesh == null) + " " + s_Cloth.vertices.Length + " " + s_Cloth.isTeared);
        Mesh square = MakeSquare();
        s_Cloth.mesh = square;
        lines.Add("mesh " + (s_Cloth.mesh == square) + " " + s_Cloth.vertices.Length);
        foreach (float factor in new float[] { 0.5f, 0.8f, 0 })
        {
            s_Cloth.tearFactor = factor;
            lines.Add("tear " + R(factor) + " " + s_Cloth.vertices.Length);
        }
        lines.Add("teared " + s_Cloth.isTeared);
        s_Cloth.mesh = null;
        lines.Add("none " + (s_Cloth.mesh == null) + " " + s_Cloth.vertices.Length);
        return string.Join("\n", lines.ToArray());
    }

    public static void SetSquare()
    {
        s_Cloth.mesh = MakeSquare();
    }

    // The attach overloads: null, then the box (tearable, then plain), then detaching.
    public static void Attach(int step)
    {
        switch (step)
        {
            case 0: s_Cloth.AttachToCollider(null); break;
            case 1: s_Cloth.AttachToCollider(s_Box, true); break;
            case 2: s_Cloth.AttachToCollider(s_Box, false, true); break;
            case 3: s_Cloth.DetachFromCollider(s_Box); break;
            case 4: s_Cloth.DetachFromCollider(null); break;
        }
    }

    // Without gravity: a push up on every vertex, with the mode named or left to its default.
    public static void Push(bool withMode)
    {
        s_Cloth.useGravity = false;
        if (withMode)
            s_Cloth.AddForceAtPosition(new Vector3(0, 1, 0), new Vector3(0.5f, 5, 0.5f), 10, ForceMode.VelocityChange);
        else
            s_Cloth.AddForceAtPosition(new Vector3(0, 1, 0), new Vector3(0.5f, 5, 0.5f), 10);
    }

    public static string Destroyed()
    {
        InteractiveCloth cloth = s_Cloth;
        GameObject made = cloth.gameObject;
        s_Made.Destroy(made);
        try
        {
            return "destroyed " + R(cloth.pressure);
        }
        catch (System.NullReferenceException)
        {
            return "destroyed thrown";
        }
    }
}
