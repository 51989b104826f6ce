using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The item book: every item (achievement) of the table, 26 a page, with the player's overall
// progress. Turning a page cancels the pictures the page left still waits for.
public class PanelItemCollection : PanelBase
{
    public const int PageSize = 26;
    public const string ProgressKey = "ItemBookProgress";
    public const string PageFormat = "{0}/{1}";

    public UIDraggablePanel draggablePanel;
    public UISprite progressGauge;
    public UILabel progressLabel;
    public UILabel pageLabel;
    public GameObject previousButton;
    public GameObject nextButton;
    public GameObject firstVisitHint;
    public GameObject slotPrefab;
    public UIGrid grid;

    readonly List<GameObject> slots = new List<GameObject>();
    readonly List<string> pictureKeys = new List<string>();
    int currentPage = 1;
    int pageCount = 1;

    public int GetPage() { return currentPage; }
    public int GetPageCount() { return pageCount; }
    public List<GameObject> GetSlots() { return slots; }
    public List<string> GetPictureKeys() { return pictureKeys; }

    public static int PagesFor(int total)
    {
        return total / PageSize + (total % PageSize != 0 ? 1 : 0);
    }

    public override void OnOpen(bool firstTime)
    {
        AchievementProgress inventory = AchievementProgress.GetInstance();
        // The items that count whole hours of play catch up with the time played so far.
        inventory.ReportKind23((int)(PlayRecord.GetInstance().GetPlayTime() / 3600.0));
        int owned = inventory.GetCompletedCount();
        int total = AchievementInfoManager.GetInstance().Count();
        if (progressGauge != null)
            progressGauge.fillAmount = total != 0 ? (float)owned / total : 0f;
        if (progressLabel != null)
            progressLabel.text = Localization.instance.Format(ProgressKey, owned, total, total != 0 ? owned / (float)total * 100f : 0f);
        currentPage = 1;
        pageCount = PagesFor(total);
        ShowPageButtons();
        if (previousButton != null)
            UIEventListener.Get(previousButton).onClick = OnClick;
        if (nextButton != null)
            UIEventListener.Get(nextButton).onClick = OnClick;
        if (firstTime && firstVisitHint != null)
            firstVisitHint.SetActive(false);
        ShowPage(currentPage);
    }

    public override void OnClose()
    {
        CancelPictures();
    }

    void ShowPageButtons()
    {
        if (pageLabel != null)
            pageLabel.text = string.Format(CultureInfo.InvariantCulture, PageFormat, currentPage, pageCount);
        if (previousButton != null)
            previousButton.SetActive(currentPage > 1);
        if (nextButton != null)
            nextButton.SetActive(currentPage < pageCount);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == previousButton && currentPage > 1)
            --currentPage;
        else if (clicked == nextButton && currentPage < pageCount)
            ++currentPage;
        else
            return;
        ShowPageButtons();
        ShowPage(currentPage);
    }

    void CancelPictures()
    {
        WWWManager requests = WWWManager.GetInstance();
        foreach (string key in pictureKeys)
        {
            if (requests != null)
                requests.CancelRequest(key);
        }
        pictureKeys.Clear();
    }

    public void ShowPage(int page)
    {
        CancelPictures();
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
        AchievementInfo[] items = AchievementInfoManager.GetInstance().GetAllSorted();
        if (items.Length == 0)
        {
            Debug.LogWarning("item book: the item table is empty");
            Close();
            return;
        }
        if (slotPrefab == null || grid == null)
            return;
        for (int i = (page - 1) * PageSize; i < page * PageSize && i < items.Length; ++i)
        {
            var made = (GameObject)Instantiate(slotPrefab);
            made.SetActive(true);
            GameUtil.SetParentKeepLocal(made.transform, grid.transform);
            ItemCollectionSlot slot = made.GetComponent<ItemCollectionSlot>();
            if (slot != null)
                pictureKeys.Add(slot.SetItem(items[i]));
            slots.Add(made);
        }
        grid.Reposition();
        if (draggablePanel != null)
            draggablePanel.ResetPosition();
    }
}
