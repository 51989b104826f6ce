using System.Collections.Generic;
using KorvaEngine;

// Lays its direct children out in cells of one fixed size, row by row or column by column, with
// an optional number of cells per line. The first cell is the grid's origin; the grid grows to
// the right and downwards.
public class UIGrid : MonoBehaviour
{
    public enum Arrangement
    {
        Horizontal,
        Vertical,
    }

    public Arrangement arrangement = Arrangement.Horizontal;
    public int cellsPerLine = 0;
    public float cellWidth = 200f;
    public float cellHeight = 200f;
    public bool repositionPending = false;
    public bool sortByName = false;
    public bool skipInactive = true;
    bool started = false;

    public static int CompareByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    void Start()
    {
        started = true;
        Reposition();
    }

    void Update()
    {
        if (repositionPending)
        {
            repositionPending = false;
            Reposition();
        }
    }

    public void Reposition()
    {
        if (!started)
        {
            repositionPending = true;
            return;
        }
        Transform myTrans = transform;
        int x = 0;
        int y = 0;
        if (sortByName)
        {
            var list = new List<Transform>();
            for (int i = 0; i < myTrans.childCount; ++i)
            {
                Transform t = myTrans.GetChild(i);
                if (t != null && (!skipInactive || UITools.IsActiveInScene(t.gameObject)))
                    list.Add(t);
            }
            list.Sort(CompareByName);
            for (int i = 0; i < list.Count; ++i)
                Place(list[i], ref x, ref y);
        }
        else
        {
            // The count is read again at every step: the game may add or remove children meanwhile.
            for (int i = 0; i < myTrans.childCount; ++i)
                Place(myTrans.GetChild(i), ref x, ref y);
        }
        // The scroll bars follow the new content size.
        UIDraggablePanel drag = UITools.FindComponentUpwards<UIDraggablePanel>(gameObject);
        if (drag != null)
            drag.UpdateScrollbars(true);
    }

    void Place(Transform t, ref int x, ref int y)
    {
        if (skipInactive && !UITools.IsActiveInScene(t.gameObject))
            return;
        float depth = t.localPosition.z;
        double fx = x;
        double fy = y;
        t.localPosition = arrangement == Arrangement.Horizontal
            ? new Vector3((float)(cellWidth * fx), (float)(-cellHeight * fy), depth)
            : new Vector3((float)(cellWidth * fy), (float)(-cellHeight * fx), depth);
        if (++x >= cellsPerLine && cellsPerLine > 0)
        {
            x = 0;
            ++y;
        }
    }
}
