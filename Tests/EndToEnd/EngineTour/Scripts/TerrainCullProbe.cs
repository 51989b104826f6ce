using System;
using System.Collections.Generic;
using System.Reflection;
using KorvaEngine;

// On the main camera: after each of its renders prints the terrains its culling handed to the
// terrain component (the component's list of the last cull's terrains, read by reflection: it is
// the component's own state, emptied once read) and the camera current then. Lines begin with "Terrain: ".
public class TerrainCullProbe : MonoBehaviour
{
    void OnPostRender()
    {
        FieldInfo field = typeof(Terrain).GetField("culledTerrains", BindingFlags.NonPublic | BindingFlags.Static);
        List<Terrain> culled = field != null ? field.GetValue(null) as List<Terrain> : null;
        string names = "";
        if (culled == null)
            names = " (no list)";
        else
        {
            foreach (Terrain terrain in culled)
                names += " " + terrain.name.Replace(' ', '_');
            // Each cull refills it: emptied here, a frame without a cull shows no terrain.
            culled.Clear();
        }
        Camera current = Camera.current;
        Console.WriteLine("Terrain: camera " + (current != null ? current.name.Replace(' ', '_') : "none") + " culled" + names);
    }
}
