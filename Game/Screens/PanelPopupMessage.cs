using System;
using System.Globalization;
using KorvaEngine;

// The shared message box: nine prepared layouts and twelve buttons. Each show operation keeps its
// callbacks, activates its own layout, fills its labels, picks its button set and opens the popup
// through the panel manager.
public class PanelPopupMessage : PanelBase
{
    public const int ButtonCount = 12;
    public const int LayoutCount = 9;

    // Localization keys of the layouts' texts.
    public const string PeriodNoticeKey = "MessagePeriodNotice";
    public const string ServerNoticeKey = "MessageServerNotice";
    public const string ConfirmTitleKey = "MessageConfirmTitle";
    public const string ConfirmTextKey = "MessageConfirmText";
    public const string CodeMessageKey = "MessageCode";
    public const string CodeMessage1806Key = "MessageCode1806";
    public const int OwnTextCode = 1806;
    // How the period notice prints its local times.
    public const string PeriodTimeFormat = "yyyy-MM-dd HH:mm";

    enum Role { Confirm, Cancel, Link }

    // The fixed role of each button, by number.
    static readonly Role[] sRoles = {
        Role.Confirm, Role.Confirm, Role.Cancel, Role.Confirm, Role.Confirm, Role.Cancel,
        Role.Cancel, Role.Confirm, Role.Confirm, Role.Cancel, Role.Confirm, Role.Link,
    };

    // The buttons each set shows; the others are hidden.
    static readonly int[][] sButtonSets = {
        new[] { 0 }, new[] { 1 }, new[] { 2, 3 }, new[] { 2, 4 },
        new[] { 4, 5 }, new[] { 6, 7 }, new[] { 8, 9 }, new[] { 10, 11 },
    };

    public GameObject MessageButton0, MessageButton1, MessageButton2, MessageButton3, MessageButton4, MessageButton5;
    public GameObject MessageButton6, MessageButton7, MessageButton8, MessageButton9, MessageButton10, MessageButton11;
    public GameObject MessageLayout0, MessageLayout1, MessageLayout2, MessageLayout3, MessageLayout4;
    public GameObject MessageLayout5, MessageLayout6, MessageLayout7, MessageLayout8;
    public UILabel PeriodNoticeLabel;
    public UILabel ServerNoticeLabel;
    public UILabel ConfirmTitleLabel;
    public UILabel ConfirmTextLabel;
    public UILabel CodeMessageLabel;
    public UILabel FirstTextLabel;
    public UILabel SecondTextLabel;
    // The game's notice page, opened by the period notice's link button.
    public string noticeAddress = "";

    public Action OnConfirm;
    public Action OnCancel;
    public Action OnLink;

    GameObject[] Buttons()
    {
        return new[] { MessageButton0, MessageButton1, MessageButton2, MessageButton3, MessageButton4, MessageButton5,
                       MessageButton6, MessageButton7, MessageButton8, MessageButton9, MessageButton10, MessageButton11 };
    }

    GameObject[] Layouts()
    {
        return new[] { MessageLayout0, MessageLayout1, MessageLayout2, MessageLayout3, MessageLayout4,
                       MessageLayout5, MessageLayout6, MessageLayout7, MessageLayout8 };
    }

    void Start()
    {
        GameObject[] buttons = Buttons();
        for (int i = 0; i < buttons.Length; ++i)
        {
            if (buttons[i] == null)
                Debug.LogError(name + ": MessageButton" + i + " is not set");
            else
                UIEventListener.Get(buttons[i]).onClick = OnClickButton;
        }
    }

    public void ShowConnectionMessage(Action onConfirm) { Present(0, 0, onConfirm, null, null); }

    public void ShowTitleMessage(Action onConfirm) { Present(1, 0, onConfirm, null, null); }

    public void ShowMessage(Action onConfirm) { Present(2, 1, onConfirm, null, null); }

    // Times are seconds since 1970-01-01 00:00 UTC, shown in local time.
    public void ShowPeriodNotice(string text, int startTime, int endTime, Action onConfirm)
    {
        SetText(PeriodNoticeLabel, Localization.instance.Format(PeriodNoticeKey, text, LocalTimeText(startTime), LocalTimeText(endTime)));
        Present(3, 7, onConfirm, null, OpenNoticePage);
    }

