using System.Collections;
using System.Collections.Generic;

public static class ListConversion
{
    // A new list of the source's elements, each cast to T: an element of another type raises
    // InvalidCastException (a null stays null for a reference type).
    public static List<T> ToTypedList<T>(IList source)
    {
        var typed = new List<T>(source.Count);
        foreach (object element in source)
            typed.Add((T)element);
        return typed;
    }
}
