using System.Collections.Generic;

// What the phases do with the panels the scene gives them, any of which a scene may leave out.
public static class PhasePanels
{
    // The companions that the scene holds, in order; null for none.
    public static PanelBase[] Companions(params PanelBase[] panels)
    {
        var list = new List<PanelBase>();
        foreach (PanelBase panel in panels)
        {
            if (panel != null)
                list.Add(panel);
        }
        return list.Count == 0 ? null : list.ToArray();
    }

    public static void Close(PanelBase panel)
    {
        if (panel != null)
            panel.Close();
    }

    public static void CloseImmediately(PanelBase panel)
    {
        if (panel != null)
            panel.CloseImmediately();
    }
}
