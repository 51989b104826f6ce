using System.Collections.Generic;

// Managed objects the unused-asset collection has to walk: reachable from a static field.
public static class HeldObjects
{
    public static List<object> s_Objects = new List<object>();

    class Node
    {
        public object next;
        public int value;
    }

    public static void Fill(int count)
    {
        s_Objects.Clear();
        Node previous = null;
        for (int i = 0; i < count; ++i)
        {
            Node node = new Node { next = previous, value = i };
            s_Objects.Add(node);
            previous = node;
        }
    }
}