    public void ShowServerNotice(string text, int kind, Action onConfirm)
    {
        string shown = ServerNoticeLabel != null ? LabelHelper.TextOrFallback(ServerNoticeLabel, text, WebRequestHelper.MakeDefaultName(kind)) : text;
        SetText(ServerNoticeLabel, Localization.instance.Format(ServerNoticeKey, shown));
        Present(4, 0, onConfirm, null, null);
    }

    public void ShowConfirm(string playerName, Action onConfirm, Action onCancel)
    {
        SetText(ConfirmTitleLabel, Localization.instance.Format(ConfirmTitleKey, playerName));
        SetText(ConfirmTextLabel, Localization.instance.Format(ConfirmTextKey, playerName));
        Present(5, 5, onConfirm, onCancel, null);
    }

    public void ShowCodeMessage(int code, Action onConfirm)
    {
        SetText(CodeMessageLabel, Localization.instance.Get(code == OwnTextCode ? CodeMessage1806Key : CodeMessageKey));
        Present(6, 0, onConfirm, null, null);
    }

    // Only the confirm callback: the set's cancel button just closes.
    public void ShowQuestion(Action onConfirm) { Present(7, 6, onConfirm, null, null); }

    public void ShowTwoTexts(string firstText, string secondText, Action onConfirm)
    {
        SetText(FirstTextLabel, firstText);
        SetText(SecondTextLabel, secondText);
        Present(8, 0, onConfirm, null, null);
    }

    // A set outside 0 to 7 changes no button.
    public void ShowButtons(int set)
    {
        if (set < 0 || set >= sButtonSets.Length)
            return;
        GameObject[] buttons = Buttons();
        for (int i = 0; i < buttons.Length; ++i)
        {
            if (buttons[i] != null)
                buttons[i].SetActive(Array.IndexOf(sButtonSets[set], i) >= 0);
        }
    }

    public void OnClickButton(GameObject clicked)
    {
        GameObject[] buttons = Buttons();
        for (int i = 0; i < buttons.Length; ++i)
        {
            if (buttons[i] == null || buttons[i] != clicked)
                continue;
            switch (sRoles[i])
            {
                case Role.Confirm:
                    Invoke(OnConfirm);
                    Close();
                    break;
                case Role.Cancel:
                    Invoke(OnCancel);
                    Close();
                    break;
                case Role.Link:
                    Invoke(OnLink);
                    break;
            }
            return;
        }
    }

    // The back key takes the shown cancel button; a message whose one button only closes it (no
    // answer waits on it) closes as by that button. A message whose answer the game waits for (a
    // retry, a restart, a confirmation) is left to its buttons.
    public override void OnUpdate()
    {
        if (PanelManager.IsBlocking() || !TouchInput.IsBackKeyDown() || !IsShown() || IsClosing())
            return;
        GameObject way = BackKeyButton();
        if (way == null)
            return;
        Debug.Log("popups: " + name + " closes on the back key");
        OnClickButton(way);
    }

    GameObject BackKeyButton()
    {
        GameObject[] buttons = Buttons();
        GameObject lone = null;
        int shown = 0;
        for (int i = 0; i < buttons.Length; ++i)
        {
            if (buttons[i] == null || !buttons[i].activeSelf)
                continue;
            if (sRoles[i] == Role.Cancel)
                return buttons[i];
            lone = buttons[i];
            ++shown;
        }
        return shown == 1 && sRoles[Array.IndexOf(buttons, lone)] == Role.Confirm && OnConfirm == null ? lone : null;
    }

    public static string LocalTimeText(int unixSeconds)
    {
        DateTime utc = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc).AddSeconds(unixSeconds);
        return utc.ToLocalTime().ToString(PeriodTimeFormat, CultureInfo.InvariantCulture);
    }

    void Present(int layout, int buttonSet, Action onConfirm, Action onCancel, Action onLink)
    {
        OnConfirm = onConfirm;
        OnCancel = onCancel;
        OnLink = onLink;
        GameObject[] layouts = Layouts();
        for (int i = 0; i < layouts.Length; ++i)
        {
            if (layouts[i] != null)
                layouts[i].SetActive(i == layout);
            else
                Debug.LogError(name + ": MessageLayout" + i + " is not set");
        }
        ShowButtons(buttonSet);
        PanelManager.ShowPanel(this);
    }

    void OpenNoticePage()
    {
        if (string.IsNullOrEmpty(noticeAddress))
        {
            Debug.LogWarning(name + ": no notice address is set");
            return;
        }
        Application.OpenURL(noticeAddress);
    }

    static void Invoke(Action callback)
    {
        if (callback != null)
            callback();
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text;
    }
}
