using System;

namespace KorvaEngine
{
    // Stands in for the engine's terrain class, which cameras call by name while they cull: prints
    // each call's layer mask and the camera current during it. Lines begin with "Terrain: ".
    public static class Terrain
    {
        public static void CullAllTerrains(int cullingMask)
        {
            Camera current = Camera.current;
            Console.WriteLine("Terrain: cull mask " + cullingMask + " camera " + (current != null ? current.name : "none"));
        }
    }
}
