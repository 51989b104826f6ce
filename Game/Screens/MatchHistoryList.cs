using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The profile's recent matches, one row each in the play record's order.
public class MatchHistoryList : MonoBehaviour
{
    public const string RowNameFormat = "match{0:D3}";

    public UIGrid grid;
    public GameObject rowPrefab;

    readonly List<GameObject> rows = new List<GameObject>();

    public List<GameObject> GetRows() { return rows; }

    public void Fill()
    {
        foreach (GameObject row in rows)
        {
            if (row != null)
                DestroyImmediate(row);
        }
        rows.Clear();
        if (rowPrefab == null || grid == null)
            return;
        rowPrefab.SetActive(false);
        List<RecentGame> games = PlayRecord.GetInstance().GetRecentGames();
        for (int i = 0; i < games.Count; ++i)
        {
            var made = (GameObject)Instantiate(rowPrefab);
            made.SetActive(true);
            GameUtil.SetParentKeepLocal(made.transform, grid.transform);
            MatchHistoryRow row = made.GetComponent<MatchHistoryRow>();
            if (row != null)
                row.Set(games[i]);
            made.name = string.Format(CultureInfo.InvariantCulture, RowNameFormat, i);
            rows.Add(made);
        }
        grid.Reposition();
    }
}
