using KorvaEngine;

// The ranking popup: the league tab (1) and the ranking tab (2). It reopens on the tab shown
// when it was last closed.
public class PanelPopupLeagueRank : PanelBase
{
    public GameObject leaguePage;
    public GameObject rankingPage;
    public GameObject leagueTabButton;
    public GameObject rankingTabButton;
    public UICheckbox leagueTabCheckbox;
    public UICheckbox rankingTabCheckbox;
    public PanelPopupLeagueRankLeagueTab leagueTab;
    public PanelPopupLeagueRankRankingTab rankingTab;
    // The card a tapped row opens, a panel of its own: handed to the pages that have none.
    public PanelPlayerInfoPopup playerInfoPopup;

    int currentTab;
    int tabToOpen = 1;

    public int GetTab() { return currentTab; }

    public void SetTabToOpen(int tab)
    {
        tabToOpen = tab;
    }

    void Start()
    {
        if (leagueTabButton != null)
            UIEventListener.Get(leagueTabButton).onClick = OnTabClick;
        if (rankingTabButton != null)
            UIEventListener.Get(rankingTabButton).onClick = OnTabClick;
    }

    public override void OnOpen(bool firstTime)
    {
        if (playerInfoPopup != null)
        {
            foreach (RankingListPage page in GetComponentsInChildren<RankingListPage>(true))
            {
                if (page.playerInfoPopup == null)
                    page.playerInfoPopup = playerInfoPopup;
            }
        }
        currentTab = 0;
        SelectTab(tabToOpen);
        Debug.Log("ranking popup: open on tab " + currentTab);
    }

    public override void OnClose()
    {
        tabToOpen = currentTab;
    }

    public void OnTabClick(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked == leagueTabButton)
            SelectTab(1);
        else if (clicked == rankingTabButton)
            SelectTab(2);
    }

    public void SelectTab(int n)
    {
        if (n == currentTab)
            return;
        currentTab = n;
        if (leaguePage != null)
            leaguePage.SetActive(n == 1);
        if (rankingPage != null)
            rankingPage.SetActive(n == 2);
        if (leagueTabCheckbox != null)
            leagueTabCheckbox.isChecked = n == 1;
        if (rankingTabCheckbox != null)
            rankingTabCheckbox.isChecked = n == 2;
        if (n == 1 && leagueTab != null)
            leagueTab.Open();
        else if (n == 2 && rankingTab != null)
            rankingTab.Open();
    }
}
