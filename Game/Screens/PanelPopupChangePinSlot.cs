using KorvaEngine;

// A pin-set offer of the ball change popup: shown as the shop's pin-set slot shows it, but bought
// and equipped through the game server (3054, 3053); equipping closes the popup.
public class PanelPopupChangePinSlot : ShopPinSlot
{
    bool ownedShown;

    // A purchase the server confirmed shows as soon as the pin set is owned.
    void Update()
    {
        if (Offer == null)
            return;
        bool owned = PlayerEquipment.GetInstance().HasPin(Offer.pinSetId);
        if (owned && !ownedShown)
            Refresh();
        ownedShown = owned;
    }

    public override void Buy()
    {
        ServerConnectionManager.GetInstance().Request3054(Offer.pinSetId);
    }

    public override void Equip()
    {
        ServerConnectionManager.GetInstance().Request3053(PlayerData.GetInstance().userId, Offer.pinSetId);
        PanelBase panel = GameUtil.FindInParents<PanelBase>(gameObject);
        if (panel != null)
            panel.Close();
    }
}
