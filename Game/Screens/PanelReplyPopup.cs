using System;
using KorvaEngine;

// The common one-button popup: its button, or the back key while it is the shown panel, raises
// the reply. Subscribers come and go with each opening: closing drops them all.
public class PanelReplyPopup : PanelBase
{
    public GameObject replyButton;

    public event Action onReply;

    void Start()
    {
        if (replyButton == null)
        {
            Debug.LogError(name + ": the reply popup has no reply button");
            return;
        }
        UIEventListener listener = UIEventListener.Get(replyButton);
        listener.onClick = (UIEventListener.VoidDelegate)Delegate.Combine(listener.onClick, new UIEventListener.VoidDelegate(OnClickButton));
    }

    void OnClickButton(GameObject clicked)
    {
        RaiseReply();
    }

    public override void OnUpdate()
    {
        if (!PanelManager.IsBlocking() && TouchInput.IsBackKeyDown() && IsShown())
            RaiseReply();
    }

    public override void OnClose()
    {
        onReply = null;
    }

    void RaiseReply()
    {
        Action handlers = onReply;
        if (handlers != null)
            handlers();
    }
}
