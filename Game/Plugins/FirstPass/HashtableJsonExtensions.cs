using System.Collections;

public static class HashtableJsonExtensions
{
    public static string ToJsonText(this IList list)
    {
        return HashtableJson.Encode(list);
    }

    public static string ToJsonText(this Hashtable table)
    {
        return HashtableJson.Encode(table);
    }

    public static string ToJsonText(this IDictionary dictionary)
    {
        return HashtableJson.Encode(dictionary);
    }

    // Null unless the text is a JSON array.
    public static ArrayList ToArrayList(this string json)
    {
        return HashtableJson.Decode(json) as ArrayList;
    }

    // Null unless the text is a JSON object.
    public static Hashtable ToHashtable(this string json)
    {
        return HashtableJson.Decode(json) as Hashtable;
    }
}
