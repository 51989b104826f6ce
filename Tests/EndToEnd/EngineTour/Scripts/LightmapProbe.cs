using System;
using KorvaEngine;

// In the level added to the culling level: prints the merged lightmaps (their textures' names)
// and the lightmap index of a renderer of each level and of the added level's terrain, then quits. Lines begin with
// "LightmapProbe: ".
public class LightmapProbe : MonoBehaviour
{
    void Start()
    {
        LightmapData[] maps = LightmapSettings.lightmaps;
        string names = "";
        foreach (LightmapData map in maps)
            names += " " + (map.lightmap != null ? map.lightmap.name : "null");
        Console.WriteLine("LightmapProbe: lightmaps " + maps.Length + names);
        foreach (string name in new[] { "Lit Here", "Lit There", "Lit Plain" })
        {
            GameObject lit = GameObject.Find(name);
            Console.WriteLine("LightmapProbe: " + name + " index " + (lit != null ? lit.renderer.lightmapIndex.ToString() : "missing"));
        }
        // The terrain's index moves past the lightmaps that were there before, like the renderers'.
        GameObject terrain = GameObject.Find("Lit Terrain");
        Terrain component = terrain != null ? terrain.GetComponent(typeof(Terrain)) as Terrain : null;
        Console.WriteLine("LightmapProbe: Lit Terrain index " + (component != null ? component.lightmapIndex.ToString() : "missing"));
        Application.Quit();
    }
}
