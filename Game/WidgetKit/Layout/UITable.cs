using System.Collections.Generic;
using KorvaEngine;

// Lays its direct children out in rows and columns sized by the children's own widget bounds:
// each column as wide as its widest child, each row as tall as its tallest, children centred
// vertically in their row, cells separated by a padding.
public class UITable : MonoBehaviour
{
    public enum Direction
    {
        Down,
        Up,
    }

    public delegate void OnReposition();

    public OnReposition onReposition;
    UIPanel panel;
    UIDraggablePanel draggablePanel;
    List<Transform> childList = new List<Transform>();
    public int columns = 0;
    public Direction direction = Direction.Down;
    public Vector2 padding = Vector2.zero;
    public bool sortByName = false;
    public bool skipInactive = true;
    public bool repositionPending = false;
    public bool constrainToPanel = false;
    bool started = false;

    public static int CompareByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    public List<Transform> children
    {
        get
        {
            if (childList.Count == 0)
            {
                Transform myTrans = transform;
                for (int i = 0; i < myTrans.childCount; ++i)
                {
                    Transform child = myTrans.GetChild(i);
                    if (child != null && child.gameObject != null &&
                        (!skipInactive || UITools.IsActiveInScene(child.gameObject)))
                        childList.Add(child);
                }
                if (sortByName)
                    childList.Sort(CompareByName);
            }
            return childList;
        }
    }

    public void LayOutChildren(List<Transform> list)
    {
        int n = list.Count;
        int cols = columns > 0 ? columns : n;
        int rows = columns > 0 ? n / columns + 1 : 1;
        var cells = new Bounds[rows, cols];
        var colBounds = new Bounds[cols];
        var rowBounds = new Bounds[rows];

        int x = 0;
        int y = 0;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            Bounds b = UIMath.GetWidgetBoundsLocal(t, t);
            Vector3 scale = t.localScale;
            b.min = Vector3.Scale(b.min, scale);
            b.max = Vector3.Scale(b.max, scale);
            cells[y, x] = b;
            // Zero bounds to start with: every column and row also encloses the origin.
            colBounds[x].Encapsulate(b);
            rowBounds[y].Encapsulate(b);
            if (++x >= columns && columns > 0)
            {
                x = 0;
                ++y;
            }
        }

        x = 0;
        y = 0;
        float xOffset = 0f;
        float yOffset = 0f;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            Bounds b = cells[y, x];
            Bounds col = colBounds[x];
            Bounds row = rowBounds[y];
            Vector3 pos = t.localPosition;
            pos.x = xOffset + b.extents.x - b.center.x;
            pos.x += b.min.x - col.min.x + padding.x;
            float k = (b.max.y - b.min.y - row.max.y + row.min.y) * 0.5f - padding.y;
            if (direction == Direction.Down)
                pos.y = -yOffset - b.extents.y - b.center.y + k;
            else
                pos.y = yOffset + b.extents.y - b.center.y + k;
            xOffset += col.max.x - col.min.x + padding.x * 2f;
            t.localPosition = pos;
            if (++x >= columns && columns > 0)
            {
                x = 0;
                ++y;
                xOffset = 0f;
                yOffset += row.size.y + padding.y * 2f;
            }
        }
    }

    public void Reposition()
    {
        if (!started)
        {
            repositionPending = true;
            return;
        }
        childList.Clear();
        List<Transform> list = children;
        if (list.Count > 0)
            LayOutChildren(list);
        if (draggablePanel != null)
        {
            draggablePanel.UpdateScrollbars(true);
            draggablePanel.RestrictWithinBounds(true);
        }
        else if (panel != null)
        {
            panel.ConstrainTargetToBounds(transform, true);
        }
        if (onReposition != null)
            onReposition();
    }

    void Start()
    {
        started = true;
        if (constrainToPanel)
        {
            panel = UITools.FindComponentUpwards<UIPanel>(gameObject);
            draggablePanel = UITools.FindComponentUpwards<UIDraggablePanel>(gameObject);
        }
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
}
