using System.Collections.Generic;

// The hurdle table, by hurdle id.
public class HurdleInfoManager
{
    public const string TableFile = "hurdle_table.txt";

    static HurdleInfoManager s_Instance;

    Dictionary<int, HurdleInfo> rows = new Dictionary<int, HurdleInfo>();

    public static HurdleInfoManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new HurdleInfoManager();
        return s_Instance;
    }

    public void LoadTables()
    {
        rows.Clear();
        int id = 0, type = 0, rack = 0, pins = 0;
        bool logPlay = false;
        TableRows.ReadSkippingBadRows(TableFile,
            () => { id = type = rack = pins = 0; logPlay = false; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = TableRows.Int(value); break;
                    case "type": type = TableRows.Int(value); break;
                    case "rack": rack = TableRows.Int(value); break;
                    case "pins": pins = TableRows.Int(value); break;
                    case "log": logPlay = TableRows.Bool(value); break;
                }
            },
            () =>
            {
                if (rows.ContainsKey(id))
                    throw new TableRows.RowException("hurdle " + id + " is listed twice");
                // A frame of no pins would count every throw, a gutter too, as a strike; left out,
                // the id plays a plain frame as an unknown one does.
                if (pins <= 0)
                    throw new TableRows.RowException("hurdle " + id + " has " + pins + " pins");
                rows.Add(id, new HurdleInfo(id, type, rack, pins, logPlay));
            });
    }

    public HurdleInfo Get(int id)
    {
        HurdleInfo row;
        rows.TryGetValue(id, out row);
        return row;
    }

    public bool IsLogged(int id)
    {
        HurdleInfo row = Get(id);
        return row != null && row.LogPlay;
    }
}
