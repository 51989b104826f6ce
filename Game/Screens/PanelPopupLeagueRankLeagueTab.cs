using KorvaEngine;
using VMNetworkFrameworkCS;

// Tab 1 of the ranking popup: the seasonal league (ranking type 1) in four sub-tabs, the top-tier
// list, two league lists and the player's own status; it always opens on the status.
public class PanelPopupLeagueRankLeagueTab : MonoBehaviour
{
    public GameObject topTierPage;
    public GameObject leagueListPage;
    public GameObject notEnteredStatusPage;
    public GameObject enteredStatusPage;
    public GameObject[] subTabButtons = new GameObject[4];
    public UICheckbox[] subTabCheckboxes = new UICheckbox[4];
    public PanelPopupLeagueRankTopTierPage topTierList;
    public PanelPopupLeagueRankLeagueListPage leagueList;
    public PanelPopupLeagueRankStatusPage leagueStatus;

    int currentSubTab;
    bool notEntered;

    public int GetSubTab() { return currentSubTab; }

    void Start()
    {
        foreach (GameObject button in subTabButtons)
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
    }

    public void OnClick(GameObject clicked)
    {
        for (int i = 0; i < subTabButtons.Length; ++i)
        {
            if (clicked != null && clicked == subTabButtons[i])
                SelectSubTab(i + 1);
        }
    }

    public void Open()
    {
        currentSubTab = 0;
        notEntered = RankManager.GetInstance().IsStateInactive((RankingType)1);
        SelectSubTab(4);
    }

    // Choosing the sub-tab shown stops its list where it is and starts nothing.
    public void SelectSubTab(int n)
    {
        StopAllCoroutines();
        if (topTierList != null)
            topTierList.StopFill();
        if (leagueList != null)
            leagueList.StopFill();
        if (n == currentSubTab || n < 1 || n > 4)
            return;
        currentSubTab = n;
        for (int k = 0; k < subTabCheckboxes.Length; ++k)
        {
            if (subTabCheckboxes[k] != null)
                subTabCheckboxes[k].isChecked = n == k + 1;
        }
        SetActive(topTierPage, n == 1);
        SetActive(leagueListPage, n == 2 || n == 3);
        SetActive(notEnteredStatusPage, n == 4 && notEntered);
        SetActive(enteredStatusPage, n == 4 && !notEntered);
        switch (n)
        {
            case 1: if (topTierList != null) topTierList.Open(); break;
            case 2: if (leagueList != null) leagueList.Open(2); break;
            case 3: if (leagueList != null) leagueList.Open(3); break;
            case 4: if (leagueStatus != null) leagueStatus.Show(false); break;
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
