using System.Collections;
using System.Collections.Generic;

// Keys of the tween tables and ids of the registry: equal as the tables' default compares them
// (ordinal for strings), hashed by their length and three characters, where the runtime's string
// hash is a randomised one over every character at several times the cost. Each launch and each
// tween's first steps hash dozens of them.
sealed class TweenKeyComparer : IEqualityComparer, IEqualityComparer<string>
{
    public static readonly TweenKeyComparer Instance = new TweenKeyComparer();

    TweenKeyComparer() { }

    public new bool Equals(object a, object b)
    {
        return ReferenceEquals(a, b) || (a != null && a.Equals(b));
    }

    public int GetHashCode(object key)
    {
        var text = key as string;
        return text != null ? GetHashCode(text) : key.GetHashCode();
    }

    public bool Equals(string a, string b)
    {
        return string.Equals(a, b);
    }

    // The length and three characters tell the keys apart; a collision costs only a comparison.
    public int GetHashCode(string text)
    {
        int length = text.Length;
        if (length == 0)
            return 0;
        return length * 0x1f1f1f1f ^ text[0] * 0x10001 ^ text[length >> 1] * 0x101 ^ text[length - 1];
    }
}
