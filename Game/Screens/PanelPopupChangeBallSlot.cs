using KorvaEngine;

// A ball offer of the ball change popup: shown as the shop's ball slot shows it, but bought and
// equipped through the game server (3046, 3038); equipping closes the popup.
public class PanelPopupChangeBallSlot : PanelShopBallSlot
{
    bool ownedShown;

    void Start()
    {
        foreach (GameObject button in new[] { buyButton, earlyBuyButton, equipButton, rouletteButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
    }

    // A purchase the server confirmed shows as soon as the ball is owned.
    void Update()
    {
        if (Offer == null)
            return;
        bool owned = PlayerEquipment.GetInstance().HasBall(Offer.ballId);
        if (owned && !ownedShown)
            Refresh();
        ownedShown = owned;
        if (HasModel && modelHolder != null && clipPanel != null)
            modelHolder.SetActive(clipPanel.IsVisible(modelHolder.transform.position));
    }

    void OnClick(GameObject clicked)
    {
        if (Offer == null || clicked == null)
            return;
        if (clicked == buyButton || clicked == earlyBuyButton)
        {
            if (CanAfford())
                Buy();
            else
                OpenCurrencyShop();
        }
        else if (clicked == equipButton)
        {
            Equip();
        }
        else if (clicked == rouletteButton)
        {
            Debug.Log("ball change: the roulette ball " + Offer.ballId + " is won on the roulette");
        }
    }

    public void Buy()
    {
        ServerConnectionManager.GetInstance().Request3046(Offer.ballId);
    }

    public void Equip()
    {
        ServerConnectionManager.GetInstance().Request3038(PlayerData.GetInstance().userId, Offer.ballId);
        PanelBase panel = GameUtil.FindInParents<PanelBase>(gameObject);
        if (panel != null)
            panel.Close();
    }
}
