using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// One player's row of the score card: at most five frames around the current one, the game's
// last frame always in the last cell, and the running total, whose animations tell whether it
// changed since it was last shown.
public class PanelScoreCardStrip : MonoBehaviour
{
    public const int MaxCells = 5;
    public const int LastCellNumber = 999;
    public const string CellNameFormat = "{0:000}";

    public UITexture pictureWidget;
    public UIGrid grid;
    public GameObject normalCellPrefab;
    public GameObject lastCellPrefab;
    // Both play their same-total clip when the total is unchanged, else their changed-total clip.
    public Animation[] totalAnimations = new Animation[2];
    public string[] sameTotalClips = new string[2];
    public string[] changedTotalClips = new string[2];
    public UILabel totalLabel;
    // Printed as sent: the other player's name is not markup.
    public UILabel nameLabel;

    GameSession entry;
    readonly List<PanelScoreFrame> cells = new List<PanelScoreFrame>();
    PanelScoreFrame lastCell;
    bool pictureShown;
    int lastShownTotal;
    int cellCount;

    public GameSession GetEntry() { return entry; }

    public void Bind(GameSession player)
    {
        entry = player;
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.DisplayName, player.LoginId);
        foreach (PanelScoreFrame cell in cells)
        {
            if (cell != null)
                Object.DestroyImmediate(cell.gameObject);
        }
        cells.Clear();
        if (lastCell != null)
            Object.DestroyImmediate(lastCell.gameObject);
        lastCell = null;
        if (normalCellPrefab != null)
            normalCellPrefab.SetActive(false);
        if (lastCellPrefab != null)
            lastCellPrefab.SetActive(false);
        int frameCount = player.Sheet != null ? player.Sheet.FrameCount : 0;
        cellCount = Mathf.Min(frameCount, MaxCells);
        for (int i = 0; i < cellCount; ++i)
            cells.Add(MakeCell(normalCellPrefab, i));
        lastCell = MakeCell(lastCellPrefab, LastCellNumber);
        lastShownTotal = 0;
    }

    PanelScoreFrame MakeCell(GameObject prefab, int number)
    {
        if (prefab == null || grid == null)
        {
            Debug.LogError(name + ": the score strip misses its cell prefab or grid");
            return null;
        }
        var made = (GameObject)Object.Instantiate(prefab);
        made.name = string.Format(CultureInfo.InvariantCulture, CellNameFormat, number);
        GameUtil.SetParentKeepLocal(made.transform, grid.transform);
        PanelScoreFrame cell = made.GetComponent<PanelScoreFrame>();
        if (cell == null)
            Debug.LogError(name + ": the score strip's cell prefab has no frame cell");
        return cell;
    }

    public void Show(int frameNumber)
    {
        pictureShown = false;
        if (pictureWidget != null)
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        var used = new List<PanelScoreFrame>();
        if (entry != null && entry.Sheet != null)
            ShowFrames(frameNumber, used);
        // Only the cells left unused go inactive: a cell switched off and on again within one
        // frame would lose its labels' geometry.
        foreach (PanelScoreFrame cell in cells)
        {
            if (cell != null && !used.Contains(cell))
                cell.SetActive(false);
        }
        if (lastCell != null && !used.Contains(lastCell))
            lastCell.SetActive(false);
        if (grid != null)
            grid.Reposition();
    }

    void ShowFrames(int frameNumber, List<PanelScoreFrame> used)
    {
        ScoreSheet sheet = entry.Sheet;
        GameSession thrower = CurrentThrower();
        bool isThrower = thrower == entry;
        int currentFrame = thrower != null ? thrower.GetFrameNumber() : 0;
        FrameRecord[] frames = sheet.GetFrames();

        int last = Mathf.Max(frameNumber, cellCount);
        int first = last - cellCount;
        int total = 0;
        for (int i = 0; i < first && i < frames.Length; ++i)
            total += frames[i].Score;
        for (int i = first; i < last; ++i)
        {
            PanelScoreFrame cell = i == sheet.FrameCount - 1 ? lastCell : Cell(i - first);
            if (cell == null)
                continue;
            cell.Clear(i + 1);
            if (i < frames.Length)
            {
                total += frames[i].Score;
                cell.Show(isThrower, i + 1 == currentFrame, total, frames[i]);
            }
            else
            {
                cell.Show(isThrower, i + 1 == currentFrame, 0, null);
            }
            cell.SetActive(true);
            used.Add(cell);
        }

        bool same = sheet.Total == lastShownTotal;
        for (int i = 0; i < totalAnimations.Length; ++i)
        {
            string[] clips = same ? sameTotalClips : changedTotalClips;
            string clip = i < clips.Length ? clips[i] : null;
            if (totalAnimations[i] != null && !string.IsNullOrEmpty(clip))
                totalAnimations[i].Play(clip);
        }
        if (totalLabel != null)
            totalLabel.text = sheet.Total.ToString(CultureInfo.InvariantCulture);
        lastShownTotal = sheet.Total;
    }

    PanelScoreFrame Cell(int index)
    {
        return index >= 0 && index < cells.Count ? cells[index] : null;
    }

    // The running game's current thrower, as the item controller holds it.
    static GameSession CurrentThrower()
    {
        return PanelInGameTurn.CurrentThrower();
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
