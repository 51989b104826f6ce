using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// One player's row of the full score panel: every frame of the sheet, the last in a cell of its
// own kind, with the running totals; the grid stands where the sheet's frame count wants it.
public class PanelScorePlayer : GameBehaviour
{
    public const string CellNameFormat = "{0:000}";

    public UITexture pictureWidget;
    // Printed as sent: the other player's name is not markup.
    public UILabel nameLabel;
    public UIGrid grid;
    public GameObject normalCellPrefab;
    public GameObject lastCellPrefab;
    // The grid's local position for 5 frames, for 7, and for any other count.
    public Vector3[] gridPositions = new Vector3[3];

    GameSession entry;
    readonly List<PanelScoreFrame> cells = new List<PanelScoreFrame>();
    bool pictureShown;

    public List<PanelScoreFrame> GetCells() { return cells; }

    public void Fill(GameSession player)
    {
        pictureShown = false;
        if (pictureWidget != null)
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        entry = player;
        if (normalCellPrefab != null)
            normalCellPrefab.SetActive(false);
        if (lastCellPrefab != null)
            lastCellPrefab.SetActive(false);
        foreach (PanelScoreFrame cell in cells)
        {
            if (cell != null)
                Object.DestroyImmediate(cell.gameObject);
        }
        cells.Clear();
        ScoreSheet sheet = player.Sheet;
        int count = sheet != null ? sheet.FrameCount : 0;
        for (int number = 1; number <= count; ++number)
        {
            PanelScoreFrame cell = MakeCell(number < count ? normalCellPrefab : lastCellPrefab, number);
            if (cell != null)
            {
                cells.Add(cell);
                cell.Clear(number);
            }
        }
        if (grid != null)
        {
            grid.repositionPending = true;
            int place = count == 5 ? 0 : count == 7 ? 1 : 2;
            if (place < gridPositions.Length)
                grid.transform.localPosition = gridPositions[place];
        }
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.DisplayName, player.LoginId);
        FrameRecord[] frames = sheet != null ? sheet.GetFrames() : new FrameRecord[0];
        int total = 0;
        for (int i = 0; i < cells.Count; ++i)
        {
            if (i < frames.Length)
            {
                total += frames[i].Score;
                cells[i].Show(false, false, total, frames[i]);
            }
            else
            {
                cells[i].Show(false, false, 0, null);
            }
        }
        SetActive(true);
    }

    PanelScoreFrame MakeCell(GameObject prefab, int number)
    {
        if (prefab == null || grid == null)
        {
            Debug.LogError(name + ": the score row misses its cell prefab or grid");
            return null;
        }
        var made = (GameObject)Object.Instantiate(prefab);
        made.SetActive(true);
        GameUtil.SetParentKeepLocal(made.transform, grid.transform);
        made.name = string.Format(CultureInfo.InvariantCulture, CellNameFormat, number);
        PanelScoreFrame cell = made.GetComponent<PanelScoreFrame>();
        if (cell == null)
            Debug.LogError(name + ": the score row's cell prefab has no frame cell");
        return cell;
    }

    void Update()
    {
        if (!pictureShown && entry != null && entry.Picture != null && pictureWidget != null)
        {
            pictureWidget.mainTexture = entry.Picture;
            pictureShown = true;
        }
    }
}
