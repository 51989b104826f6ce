using KorvaEngine;

// Up to three newly offered balls, each with its picture, and a way into the shop's ball page.
// No ball or more than three closes it at once.
public class PanelPopupNewBalls : PanelBase
{
    public const int MaxBalls = 3;

    // Layouts for one, two and three balls.
    public GameObject[] layouts = new GameObject[MaxBalls];
    // One icon in the first layout, two in the second, three in the third.
    public UITexture[] icons = new UITexture[6];
    public GameObject shopButton;

    int[] ballIds;

    public int[] BallIds
    {
        get { return ballIds; }
        set { ballIds = value; }
    }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime && shopButton != null)
            UIEventListener.Get(shopButton).onClick = OnClick;
        int count = ballIds != null ? ballIds.Length : 0;
        if (count == 0 || count > MaxBalls)
        {
            Debug.LogWarning("new balls popup: " + count + " balls to show; it closes");
            Close();
            return;
        }
        for (int i = 0; i < layouts.Length; ++i)
        {
            if (layouts[i] != null)
                layouts[i].SetActive(i == count - 1);
        }
        // The layout of n balls starts at icon 0, 1 or 3.
        int first = count * (count - 1) / 2;
        for (int i = 0; i < count; ++i)
        {
            UITexture icon = first + i < icons.Length ? icons[first + i] : null;
            if (icon != null)
                icon.mainTexture = BallPicture.Load(ballIds[i]);
        }
    }

    void OnClick(GameObject clicked)
    {
        if (clicked != shopButton)
            return;
        CloseImmediately();
        ShopUI.OpenState1();
    }
}
