using System;
using KorvaEngine;

// A serializable class without stored fields.
[Serializable]
public class Marker
{
}

// A list of field-less elements, and a field after it.
public class MarkerList : MonoBehaviour
{
    public Marker[] markers;
    public int after;

    public static void Fill(MarkerList list, int count)
    {
        list.markers = new Marker[count];
        for (int i = 0; i < count; ++i)
            list.markers[i] = new Marker();
        list.after = 42;
    }

    public static string Describe(MarkerList list)
    {
        return (list.markers == null ? "null" : list.markers.Length.ToString()) + " " + list.after;
    }
}
