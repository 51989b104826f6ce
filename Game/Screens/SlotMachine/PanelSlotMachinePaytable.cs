using KorvaEngine;

// The winning icon combinations and their payouts, one row per result key of the icon table in
// table order, built on the first opening; the first two of kind 3 stand out in the first template.
public class PanelSlotMachinePaytable : PanelBase
{
    public const string RowPrefix = "Payout ";
    public const int HighlightedKind = 3;

    public GameObject firstRowTemplate;
    public GameObject secondRowTemplate;
    public UITable rowsTable;
    public int firstTemplateCount = 2;

    public override void OnOpen(bool firstTime)
    {
        if (firstTime)
            Build();
    }

    void Build()
    {
        if (firstRowTemplate != null)
            firstRowTemplate.SetActive(false);
        if (secondRowTemplate != null)
            secondRowTemplate.SetActive(false);
        if (rowsTable == null)
        {
            Debug.LogWarning("slot machine paytable: no table for its rows");
            return;
        }
        SlotMachineInfoManager table = SlotMachineInfoManager.GetInstance();
        int madeFromFirst = 0;
        foreach (int key in table.GetIconIds())
        {
            bool first = table.GetIconTicketType(key) == HighlightedKind && madeFromFirst < firstTemplateCount;
            GameObject template = first ? firstRowTemplate : secondRowTemplate;
            if (template == null)
                continue;
            if (first)
                ++madeFromFirst;
            var made = (GameObject)Object.Instantiate(template);
            made.name = RowPrefix + key;
            GameUtil.SetParentKeepLocal(made.transform, rowsTable.transform);
            SlotMachinePaytableRow row = made.GetComponent<SlotMachinePaytableRow>();
            if (row != null)
                row.SetEntry(key);
            made.SetActive(true);
        }
        rowsTable.repositionPending = true;
        rowsTable.Reposition();
    }
}
