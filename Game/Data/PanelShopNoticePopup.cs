using System;

// A popup frame that tells its listeners when it closes.
public class PanelShopNoticePopup : PanelBase
{
    public event Action onClose;

    public override void OnClose()
    {
        Action handlers = onClose;
        if (handlers != null)
            handlers();
    }
}
