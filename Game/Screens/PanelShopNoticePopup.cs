using System;
using KorvaEngine;

// The frame around every shop page: its close button, or the back key while it is the shown
// panel, raises its close event, the shop's back action. Closing the frame drops every subscriber.
public class PanelShopNoticePopup : PanelBase
{
    public GameObject closeButton;

    public event Action onClose;

    void Start()
    {
        if (closeButton == null)
            Debug.LogError(name + ": the shop frame has no close button");
        else
            UIEventListener.Get(closeButton).onClick = OnClickButton;
    }

    void OnClickButton(GameObject clicked)
    {
        RaiseClose();
    }

    public void RaiseClose()
    {
        Action handlers = onClose;
        if (handlers != null)
            handlers();
    }

    public override void OnUpdate()
    {
        if (!PanelManager.IsBlocking() && TouchInput.IsBackKeyDown() && IsShown())
            RaiseClose();
    }

    public override void OnClose()
    {
        onClose = null;
    }
}
